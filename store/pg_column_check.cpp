#include "store/pg_column_check.h"

#include <algorithm>
#include <limits>
#include <map>
#include <utility>

#include "records/child_record.h"
#include "records/code_page.h"
#include "records/ledger_record.h"
#include "records/payment_history.h"
#include "store/pg_billing.h"
#include "store/pg_columns.h"
#include "store/pg_copy.h"
#include "store/pg_ledger.h"
#include "store/pg_rows.h"
#include "store/pg_transaction.h"
#include "store/store_messages.h"

namespace store {

namespace {

constexpr std::int64_t kLowestKey = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kHighestKey = std::numeric_limits<std::int64_t>::max();

// The columns that hold a record's bytes, which the typed columns are compared with.
bool IsRecordColumn(std::string_view name) {
  return name == "record" || name == "billed_record";
}

std::string KeyText(const std::vector<PgValue>& key) {
  std::string text;
  for (const PgValue& value : key) text += (text.empty() ? "" : " ") + value.data.value_or("");
  return text;
}

// One column's values as an array literal of the server's text form ("{"a","b",NULL}").
std::string ArrayLiteral(const std::vector<std::vector<PgValue>>& rows, std::size_t column) {
  std::string literal = "{";
  for (std::size_t row = 0; row < rows.size(); ++row) {
    if (row > 0) literal += ',';
    const PgValue& value = rows[row][column];
    if (!value.data) {
      literal += "NULL";
      continue;
    }
    literal += '"';
    for (const char c : *value.data) {
      if (c == '"' || c == '\\') literal += '\\';
      literal += c;
    }
    literal += '"';
  }
  return literal + "}";
}

// Each column's type as the table declares it.
platform::Outcome<std::map<std::string, std::string>> ColumnTypes(PgConnection& connection,
                                                                  const std::string& table) {
  const PgValue values[] = {PgValue::Text(table)};
  auto rows = connection.run(
      "SELECT attname, format_type(atttypid, atttypmod) FROM pg_attribute "
      "WHERE attrelid = $1::regclass AND attnum > 0 AND NOT attisdropped",
      values);
  if (!rows.ok()) return ReadFailure(rows.failure);
  std::map<std::string, std::string> types;
  for (int row = 0; row < rows.value->rows(); ++row)
    types[rows.value->text(row, 0)] = rows.value->text(row, 1);
  return types;
}

// A table's typed columns other than its keys and its records' bytes, as the piece select
// reads them beside each row (as text), and where they start in its results.
struct HeldColumns {
  std::map<std::string, int> at;  // a column's name -> its place in the piece's results
  std::string fields;             // the select's list of them

  // Whether the columns the table holds for `row` read as the very text `expected` gives
  // each one (or NULL where it gives none). A value's text as the server writes it reads
  // back as the same value, so equal text is an equal value; any other case, a column the
  // table lacks or bytes given as such, is left to the server's comparison.
  bool match(const PgColumns& expected, const PgResult& rows, int row) const {
    for (std::size_t i = 0; i < expected.names.size(); ++i) {
      if (IsRecordColumn(expected.names[i])) continue;
      const auto place = at.find(expected.names[i]);
      const PgValue& value = expected.values[i];
      if (place == at.end() || value.binary) return false;
      if (rows.isNull(row, place->second) != !value.data) return false;
      if (!value.data) continue;
      const auto held = rows.binaryBytes(row, place->second);
      if (!std::equal(held.begin(), held.end(), value.data->begin(), value.data->end()))
        return false;
    }
    return true;
  }
};

// The held columns of `table`, whose piece select reads `firstPlace` fields before them.
platform::Outcome<HeldColumns> HeldColumnsOf(PgConnection& connection, const std::string& table,
                                             const std::string& key, int firstPlace) {
  auto types = ColumnTypes(connection, table);
  if (!types) return types.failure();
  HeldColumns held;
  int place = firstPlace;
  for (const auto& [name, type] : *types) {
    if (name == key || IsRecordColumn(name)) continue;
    held.at[name] = place++;
    // A flag as the words the expected columns give it (its own text is a letter).
    held.fields += type == "boolean"
                       ? ", CASE " + name + " WHEN true THEN 'true' WHEN false THEN 'false' END"
                       : ", " + name + "::text";
  }
  return held;
}

// The comparison of one table's rows with the rows its records give, a range of its first
// key at a time: the rows a range should hold are gathered, the server compares them with
// the rows the table holds in that range, and they are dropped. The ranges cover every key,
// so a row put in by hand is named whichever range it falls in.
class TableCheck {
 public:
  TableCheck(std::string table, std::vector<std::string> keyNames,
             std::vector<std::string> columnNames = {})
      : table_(std::move(table)),
        keyNames_(std::move(keyNames)),
        columnNames_(std::move(columnNames)) {}

