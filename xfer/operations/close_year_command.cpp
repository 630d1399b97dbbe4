#include <algorithm>
#include <cstring>

#include "platform/clock.h"
#include "platform/present_memory.h"
#include "xfer/access/data_folder.h"
#include "xfer/access/folder_records.h"
#include "xfer/access/record_files.h"
#include "xfer/access/record_source.h"
#include "xfer/access/write_session.h"
#include "xfer/base/commands.h"
#include "xfer/base/failure.h"
#include "xfer/base/usage.h"
#include "xfer/operations/close_year.h"

namespace xfer {

namespace {

// The file's bytes in a buffer that has room for `extra` more; none read when there is no
// file. Room that is never written takes no memory.
std::vector<std::uint8_t> FileBytesWithRoom(const StoredFile* file, std::size_t extra) {
  std::vector<std::uint8_t> bytes;
  const std::size_t size = file ? file->size() : 0;
  bytes.reserve(size + extra);
  platform::AdviseHugePages(bytes.data(), bytes.capacity());
  bytes.resize(size);
  if (file) file->read(bytes);
  return bytes;
}

// A file of child records closed where it was read, a few hundred records at a time: the
// new file is the same buffer, never a copy beside it, and each entry given up goes
// straight onto the end of the history's bytes.
struct ClosedFile {
  bool found = false;
  std::vector<std::uint8_t> bytes;
  YearClose close;  // its `moved` stays empty: the entries are in the history's bytes
  std::size_t moved = 0;
};

ClosedFile CloseFile(const StoredFile* file, int year, std::vector<std::uint8_t>& history) {
  constexpr std::size_t kSize = records::kChildRecordSize;
  constexpr std::size_t kPieceRecords = 256;
  ClosedFile closed;
  if (!file) return closed;
  closed.found = true;
  closed.bytes = FileBytesWithRoom(file, 0);
  std::vector<records::ChildRecord> piece;
  for (std::size_t at = 0; at < closed.bytes.size(); at += kPieceRecords * kSize) {
    const std::size_t size = std::min(kPieceRecords * kSize, closed.bytes.size() - at);
    piece.resize(size / kSize);
    std::memcpy(piece.data(), closed.bytes.data() + at, size);
    YearClose part = CloseYear(piece, year);
    auto& problems = closed.close.problems;
    problems.insert(problems.end(), part.problems.begin(), part.problems.end());
    if (part.moved.empty()) continue;
    std::memcpy(closed.bytes.data() + at, piece.data(), size);
    const auto* entries = reinterpret_cast<const std::uint8_t*>(part.moved.data());
    history.insert(history.end(), entries, entries + part.moved.size() * sizeof(part.moved[0]));
    closed.moved += part.moved.size();
    auto& children = closed.close.children;
    children.insert(children.end(), part.children.begin(), part.children.end());
  }
  return closed;
}

// The most entries the records of a file can give up: their used slots.
std::size_t UsedSlots(const StoredFile* file) {
  if (!file) return 0;
  std::size_t used = 0;
  std::vector<std::uint8_t> count(2);
  for (std::uint64_t at = records::child::paymentCount; at < file->size();
       at += records::kChildRecordSize) {
    file->read(count, at);
    const auto n = static_cast<std::int16_t>(count[0] | count[1] << 8);
    used += static_cast<std::size_t>(std::clamp<int>(n, 0, records::kPaymentSlots));
  }
  return used;
}

void Describe(const YearClose& closed, std::string_view where, int year, Plan& plan) {
  for (const ClosedChild& c : closed.children) {
    plan.lines.push_back(std::string(where) + c.name + ": " + std::to_string(c.moved) +
                         " payment entries of " + std::to_string(year) +
                         " and before to the payment history, " + std::to_string(c.kept) + " stay");
  }
  for (const std::string& problem : closed.problems) plan.lines.push_back("not moved: " + problem);
}

}  // namespace

int RunCloseYear(const Invocation& run) {
  const auto year = YearOperand(run.options);
  if (!year) {
    throw UsageFailure(run, "close-year needs the year, four digits (for example 1996)");
  }
  // An open year still gets invoices: closed early, the invoices' year to date would no
  // longer count the payments of the year that the statement still lists.
  const platform::DateTime today = run.console.clock.now();
  if (*year >= today.year) {
    if (!run.options.force) {
      throw Failure::Told(std::to_string(*year) + " has not ended yet (today is " +
                          platform::DateText(today) +
                          "); close a year once it is over, or give --force to close it early");
    }
    run.console.err << "xfer4: warning: " << *year
                    << " has not ended yet; its payments leave the children's records, so "
                       "the invoices' year to date no longer counts them (the statement "
                       "still does)\n";
  }
  return RunWritingCommand(run, "close-year", [&] {
    // The files are held once each: the child file and the archive are closed where they
    // were read and become the new files, and the history grows in its own buffer.
    const Reading files = run.source.read(run.console.folderSteps);
    const auto* childFile = RecordFile(files, store::RecordKind::Children);
    const auto* archive = RecordFile(files, store::RecordKind::Archived);
    const auto* historyFile = RecordFile(files, store::RecordKind::History);
    std::vector<std::uint8_t> history = FileBytesWithRoom(
        historyFile, (UsedSlots(childFile) + UsedSlots(archive)) * records::kHistoryRecordSize);
    ClosedFile current = CloseFile(childFile, *year, history);
    ClosedFile archived = CloseFile(archive, *year, history);
    Plan plan;
    Describe(current.close, "", *year, plan);
    Describe(archived.close, "archived child ", *year, plan);
    const std::size_t moved = current.moved + archived.moved;
    if (moved == 0) {
      plan.lines.push_back("no payment entry is dated " + std::to_string(*year) + " or before");
      return plan;
    }
    plan.lines.push_back(std::to_string(moved) + " payment entries in all to " +
                         records::kHistoryFileName);
    if (current.moved > 0)
      plan.files.push_back({records::kChildFileName, std::move(current.bytes)});
    if (archived.moved > 0)
      plan.files.push_back({records::kArchiveFileName, std::move(archived.bytes)});
    plan.files.push_back({records::kHistoryFileName, std::move(history)});
    return plan;
  });
}

}  // namespace xfer
