// The data folder's files as the keeper of the commands' data: this program holds the
// folder for itself, keeps the children in memory and rewrites the child file from them.
#pragma once

#include <filesystem>
#include <optional>

#include "platform/file_stamp.h"
#include "records/attendance_file.h"
#include "services/data_keeper.h"

namespace services {

class FolderKeeper : public DataKeeper {
 public:
  // The child, provider and notes files, each made when missing, and the attendance file.
  void open(AppState& state, const platform::DosFolderListing& folder) override;
  // The children, whose file open() opened.
  void finishOpening(AppState& state) override;
  void close(AppState& state) override;
  // A change of several files that waits (a step of it failed once it was decided) is
  // finished first, so that no command sees a child renamed without its visits.
  platform::Outcome<> refresh(AppState& state) override;
  platform::Outcome<> readStored(AppState& state) override;
  platform::Outcome<std::vector<records::ChildRecord>> archive(AppState& state) override;
  platform::Outcome<std::vector<records::HistoryRecord>> history(AppState& state) override;
  bool storeAdded(AppState& state) override;
  bool storeEdited(AppState& state, const records::ChildRecord& previous) override;
  bool storePayment(AppState& state) override;
  platform::Outcome<> storeProvider(AppState& state, std::span<const std::uint8_t> record) override;
  platform::Outcome<> storeNotes(AppState& state, std::span<const std::uint8_t> record) override;
  records::AttendanceStore& attendance(AppState& state) override;

 private:
  // Opened afresh for each use: another program may have written the file since.
  std::optional<records::AttendanceFile> attendance_;
  bool childrenToLoad_ = false;
  std::optional<platform::FileStamp> childrenRead_;  // of the child file readStored read
};

}  // namespace services