  // A table whose rows are each read with their own record, and their typed columns beside
  // it: a row whose columns match what its record gives is settled there and not added, and
  // the server compares only the rows added (every row of a range has its record, so none
  // can be missing on either side).
  static TableCheck OfReadRows(std::string table, std::string key) {
    TableCheck check(std::move(table), {std::move(key)});
    check.addedOnly_ = true;
    return check;
  }

  // Adds the row unless the columns `rows` hold for it beside its record match it.
  void addUnsettled(const HeldColumns& held, const PgResult& rows, int row,
                    std::vector<PgValue> key, PgColumns columns, std::string label = {}) {
    if (held.match(columns, rows, row)) return;
    add(std::move(key), std::move(columns), std::move(label));
  }

  // A row that the range in hand should hold: its key values and its columns (the
  // record's bytes left out: they are what was read); a label names it in a problem.
  void add(std::vector<PgValue> key, PgColumns row, std::string label = {}) {
    if (columnNames_.empty()) {
      for (const std::string& name : row.names)
        if (!IsRecordColumn(name)) columnNames_.push_back(name);
    }
    std::vector<PgValue> values;
    for (std::size_t i = 0; i < row.names.size(); ++i)
      if (!IsRecordColumn(row.names[i])) values.push_back(std::move(row.values[i]));
    if (!label.empty()) labels_[KeyText(key)] = std::move(label);
    keys_.push_back(std::move(key));
    columns_.push_back(std::move(values));
  }
  // Names the rows of the range whose first key is `key` (a payment row no slot holds is
  // named by its child).
  void label(std::int64_t key, std::string label) {
    labels_[std::to_string(key)] = std::move(label);
  }

  // Compares the rows of the table whose first key is from `low` to `high` with the rows
  // added since the last range, and drops those.
  platform::Outcome<> compare(PgConnection& connection, std::int64_t low, std::int64_t high) {
    auto compared = compareRange(connection, low, high);
    keys_.clear();
    columns_.clear();
    labels_.clear();
    return compared;
  }

  // The problems found in every range, in the order of their first key's text (and of
  // their lines for one first key), whatever the ranges were.
  void report(std::vector<std::string>& problems) {
    std::sort(found_.begin(), found_.end());
    for (auto& [key, line] : found_) problems.push_back(std::move(line));
    found_.clear();
  }

