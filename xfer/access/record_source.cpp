/*
 * Decides which store a command reads and opens it. NamedDatabase finds the connection string, if
 * there is one, and RecordSource::read then yields a Reading of the folder, of records handed over
 * by hold(), or of a freshly opened database, in that order of choice. ScratchFolder ties a
 * temporary directory to a scope.
 */
#include "xfer/access/record_source.h"

#include <cstdlib>

#include "platform/dos_name.h"
#include "records/data_files.h"
#include "store/database_setting.h"
#include "xfer/access/data_folder.h"
#include "xfer/base/failure.h"

namespace xfer {

ScratchFolder::ScratchFolder(const std::filesystem::path& in) {
  std::error_code error;
  // A failure here is not examined, since mkdtemp then fails as well and that is reported.
  std::filesystem::create_directories(in, error);
  std::string name = (in / ".copy-XXXXXX").string();
  if (::mkdtemp(name.data()) == nullptr)
    throw Failure::Refused("cannot make a folder in " + in.string() + " for the records");
  path_ = name;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // The overload with an error code keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ignored);
}

platform::Outcome<std::optional<std::string>> NamedDatabase(const Options& options,
                                                            const std::filesystem::path& dataDir) {
  // The option wins outright: when it is given, the folder's setting is not looked at, even if the
  // option is refused.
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

RecordSource::RecordSource(std::filesystem::path dataDir, std::optional<std::string> database,
                           int unreadableExitCode)
    : dataDir_(std::move(dataDir)),
      database_(std::move(database)),
      unreadableExitCode_(unreadableExitCode) {}

Reading RecordSource::read(const platform::SnapshotSteps& steps, bool underWayAllowed) const {
  if (!database_) return Reading(ReadFolder(dataDir_, steps, underWayAllowed));
  if (held_) return Reading(held_, dataDir_, steps);
  auto reading = store::PgReading::Open(*database_, kProgramName);
  if (!reading) throw Failure::Told(reading.message(), unreadableExitCode_);
  return Reading(std::move(*reading), unreadableExitCode_, dataDir_, steps);
}

// Readings already handed out share ownership of the records they were made with, so replacing
// `held_` leaves them valid. Without a database, read() ignores what is held.
void RecordSource::hold(store::StoreContents contents) const {
  held_ = std::make_shared<const store::StoreContents>(std::move(contents));
}

}  // namespace xfer
