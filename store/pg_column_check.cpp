#include "store/pg_column_check.h"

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

// The rows a table should hold, as worked out from the records: each row's key values and
// its columns (the record's bytes left out: they are what was read).
// The columns that hold a record's bytes, which the typed columns are compared with.
bool IsRecordColumn(std::string_view name) {
  return name == "record" || name == "billed_record";
}

struct Expected {
  std::string table;
  std::vector<std::string> keyNames;
  std::vector<std::string> columnNames;
  std::vector<std::vector<PgValue>> keys;
  std::vector<std::vector<PgValue>> columns;
  std::map<std::string, std::string> labels;  // a row's key text -> the name it holds

  void add(std::vector<PgValue> key, PgColumns row, std::string label = {}) {
    if (columnNames.empty()) {
      for (const std::string& name : row.names)
        if (!IsRecordColumn(name)) columnNames.push_back(name);
    }
    std::vector<PgValue> values;
    for (std::size_t i = 0; i < row.names.size(); ++i)
      if (!IsRecordColumn(row.names[i])) values.push_back(std::move(row.values[i]));
    if (!label.empty()) labels[KeyText(key)] = std::move(label);
    keys.push_back(std::move(key));
    columns.push_back(std::move(values));
  }
  static std::string KeyText(const std::vector<PgValue>& key) {
    std::string text;
    for (const PgValue& value : key) text += (text.empty() ? "" : " ") + value.data.value_or("");
    return text;
  }
};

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

// The server compares the rows it holds with the expected ones: a line for each that differs.
platform::Outcome<> Compare(PgConnection& connection, const Expected& expected,
                            std::vector<std::string>& problems) {
  // A table whose rows come from other records' (payments, the families' children) is
  // compared even when none are expected: a row put in by hand is named.
  if (expected.keys.empty() && expected.columnNames.empty()) return {};
  auto types = ColumnTypes(connection, expected.table);
  if (!types) return types.failure();
  std::vector<std::string> names = expected.keyNames;
  names.insert(names.end(), expected.columnNames.begin(), expected.columnNames.end());
  std::string unnest, aliases, join, differs, which, keys;
  std::vector<PgValue> values;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    const bool key = i < expected.keyNames.size();
    const auto& rows = key ? expected.keys : expected.columns;
    const std::size_t column = key ? i : i - expected.keyNames.size();
    values.push_back(PgValue::Text(ArrayLiteral(rows, column)));
    unnest += (i == 0 ? "$" : ", $") + std::to_string(i + 1) + "::" + (*types)[name] + "[]";
    aliases += (i == 0 ? "" : ", ") + name;
    if (key) {
      join += (i == 0 ? "" : " AND ") + ("t." + name + " = s." + name);
      keys += (i == 0 ? "" : ", ") + ("coalesce(s." + name + ", t." + name + ")::text");
      continue;
    }
    const std::string test = "t." + name + " IS DISTINCT FROM s." + name;
    differs += (differs.empty() ? "" : " OR ") + test;
    which += (which.empty() ? "" : ", ") + ("CASE WHEN " + test + " THEN '" + name + "' END");
  }
  const std::string first = expected.keyNames.front();
  const std::string sql = "SELECT " + keys + ", s." + first + " IS NULL, t." + first +
                          " IS NULL, array_to_string(ARRAY[" + which + "], ', ') FROM unnest(" +
                          unnest + ") AS s(" + aliases + ") FULL JOIN " + expected.table +
                          " t ON " + join + " WHERE s." + first + " IS NULL OR t." + first +
                          " IS NULL OR " + differs + " ORDER BY 1";
  auto rows = connection.run(sql, values);
  if (!rows.ok()) return ReadFailure(rows.failure);
  const int keyCount = static_cast<int>(expected.keyNames.size());
  for (int row = 0; row < rows.value->rows(); ++row) {
    std::string where, keyText;
    for (int k = 0; k < keyCount; ++k) {
      where +=
          " " + expected.keyNames[static_cast<std::size_t>(k)] + " " + rows.value->text(row, k);
      keyText += (k == 0 ? "" : " ") + rows.value->text(row, k);
    }
    std::string line = "database table " + expected.table + "," + where;
    // A payment row no slot holds is named by its child.
    auto label = expected.labels.find(keyText);
    if (label == expected.labels.end()) label = expected.labels.find(rows.value->text(row, 0));
    if (label != expected.labels.end() && !label->second.empty())
      line += " (" + label->second + ")";
    if (rows.value->text(row, keyCount) == "t")
      line += ": a row that no record holds";
    else if (rows.value->text(row, keyCount + 1) == "t")
      line += ": no row for what its record holds";
    else
      line += ": " + rows.value->text(row, keyCount + 2) +
              " changed by hand: the record's bytes hold another value (the programs read the "
              "bytes)";
    problems.push_back(std::move(line));
  }
  return {};
}

