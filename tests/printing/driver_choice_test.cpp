// Loading the driver in force and choosing another from the list.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "kit/keys.h"
#include "printing/printing.h"
#include "records/driver_files.h"
#include "tests/printing/printing_fixture.h"
#include "tests/support/golden.h"

namespace {

using printing_testing::PrintingFixture;

// One length byte, then the name, then spaces up to the record size: "Driver number 12" starts
// with the byte 16. A name must be shorter than the record, or the replacement would make the
// record longer.
std::string NameRecord(const std::string& name) {
  std::string r(records::kDriverNameRecordSize, ' ');
  r[0] = static_cast<char>(name.size());
  r.replace(1, name.size(), name);
  return r;
}

// Driver record r: every byte r, so that a test can tell which record was taken.
std::string DriverRecord(int r) {
  return std::string(records::kPrinterDriverSize, char(r));
}

// By default there is one driver record more than there are names, because entry k of the list
// takes record k and record 0 belongs to no entry.
struct DriverFixture : PrintingFixture {
  explicit DriverFixture(int names = 12, int drivers = 13) {
    std::string list;
    for (int i = 1; i <= names; ++i) list += NameRecord("Driver number " + std::to_string(i));
    dir.writeFile("PrintLst.400", list);
    std::string all;
    for (int r = 0; r < drivers; ++r) all += DriverRecord(r);
    dir.writeFile("NewPrnt.400", all);
    dir.writeFile("CurrPrnt.400", kInForce);
    // The driver in memory starts with the same bytes as the one on disk, a value that no record
    // made here holds, so a load into either shows.
    state.currentDriver.bytes.fill(0xEE);
  }
  // One byte of the driver in memory is enough to look at, since each record made here repeats a
  // single value.
  bool nothingChanged() const {
    return dir.readFile("CurrPrnt.400") == kInForce && state.currentDriver.bytes[0] == 0xEE &&
           !state.errors.pending();
  }
  // Set before the constructor's body runs, which already writes it to the file.
  const std::string kInForce = std::string(records::kPrinterDriverSize, '\xEE');
};

// Keeps a copy of the screen at each call of the idle hook. The hook holds this object's address,
// so the log must stay in place for as long as the screens run.
struct ScreenLog {
  explicit ScreenLog(PrintingFixture& f) {
    f.ui.setIdleHook([this, &f]() { screens.push_back(f.ui.screen()); });
  }
  std::vector<kit::Screen> screens;
};

TEST(LoadCurrentDriver, ReadsTheOnlyRecordOfTheCurrentDriverFile) {
  PrintingFixture f;
  // The name is in capitals here and in mixed case elsewhere in these tests; the loader has to
  // find the file either way.
  f.dir.writeFile("CURRPRNT.400", DriverRecord(7));
  printing::LoadCurrentDriver(f.state);
  // A byte far into the record shows that more than its beginning was read.
  EXPECT_EQ(f.state.currentDriver.bytes[3103], 7);
  EXPECT_FALSE(f.state.errors.pending());
}

TEST(LoadCurrentDriver, AMissingOrShortFileLeavesItsErrorPending) {
  PrintingFixture missing;
  printing::LoadCurrentDriver(missing.state);
  EXPECT_EQ(missing.state.errors.code(), platform::err::NotOpen);

  PrintingFixture shortFile;
  shortFile.dir.writeFile("CurrPrnt.400", std::string(100, 'x'));
  printing::LoadCurrentDriver(shortFile.state);
  EXPECT_EQ(shortFile.state.errors.code(), platform::err::ShortRead);
}

TEST(ChoosePrinterDriver, ShowsTheListWithItsHints) {
  DriverFixture f;
  ScreenLog log(f);
  // A single key leaves the list, so exactly one screen is logged.
  f.backend.push(kit::key::Esc);
  printing::ChoosePrinterDriver(f.state);
  ASSERT_EQ(log.screens.size(), 1u);
  testing_support::ExpectGolden("printing/driver_choice.txt",
                                testing_support::ScreenGoldenText(log.screens[0]));
}

std::string Bytes(const records::PrinterDriver& d) {
  return std::string(d.bytes.begin(), d.bytes.end());
}

// The list opens on entry 1, so k - 1 moves down reach entry k: four for entry 5, which must load
// record 5 and not record 4. The cases take the first entry, one in the middle and the last.
TEST(ChoosePrinterDriver, EntryKLoadsRecordKAndReplacesTheCurrentDriverFile) {
  for (int k : {1, 5, 12}) {
    SCOPED_TRACE(k);
    DriverFixture f;
    for (int i = 1; i < k; ++i) f.backend.push(kit::key::Down);
    f.backend.push(kit::key::Enter);
    printing::ChoosePrinterDriver(f.state);
    EXPECT_EQ(f.dir.readFile("CurrPrnt.400"), DriverRecord(k));
    EXPECT_EQ(Bytes(f.state.currentDriver), DriverRecord(k));
    EXPECT_FALSE(f.state.errors.pending());
    struct stat st {};
    ASSERT_EQ(::stat((f.dir.path() / "CurrPrnt.400").c_str(), &st), 0);
    // The file put in place may be read and written by its owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
  }
}

TEST(ChoosePrinterDriver, EscOrTheCloseMarkLeavesTheCurrentDriverFileUntouched) {
  for (int key : {kit::key::Esc, kit::key::CloseClick}) {
    SCOPED_TRACE(key);
    DriverFixture f;
    struct stat before {};
    ::stat((f.dir.path() / "CurrPrnt.400").c_str(), &before);
    // Moves off the first entry, so that leaving with another one marked is shown to choose
    // nothing.
    f.backend.push(kit::key::Down);
    f.backend.push(key);
    printing::ChoosePrinterDriver(f.state);
    EXPECT_TRUE(f.nothingChanged());
    struct stat after {};
    ::stat((f.dir.path() / "CurrPrnt.400").c_str(), &after);
    // The same inode means the file was not replaced, which comparing contents would miss if the
    // new file held equal bytes.
    EXPECT_EQ(after.st_ino, before.st_ino);
  }
}

TEST(ChoosePrinterDriver, MissingOrShortDriverFilesAreReportedAndChangeNothing) {
  struct Case {
    const char* what;
    int names, drivers;
    bool removeList, removeDrivers;
    int downs;  // moves before Enter in the list, when it is shown
    const char* says;
  };
  const Case cases[] = {
      {"no list", 12, 13, true, false, 0, "PrintLst.400, is missing"},
      {"short list", 11, 13, false, false, 0, "holds fewer than"},
      {"no drivers", 12, 13, false, true, 0, "NewPrnt.400, is missing"},
      {"short drivers", 12, 8, false, false, 7, "entry 8 of the list"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DriverFixture f(c.names, c.drivers);
    if (c.removeList) std::filesystem::remove(f.dir.path() / "PrintLst.400");
    if (c.removeDrivers) std::filesystem::remove(f.dir.path() / "NewPrnt.400");
    ScreenLog log(f);
    // With the list missing or short the message box comes up at once, and an Enter meant for the
    // list would be left over.
    const bool listShown = !c.removeList && c.names == 12;
    if (listShown) {
      for (int i = 0; i < c.downs; ++i) f.backend.push(kit::key::Down);
      f.backend.push(kit::key::Enter);
    }
    f.backend.push(kit::key::Enter);  // closes the box
    printing::ChoosePrinterDriver(f.state);
    // No key left over means that the box did appear and took the last Enter.
    EXPECT_EQ(f.backend.pending(), 0u);
    ASSERT_FALSE(log.screens.empty());
    // The box is the last thing shown, after the list if there was one.
    const std::string box = log.screens.back().textDump();
    EXPECT_NE(box.find(c.says), std::string::npos) << box;
    EXPECT_TRUE(f.nothingChanged());
  }
}

}  // namespace
