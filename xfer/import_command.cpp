#include <fstream>
#include <sstream>
#include <unordered_set>

#include "xfer/child_import.h"
#include "xfer/commands.h"
#include "xfer/data_folder.h"
#include "xfer/folder_records.h"
#include "xfer/write_session.h"

namespace xfer {

namespace {

std::optional<std::string> ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

std::unordered_set<std::string> NameKeys(const FolderRecords& folder) {
  std::unordered_set<std::string> keys;
  for (const auto* children : {&folder.children, &folder.archived})
    for (const records::ChildRecord& child : *children) keys.insert(NameKey(child));
  return keys;
}

}  // namespace

int RunImport(const Invocation& run) {
  const auto& o = run.options;
  if (o.operands.size() != 2 || o.operands[0] != "children") {
    run.console.err << "xfer4: import needs the word children and the CSV file\n"
                    << "Usage: xfer4 import children FILE.csv [--allow-same-name] [--as-typed]\n";
    return kExitUsage;
  }
  const std::filesystem::path file = run.console.workingDir / o.operands[1];
  return RunWritingCommand(run, "import", [&] {
    const auto text = ReadText(file);
    if (!text) throw Refusal(file.string() + " cannot be read.");
    const ChildImport imported = ImportChildren(*text, o.asTyped);
    if (!imported.problems.empty()) {
      std::string list;
      for (const ImportProblem& p : imported.problems)
        list += "\n  " + file.string() + ": " + ProblemText(p);
      throw Refusal(std::to_string(imported.problems.size()) + " problems in the table:" + list +
                    "\nNo child was added.");
    }
    FolderRecords folder = ReadFolderRecords(run.dataDir);
    Plan plan;
    std::unordered_set<std::string> taken = NameKeys(folder);
    std::vector<records::ChildRecord> all = std::move(folder.children);
    std::size_t added = 0;
    for (const ImportedChild& child : imported.children) {
      const std::string name = ShownName(child.record);
      const std::string where = " (line " + std::to_string(child.line) + ")";
      if (!taken.insert(NameKey(child.record)).second && !o.allowSameName) {
        plan.lines.push_back("skipped " + name + where +
                             ": a child of that name is there already (--allow-same-name adds it)");
        continue;
      }
      plan.lines.push_back("added " + name + where);
      all.push_back(child.record);
      ++added;
    }
    if (added > 0) plan.files.push_back(ChildFilePlan(SortedAsBrelo(std::move(all))));
    return plan;
  });
}

}  // namespace xfer
