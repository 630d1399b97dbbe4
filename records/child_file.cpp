#include "records/child_file.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <new>
#include <span>
#include <type_traits>
#include <vector>

#include "platform/dos_name.h"
#include "platform/plain_file.h"
#include "records/data_files.h"
#include "records/payment_history.h"
#include "records/visits_journal_step.h"

namespace records {

namespace {

// The files a save of the child file changes together: itself and the payment history.
constexpr const char* kSavedTogether[] = {kChildFileName, kHistoryFileName, kLedgerFileName,
                                          kFamilyFileName, kBillingFileName};
constexpr std::size_t kRecordsPerRead = 64;

// The bytes of records side by side in memory, as one run laid out as in the file: a record
// is its bytes and nothing else.
std::span<std::uint8_t> BytesOf(std::span<ChildRecord> records) {
  static_assert(sizeof(ChildRecord) == kChildRecordSize &&
                std::is_trivially_copyable_v<ChildRecord>);
  const std::span<std::byte> bytes = std::as_writable_bytes(records);
  return {reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size()};
}
}  // namespace

ChildFile::ChildFile(std::filesystem::path dir, platform::PendingError& errors)
    : dir_(dir), errors_(errors), file_(std::move(dir), kChildFileName, kChildRecordSize, errors) {}

void ChildFile::openChecked() {
  file_.reset();
  errors_.check();
}

void ChildFile::createChecked() {
  file_.rewrite();
  errors_.check();
}

bool ChildFile::exists(const platform::DosFolderListing& folder) const {
  return folder.find(kChildFileProbe).has_value();
}

void ChildFile::openChecked(const platform::DosFolderListing& folder) {
  file_.reset(folder);
  errors_.check();
}

void ChildFile::createChecked(const platform::DosFolderListing& folder) {
  file_.rewrite(folder);
  errors_.check();
}

void ChildFile::loadRoster(Roster& roster, ChildRecord& current) {
  roster = Roster{};
  file_.seek(0);
  // Whole records are read many at a time, straight into one block of the roster's own
  // records; a partial last one is then read on its own, so that it fails as a short read
  // and stays pending, and is not taken.
  const std::uint64_t size = file_.byteSize();
  std::span<ChildRecord> records;
  try {
    if (!platform::FitsInMemory(size)) throw std::bad_alloc();
    records = roster.newLoadBlock(size / kChildRecordSize);
  } catch (const std::bad_alloc&) {
    // Too large to load: the run ends at the next checked step, the file left as it was.
    errors_.fail(platform::err::NotEnoughMemory,
                 "loading " + platform::DosShortName(kChildFileName));
    return;
  }
  std::size_t done = 0;
  while (done < records.size()) {
    const std::span<ChildRecord> batch =
        records.subspan(done, std::min(records.size() - done, kRecordsPerRead));
    if (file_.read(BytesOf(batch)) != 0) break;
    for (ChildRecord& record : batch) roster.addLoaded(record);
    done += batch.size();
  }
  if (done == records.size() && size % kChildRecordSize != 0) {
    ChildRecord partial;
    file_.read(partial.bytes());
  }
  roster.fetchCurrent(current);
  roster.sort(Roster::kNameKey, true);
}

platform::Outcome<platform::TypedFile::Replaced> ChildFile::saveRoster(Roster& roster,
                                                                       ChildRecord& current) {
  // A change of several files whose renames failed is carried out first: left for the next
  // start, it would put its older child file over this save.
  if (const auto finished = finishWaitingChange(); !finished)
    return platform::Failure{"The child file could not be saved: " + finished.message() +
                             " Your previous file is unchanged."};
  const std::uint32_t remembered = roster.currentIndex();
  std::vector<std::span<const std::uint8_t>> records;
  records.reserve(roster.count());
  for (std::uint32_t i = 1; i <= roster.count(); ++i) records.emplace_back(roster.at(i).bytes());

  const auto result = file_.replaceContents(records, kFolderPrograms.staged.saved);
  roster.goTo(remembered);
  roster.fetchCurrent(current);

  if (!result)
    return platform::Failure{"The child file could not be saved: " + result.message() +
                             ". Your previous file is unchanged."};
  if (const auto& unconfirmed = result->unconfirmed)
    return platform::TypedFile::Replaced{platform::Failure{
        "The child file was saved, but the disk did not confirm it: " + unconfirmed->message +
        "."}};
  return result;
}

platform::ChangeOutcome ChildFile::saveRosterTogether(Roster& roster, ChildRecord& current,
                                                      std::vector<platform::FileChange> others,
                                                      const platform::ChangeSteps& steps,
                                                      const platform::AlsoSteps& also) {
  const std::uint32_t remembered = roster.currentIndex();
  std::vector<std::uint8_t> bytes;
  bytes.reserve(std::size_t{roster.count()} * kChildRecordSize);
  for (std::uint32_t i = 1; i <= roster.count(); ++i)
    bytes.insert(bytes.end(), roster.at(i).bytes().begin(), roster.at(i).bytes().end());
  std::vector<platform::FileChange> changes{{path(), std::move(bytes)}};
  std::move(others.begin(), others.end(), std::back_inserter(changes));

  platform::ChangeOutcome outcome;
  for (const platform::FileChange& change : changes) {
    std::error_code ec;
    const std::filesystem::path target = platform::SaveTarget(change.target, ec);
    if (const auto refusal = ec ? std::nullopt : platform::ReadOnlyRefusal(target))
      outcome = {platform::ChangeOutcome::Unchanged, refusal->message};
  }
  if (outcome.problem.empty())
    outcome = platform::ReplaceTogether(dir_, changes, kFolderPrograms, steps, also);
  // A step that failed after the change was decided is tried once more at once, as the next
  // start would do; the folder's lock is held. When it fails again, the first failure says why.
  if (outcome.state == platform::ChangeOutcome::Pending) {
    if (const auto finished = platform::FinishInterruptedChange(
            dir_, kSavedTogether, kRemovableFiles, kFolderPrograms.staged,
            platform::ReadFolderNames, also.run))
      outcome = {platform::ChangeOutcome::Done, {}};
  }
  // The old file was renamed away: this one must be opened on the new one.
  if (outcome.state != platform::ChangeOutcome::Unchanged) file_.reset();
  roster.goTo(remembered);
  roster.fetchCurrent(current);
  return outcome;
}

platform::Outcome<> ChildFile::finishWaitingChange() {
  // Only a journal that is there, or one that cannot be looked for, is sent to be finished.
  std::error_code ec;
  const auto journal = std::filesystem::symlink_status(dir_ / platform::kJournalFileName, ec);
  if (journal.type() == std::filesystem::file_type::not_found) return {};
  const auto finished = platform::FinishInterruptedChange(
      dir_, kSavedTogether, kRemovableFiles, kFolderPrograms.staged, platform::ReadFolderNames,
      FolderVisitsSteps(dir_));
  if (!finished) return finished.failure();
  if (*finished == platform::Recovery::Finished) file_.reset();
  return {};
}

void ChildFile::closeChecked() {
  file_.close();
  errors_.check();
}

std::filesystem::path ChildFile::path() const {
  return file_.path();
}

}  // namespace records
