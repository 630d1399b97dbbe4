/*
 * Keeps a ledger in PostgreSQL tables, each family and entry stored as its binary record beside
 * typed columns; reading decodes the records alone. PgLedger holds a copy, kept_, that catchUp()
 * brings up to the tables before each use: families and billing setup are read whole, entries only
 * from the last known number on. The row version (xmin) of the last kept entry tells whether those
 * before it still stand, so code that rewrites older entries must also rewrite the last one.
 * Changes take a table lock first, then catch up, then decide and write.
 */
#include "store/pg_ledger.h"

#include "records/code_page.h"
#include "records/ledger_record.h"
#include "store/pg_billing.h"
#include "store/pg_copy.h"
#include "store/pg_rows.h"
#include "store/pg_transaction.h"
#include "store/store_messages.h"

namespace store {

namespace {

// Pads 0 to 9 to two digits: 7 gives "07", 30 stays "30".
std::string Two(int n) {
  return (n < 10 ? "0" : "") + std::to_string(n);
}

// Only the year goes unpadded: hour 9, minute 5, second 0 end the text as "09:05:00". No time zone
// is written.
std::string TimestampText(const platform::DateTime& t) {
  return std::to_string(t.year) + "-" + Two(t.month) + "-" + Two(t.day) + " " + Two(t.hour) + ":" +
         Two(t.minute) + ":" + Two(t.second);
}

platform::Outcome<std::vector<ledger::Family>> ReadFamilies(PgConnection& connection) {
  std::vector<ledger::Family> read;
  // Binary results give the record as its plain bytes. The order matters because a family's place
  // in the vector is the only trace of family_order that is kept.
  auto families =
      connection.run("SELECT record FROM family ORDER BY family_order", {}, PgResults::Binary);
  if (!families.ok()) return ReadFailure(families.failure);
  for (int row = 0; row < families.value->rows(); ++row) {
    // The bytes are a view into the result, so they are decoded while `families` still holds it.
    auto family = records::FamilyOfRecord(families.value->binaryBytes(row, 0));
    if (!family)
      return platform::Failure{"the family table's row " + std::to_string(row + 1) +
                               " holds no family"};
    read.push_back(std::move(*family));
  }
  return read;
}

// A text column comes in binary form as its characters alone, so this also reads the xmin::text of
// a binary result.
std::string TextOf(std::span<const std::uint8_t> bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// The ledger's strings are in code page 437 and are converted for the text columns only; the
// record is built from the entry's own strings.
PgValue Utf8(std::string_view cp437) {
  return PgValue::Text(records::Cp437ToUtf8(cp437));
}

// `through` picks the end of the billed period, otherwise its start; an entry without billing
// gives NULL for both.
PgValue DateOrNull(const std::optional<ledger::Billed>& billed, bool through) {
  if (!billed) return PgValue::Null();
  return PgValue::Text(platform::IsoText(through ? billed->through : billed->from));
}

// The member pointer picks which flag of the billing is written, so one function serves both
// typed_over and payer_part.
PgValue TruthOrNull(const std::optional<ledger::Billed>& billed, bool ledger::Billed::*flag) {
  if (!billed) return PgValue::Null();
  return PgValue::Text((*billed).*flag ? "true" : "false");
}

// An entry's row: its typed columns, then its record's bytes and its detail record's.
std::vector<PgValue> EntryValues(const ledger::Entry& e) {
  const records::EntryBytes record = records::EntryRecordOf(e);
  const std::optional<ledger::Billed>& b = e.billed;
  // The order here must match kEntryColumns and the $1 to $23 of InsertEntry, as nothing else ties
  // a value to its column. A receipt or reversed entry of 0 means there is none and becomes NULL,
  // and the billing columns are NULL together when the entry has no billing.
  return {
      PgValue::Number(e.number),
      PgValue::Text(platform::IsoText(e.date)),
      PgValue::Text(std::string(ledger::KindName(e.kind))),
      Utf8(e.account),
      Utf8(e.child),
      Utf8(e.text),
      PgValue::Number(e.amount.cents()),
      PgValue::Text(std::string(ledger::MethodName(e.method))),
      Utf8(e.reference),
      e.receipt == 0 ? PgValue::Null() : PgValue::Number(e.receipt),
      e.reverses == 0 ? PgValue::Null() : PgValue::Number(e.reverses),
      Utf8(e.workstation),
      Utf8(e.user),
      PgValue::Text(TimestampText(e.madeAt)),
      b ? PgValue::Text(std::string(ledger::ChargeKindName(b->kind))) : PgValue::Null(),
      b ? Utf8(b->child) : PgValue::Null(),
      DateOrNull(b, false),
      DateOrNull(b, true),
      b ? PgValue::Number(b->workedOut.cents()) : PgValue::Null(),
      TruthOrNull(b, &ledger::Billed::typedOver),
      TruthOrNull(b, &ledger::Billed::payerPart),
      PgValue::Bytes(record),
      b ? PgValue::Bytes(records::DetailRecordOf(e.number, *b)) : PgValue::Null(),
  };
}

// In the order of EntryValues, with the entry number first: EntryColumns() drops the first name
// and the first value as a pair.
const std::string kEntryColumns[] = {
    "entry",        "entry_date",   "kind",           "account",          "child_name",
    "text",         "amount_cents", "method",         "reference",        "receipt",
    "reverses",     "workstation",  "user_name",      "made_at",          "charge_kind",
    "billed_child", "billed_from",  "billed_through", "worked_out_cents", "typed_over",
    "payer_part",   "record",       "billed_record"};
// The order of the row built in CopyFamiliesIn, as is that of the child columns below.
const std::string kFamilyColumns[] = {"family_order", "family_name", "record"};
const std::string kFamilyChildColumns[] = {"family_order", "child_order", "child_name"};

platform::Outcome<> InsertEntry(PgConnection& connection, const ledger::Entry& e) {
  auto inserted = connection.run(
      "INSERT INTO ledger_entry (entry, entry_date, kind, account, child_name, text, "
      "amount_cents, method, reference, receipt, reverses, workstation, user_name, made_at, "
      "charge_kind, billed_child, billed_from, billed_through, worked_out_cents, typed_over, "
      "payer_part, record, billed_record) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, "
      "$12, $13, $14, $15, $16, $17, $18, $19, $20, $21, $22, $23)",
      EntryValues(e));
  if (!inserted.ok()) return ChangeFailure(inserted.failure);
  return {};
}

// The families (numbered from 1 in their order) and their children into tables that hold
// none, each table with one COPY.
platform::Outcome<> CopyFamiliesIn(PgConnection& connection,
                                   const std::vector<ledger::Family>& families) {
  // With no families there are no children either, so neither COPY is started.
  if (families.empty()) return {};
  // Turns a position counted from 0 into the stored order counted from 1, for families and
  // children alike.
  const auto order = [](std::size_t k) {
    return PgValue::Number(static_cast<std::int64_t>(k) + 1);
  };
  if (auto copied =
          CopyRowsIn(connection, CopyInStatement("family", kFamilyColumns), families.size(),
                     [&](std::size_t k, std::string& out) {
                       const PgValue row[] = {order(k), Utf8(families[k].name),
                                              PgValue::Bytes(records::FamilyRecordOf(families[k]))};
                       AppendCopyRow(out, row);
                     });
      !copied)
    return copied;
  // A family appends one line per child and none when it has no children: the second family with
  // two children gives rows (2, 1) and (2, 2) with their names.
  return CopyRowsIn(connection, CopyInStatement("family_child", kFamilyChildColumns),
                    families.size(), [&](std::size_t k, std::string& out) {
                      const auto& children = families[k].children;
                      for (std::size_t c = 0; c < children.size(); ++c) {
                        const PgValue row[] = {order(k), order(c), Utf8(children[c])};
                        AppendCopyRow(out, row);
                      }
                    });
}

// The families in place of those stored, a row at a time (a change of the families).
platform::Outcome<> ReplaceFamilies(PgConnection& connection,
                                    const std::vector<ledger::Family>& families) {
  // Only `family` is named: the children's rows are expected to go with their family, since every
  // child is inserted afresh below.
  auto removed = connection.run("DELETE FROM family");
  if (!removed.ok()) return ChangeFailure(removed.failure);
  for (std::size_t k = 0; k < families.size(); ++k) {
    const ledger::Family& family = families[k];
    const records::FamilyBytes record = records::FamilyRecordOf(family);
    const PgValue row[] = {PgValue::Number(static_cast<std::int64_t>(k) + 1), Utf8(family.name),
                           PgValue::Bytes(record)};
    auto inserted = connection.run(
        "INSERT INTO family (family_order, family_name, record) VALUES ($1, $2, $3)", row);
    if (!inserted.ok()) return ChangeFailure(inserted.failure);
    for (std::size_t c = 0; c < family.children.size(); ++c) {
      // row[0] is the family's own order value, so the children carry the same number as the row
      // just inserted.
      const PgValue child[] = {row[0], PgValue::Number(static_cast<std::int64_t>(c) + 1),
                               Utf8(family.children[c])};
      auto added = connection.run(
          "INSERT INTO family_child (family_order, child_order, child_name) VALUES ($1, $2, $3)",
          child);
      if (!added.ok()) return ChangeFailure(added.failure);
    }
  }
  return {};
}

}  // namespace

// An entry's names and values without its number, 22 of each. Both lists lose their first item,
// which keeps names and values in step.
PgColumns EntryColumns(const ledger::Entry& entry) {
  PgColumns columns{{std::begin(kEntryColumns) + 1, std::end(kEntryColumns)}, EntryValues(entry)};
  columns.values.erase(columns.values.begin());
  return columns;
}

// Every record is decoded before the first COPY starts, so a bad one is reported with the tables
// still untouched. Decoding also yields the values of the typed columns.
platform::Outcome<> CopyLedgerRowsIn(PgConnection& connection,
                                     std::span<const records::FamilyBytes> families,
                                     std::span<const records::EntryBytes> entries) {
  std::vector<ledger::Family> kept;
  for (const records::FamilyBytes& record : families) {
    auto family = records::FamilyOfRecord(record);
    if (!family) return platform::Failure{"a family's record holds no family"};
    kept.push_back(std::move(*family));
  }
  // The records are joined into one run because an entry's billing detail is a record of its own
  // behind the entry's, and the two must be read together.
  std::vector<std::uint8_t> bytes;
  bytes.reserve(entries.size() * records::kEntryRecordSize);
  for (const records::EntryBytes& record : entries)
    bytes.insert(bytes.end(), record.begin(), record.end());
  auto records = records::EntriesOfRecords(bytes);
  if (!records) return platform::Failure{"the entries' " + records.message()};
  // Fewer records used than given means the last entry announces a detail that is not there: of
  // five records, say, only four were used.
  if (records->records != entries.size())
    return platform::Failure{"the last entry's billing detail record is missing"};
  const std::vector<ledger::Entry>& read = records->entries;
  if (auto copied = CopyFamiliesIn(connection, kept); !copied) return copied;
  // The row count below is that of decoded entries, not of records: five records of which two are
  // billing details make three rows.
  if (read.empty()) return {};
  return CopyRowsIn(
      connection, CopyInStatement("ledger_entry", kEntryColumns), read.size(),
      [&](std::size_t i, std::string& out) { AppendCopyRow(out, EntryValues(read[i])); });
}

// Opens no transaction itself, so the deletion and the copies stand or fall together only inside a
// transaction of the caller.
platform::Outcome<> ReplaceLedgerRows(PgConnection& connection,
                                      std::span<const records::FamilyBytes> families,
                                      std::span<const records::EntryBytes> entries) {
  auto removed = connection.runScript("DELETE FROM family; DELETE FROM ledger_entry");
  if (!removed.ok()) return ChangeFailure(removed.failure);
  return CopyLedgerRowsIn(connection, families, entries);
}

std::optional<ledger::Entry> EntryOfRow(std::span<const std::uint8_t> record,
                                        std::span<const std::uint8_t> detail) {
  auto entry = records::EntryOfRecord(record);
  // The comparison is true in the two cases that contradict each other: the record announces a
  // detail but none is stored (true and true), or it announces none and one is stored (false and
  // false).
  if (!entry || records::DetailFollows(record) == detail.empty()) return std::nullopt;
  if (!detail.empty()) {
    // The entry's number goes along so that the detail is read as belonging to this entry; a
    // detail that gives no billing spoils the whole row.
    entry->billed = records::BilledOfRecord(detail, entry->number);
    if (!entry->billed) return std::nullopt;
  }
  return entry;
}

// Brings kept_ up to the tables. Families and setup are replaced on each call; entries are added
// to, or read again from the start when the last kept one was rewritten or is gone.
platform::Outcome<> PgLedger::catchUp() {
  auto families = ReadFamilies(connection_);
  if (!families) return families.failure();
  kept_.families = std::move(*families);
  auto setup = ReadBillingSetup(connection_);
  if (!setup) return setup.failure();
  kept_.setup = std::move(*setup);
  std::int64_t last = 0;
  if (!kept_.entries.empty()) {
    last = kept_.entries.back().number;
    const PgValue number[] = {PgValue::Number(last)};
    // PostgreSQL gives a row a new xmin when another transaction updates it, so an equal xmin
    // shows that the last kept entry was not written again. It stands for the entries before it
    // only because a rename rewrites the last row too.
    auto version = connection_.run("SELECT xmin::text FROM ledger_entry WHERE entry = $1", number,
                                   PgResults::Binary);
    if (!version.ok()) return ReadFailure(version.failure);
    if (version.value->rows() != 1 || TextOf(version.value->binaryBytes(0, 0)) != lastVersion_) {
      // Entries and index are emptied together, and `last` at 0 makes the query below fetch
      // everything.
      kept_.entries.clear();
      kept_.index.clear();
      last = 0;
    }
  }
  const PgValue after[] = {PgValue::Number(last)};
  // With entries kept up to 120 this fetches 121 onwards. The xmin comes along so that the last
  // row's can be remembered.
  auto entries = connection_.run(
      "SELECT record, xmin::text, billed_record FROM ledger_entry WHERE entry > $1 ORDER BY entry",
      after, PgResults::Binary);
  if (!entries.ok()) return ReadFailure(entries.failure);
  const int rows = entries.value->rows();
  const std::size_t before = kept_.entries.size();
  // Reserved on a first reading only: a change's few rows take the vector's own growth.
  if (before == 0) kept_.entries.reserve(static_cast<std::size_t>(rows));
  for (int row = 0; row < rows; ++row) {
    // A NULL detail is passed as an empty span, which EntryOfRow takes as no detail.
    auto entry = EntryOfRow(entries.value->binaryBytes(row, 0),
                            entries.value->isNull(row, 2) ? std::span<const std::uint8_t>()
                                                          : entries.value->binaryBytes(row, 2));
    if (!entry) {
      // Drops the entries added in this pass. The index and lastVersion_ are not touched until all
      // rows are decoded, so they still fit what remains.
      kept_.entries.resize(before);
      return platform::Failure{"the ledger_entry table's row " +
                               std::to_string(before + static_cast<std::size_t>(row) + 1) +
                               " holds no entry"};
    }
    kept_.entries.push_back(std::move(*entry));
  }
  // Without new rows the remembered version stays, as the last kept entry is still the same.
  if (rows > 0) lastVersion_ = TextOf(entries.value->binaryBytes(rows - 1, 1));
  kept_.index.add(kept_.entries);
  return {};
}

// Returns a copy, so the caller's ledger does not move with later catch-ups.
platform::Outcome<ledger::Ledger> PgLedger::read() {
  if (auto caught = catchUp(); !caught) return caught.failure();
  return kept_;
}

platform::Outcome<std::vector<ledger::Entry>> PgLedger::change(const Decision& decide) {
  std::vector<ledger::Entry> made;
  // The lock is taken in the same script as BEGIN, before any query. SHARE ROW EXCLUSIVE conflicts
  // with itself, so one change at a time gets past it, while plain reads go on.
  auto changed = InTransaction(
      connection_, Transaction::Change,
      [&]() -> platform::Outcome<> {
        // Decided on the ledger brought up to the tables as they stand under the lock; the
        // rows this change inserts are read back by the next one.
        if (auto caught = catchUp(); !caught) return caught;
        auto change = decide(kept_);
        if (!change) return change.failure();
        // Refuses a change that mixes kinds, which is why the branches below may return after
        // handling the one they find.
        if (const auto mixed = records::MixedChangeProblem(!change->entries.empty(),
                                                           change->families, change->setup))
          return platform::Failure{*mixed};
        // kept_.families is left as it was: the next catch-up reads the families whole anyway.
        if (change->families) return ReplaceFamilies(connection_, *change->families);
        if (change->setup) {
          if (auto replaced =
                  ReplaceBillingRows(connection_, records::BillingRecordsOf(*change->setup));
              !replaced)
            return replaced;
          kept_.setup = *change->setup;
          return {};
        }
        // kept_ is current under the lock, so the next number is free. If it is 121, two new
        // entries get 121 and 122; an entry that already has a number keeps it and uses none up.
        std::uint32_t next = ledger::NextEntryNumber(kept_);
        for (ledger::Entry& entry : change->entries) {
          if (entry.number == ledger::Entry::kNew) entry.number = next++;
          if (auto inserted = InsertEntry(connection_, entry); !inserted) return inserted;
        }
        made = std::move(change->entries);
        return {};
      },
      "BEGIN; LOCK TABLE family, family_child, ledger_entry, billing_settings, payer, subsidy IN "
      "SHARE ROW EXCLUSIVE MODE");
  // The numbered entries are handed back only once the transaction has gone through; for a change
  // of families or setup the list is empty.
  if (!changed) return changed.failure();
  return made;
}

platform::Outcome<> PgLedger::renameChildInTransaction(const std::string& from,
                                                       const std::string& to) {
  // PostgreSQL allows LOCK TABLE only inside a transaction block and holds the lock to its end, so
  // the caller must have begun one. The tables are named in the same order as in change(), so the
  // two cannot each wait for the other over them.
  auto locked = connection_.runScript(
      "LOCK TABLE family, family_child, ledger_entry, billing_settings, payer, subsidy IN SHARE "
      "ROW EXCLUSIVE MODE");
  if (!locked.ok()) return ChangeFailure(locked.failure);
  if (auto caught = catchUp(); !caught) return caught;
  const auto outcome = ledger::AccountsAfterRename(kept_, from, to);
  if (!outcome) return platform::Failure{"nothing was stored: " + outcome.message()};
  const ledger::RenamedAccounts& renamed = *outcome;
  if (renamed.families) {
    // Looked up by the new name, because these families are the ones after the rename.
    const ledger::Family* family = ledger::FamilyOf(*renamed.families, to);
    const PgValue record[] = {Utf8(from), PgValue::Bytes(records::FamilyRecordOf(*family))};
    // The record goes first: its row is found through the child's old name, which the next
    // statement replaces.
    auto recorded = connection_.run(
        "UPDATE family SET record = $2 WHERE family_order = "
        "(SELECT family_order FROM family_child WHERE child_name = $1)",
        record);
    if (!recorded.ok()) return ChangeFailure(recorded.failure);
    const PgValue names[] = {Utf8(from), Utf8(to)};
    auto child =
        connection_.run("UPDATE family_child SET child_name = $2 WHERE child_name = $1", names);
    if (!child.ok()) return ChangeFailure(child.failure);
  }
  if (renamed.setup)
    if (auto replaced = ReplaceBillingRows(connection_, records::BillingRecordsOf(*renamed.setup));
        !replaced)
      return replaced;
  // No entry changed, so the last row is left alone and kept ledgers need not read their entries
  // again.
  if (!renamed.entries) return {};
  for (std::size_t i = 0; i < renamed.entries->size(); ++i) {
    const ledger::Entry& entry = (*renamed.entries)[i];
    // The renamed entries stand at the same positions as the kept ones, so comparing by index
    // finds the rows to write.
    const ledger::Entry& was = kept_.entries[i];
    if (entry.child != was.child) {
      const PgValue values[] = {PgValue::Number(entry.number), Utf8(entry.child),
                                PgValue::Bytes(records::EntryRecordOf(entry))};
      // Column and record change in one statement; a reader decodes only the record and would
      // still see the old name if it were left behind.
      auto updated = connection_.run(
          "UPDATE ledger_entry SET child_name = $2, record = $3 WHERE entry = $1", values);
      if (!updated.ok()) return ChangeFailure(updated.failure);
    }
    // The billed child is compared on its own, since it sits in the detail record and may differ
    // from the entry's child.
    if (entry.billed && was.billed && entry.billed->child != was.billed->child) {
      const PgValue values[] = {
          PgValue::Number(entry.number), Utf8(entry.billed->child),
          PgValue::Bytes(records::DetailRecordOf(entry.number, *entry.billed))};
      auto updated = connection_.run(
          "UPDATE ledger_entry SET billed_child = $2, billed_record = $3 WHERE entry = $1", values);
      if (!updated.ok()) return ChangeFailure(updated.failure);
    }
  }
  // A kept ledger looks at its last entry's row version only: written again, it tells
  // every reader that rows before it changed.
  const PgValue last[] = {PgValue::Number(kept_.entries.back().number)};
  // Setting the column to itself changes no value but gives the row a new xmin. If only entries 3
  // and 7 of 120 were renamed, a ledger kept up to 120 would otherwise miss it; now it reads all
  // again. This also reloads kept_, which still holds the old name here.
  auto touched =
      connection_.run("UPDATE ledger_entry SET child_name = child_name WHERE entry = $1", last);
  if (!touched.ok()) return ChangeFailure(touched.failure);
  return {};
}

}  // namespace store