 private:
  platform::Outcome<> compareRange(PgConnection& connection, std::int64_t low, std::int64_t high) {
    // Columns are known once a row was added or given up front; before that no range holds
    // a row of its own table (a table whose rows come from other records' is given them).
    if (keys_.empty() && (columnNames_.empty() || addedOnly_)) return {};
    if (sql_.empty()) {
      if (auto made = makeStatement(connection); !made) return made;
    }
    std::vector<PgValue> values;
    for (std::size_t k = 0; k < keyNames_.size(); ++k)
      values.push_back(PgValue::Text(ArrayLiteral(keys_, k)));
    for (std::size_t c = 0; c < columnNames_.size(); ++c)
      values.push_back(PgValue::Text(ArrayLiteral(columns_, c)));
    values.push_back(PgValue::Number(low));
    values.push_back(PgValue::Number(high));
    auto rows = connection.run(sql_, values);
    if (!rows.ok()) return ReadFailure(rows.failure);
    const int keyCount = static_cast<int>(keyNames_.size());
    for (int row = 0; row < rows.value->rows(); ++row) {
      std::string where, keyText;
      for (int k = 0; k < keyCount; ++k) {
        where += " " + keyNames_[static_cast<std::size_t>(k)] + " " + rows.value->text(row, k);
        keyText += (k == 0 ? "" : " ") + rows.value->text(row, k);
      }
      std::string line = "database table " + table_ + "," + where;
      auto label = labels_.find(keyText);
      if (label == labels_.end()) label = labels_.find(rows.value->text(row, 0));
      if (label != labels_.end() && !label->second.empty()) line += " (" + label->second + ")";
      if (rows.value->text(row, keyCount) == "t")
        line += ": a row that no record holds";
      else if (rows.value->text(row, keyCount + 1) == "t")
        line += ": no row for what its record holds";
      else
        line += ": " + rows.value->text(row, keyCount + 2) +
                " changed by hand: the record's bytes hold another value (the programs read "
                "the bytes)";
      found_.emplace_back(rows.value->text(row, 0), std::move(line));
    }
    return {};
  }

  // The statement that compares a range: the expected rows come as one array a column (in
  // each column's own type) and the range's bounds after them; it gives each row that
  // differs, with its key, which side is missing and the names of the columns that differ.
  platform::Outcome<> makeStatement(PgConnection& connection) {
    auto types = ColumnTypes(connection, table_);
    if (!types) return types.failure();
    std::vector<std::string> names = keyNames_;
    names.insert(names.end(), columnNames_.begin(), columnNames_.end());
    std::string unnest, aliases, join, differs, which, keys;
    for (std::size_t i = 0; i < names.size(); ++i) {
      const std::string& name = names[i];
      unnest += (i == 0 ? "$" : ", $") + std::to_string(i + 1) + "::" + (*types)[name] + "[]";
      aliases += (i == 0 ? "" : ", ") + name;
      if (i < keyNames_.size()) {
        join += (i == 0 ? "" : " AND ") + ("t." + name + " = s." + name);
        keys += (i == 0 ? "" : ", ") + ("coalesce(s." + name + ", t." + name + ")::text");
        continue;
      }
      const std::string test = "t." + name + " IS DISTINCT FROM s." + name;
      differs += (differs.empty() ? "" : " OR ") + test;
      which += (which.empty() ? "" : ", ") + ("CASE WHEN " + test + " THEN '" + name + "' END");
    }
    const std::string first = keyNames_.front();
    const std::string low = "$" + std::to_string(names.size() + 1) + "::bigint";
    const std::string high = "$" + std::to_string(names.size() + 2) + "::bigint";
    const std::string added =
        addedOnly_ ? " AND " + first + " = ANY($1::" + (*types)[first] + "[])" : "";
    sql_ = "SELECT " + keys + ", s." + first + " IS NULL, t." + first +
           " IS NULL, array_to_string(ARRAY[" + which + "], ', ') FROM unnest(" + unnest +
           ") AS s(" + aliases + ") FULL JOIN (SELECT * FROM " + table_ + " WHERE " + first +
           " BETWEEN " + low + " AND " + high + added + ") t ON " + join + " WHERE s." + first +
           " IS NULL OR t." + first + " IS NULL OR " + differs;
    return {};
  }

