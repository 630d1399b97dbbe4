/*
 * Carries the account commands' reads and changes to either a database or a data folder, and turns
 * what was typed into ledger values. AccountsStore picks the store once, at construction; its
 * methods unwrap each outcome through Got, so a store failure leaves as a thrown Failure. The free
 * functions resolve a typed name to an account, check amounts, dates and texts, and fill in
 * entries. A change is passed in as a decision that the store calls with the current ledger, and
 * in a folder it runs under the locks taken here.
 */
#include "xfer/operations/accounts.h"

#include "ledger/billing_setup.h"
#include "ledger/money.h"
#include "platform/door_lock.h"
#include "platform/instance_lock.h"
#include "platform/workstation.h"
#include "records/child_names.h"
#include "records/data_files.h"
#include "records/ledger_record.h"
#include "services/accounts.h"
#include "store/folder_store.h"
#include "store/pg_store.h"
#include "xfer/access/data_folder.h"
#include "xfer/access/record_source.h"
#include "xfer/base/failure.h"
#include "xfer/base/usage.h"
#include "xfer/formats/field_text.h"

namespace xfer {

namespace {

// Unwraps a store's outcome or throws its message as a refusal. The full stop is added here, so
// messages passed through it should come without one.
template <typename T>
T Got(platform::Outcome<T> outcome) {
  if (!outcome) throw Failure::Refused(outcome.message() + ".");
  return std::move(*outcome);
}

std::string Two(int n) {
  return (n < 10 ? "0" : "") + std::to_string(n);
}

}  // namespace

AccountsStore::AccountsStore(const Invocation& run)
    : dataDir_(run.dataDir),
      database_(run.source.database().has_value()),
      command_(run.command.name),
      err_(run.console.err) {
  if (const auto& database = run.source.database()) {
    // A database that cannot be opened ends the command; there is no falling back to the folder,
    // which could hold different accounts.
    auto opened = store::PgStore::Open(*database, kProgramName);
    if (!opened) throw Failure::Told(opened.message());
    store_ = std::make_unique<store::PgStore>(std::move(*opened));
  } else {
    store_ = std::make_unique<store::FolderStore>(run.dataDir);
  }
}

AccountsStore::~AccountsStore() = default;

std::vector<records::ChildRecord> AccountsStore::children() {
  std::vector<records::ChildRecord> records;
  // Got returns the list by value, so it lives through the loop and its records can be moved out.
  for (store::StoredChild& child : Got(store_->children(store::Shelf::Roster)))
    records.push_back(std::move(child.record));
  return records;
}

records::ProviderRecord AccountsStore::provider() {
  return Got(store_->provider());
}

ledger::Ledger AccountsStore::read() {
  return Got(store_->ledger().read());
}

std::vector<records::Visit> AccountsStore::visits(const platform::CalendarDate& from) {
  return Got(store_->attendance().recent(from));
}

// Runs the decision and stores its result, by one of three routes: a database, a folder held by
// this command, or a folder the office has open. The first two write the Balance Owed together
// with the entries; the third writes the ledger change alone.
std::vector<ledger::Entry> AccountsStore::change(const records::LedgerStore::Decision& decide) {
  // The Balance Owed of every child the change concerns is set to the child's part in the
  // same change as its entries.
  const store::AccountsDecision keepingOwed =
      [&](const ledger::Ledger& now) -> platform::Outcome<store::AccountsChange> {
    auto made = decide(now);
    // A refused decision is handed back as a failure, so no change is made from it, and Got turns
    // it into the command's message.
    if (!made) return made.failure();
    store::AccountsChange change;
    change.entries = std::move(made->entries);
    change.families = std::move(made->families);
    change.setup = std::move(made->setup);
    // Entries and families are taken from the change, not from the decision's result, which has
    // been moved from by now.
    change.owed = services::OwedAfterChange(now, change.entries, change.families);
    return change;
  };
  // The locks below guard files in the folder, so a database change returns before taking them.
  if (database_) return Got(store_->changeAccounts(keepingOwed)).entries;
  // In a folder the change holds the door's share of it, as the door does, so that it waits
  // for no writing command and none replaces the files under it.
  auto shared = platform::DoorLock::Share(dataDir_, "xfer4 cannot change the accounts",
                                          records::kDoorPrograms);
  if (!shared) throw Failure::Refused(shared.message() + ".");
  // The child file is rewritten only while no brelo4 holds the folder: the office keeps the
  // children in memory and writes them back whole, which would undo a Balance Owed set
  // beside it, or lose its own change. With the office open the entries alone are appended
  // and the office sets the Balance Owed at its next change of the account.
  auto office = platform::InstanceLock::Acquire(dataDir_, "xfer4 " + command_,
                                                records::kFolderPrograms.anyHolder);
  // Both lock objects are locals and stay in scope until the function returns, so they cover the
  // whole change.
  if (office) return Got(store_->changeAccounts(keepingOwed)).entries;
  bool setupOnly = false;
  auto made = Got(store_->ledger().change(
      [&](const ledger::Ledger& now) -> platform::Outcome<records::LedgerChange> {
        auto change = decide(now);
        // Noted inside the decision because the call's result is the entries alone, which do not
        // tell whether the setup was changed.
        setupOnly = change && change->setup.has_value();
        return change;
      }));
  // A change of the billing setup sets no Balance Owed.
  if (!setupOnly)
    err_ << "xfer4: brelo4 has the folder open; it sets the children's Balance Owed at its next "
            "change of the account.\n";
  return made;
}

void RequireStarted(const ledger::Ledger& ledger) {
  if (!ledger.started())
    throw Failure::Refused(
        "the accounts are not started yet; start them with \"xfer4 accounts start MM/DD/YYYY\".");
}

// Gives the key of the one child the typed name fits. Two children fitting it is a refusal rather
// than a first match, since entries could otherwise land on the wrong child.
std::string ChildKeyNamed(const std::vector<records::ChildRecord>& children,
                          std::string_view typed) {
  std::vector<const records::ChildRecord*> found;
  for (const records::ChildRecord& child : children)
    if (NamedAs(child, typed)) found.push_back(&child);
  if (found.empty())
    throw Failure::Refused("no child is named \"" + MessageText(std::string(typed)) + "\".");
  if (found.size() > 1)
    throw Failure::Refused(std::to_string(found.size()) + " children are named \"" +
                           MessageText(std::string(typed)) + "\"; rename one of them first.");
  return records::NameKey(*found.front());
}

// Tries the typed name as a family, then as a payer, then as a child on the roster, and last as a
// child found only in the entries; the first match wins. The result's family pointer refers into
// the ledger passed in, so that ledger must outlive it and its families must not be changed
// meanwhile.
ChosenAccount AccountChosen(const ledger::Ledger& ledger,
                            const std::vector<records::ChildRecord>& children,
                            std::string_view typed) {
  // Text with no CP437 form cannot equal a stored ledger name, so those lookups are skipped, but
  // it is still compared with the roster.
  const auto cp437 = Cp437Text(typed);
  if (cp437)
    if (const ledger::Family* family = ledger::FamilyNamed(ledger.families, *cp437))
      return {family->name, family, {}};
  if (cp437)
    if (const ledger::Payer* payer = ledger::PayerNamed(ledger.setup, *cp437))
      return {payer->name, nullptr, {}};
  bool named = false;
  // This only asks whether there is a match; ChildKeyNamed searches again below so that several
  // matches get their own message.
  for (const records::ChildRecord& child : children) named = named || NamedAs(child, typed);
  if (!named) {
    // A child who left keeps its entries under its name.
    if (cp437)
      for (const ledger::Entry& entry : ledger.entries)
        if (!entry.child.empty() && entry.child == *cp437 &&
            !ledger::FamilyOf(ledger.families, entry.child))
          return {entry.child, nullptr, entry.child};
    throw Failure::Refused("no family or child is named \"" + MessageText(std::string(typed)) +
                           "\".");
  }
  const std::string child = ChildKeyNamed(children, typed);
  const ledger::Family* family = ledger::FamilyOf(ledger.families, child);
  // A child in a family is billed on the family's account, so the account takes the family's name
  // while the child's key is kept beside it. A child without a family is its own account.
  return {family ? family->name : child, family, child};
}

std::string ChildOfAccount(const std::vector<records::ChildRecord>& roster,
                           const ChosenAccount& account, const std::string& typed) {
  const std::string child = ChildKeyNamed(roster, typed);
  // The one-family list is a temporary that ends with this statement, so the pointer into it is
  // compared with null and not kept.
  const bool inAccount = account.family ? ledger::FamilyOf({*account.family}, child) != nullptr
                                        : child == account.name;
  if (!inAccount)
    throw Failure::Refused(Utf8(child) + " is not in the account " + Utf8(account.name) + ".");
  return child;
}

// An entry names either a child or an account: with a child given, the account is left empty, and
// without one the account's name is stored.
void Address(ledger::Entry& entry, const ChosenAccount& account, const std::string& child) {
  entry.child = child;
  entry.account = child.empty() ? account.name : std::string();
}

std::vector<ledger::Entry> EntriesOf(const ledger::Ledger& ledger, const ChosenAccount& account) {
  return ledger::EntriesOfAccount(ledger, account.name);
}

ledger::Money TypedAmount(const Invocation& run, std::string_view typed) {
  const auto amount = ledger::ParseAmount(typed);
  // Zero parses as an amount but is refused here, as is a negative one, so callers can count on a
  // positive value.
  if (!amount || *amount <= ledger::Money())
    throw UsageFailure(run, "the amount must be more than 0, with at most two decimals (105.00)");
  return *amount;
}

platform::CalendarDate OptionDate(const Invocation& run, const std::optional<std::string>& value,
                                  std::string_view option) {
  if (!value) throw UsageFailure(run, std::string(option) + " MM/DD/YYYY is required");
  const auto date = TypedDate(*value);
  if (!date) throw UsageFailure(run, std::string(option) + " needs a real date as MM/DD/YYYY");
  return *date;
}

std::string TypedText(const Invocation& run, std::string_view typed, std::size_t width,
                      std::string_view what) {
  const auto text = Cp437Text(typed);
  if (!text) throw UsageFailure(run, std::string(what) + ": " + text.message());
  // Measured after conversion, where each character is one byte: "é" takes two bytes in UTF-8 but
  // counts as one. Trailing spaces still count here, as they are trimmed afterwards.
  if (text->size() > width)
    throw UsageFailure(
        run, std::string(what) + " takes at most " + std::to_string(width) + " characters");
  return std::string(TrimRight(*text));
}

std::optional<ledger::Method> TypedMethod(const Invocation& run) {
  if (!run.options.method) return std::nullopt;
  const auto method = ledger::MethodNamed(*run.options.method);
  // None is a value of the enumeration but not a choice for the user, so it is refused like an
  // unknown word. Leaving the option out gives nullopt instead.
  if (!method || *method == ledger::Method::None)
    throw UsageFailure(run, "--method is one of cash, cheque, card, transfer");
  return method;
}

std::string TypedReference(const Invocation& run) {
  return run.options.reference
             ? TypedText(run, *run.options.reference, records::kReferenceWidth, "--ref")
             : std::string();
}

// Stamps the entry with the machine, the user and the time, replacing what those fields held. The
// time comes from the run's clock, not straight from the system.
void MarkMade(const Invocation& run, ledger::Entry& entry) {
  entry.workstation = platform::WorkstationName();
  entry.user = platform::UserName();
  entry.madeAt = run.console.clock.now();
}

// Writes the form TypedDate reads back for a four-digit year: month 3, day 9 of 2024 gives
// "03/09/2024".
std::string UsDate(const platform::CalendarDate& date) {
  return Two(date.month) + "/" + Two(date.day) + "/" + std::to_string(date.year);
}

}  // namespace xfer
