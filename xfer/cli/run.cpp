#include <exception>
#include <new>
#include <vector>

#include "platform/run_error.h"
#include "xfer/access/record_source.h"
#include "xfer/base/commands.h"
#include "xfer/base/failure.h"
#include "xfer/base/usage.h"
#include "xfer/base/xfer.h"
#include "xfer/cli/message_filter.h"

namespace xfer {

namespace {

// The position of the command word: the first word that is neither an option nor an
// option's value.
std::size_t CommandPosition(std::span<const std::string_view> args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view word = args[i];
    if (word.size() < 2 || word.front() != '-') return i;
    const OptionRow* option = FindOption(word);
    if (option != nullptr && !option->valueName.empty()) ++i;
  }
  return args.size();
}

int UsageFailure(const Console& console, std::string_view problem, const std::string& usage) {
  console.err << "xfer4: " << problem << "\n" << usage;
  return kExitUsage;
}

// A failure in the words of the command it ended (see Framing).
std::string Told(const Failure& failure, const Invocation& run) {
  using K = Failure::Kind;
  const K kind = failure.kind();
  const std::string text = failure.text();
  if (kind == K::Told) return text;
  const std::string name(run.command.name);
  switch (run.command.framing) {
    case Framing::Reading:
    case Framing::Checking:
      return text;
    case Framing::BackingUp:
      return "backup failed: " + text;
    case Framing::Changing:
      if (kind == K::Refused) return name + ": " + text + " Nothing was changed.";
      if (kind == K::Backup)
        return name + ": the backup failed: " + text + ". Nothing was changed.";
      return text + ". Nothing was changed.";
    case Framing::Database: {
      const auto& words = run.options.operands;
      const std::string action = words.empty() ? name : name + " " + words.front();
      if (kind == K::Backup)
        return action + ": the backup of the database failed, nothing was copied: " + text;
      return action + ": " + text;
    }
  }
  return text;
}

int ExitCode(const Failure& failure, const Command& command) {
  const bool unreadable = failure.kind() == Failure::Kind::DataFile;
  return unreadable && command.framing == Framing::Checking ? kExitUsage : failure.exitCode();
}

std::filesystem::path DataDir(const Options& options, const Console& console) {
  if (!options.dataDir) return console.workingDir;
  return console.workingDir / *options.dataDir;
}

int RunCommand(const Invocation& run) {
  try {
    return run.command.run(run);
  } catch (const Failure& failure) {
    // The one place a failure of a command is told and turned into the exit code.
    run.console.err << "xfer4: " << Told(failure, run) << "\n";
    return ExitCode(failure, run.command);
  }
}

int RunCommandLine(std::span<const std::string_view> args, const Console& console) {
  const std::size_t at = CommandPosition(args);
  const Command* command = at < args.size() ? FindCommand(args[at]) : nullptr;
  if (at < args.size() && command == nullptr) {
    return UsageFailure(console, "unknown command " + std::string(args[at]),
                        ProgramUsage(AllCommands()));
  }

  std::vector<std::string_view> accepted(std::begin(kCommonOptions), std::end(kCommonOptions));
  std::vector<std::string_view> rest(args.begin(), args.end());
  if (command != nullptr) {
    accepted.insert(accepted.end(), command->options.begin(), command->options.end());
    rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(at));
  }
  const std::string usage =
      command != nullptr ? CommandUsage(*command) : ProgramUsage(AllCommands());

  const platform::Outcome<Options> parsed = ParseOptions(rest, accepted);
  if (!parsed) return UsageFailure(console, parsed.message(), usage);
  const Options& options = *parsed;
  if (options.help) {
    console.out << usage;
    return kExitOk;
  }
  if (options.version) {
    console.out << kVersionText << "\n";
    return kExitOk;
  }
  if (command == nullptr) return UsageFailure(console, "no command given", usage);
  const std::filesystem::path dataDir = DataDir(options, console);
  // The db commands name their database themselves; the others work on the one the folder
  // names, if any.
  std::optional<std::string> database;
  if (command->name != "db") {
    auto named = NamedDatabase(options, dataDir);
    if (!named) {
      console.err << "xfer4: " << named.message() << "\n";
      return kExitFailure;
    }
    database = std::move(*named);
  }
  // check tells records it cannot read by exit code 2, apart from problems found.
  const int unreadable = command->framing == Framing::Checking ? kExitUsage : kExitFailure;
  const RecordSource source(dataDir, database, unreadable);
  return RunCommand({*command, options, console, dataDir, source});
}

}  // namespace

int RunXfer(std::span<const std::string_view> args, const Console& console) {
  MessageFilter filter(console.err);
  std::ostream err(&filter);
  const Console filtered{console.out,          err,        console.clock,
                         console.workingDir,   console.in, console.folderSteps,
                         console.outIsTerminal};
  // Whatever ends a command early gives the folder's lock back on the way out (a frame
  // left owns it), and a change it left staged is undone at the next start.
  try {
    return RunCommandLine(args, filtered);
  } catch (const std::bad_alloc&) {
    // Out of memory ends xfer4 as it ends brelo4.
    const platform::RunError outOfMemory(platform::err::NotEnoughMemory, "allocating memory");
    err << "xfer4: " << outOfMemory.message() << "\n";
    return outOfMemory.code();
  } catch (const std::exception& e) {
    err << "xfer4 stopped: " << e.what() << "\n";
    return kExitFailure;
  }
}

}  // namespace xfer
