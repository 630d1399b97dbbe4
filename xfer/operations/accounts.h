// What the accounts' commands share: the store they work on (the folder's files, or the
// database the folder names), the children and the ledger read from it, a change made
// through the ledger's seam, and the words typed on the command line read as accounts,
// amounts and dates.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/account.h"
#include "records/child_record.h"
#include "records/ledger_store.h"
#include "store/data_store.h"
#include "xfer/base/commands.h"

namespace xfer {

class AccountsStore {
 public:
  // The folder's store, or the database's; throws a Failure when it cannot be opened.
  explicit AccountsStore(const Invocation& run);
  ~AccountsStore();

  std::vector<records::ChildRecord> children();
  records::ProviderRecord provider();
  ledger::Ledger read();
  // The visits as the attendance seam holds them now: those still open and those that
  // ended on `from` or later, without reading older ones into values.
  std::vector<records::Visit> visits(const platform::CalendarDate& from);
  // Made as the seam makes it, with the Balance Owed of every child it concerns kept equal
  // to the child's part in the same change; a refusal or a failure throws a refusing Failure.
  std::vector<ledger::Entry> change(const records::LedgerStore::Decision& decide);

 private:
  std::filesystem::path dataDir_;
  bool database_ = false;
  std::string command_;
  std::ostream& err_;
  std::unique_ptr<store::DataStore> store_;
};

// The accounts must be started before anything is entered into them.
void RequireStarted(const ledger::Ledger& ledger);

// The record's name as the ledger keeps it (CP437, without trailing spaces), of the one child
// named `typed` as the picker finds it; throws a refusing Failure for none or several.
std::string ChildKeyNamed(const std::vector<records::ChildRecord>& children,
                          std::string_view typed);

// An account chosen by a family's name, a payer's or a child's.
struct ChosenAccount {
  std::string name;                        // the account's name (CP437)
  const ledger::Family* family = nullptr;  // none for a child alone
  std::string child;                       // the child named, when a child's name was typed
};
ChosenAccount AccountChosen(const ledger::Ledger& ledger,
                            const std::vector<records::ChildRecord>& children,
                            std::string_view typed);
// The child of --child, who must be in the chosen account; throws a refusing Failure
// otherwise.
std::string ChildOfAccount(const std::vector<records::ChildRecord>& roster,
                           const ChosenAccount& account, const std::string& typed);
// The entry's child and account as the seam keeps them: a child's entry follows the child.
void Address(ledger::Entry& entry, const ChosenAccount& account, const std::string& child);
// The entries of the chosen account, in the order appended.
std::vector<ledger::Entry> EntriesOf(const ledger::Ledger& ledger, const ChosenAccount& account);

// A positive amount typed as 105 or 105.00; a usage failure otherwise.
ledger::Money TypedAmount(const Invocation& run, std::string_view typed);
// The date of an option typed as MM/DD/YYYY; a usage failure when it is missing or no real
// date.
platform::CalendarDate OptionDate(const Invocation& run, const std::optional<std::string>& value,
                                  std::string_view option);
// A text of at most `width` characters for a record, in CP437; a usage failure otherwise.
std::string TypedText(const Invocation& run, std::string_view typed, std::size_t width,
                      std::string_view what);
// The method of --method (cash, cheque, card or transfer) and the reference of --ref; a usage
// failure for another method or a reference too long for its record. Nothing / empty when
// the option is not given.
std::optional<ledger::Method> TypedMethod(const Invocation& run);
std::string TypedReference(const Invocation& run);

// Where, by whom and when an entry is made: this machine, its user and the clock.
void MarkMade(const Invocation& run, ledger::Entry& entry);

// "03/22/1996"
std::string UsDate(const platform::CalendarDate& date);

}  // namespace xfer
