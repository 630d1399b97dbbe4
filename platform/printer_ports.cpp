/*
 * Chooses the printer port that a folder's settings call for, and turns queue and kernel states
 * into the PC-style status byte. OpenConfiguredPrinter looks the settings file up in a folder
 * listing, reads it, has ParsePrinterSettings make a variant of it and opens the port for the
 * alternative held. A failure on that path becomes an UnusablePrinter, so the caller gets a port
 * either way. The status functions at the end keep no state, and StatusReady judges the bytes they
 * return.
 */
#include "platform/printer_ports.h"

#include <cctype>
#include <optional>
#include <utility>

#include "platform/dos_name.h"
#include "platform/file_io.h"
#include "platform/plain_file.h"

namespace platform {

namespace {

// Stands in for a printer that cannot be used: the job starts and fails at once with
// the reason, so the user reads it instead of a printer-not-ready message that no
// change at the printer would clear.
class UnusablePrinter : public PrinterPort {
 public:
  explicit UnusablePrinter(Failure problem) : problem_(std::move(problem)) {}
  std::uint8_t status() override { return status::Ready; }
  Outcome<> beginJob() override { return problem_; }
  Outcome<> write(std::string_view) override { return problem_; }
  Outcome<> endJob() override { return problem_; }
  void abandonJob() override {}
  std::string name() const override { return kPrinterSettingsName; }

 private:
  Failure problem_;
};

// Returns a view into the caller's text, valid only as long as that text. The casts matter because
// isspace is undefined for negative char values, which bytes above 0x7F can be.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

Failure Problem(int line, std::string_view what) {
  return {std::string(kPrinterSettingsName) + ", line " + std::to_string(line) + ": " +
          std::string(what)};
}

}  // namespace

Outcome<PrinterSetting> ParsePrinterSettings(std::string_view text,
                                             const std::filesystem::path& dir) {
  std::optional<PrinterSetting> setting;
  int lineNumber = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = Trim(text.substr(0, end));
    // On a last line without a newline, end is npos and end + 1 would wrap to 0, removing nothing
    // and looping forever; the whole rest is removed instead.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Counted before blank and comment lines are skipped, so the number matches what an editor
    // shows.
    ++lineNumber;
    if (line.empty() || line.front() == '#') continue;
    // A second setting line is refused before its kind is looked at, even if it repeats the first.
    if (setting) {
      return Problem(lineNumber, "only one printer may be named; remove the other lines.");
    }
    // With no space in the line, split ends at its length and the argument is empty; a bare "cups"
    // thus yields an empty queue name, the default destination.
    std::size_t split = 0;
    while (split < line.size() && !std::isspace(static_cast<unsigned char>(line[split]))) ++split;
    const std::string kind = Lower(line.substr(0, split));
    const std::string_view argument = Trim(line.substr(split));
    if (kind == "cups") {
      // The ends are already trimmed, so a blank found here lies inside the name. Paths get no
      // such test and may contain spaces.
      if (argument.find_first_of(" \t") != std::string_view::npos) {
        return Problem(lineNumber, "a CUPS queue name has no spaces.");
      }
      setting = CupsPrinter{std::string(argument)};
    } else if (kind == "device" || kind == "file") {
      if (argument.empty()) {
        return Problem(lineNumber, "\"" + kind + "\" needs a path after it.");
      }
      // Joining with an absolute path discards dir: "/dev/lp0" stays as it is, while "OUT.PRN"
      // lands inside dir.
      const std::filesystem::path path = dir / std::filesystem::path(argument);
      if (kind == "device") {
        setting = DevicePrinter{path, std::string(argument)};
      } else {
        setting = FilePrinter{path, std::string(argument)};
      }
    } else {
      return Problem(lineNumber, "\"" + std::string(line.substr(0, split)) +
                                     "\" is not a kind of printer; write cups, device or file.");
    }
  }
  if (!setting) {
    return Failure{std::string(kPrinterSettingsName) +
                   " names no printer; write cups, device PATH or file NAME."};
  }
  return *setting;
}

