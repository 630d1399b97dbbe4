// Fuzz target: the first byte of an input chooses what the rest of it is. 0: a menu file,
// parsed, built and run on the bar before the clock. 1 to 4: the child, provider, notes or
// current-driver file of a whole headless run that opens every command reading them, the
// invoice included. 5: the attendance file of a run beside two children (one billed by the
// hour) that signs them in and out, corrects a visit, shows who is here, prints a sheet and
// opens the invoice's weekly hours. A run-time error is a sound end for a damaged file;
// anything else that escapes, a sanitizer report or a menu title drawn into the clock's
// columns is a fault.
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kit/headless.h"
#include "kit/keys.h"
#include "kit/menu.h"
#include "kit/ui.h"
#include "platform/clock.h"
#include "platform/null_printer.h"
#include "platform/run_error.h"
#include "records/child_record.h"
#include "services/app_state.h"
#include "shell/menu_file.h"
#include "shell/program.h"

namespace {

namespace fs = std::filesystem;
namespace key = kit::key;

constexpr int kClockCol = 50;

std::string DistFile(const char* name) {
  std::ifstream in(fs::path(BRELO_DIST_DIR) / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
}

// The working directory of the runs, made once and emptied before each.
const fs::path& WorkDir() {
  static const fs::path dir = [] {
    std::string pattern = (fs::temp_directory_path() / "brelo-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) abort();
    return fs::path(pattern);
  }();
  return dir;
}

void FuzzMenuFile(std::string_view text) {
  std::vector<std::string> lines = shell::MenuFileLines(text);
  if (!lines.empty()) lines.erase(lines.begin());
  const kit::MenuModel menu = kit::BuildMenu(lines);
  const std::vector<std::vector<int>> scripts = {
      {key::Right, key::Right, key::Down, key::Down, key::End, key::Up, key::Enter},
      {key::Left, key::Enter, key::Home, key::Down, key::Enter},
      {'f', 'x', 'e', 'a', key::Alt('R'), key::Right, key::Esc},
      {key::F1, key::Down, key::Left, key::Left, key::Enter, key::Enter},
  };
  for (const std::vector<int>& script : scripts) {
    kit::HeadlessBackend backend;
    kit::Ui ui(backend);
    for (int k : script) backend.push(k);
    try {
      kit::RunMenu(ui, menu, {}, kClockCol - 1);
    } catch (const kit::ScriptEnded&) {
    }
    for (int col = kClockCol; col <= kit::kColumns; ++col)
      if (ui.screen().at(col, 1).ch != ' ') abort();
  }
}

void Press(kit::HeadlessBackend& backend, std::initializer_list<int> keys, int times = 1) {
  for (int i = 0; i < times; ++i)
    for (int k : keys) backend.push(k);
}

// Every command that reads the child, provider, notes or driver file, a child picked where
// one is asked for, then the exit command.
void PressEveryReader(kit::HeadlessBackend& backend) {
  Press(backend, {key::Alt('R'), 'C', key::Enter});
  Press(backend, {key::Alt('R'), 'I', key::End, key::Enter, key::Enter});
  Press(backend, {key::Alt('R'), 'P', key::Enter, key::Enter});
  Press(backend, {key::Alt('E'), 'E', key::Enter});
  Press(backend, {key::Tab}, 40);
  Press(backend, {key::F1, key::Enter, key::Esc, key::Enter});
  Press(backend, {key::Alt('E'), 'P'});
  Press(backend, {key::Tab}, 10);
  Press(backend, {key::Esc, key::Alt('E'), 'I', key::Tab, key::Esc});
  Press(backend, {key::Alt('B'), 'I', key::Enter});
  Press(backend, {key::Tab}, 10);
  Press(backend, {key::F10, key::Enter, key::Esc, key::Esc, key::Alt('X')});
}

// Every command that reads or changes the attendance file, then the exit command.
void PressEveryAttendanceCommand(kit::HeadlessBackend& backend) {
  // Each child in or out, by the first on the list, then each again, Ben by someone else.
  Press(backend, {key::Alt('A'), 'S', key::Enter, key::Enter, key::Down, key::Enter, key::Enter});
  Press(backend, {key::Home, key::Enter, key::Enter, key::Down, key::Enter, key::End, key::Enter});
  Press(backend, {'T', 'O', 'M', key::F10, key::Enter});
  // Today's times typed anew, and once refused.
  Press(backend, {key::Home, key::F3, '0', '7', '3', '0', key::Tab, '1', '7', '0', '0', key::F10});
  Press(backend, {key::Down, key::F3, '2', '5', '0', '0', key::F10, key::Esc, key::Esc, key::Esc});
  Press(backend, {key::Alt('A'), 'W', key::F9, key::Enter, key::Esc, key::Esc});
  Press(backend, {key::Alt('A'), 'H', key::Enter, key::Enter, key::Enter, key::Esc, key::Esc});
  Press(backend, {key::Alt('B'), 'I', key::Enter});
  Press(backend, {key::Tab}, 8);
  Press(backend, {key::Esc, key::Esc, key::Esc, key::Alt('X')});
}

// The child file of the attendance runs: two current children, the second billed by the hour.
std::string TwoChildren() {
  std::string bytes;
  for (const char* name : {"Amy Smith", "Ben Jones"}) {
    records::ChildRecord child = records::ChildRecord::NewChild();
    child.setPadded(records::child::childName, name);
    child.setCut(records::child::fatherName, "John Smith");
    if (bytes.empty()) child.setCut(records::child::ratePer, "HOURLY");
    bytes.append(reinterpret_cast<const char*>(child.bytes().data()), child.bytes().size());
  }
  return bytes;
}

struct FuzzedFile {
  const char* name;
  void (*press)(kit::HeadlessBackend&);
  bool withChildren;  // the run starts with TwoChildren() as its child file
};

void FuzzDataFile(const FuzzedFile& fuzzed, std::string_view bytes) {
  const fs::path& dir = WorkDir();
  for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
  static const std::string menu = DistFile("BRELOMNU.400");
  static const std::string driver = DistFile("CurrPrnt.400");
  static const std::string children = TwoChildren();
  WriteFile(dir / "BRELOMNU.400", menu);
  WriteFile(dir / "CurrPrnt.400", driver);
  if (fuzzed.withChildren) WriteFile(dir / "BRELOINF.400", children);
  WriteFile(dir / fuzzed.name, bytes);

  kit::HeadlessBackend backend(true);
  kit::Ui ui(backend);
  const platform::FixedClock clock({1996, 2, 29, 23, 59, 59});
  services::AppState state(ui, clock, dir, std::make_unique<platform::NullPrinter>());
  fuzzed.press(backend);
  try {
    shell::RunProgram(state);
  } catch (const platform::RunError&) {
  } catch (const kit::ScriptEnded&) {
  }
}

constexpr std::array<FuzzedFile, 5> kDataFiles{
    {{"BRELOINF.400", PressEveryReader, false},
     {"MYINFO.400", PressEveryReader, false},
     {"BRELONOT.400", PressEveryReader, false},
     {"CurrPrnt.400", PressEveryReader, false},
     {"BRELOATT.400", PressEveryAttendanceCommand, true}}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t choice = data[0] % (kDataFiles.size() + 1);
  if (choice == 0) {
    FuzzMenuFile(rest);
  } else {
    FuzzDataFile(kDataFiles[choice - 1], rest);
  }
  return 0;
}
