// The accounts in the data folder: the entries file BRELOLED.400, the families file
// BRELOFAM.400 and the billing setup BRELOBIL.400. A change holds an exclusive lock on the entries
// file while it reads, decides and writes; new entries are appended in one write and flushed to
// disk before the lock is let go, and new families (or a new setup) are written beside their file,
// flushed and renamed over it. A record cut short at the end of the entries file (a killed program,
// a full disk) is never counted, and the next change cuts it off before appending. Without the
// files the ledger is empty (the accounts not started), and a change that writes nothing makes no
// file.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <span>

#include "platform/dos_name.h"
#include "records/ledger_store.h"

namespace records {

class LedgerFile : public LedgerStore {
 public:
  explicit LedgerFile(std::filesystem::path dir) : dir_(std::move(dir)) {}

  platform::Outcome<ledger::Ledger> read() override;
  platform::Outcome<std::vector<ledger::Entry>> change(const Decision& decide) override;

 private:
  std::filesystem::path dir_;
  // What was read of the entries file, so that a later reading takes only what was appended.
  dev_t device_ = 0;
  ino_t inode_ = 0;
  std::uint64_t consumed_ = 0;
  ledger::Ledger kept_;
  // Brings what was read up to the files as they are now.
  platform::Outcome<> catchUp();
  // The change, with the open entries file `fd` held alone.
  platform::Outcome<std::vector<ledger::Entry>> changeLocked(
      int fd, const std::filesystem::path& p, const platform::DosFolderListing& folder,
      bool created, const Decision& decide);
};

// The entries read from the bytes of an entries file: its whole records (a record cut short
// at the end left out, and a billed entry whose detail record is), or a Failure naming the
// first record that is no entry.
platform::Outcome<std::vector<ledger::Entry>> ReadEntries(std::span<const std::uint8_t> bytes,
                                                          std::uint64_t firstRecord = 0);
platform::Outcome<std::vector<ledger::Family>> ReadFamilies(std::span<const std::uint8_t> bytes);

}  // namespace records
