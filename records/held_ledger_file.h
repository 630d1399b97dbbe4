// The accounts' entries file held for a change that other files of the folder take part in
// (an invoice's child record and payment history): the file stays locked while the change
// is decided and made, and its new contents are the whole records it holds with the new
// entries after them, so that they can be replaced together with the other files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "ledger/account.h"
#include "platform/outcome.h"
#include "platform/unique_fd.h"

namespace records {

class HeldLedgerFile {
 public:
  // Locks and reads the folder's entries file, its families and the billing setup. Without an
  // entries file the accounts are not started: the ledger holds no entry and nothing is locked.
  static platform::Outcome<HeldLedgerFile> Hold(const std::filesystem::path& dir);

  const ledger::Ledger& ledger() const { return ledger_; }
  const std::filesystem::path& path() const { return path_; }
  // The file's whole records followed by `entries`; an entry numbered ledger::Entry::kNew
  // is given the next number first. A record cut short at the end is left off.
  std::vector<std::uint8_t> withAppended(std::vector<ledger::Entry>& entries) const;
  // The file's whole records with each entry's child (and a billed entry's child billed) as
  // `entries` (the ledger's entries in its order, some of them given another child's name)
  // hold it; the rest of each record stays byte for byte.
  std::vector<std::uint8_t> withChildrenOf(const std::vector<ledger::Entry>& entries) const;

 private:
  HeldLedgerFile() = default;
  platform::UniqueFd fd_;  // holds the lock while it is open
  std::filesystem::path path_;
  std::vector<std::uint8_t> whole_;
  ledger::Ledger ledger_;
  std::vector<std::size_t> places_;  // the record of each entry of the ledger
};

// The families file holding `families`, in their order.
std::vector<std::uint8_t> FamilyFileBytes(const std::vector<ledger::Family>& families);
// The billing setup's file holding `setup`.
std::vector<std::uint8_t> BillingFileBytes(const ledger::BillingSetup& setup);

}  // namespace records