std::unique_ptr<PrinterPort> OpenConfiguredPrinter(const std::filesystem::path& dir,
                                                   std::string jobTitle) {
  const Outcome<DosFolderListing> folder = DosFolderListing::Read(dir);
  if (!folder) {
    return std::make_unique<UnusablePrinter>(
        Failure{std::string(kPrinterSettingsName) + " cannot be looked for: " + folder.message()});
  }
  const auto settings = folder->find(kPrinterSettingsName);
  // Only a missing settings file leads to the default printer file; one that is present but
  // unreadable or wrong is reported instead.
  if (!settings) {
    std::filesystem::path path = folder->path(kDefaultPrinterFile);
    std::string name = path.filename().string();
    return OpenFilePrinter(std::move(path), std::move(name));
  }

  // A FIFO or device at the settings' name is refused, not waited on.
  const OpenedFile opened = OpenPlainFile(*settings);
  std::string text;
  // The state is tested first, so ReadToEnd runs only on a file that was opened.
  if (opened.state != OpenedFile::Opened || ReadToEnd(opened.fd, text) != 0) {
    return std::make_unique<UnusablePrinter>(Failure{
        std::string(kPrinterSettingsName) + " could not be read" +
        (opened.state == OpenedFile::NotPlain ? ": it " + opened.problem() : std::string()) + "."});
  }
  const Outcome<PrinterSetting> setting = ParsePrinterSettings(text, dir);
  if (!setting) return std::make_unique<UnusablePrinter>(setting.failure());
  if (auto* cups = std::get_if<CupsPrinter>(&*setting))
    return OpenCupsPrinter(cups->queue, std::move(jobTitle));
  if (auto* device = std::get_if<DevicePrinter>(&*setting))
    return OpenDevicePrinter(device->path, device->name);
  const FilePrinter& file = std::get<FilePrinter>(*setting);
  return OpenFilePrinter(file.path, file.name);
}

QueueCondition CupsQueueCondition(int printerState, std::string_view reasons, bool acceptingJobs) {
  QueueCondition c{status::Ready, {}};
  // Adds a phrase unless the text already contains it: state 5 together with "paused" says "the
  // queue is stopped" once.
  const auto tell = [&c](std::string_view why) {
    if (c.reason.find(why) != std::string::npos) return;
    if (!c.reason.empty()) c.reason += ", ";
    c.reason += why;
  };
  if (printerState == 5) {
    c.status &= ~status::Selected;
    tell("the queue is stopped");
  }
  if (!acceptingJobs) {
    c.status &= ~status::Selected;
    tell("the queue accepts no jobs");
  }
  while (!reasons.empty()) {
    const std::size_t comma = reasons.find(',');
    std::string_view reason = Trim(reasons.substr(0, comma));
    reasons.remove_prefix(comma == std::string_view::npos ? reasons.size() : comma + 1);

    std::string_view keyword = reason;
    std::string_view severity;
    // Splits off the severity, so "media-empty-error" becomes "media-empty" and "error". The
    // keyword must be longer than the suffix, so it is never stripped to nothing.
    for (std::string_view suffix : {"-error", "-warning", "-report"}) {
      if (keyword.size() > suffix.size() && keyword.ends_with(suffix)) {
        severity = suffix.substr(1);
        keyword.remove_suffix(suffix.size());
        break;
      }
    }
    // Warnings never make the queue unready. A keyword with no suffix or with "-report" goes on,
    // but counts only if it is one of those named below.
    if (severity == "warning" || keyword == "none" || keyword.empty()) continue;
    if (keyword == "paused") {
      c.status &= ~status::Selected;
      tell("the queue is stopped");
    } else if (keyword == "offline") {
      c.status &= ~status::Selected;
      tell("off line");
    } else if (keyword == "media-empty" || keyword == "media-needed") {
      c.status |= status::PaperOut;
      tell("out of paper");
    } else if (severity == "error") {
      // Other keywords count only as errors, and are shown with spaces for hyphens:
      // "door-open-error" on an idle queue gives 0x98 and "door open".
      c.status |= status::IoError;
      std::string words(keyword);
      for (char& ch : words)
        if (ch == '-') ch = ' ';
      tell(words);
    }
  }
  return c;
}

std::uint8_t StatusFromParallelPort(int portBits) {
  // The acknowledge and error lines are active low; the byte reports them set when active.
  return static_cast<std::uint8_t>((portBits ^ (status::Acknowledge | status::IoError)) & 0xF8);
}

std::uint8_t StatusFromUsbPort(int portBits) {
  // Set from the start, since StatusReady requires this bit: port bits 0x18 then give 0x90, ready,
  // and 0x30 gives 0xB8, paper out with an error.
  std::uint8_t s = status::NotBusy;
  s |= portBits & (status::PaperOut | status::Selected);
  if (!(portBits & 0x08)) s |= status::IoError;
  return s;
}

}  // namespace platform
