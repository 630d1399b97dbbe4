#include "xfer/access/record_source.h"

#include <cstdlib>

#include "platform/dos_name.h"
#include "records/data_files.h"
#include "store/database_setting.h"
#include "store/folder_store.h"
#include "store/pg_store.h"
#include "xfer/access/data_folder.h"
#include "xfer/base/failure.h"

namespace xfer {

ScratchFolder::ScratchFolder(const std::filesystem::path& in) {
  std::error_code error;
  std::filesystem::create_directories(in, error);
  std::string name = (in / ".copy-XXXXXX").string();
  if (::mkdtemp(name.data()) == nullptr)
    throw Failure::Refused("cannot make a folder in " + in.string() + " for the records");
  path_ = name;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

platform::Outcome<std::optional<std::string>> NamedDatabase(const Options& options,
                                                            const std::filesystem::path& dataDir) {
  if (options.database) {
    auto checked = store::CheckConnectionString(*options.database, "--database");
    if (!checked) return checked.failure();
    return std::optional<std::string>(std::move(*checked));
  }
  // Listed once only when there is no setting: the folder's commands pay nothing more.
  const auto listing = platform::DosFolderListing::Read(dataDir);
  if (!listing || !listing->find(records::kDatabaseSettingName))
    return std::optional<std::string>{};
  return store::ReadDatabaseSetting(dataDir);
}

namespace {

// The database's records at one moment.
store::StoreContents ReadDatabase(const std::string& conninfo, int exitCode) {
  auto database = store::PgStore::Open(conninfo, kProgramName);
  if (!database) throw Failure::Told(database.message(), exitCode);
  auto contents = database->contents();
  if (!contents) throw Failure::Told(contents.message(), exitCode);
  return std::move(*contents);
}

}  // namespace

RecordSource::RecordSource(std::filesystem::path dataDir, std::optional<std::string> database,
                           int unreadableExitCode)
    : dataDir_(std::move(dataDir)),
      database_(std::move(database)),
      unreadableExitCode_(unreadableExitCode) {}

Reading RecordSource::read(const platform::SnapshotSteps& steps, bool underWayAllowed) const {
  if (!database_) return Reading(ReadFolder(dataDir_, steps, underWayAllowed));
  auto reading = store::PgReading::Open(*database_, kProgramName);
  if (!reading) throw Failure::Told(reading.message(), unreadableExitCode_);
  return Reading(std::move(*reading), unreadableExitCode_, dataDir_, steps);
}

const std::filesystem::path& RecordSource::dir() const {
  if (!database_) return dataDir_;
  if (!laidOut_) layOut(ReadDatabase(*database_, unreadableExitCode_));
  return image_->path();
}

void RecordSource::layOut(const store::StoreContents& contents) const {
  if (!image_) {
    std::error_code error;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    image_ = std::make_unique<ScratchFolder>(error ? std::filesystem::path("/tmp") : temp);
  }
  const std::filesystem::path& image = image_->path();
  if (auto written = store::FolderStore(image).replaceContents(contents); !written)
    throw Failure::Told("cannot lay out the database's records in " + image.string() + ": " +
                        written.message());
  laidOut_ = true;
  const auto listing = platform::DosFolderListing::Read(dataDir_);
  if (!listing) return;
  for (const char* name : records::kWorkstationFiles) {
    const auto found = listing->find(name);
    std::error_code error;
    // A plain file only: a FIFO would never end.
    if (!found || !std::filesystem::is_regular_file(*found, error)) continue;
    std::filesystem::copy_file(*found, image / found->filename(),
                               std::filesystem::copy_options::overwrite_existing, error);
    if (error) throw Failure::Told("cannot read " + found->string() + ": " + error.message());
  }
}

}  // namespace xfer