// The rows of a table as (key, record bytes), by a binary COPY.
platform::Outcome<> EachRecord(
    PgConnection& connection, const std::string& select,
    const std::function<platform::Outcome<>(std::int64_t, std::span<const std::uint8_t>)>& take) {
  return CopyRowsOut(connection, "COPY (" + select + ") TO STDOUT (FORMAT binary)",
                     [&](CopyFields fields) -> platform::Outcome<> {
                       if (fields.size() != 2) return platform::Failure{"unexpected rows"};
                       return take(BinaryNumber(fields[0]), fields[1]);
                     });
}

std::string Unpadded(const PgValue& value) {
  return value.data.value_or("");
}

}  // namespace

platform::Outcome<std::vector<std::string>> CheckTypedColumns(PgConnection& connection) {
  std::vector<std::string> problems;
  Expected children{"child", {"child_id"}, {}, {}, {}, {}};
  Expected payments{"payment", {"child_id", "slot"}, {}, {}, {}, {}};
  Expected history{"payment_history", {"history_order"}, {}, {}, {}, {}};
  Expected providers{"provider", {"file_order"}, {}, {}, {}, {}};
  Expected notes{"invoice_notes", {"file_order"}, {}, {}, {}, {}};
  Expected attendance{"attendance", {"record_order"}, {}, {}, {}, {}};
  Expected families{"family", {"family_order"}, {}, {}, {}, {}};
  Expected familyChildren{"family_child", {"family_order", "child_order"}, {}, {}, {}, {}};
  Expected entries{"ledger_entry", {"entry"}, {}, {}, {}, {}};
  Expected settings{"billing_settings", {"settings_row"}, {}, {}, {}, {}};
  Expected payers{"payer", {"payer_order"}, {}, {}, {}, {}};
  Expected subsidies{"subsidy", {"subsidy_order"}, {}, {}, {}, {}};
  // The names of the payments' and the families' children's columns, also when there are none.
  payments.columnNames = PaymentColumns(records::ChildRecord::NewChild().slot(1)).names;
  familyChildren.columnNames = {"child_name"};
  const auto read = [&]() -> platform::Outcome<> {
    if (auto done = EachRecord(
            connection, "SELECT child_id, record FROM child ORDER BY file_order",
            [&](std::int64_t id, std::span<const std::uint8_t> bytes) -> platform::Outcome<> {
              auto child = RecordFromRow<records::ChildRecord>(bytes);
              if (!child) return child.failure();
              PgColumns columns = ChildColumns(*child);
              const std::string name = Unpadded(columns.values.front());
              children.add({PgValue::Number(id)}, std::move(columns), name);
              for (int k = 1; k <= static_cast<int>(records::kPaymentSlots) && !child->slotFree(k);
                   ++k)
                payments.add({PgValue::Number(id), PgValue::Number(k)},
                             PaymentColumns(child->slot(k)));
              payments.labels[std::to_string(id)] = name;
              return {};
            });
        !done)
      return done;
    if (auto done = EachRecord(
            connection, "SELECT history_order, record FROM payment_history",
            [&](std::int64_t order, std::span<const std::uint8_t> bytes) -> platform::Outcome<> {
              auto entry = RecordFromRow<records::HistoryRecord>(bytes);
              if (!entry) return entry.failure();
              PgColumns columns = PaymentColumns(entry->entry());
              const PgValue name = TextColumn(entry->bytes(), records::history::childName);
              columns.names.insert(columns.names.begin(), "child_name");
              columns.values.insert(columns.values.begin(), name);
              history.add({PgValue::Number(order)}, std::move(columns), Unpadded(name));
              return {};
            });
        !done)
      return done;
    if (auto done = EachRecord(
            connection, "SELECT file_order, record FROM provider",
            [&](std::int64_t order, std::span<const std::uint8_t> bytes) -> platform::Outcome<> {
              auto provider = RecordFromRow<records::ProviderRecord>(bytes);
              if (!provider) return provider.failure();
              providers.add({PgValue::Number(order)}, ProviderColumns(*provider));
              return {};
            });
        !done)
      return done;
    if (auto done = EachRecord(
            connection, "SELECT file_order, record FROM invoice_notes",
            [&](std::int64_t order, std::span<const std::uint8_t> bytes) -> platform::Outcome<> {
              auto record = RecordFromRow<records::NotesRecord>(bytes);
              if (!record) return record.failure();
              notes.add({PgValue::Number(order)}, NotesColumns(*record));
              return {};
            });
        !done)
      return done;
    if (auto done = EachRecord(
            connection, "SELECT record_order, record FROM attendance",
            [&](std::int64_t order, std::span<const std::uint8_t> bytes) -> platform::Outcome<> {
              auto record = RecordFromRow<records::AttendanceBytes>(bytes);
              if (!record) return record.failure();
              PgColumns columns = AttendanceColumns(*record);
              const std::string name = Unpadded(columns.values.front());
              attendance.add({PgValue::Number(order)}, std::move(columns), name);
              return {};
            });
        !done)
      return done;
    if (auto done = EachRecord(
            connection, "SELECT family_order, record FROM family",
            [&](std::int64_t order, std::span<const std::uint8_t> bytes) -> platform::Outcome<> {
              auto family = records::FamilyOfRecord(bytes);
              if (!family) return platform::Failure{"a family's record holds no family"};
              const PgValue key = PgValue::Number(order);
              families.add({key},
                           {{"family_name"}, {PgValue::Text(records::Cp437ToUtf8(family->name))}},
                           records::Cp437ToUtf8(family->name));
              for (std::size_t c = 0; c < family->children.size(); ++c)
                familyChildren.add(
                    {key, PgValue::Number(static_cast<std::int64_t>(c) + 1)},
                    {{"child_name"}, {PgValue::Text(records::Cp437ToUtf8(family->children[c]))}});
              familyChildren.labels[std::to_string(order)] = records::Cp437ToUtf8(family->name);
              return {};
            });
        !done)
      return done;
    if (auto done = CopyRowsOut(
            connection,
            "COPY (SELECT entry, record, coalesce(billed_record, '') FROM ledger_entry) TO STDOUT "
            "(FORMAT binary)",
            [&](CopyFields fields) -> platform::Outcome<> {
              if (fields.size() != 3) return platform::Failure{"unexpected rows"};
              auto entry = EntryOfRow(fields[1], fields[2]);
              if (!entry) return platform::Failure{"an entry's records hold no entry"};
              entries.add(
                  {PgValue::Number(BinaryNumber(fields[0]))}, EntryColumns(*entry),
                  records::Cp437ToUtf8(entry->account.empty() ? entry->child : entry->account));
              return {};
            });
        !done)
      return done;
    std::vector<records::BillingBytes> setupRecords;
    if (auto done = EachRecord(
            connection, kBillingRecordsSelect,
            [&](std::int64_t, std::span<const std::uint8_t> bytes) -> platform::Outcome<> {
              auto record = RecordFromRow<records::BillingBytes>(bytes);
              if (!record) return record.failure();
              setupRecords.push_back(*record);
              return {};
            });
        !done)
      return done;
    auto setupRows = BillingRowsOf(setupRecords);
    if (!setupRows) return setupRows.failure();
    for (BillingRow& row : *setupRows) {
      Expected& table = row.table == "billing_settings" ? settings
                        : row.table == "payer"          ? payers
                                                        : subsidies;
      table.add({PgValue::Number(row.key)}, std::move(row.columns));
    }
    for (const Expected* table :
         {&children, &payments, &history, &providers, &notes, &attendance, &families,
          &familyChildren, &entries, &settings, &payers, &subsidies})
      if (auto compared = Compare(connection, *table, problems); !compared) return compared;
    return {};
  };
  auto checked = InTransaction(connection, Transaction::Read, read,
                               "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
  if (!checked) return checked.failure();
  return problems;
}

}  // namespace store