  std::string table_;
  std::vector<std::string> keyNames_, columnNames_;
  std::vector<std::vector<PgValue>> keys_, columns_;
  std::map<std::string, std::string> labels_;  // a row's key text -> the name it holds
  std::string sql_;
  bool addedOnly_ = false;  // the server compares only the rows added, not the whole range
  std::vector<std::pair<std::string, std::string>> found_;  // (first key's text, line)
};

// Reads a table's rows in the order of their key, `pieceRows` at a time: `select` gives the
// rows from the key $1 up, at most $2 of them, the key first, in binary. Each row is given
// to `take`, which adds the rows it should make to `checks`; after each piece those compare
// the range of keys the piece covers (the last one up to the highest key) and drop them.
platform::Outcome<> EachPiece(PgConnection& connection, const std::string& select,
                              std::size_t pieceRows,
                              const std::function<platform::Outcome<>(const PgResult&, int)>& take,
                              std::initializer_list<TableCheck*> checks) {
  for (std::int64_t low = kLowestKey;;) {
    const PgValue values[] = {PgValue::Number(low),
                              PgValue::Number(static_cast<std::int64_t>(pieceRows))};
    auto rows = connection.run(select, values, PgResults::Binary);
    if (!rows.ok()) return ReadFailure(rows.failure);
    const int count = rows.value->rows();
    for (int row = 0; row < count; ++row)
      if (auto taken = take(*rows.value, row); !taken) return taken;
    const bool full = static_cast<std::size_t>(count) == pieceRows;
    const std::int64_t high = full ? rows.value->number(count - 1, 0) : kHighestKey;
    for (TableCheck* check : checks)
      if (auto compared = check->compare(connection, low, high); !compared) return compared;
    if (high == kHighestKey) return {};
    low = high + 1;
  }
}

// The rows of `table` from the key $1 up in its order, at most $2 of them: the key, then
// `fields`.
std::string PieceSelect(std::string_view table, std::string_view key, std::string_view fields) {
  const std::string k(key);
  return "SELECT " + k + ", " + std::string(fields) + " FROM " + std::string(table) + " WHERE " +
         k + " >= $1::bigint ORDER BY " + k + " LIMIT $2";
}

// How many records a piece reads when each gives up to `rowsEach` rows to compare, so that
// a piece holds about `pieceRows` of them (a child's record gives its payments' rows too).
std::size_t RecordsPerPiece(std::size_t pieceRows, std::size_t rowsEach) {
  return std::max<std::size_t>(pieceRows / rowsEach, 1);
}

std::string Unpadded(const PgValue& value) {
  return value.data.value_or("");
}

// The rows of the day care's own tables, a piece at a time.
platform::Outcome<> CheckRecords(PgConnection& connection, std::size_t pieceRows,
                                 std::vector<std::string>& problems) {
  auto childHeld = HeldColumnsOf(connection, "child", "child_id", 2);
  if (!childHeld) return childHeld.failure();
  TableCheck children = TableCheck::OfReadRows("child", "child_id");
  // The names of the payments' and the families' children's columns, also when there are none.
  TableCheck payments{"payment",
                      {"child_id", "slot"},
                      PaymentColumns(records::ChildRecord::NewChild().slot(1)).names};
  if (auto done = EachPiece(
          connection, PieceSelect("child", "child_id", "record" + childHeld->fields),
          RecordsPerPiece(pieceRows, 1 + records::kPaymentSlots),
          [&](const PgResult& rows, int row) -> platform::Outcome<> {
            const std::int64_t id = rows.number(row, 0);
            auto child = RecordFromRow<records::ChildRecord>(rows.binaryBytes(row, 1));
            if (!child) return child.failure();
            PgColumns columns = ChildColumns(*child);
            const std::string name = Unpadded(columns.values.front());
            children.addUnsettled(*childHeld, rows, row, {PgValue::Number(id)}, std::move(columns),
                                  name);
            for (int k = 1; k <= static_cast<int>(records::kPaymentSlots) && !child->slotFree(k);
                 ++k)
              payments.add({PgValue::Number(id), PgValue::Number(k)},
                           PaymentColumns(child->slot(k)));
            payments.label(id, name);
            return {};
          },
          {&children, &payments});
      !done)
    return done;
  auto historyHeld = HeldColumnsOf(connection, "payment_history", "history_order", 2);
  if (!historyHeld) return historyHeld.failure();
  TableCheck history = TableCheck::OfReadRows("payment_history", "history_order");
  if (auto done = EachPiece(
          connection,
          PieceSelect("payment_history", "history_order", "record" + historyHeld->fields),
          pieceRows,
          [&](const PgResult& rows, int row) -> platform::Outcome<> {
            auto entry = RecordFromRow<records::HistoryRecord>(rows.binaryBytes(row, 1));
            if (!entry) return entry.failure();
            PgColumns columns = PaymentColumns(entry->entry());
            const PgValue name = TextColumn(entry->bytes(), records::history::childName);
            columns.names.insert(columns.names.begin(), "child_name");
            columns.values.insert(columns.values.begin(), name);
            history.addUnsettled(*historyHeld, rows, row, {PgValue::Number(rows.number(row, 0))},
                                 std::move(columns), Unpadded(name));
            return {};
          },
          {&history});
      !done)
    return done;
  auto providerHeld = HeldColumnsOf(connection, "provider", "file_order", 2);
  if (!providerHeld) return providerHeld.failure();
  TableCheck providers = TableCheck::OfReadRows("provider", "file_order");
  if (auto done = EachPiece(
          connection, PieceSelect("provider", "file_order", "record" + providerHeld->fields),
          pieceRows,
          [&](const PgResult& rows, int row) -> platform::Outcome<> {
            auto provider = RecordFromRow<records::ProviderRecord>(rows.binaryBytes(row, 1));
            if (!provider) return provider.failure();
            providers.addUnsettled(*providerHeld, rows, row, {PgValue::Number(rows.number(row, 0))},
                                   ProviderColumns(*provider));
            return {};
          },
          {&providers});
      !done)
    return done;
  auto notesHeld = HeldColumnsOf(connection, "invoice_notes", "file_order", 2);
  if (!notesHeld) return notesHeld.failure();
  TableCheck notes = TableCheck::OfReadRows("invoice_notes", "file_order");
  if (auto done = EachPiece(
          connection, PieceSelect("invoice_notes", "file_order", "record" + notesHeld->fields),
          pieceRows,
          [&](const PgResult& rows, int row) -> platform::Outcome<> {
            auto record = RecordFromRow<records::NotesRecord>(rows.binaryBytes(row, 1));
            if (!record) return record.failure();
            notes.addUnsettled(*notesHeld, rows, row, {PgValue::Number(rows.number(row, 0))},
                               NotesColumns(*record));
            return {};
          },
          {&notes});
      !done)
    return done;
  auto attendanceHeld = HeldColumnsOf(connection, "attendance", "record_order", 2);
  if (!attendanceHeld) return attendanceHeld.failure();
  TableCheck attendance = TableCheck::OfReadRows("attendance", "record_order");
  if (auto done = EachPiece(
          connection, PieceSelect("attendance", "record_order", "record" + attendanceHeld->fields),
          pieceRows,
          [&](const PgResult& rows, int row) -> platform::Outcome<> {
            auto record = RecordFromRow<records::AttendanceBytes>(rows.binaryBytes(row, 1));
            if (!record) return record.failure();
            PgColumns columns = AttendanceColumns(*record);
            const std::string name = Unpadded(columns.values.front());
            attendance.addUnsettled(*attendanceHeld, rows, row,
                                    {PgValue::Number(rows.number(row, 0))}, std::move(columns),
                                    name);
            return {};
          },
          {&attendance});
      !done)
    return done;
  auto familyHeld = HeldColumnsOf(connection, "family", "family_order", 2);
  if (!familyHeld) return familyHeld.failure();
  TableCheck families = TableCheck::OfReadRows("family", "family_order");
  TableCheck familyChildren{"family_child", {"family_order", "child_order"}, {"child_name"}};
  if (auto done = EachPiece(
          connection, PieceSelect("family", "family_order", "record" + familyHeld->fields),
          RecordsPerPiece(pieceRows, 1 + records::kFamilyChildren),
          [&](const PgResult& rows, int row) -> platform::Outcome<> {
            const std::int64_t order = rows.number(row, 0);
            auto family = records::FamilyOfRecord(rows.binaryBytes(row, 1));
            if (!family) return platform::Failure{"a family's record holds no family"};
            const PgValue key = PgValue::Number(order);
            const std::string name = records::Cp437ToUtf8(family->name);
            families.addUnsettled(*familyHeld, rows, row, {key},
                                  {{"family_name"}, {PgValue::Text(name)}}, name);
            for (std::size_t c = 0; c < family->children.size(); ++c)
              familyChildren.add(
                  {key, PgValue::Number(static_cast<std::int64_t>(c) + 1)},
                  {{"child_name"}, {PgValue::Text(records::Cp437ToUtf8(family->children[c]))}});
            familyChildren.label(order, name);
            return {};
          },
          {&families, &familyChildren});
      !done)
    return done;
  auto entryHeld = HeldColumnsOf(connection, "ledger_entry", "entry", 3);
  if (!entryHeld) return entryHeld.failure();
  TableCheck entries = TableCheck::OfReadRows("ledger_entry", "entry");
  if (auto done = EachPiece(
          connection,
          PieceSelect("ledger_entry", "entry",
                      "record, coalesce(billed_record, '')" + entryHeld->fields),
          pieceRows,
          [&](const PgResult& rows, int row) -> platform::Outcome<> {
            auto entry = EntryOfRow(rows.binaryBytes(row, 1), rows.binaryBytes(row, 2));
            if (!entry) return platform::Failure{"an entry's records hold no entry"};
            entries.addUnsettled(
                *entryHeld, rows, row, {PgValue::Number(rows.number(row, 0))}, EntryColumns(*entry),
                records::Cp437ToUtf8(entry->account.empty() ? entry->child : entry->account));
            return {};
          },
          {&entries});
      !done)
    return done;
  for (TableCheck* table : {&children, &payments, &history, &providers, &notes, &attendance,
                            &families, &familyChildren, &entries})
    table->report(problems);
  return {};
}

// The billing setup's tables, whose rows are worked out from all of the setup's records
// together (a few rows, read whole).
platform::Outcome<> CheckBillingSetup(PgConnection& connection,
                                      std::vector<std::string>& problems) {
  std::vector<records::BillingBytes> setupRecords;
  if (auto done = CopyRowsOut(
          connection, std::string("COPY (") + kBillingRecordsSelect + ") TO STDOUT (FORMAT binary)",
          [&](CopyFields fields) -> platform::Outcome<> {
            if (fields.size() != 2) return platform::Failure{"unexpected rows"};
            auto record = RecordFromRow<records::BillingBytes>(fields[1]);
            if (!record) return record.failure();
            setupRecords.push_back(*record);
            return {};
          });
      !done)
    return done;
  auto setupRows = BillingRowsOf(setupRecords);
  if (!setupRows) return setupRows.failure();
  TableCheck settings{"billing_settings", {"settings_row"}};
  TableCheck payers{"payer", {"payer_order"}};
  TableCheck subsidies{"subsidy", {"subsidy_order"}};
  for (BillingRow& row : *setupRows) {
    TableCheck& table = row.table == "billing_settings" ? settings
                        : row.table == "payer"          ? payers
                                                        : subsidies;
    table.add({PgValue::Number(row.key)}, std::move(row.columns));
  }
  for (TableCheck* table : {&settings, &payers, &subsidies}) {
    if (auto compared = table->compare(connection, kLowestKey, kHighestKey); !compared)
      return compared;
    table->report(problems);
  }
  return {};
}

}  // namespace

platform::Outcome<std::vector<std::string>> CheckTypedColumns(PgConnection& connection,
                                                              std::size_t pieceRows) {
  std::vector<std::string> problems;
  const auto read = [&]() -> platform::Outcome<> {
    // Real numbers written as text with every digit they need, so that equal text is an
    // equal value whatever the server's setting.
    if (auto digits = connection.run("SET LOCAL extra_float_digits = 3"); !digits.ok())
      return ReadFailure(digits.failure);
    if (auto done = CheckRecords(connection, std::max<std::size_t>(pieceRows, 1), problems); !done)
      return done;
    return CheckBillingSetup(connection, problems);
  };
  auto checked = InTransaction(connection, Transaction::Read, read,
                               "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
  if (!checked) return checked.failure();
  return problems;
}

}  // namespace store
