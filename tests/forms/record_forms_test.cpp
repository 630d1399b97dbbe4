/*
 * Runs the provider and notes forms on scripted keys and compares the screen, the record in memory
 * and the bytes of the data files with what is expected. Keys are queued before a form is run,
 * because the form takes its input from that queue. A form left by Save, Esc or F10 is called
 * directly and returns; one still waiting when the keys run out is run through runOut, after which
 * the screen can be read. openFiles only writes files, so a test that needs a loaded record also
 * sets it in the shared state.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>

#include "forms/forms.h"
#include "platform/dos_name.h"
#include "records/small_records.h"
#include "services/store_keeper.h"
#include "store/folder_store.h"
#include "tests/forms/forms_fixture.h"
#include "tests/support/fifo_watchdog.h"

namespace forms_test {
namespace {

namespace provider = records::provider;
namespace notes = records::notes;

std::string AsText(std::span<const std::uint8_t> bytes) {
  return std::string(bytes.begin(), bytes.end());
}

class RecordFormsTest : public FormsTest {
 protected:
  // The data files as start-up leaves them: open, holding `bytes`.
  void openFiles(std::string_view providerBytes = {}, std::string_view notesBytes = {}) {
    // Both files are written even when the bytes are empty, so a test starts with two directory
    // entries, the number filesInDir is later checked against.
    dir.writeFile(records::kProviderFileName, providerBytes);
    dir.writeFile(records::kNotesFileName, notesBytes);
  }
  std::string providerFile() const { return dir.readFile(records::kProviderFileName); }
  std::string notesFile() const { return dir.readFile(records::kNotesFileName); }
  // Counts directory entries of whatever name, so a temporary file left behind by a save would
  // raise the count.
  std::size_t filesInDir() const {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir.path()),
                                                  std::filesystem::directory_iterator()));
  }
};

TEST_F(RecordFormsTest, ProviderFormScreen) {
  openFiles();
  EXPECT_TRUE(runOut([&] { forms::RunProviderForm(state); }));
  testing_support::ExpectGolden("forms/provider_form.txt", shownGolden());
}

TEST_F(RecordFormsTest, ProviderSaveWritesRecordZeroAsTyped) {
  openFiles();
  type("sunny days");
  // Six steps from the day care name, where the form opens; letters typed in lower case are
  // expected in upper case below.
  press(key::Tab, 6);  // to the licence number
  type("lic-42");
  press(key::Tab);
  type("15551234567");  // full: the next digit goes on to the SSN
  type("123456789");
  press(key::Tab);  // from the full SSN to Save, one field on
  press(key::Enter);
  forms::RunProviderForm(state);

  records::ProviderRecord expected;  // untouched fields: the 32 blank-state spaces, cut
  for (records::StringField f :
       {provider::providerName, provider::providerAddress, provider::providerCity,
        provider::providerState, provider::providerZip})
    expected.setCut(f, std::string(32, ' '));
  // Typed text is stored padded to 32 characters, then cut to the field's capacity: 10 letters and
  // 22 spaces here, 6 and 26 for the licence, 11 and 21 for the phone.
  expected.setCut(provider::dayCareName, "SUNNY DAYS" + std::string(22, ' '));
  expected.setCut(provider::licenseNumber, "LIC-42" + std::string(26, ' '));
  expected.setCut(provider::providerPhone, "15551234567" + std::string(21, ' '));
  expected.setCut(provider::providerSsn, "123456789");
  EXPECT_EQ(AsText(state.provider.bytes()), AsText(expected.bytes()));
  EXPECT_EQ(providerFile(), AsText(expected.bytes()));
  EXPECT_EQ(providerFile().size(), 158u);
  EXPECT_EQ(filesInDir(), 2u);  // nothing left beside the data files
}

// Start-up shows the provider file's last record; a save replaces that one and keeps every
// byte of the others, so the next start shows the change.
TEST_F(RecordFormsTest, AProviderChangeIsSavedInTheRecordStartUpShows) {
  // Zero records covers the empty file, where the save has to create the first record.
  for (std::size_t records = 0; records <= 3; ++records) {
    SCOPED_TRACE(records);
    std::string file;
    for (std::size_t k = 0; k < records; ++k) {
      records::ProviderRecord record;
      record.setCut(provider::dayCareName, "CARE " + std::to_string(k));
      // The name "CARE 0" fills only 6 bytes after its length byte, so this one belongs to no
      // text. It would be lost if a save rebuilt the other records from their fields instead of
      // keeping their bytes.
      record.bytes()[provider::dayCareName.offset + 20] = 'Q';  // past the name's length
      file += AsText(record.bytes());
    }
    openFiles(file);
    const auto start = [&] {
      // Blanked first, so that what is checked after the second start comes from the file and not
      // from memory left by the save.
      state.provider = records::ProviderRecord{};
      state.keeper = std::make_unique<services::StoreKeeper>(
          std::make_unique<store::FolderStore>(dir.path(),
                                               store::FolderStore::Keeping::ChildRecords),
          ui);
      state.keeper->open(state, *platform::DosFolderListing::Read(dir.path()));
      state.keeper->finishOpening(state);
    };
    start();
    press(key::Tab);  // Providers Name
    type("amy");
    press(key::Alt('S'));
    forms::RunProviderForm(state);

    const std::size_t last = records == 0 ? 0 : records - 1;
    const std::string saved = AsText(state.provider.bytes());
    // With 3 records last is 2: the first 316 bytes must be unchanged and the saved 158 follow.
    // With none, last is 0 and the file is the saved record alone.
    EXPECT_EQ(providerFile(), file.substr(0, last * 158) + saved);
    start();
    EXPECT_EQ(AsText(state.provider.bytes()), saved);
    EXPECT_EQ(state.provider.get(provider::providerName), "AMY" + std::string(22, ' '));
    if (records > 0) {
      // The untouched name keeps its number, which shows that the last record was the one loaded
      // and replaced.
      EXPECT_EQ(state.provider.get(provider::dayCareName), "CARE " + std::to_string(last));
    }
  }
}

TEST_F(RecordFormsTest, EscAndF10LeaveRecordsAndFilesUntouched) {
  records::NotesRecord savedNotes;
  savedNotes.setCut(notes::noteLine1, "Thanks");
  for (int leave : {key::Esc, key::F10}) {
    openFiles("", AsText(savedNotes.bytes()));
    state.notes = savedNotes;
    const records::ProviderRecord provider = state.provider;
    type("typed");
    press(leave);
    forms::RunProviderForm(state);
    type("typed");
    press(leave);
    forms::RunNotesForm(state);
    EXPECT_EQ(state.provider, provider) << leave;
    EXPECT_EQ(state.notes, savedNotes) << leave;
    // Still empty: leaving without a save does not write even a blank record.
    EXPECT_EQ(providerFile(), "") << leave;
    EXPECT_EQ(notesFile(), AsText(savedNotes.bytes())) << leave;
  }
}

TEST_F(RecordFormsTest, F1ShowsNoHelpOnEitherForm) {
  openFiles();
  for (void (*run)(services::AppState&) : {forms::RunProviderForm, forms::RunNotesForm}) {
    press(key::F1);
    EXPECT_TRUE(runOut([&] { run(state); }));
    EXPECT_EQ(shownText().find("HELP"), std::string::npos);
  }
}

TEST_F(RecordFormsTest, NotesFormScreen) {
  openFiles();
  state.notes.setCut(notes::noteLine3, "Closed on holidays");
  EXPECT_TRUE(runOut([&] { forms::RunNotesForm(state); }));
  testing_support::ExpectGolden("forms/notes_form.txt", shownGolden());
}

TEST_F(RecordFormsTest, NotesTabVisitsLineOneLineTwoAndSave) {
  openFiles();
  const int rows[] = {7, 8, 13, 7};
  for (int tabs = 0; tabs < 4; ++tabs) {
    press(key::Tab, tabs);
    EXPECT_TRUE(runOut([&] { forms::RunNotesForm(state); }));
    EXPECT_EQ(backend.shown().cursorRow(), rows[tabs]) << tabs;
  }
  press(key::ShiftTab);  // from line 1 back to Save
  press(key::Enter);
  forms::RunNotesForm(state);
  EXPECT_EQ(notesFile().size(), 184u);
}

TEST_F(RecordFormsTest, NotesSaveWritesLinesOneAndTwoAndKeepsThreeAndFour) {
  records::NotesRecord loaded;
  loaded.setCut(notes::noteLine3, "Pay on time");
  loaded.bytes()[notes::noteLine3.offset + 20] = 'Q';  // a byte past the line's length
  openFiles("", AsText(loaded.bytes()));
  state.notes = loaded;
  type("please pay");
  press(key::Tab);
  type("thank you");
  press(key::Alt('S'));
  forms::RunNotesForm(state);

  records::NotesRecord expected = loaded;
  expected.setCut(notes::noteLine1, "PLEASE PAY" + std::string(22, ' '));
  expected.setCut(notes::noteLine2, "THANK YOU" + std::string(23, ' '));
  EXPECT_EQ(AsText(state.notes.bytes()), AsText(expected.bytes()));
  EXPECT_EQ(notesFile(), AsText(expected.bytes()));
}

TEST_F(RecordFormsTest, NotesSaveOnAFirstStartKeepsBlankLines) {
  openFiles();
  type("hello");
  press(key::Alt('S'));
  forms::RunNotesForm(state);
  const std::string file = notesFile();
  ASSERT_EQ(file.size(), 184u);
  EXPECT_EQ(file.substr(notes::noteLine3.offset), std::string(92, ' '));  // length 32, spaces
  // The escape ends before H, which is no hex digit: the first byte is the length 32, the padded
  // width of the typed text.
  EXPECT_EQ(file.substr(0, 6), "\x20HELLO");
}

// A save that cannot be written is reported at once; the file, the record in memory and
// the directory stay as they were, and the form comes back with what was typed.
TEST_F(RecordFormsTest, FailedSaveIsReportedAndChangesNothing) {
  records::ProviderRecord oldProvider;
  oldProvider.setCut(provider::dayCareName, "Old");
  records::NotesRecord oldNotes;
  oldNotes.setCut(notes::noteLine1, "Old");
  struct Case {
    const char* name;
    void (*run)(services::AppState&);
  } cases[] = {{"provider", forms::RunProviderForm}, {"notes", forms::RunNotesForm}};
  for (const Case& c : cases) {
    openFiles(AsText(oldProvider.bytes()), AsText(oldNotes.bytes()));
    state.provider = oldProvider;
    state.notes = oldNotes;
    // EXPECT_EXIT runs this in a child process, so the signal setting and the size limit do not
    // reach later tests. Changes to state are lost with that process too, so memory is checked in
    // here and the files afterwards in the parent.
    const auto failingSave = [&] {
      // By default this signal kills a process that writes past its file size limit; ignored, the
      // write fails with an error that the form can report.
      signal(SIGXFSZ, SIG_IGN);
      const rlimit small{100, 100};  // less than one record
      setrlimit(RLIMIT_FSIZE, &small);
      type("new");
      press(key::Alt('S'));
      const bool waited = runOut([&] { c.run(state); });
      const bool reported = shownText().find("could not be saved") != std::string::npos;
      // The first run ended with the box open, so the typing and the save are repeated for a
      // second run that goes on to close it.
      type("new");
      press(key::Alt('S'));
      press(key::Enter);  // closes the box; the form is back with what was typed
      // The operands are evaluated left to right, so the form has run before the screen is
      // searched.
      const bool back = runOut([&] { c.run(state); }) &&
                        shownText().find("could not be saved") == std::string::npos &&
                        shownText().find("NEW") != std::string::npos;
      const bool unchanged =
          state.provider == oldProvider && state.notes == oldNotes && !state.errors.pending();
      // Ends the child without exit handlers or static destructors; the exit code is 0 only if all
      // four checks hold.
      std::_Exit(waited && reported && back && unchanged ? 0 : 1);
    };
    EXPECT_EXIT(failingSave(), testing::ExitedWithCode(0), "") << c.name;
    EXPECT_EQ(providerFile(), AsText(oldProvider.bytes())) << c.name;
    EXPECT_EQ(notesFile(), AsText(oldNotes.bytes())) << c.name;
    EXPECT_EQ(filesInDir(), 2u) << c.name;
  }
}

// A FIFO that took the file's place after the start is not waited on: the save is refused,
// saying what stands there, and the FIFO stays.
TEST_F(RecordFormsTest, ASaveOverAFifoIsRefusedWithoutWaiting) {
  openFiles();
  const std::filesystem::path path = dir.path() / records::kNotesFileName;
  testing_support::MakeFifo(path);
  // Started before the form runs, because opening a FIFO for writing normally blocks until a
  // reader appears and would hang the test.
  testing_support::FifoWatchdog watchdog(path);
  type("new");
  press(key::Alt('S'));
  EXPECT_TRUE(runOut([&] { forms::RunNotesForm(state); }));
  EXPECT_FALSE(watchdog.stop()) << "the save waited on the FIFO";
  EXPECT_NE(shownText().find("is a FIFO"), std::string::npos) << shownText();
  // Only the file type is checked; reading the contents through notesFile could itself block on
  // the FIFO.
  EXPECT_TRUE(std::filesystem::is_fifo(path));
}

}  // namespace
}  // namespace forms_test
