/*
 * Turns the fixed byte layouts of the records into column names with matching PostgreSQL values,
 * and builds the SQL text that carries them. The column functions for whole records and entries
 * fill a Builder, whose names and values grow in step. Text passes through StoredChars, then the
 * change from CP437 to UTF-8, then trimming. InsertStatement and Assignments number their
 * placeholders in the order of the names, so the values must be bound in that same order.
 */
#include "store/pg_columns.h"

#include <cmath>
#include <cstdio>

#include "platform/calendar_date.h"
#include "records/attendance_reason.h"
#include "records/byte_record.h"
#include "records/code_page.h"
#include "store/exact_decimal.h"

namespace store {

namespace {

using records::StringField;

// The field's characters as its length byte counts them, never past its capacity.
std::string StoredChars(std::span<const std::uint8_t> record, StringField field) {
  // The length byte sits at the field's offset and the characters follow it. A damaged count of
  // 200 in a field of capacity 30 is cut to 30, so the next field's bytes are not taken along.
  const std::size_t length = std::min<std::size_t>(record[field.offset], field.capacity);
  return std::string(record.begin() + field.offset + 1, record.begin() + field.offset + 1 + length);
}

// Only spaces at the end go; leading spaces stay. A text of nothing but spaces becomes empty.
std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Digits that form no date become NULL; the column beside it still shows what was stored.
PgValue DateValue(const std::optional<platform::CalendarDate>& date) {
  return date ? PgValue::Text(platform::IsoText(*date)) : PgValue::Null();
}

// Sent as decimal text, so the amount is not rounded through a double on its way. An amount for
// which ExactDecimal gives nothing becomes NULL.
PgValue MoneyValue(long double amount) {
  const auto text = ExactDecimal(amount);
  return text ? PgValue::Text(*text) : PgValue::Null();
}

// Nine significant digits bring every finite float back unchanged: 8.5 is written 8.5, and the
// float nearest 0.1 is written 0.100000001. NaN and the infinities are spelt as PostgreSQL reads
// them.
PgValue HoursValue(float hours) {
  if (std::isnan(hours)) return PgValue::Text("NaN");
  if (std::isinf(hours)) return PgValue::Text(hours > 0 ? "Infinity" : "-Infinity");
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(hours));
  return PgValue::Text(text);
}

// Columns are added through add() alone, which keeps names[i] and values[i] about the same column.
struct Builder {
  PgColumns columns;
  void add(std::string name, PgValue value) {
    columns.names.push_back(std::move(name));
    columns.values.push_back(std::move(value));
  }
  void text(std::span<const std::uint8_t> record, std::string name, StringField field) {
    add(std::move(name), TextColumn(record, field));
  }
  // A date of picture digits: the date where they form one, and the digits as stored.
  void date(std::span<const std::uint8_t> record, const std::string& name, StringField field) {
    const std::string digits = StoredChars(record, field);
    // One field gives two columns: start_date and start_date_digits, for example.
    add(name, DateValue(platform::DigitsDate(digits)));
    add(name + "_digits", PgValue::Text(Trimmed(records::Cp437ToUtf8(digits))));
  }
};

struct NamedField {
  const char* name;
  StringField field;
};

// The order here is the order of the columns in the statement. The names go into the SQL as they
// stand, so they must match the table's columns.
constexpr NamedField kChildTexts[] = {
    {"child_name", records::child::childName},
    {"room", records::child::room},
    {"home_phone", records::child::homePhone},
    {"sex", records::child::sex},
    {"father_name", records::child::fatherName},
    {"father_work_phone", records::child::fatherWorkPhone},
    {"father_home_phone", records::child::fatherHomePhone},
    {"mother_name", records::child::motherName},
    {"mother_work_phone", records::child::motherWorkPhone},
    {"mother_home_phone", records::child::motherHomePhone},
    {"address", records::child::address},
    {"state", records::child::state},
    {"city", records::child::city},
    {"zip", records::child::zip},
    {"pick_up1_name", records::child::pickUp1Name},
    {"pick_up1_relation", records::child::pickUp1Relation},
    {"pick_up2_name", records::child::pickUp2Name},
    {"pick_up2_relation", records::child::pickUp2Relation},
    {"emergency1_name", records::child::emergency1Name},
    {"emergency1_phone", records::child::emergency1Phone},
    {"emergency2_name", records::child::emergency2Name},
    {"emergency2_phone", records::child::emergency2Phone},
    {"rate_per", records::child::ratePer},
    {"pediatrician", records::child::pediatrician},
    {"pediatrician_phone", records::child::pediatricianPhone},
    {"insurance_carrier", records::child::insuranceCarrier},
    {"policy_number", records::child::policyNumber},
    {"allergies", records::child::allergies},
    {"notes", records::child::notes},
};

constexpr NamedField kChildDates[] = {
    {"start_date", records::child::startDate},
    {"end_date", records::child::endDate},
    {"birth_date", records::child::birthDate},
};

// The field function is called with 1 to count, and the same number is put after the name.
struct ShotSeries {
  const char* name;
  StringField (*field)(int);
  int count;
};

constexpr ShotSeries kShots[] = {
    {"dtp_date", records::child::dtpDate, records::child::kDtpShots},
    {"polio_date", records::child::polioDate, records::child::kPolioShots},
    {"mmr_date", records::child::mmrDate, records::child::kMmrShots},
    {"hib_date", records::child::hibDate, records::child::kHibShots},
    {"hepatitis_date", records::child::hepatitisDate, records::child::kHepatitisShots},
};

constexpr NamedField kProviderTexts[] = {
    {"day_care_name", records::provider::dayCareName},
    {"provider_name", records::provider::providerName},
    {"provider_address", records::provider::providerAddress},
    {"provider_city", records::provider::providerCity},
    {"provider_state", records::provider::providerState},
    {"provider_zip", records::provider::providerZip},
    {"license_number", records::provider::licenseNumber},
    {"provider_phone", records::provider::providerPhone},
    {"provider_ssn", records::provider::providerSsn},
};

// In the order of the hours inside a payment entry, since PaymentColumns uses one index for both.
constexpr const char* kWeekdayColumns[records::kWeekdays] = {
    "monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"};

}  // namespace

// An empty field gives empty text, not NULL.
PgValue TextColumn(std::span<const std::uint8_t> record, StringField field) {
  return PgValue::Text(Trimmed(records::Cp437ToUtf8(StoredChars(record, field))));
}

PgColumns ChildColumns(const records::ChildRecord& child) {
  const std::span<const std::uint8_t> bytes = child.bytes();
  Builder row;
  for (const NamedField& text : kChildTexts) row.text(bytes, text.name, text.field);
  for (const NamedField& date : kChildDates) row.date(bytes, date.name, date.field);
  for (const ShotSeries& shots : kShots) {
    // Counts from 1: the first dtp shot fills dtp_date1 and dtp_date1_digits.
    for (int k = 1; k <= shots.count; ++k)
      row.date(bytes, shots.name + std::to_string(k), shots.field(k));
  }
  row.add("age", PgValue::Number(child.age()));
  row.add("rate_amount", MoneyValue(child.rateAmount()));
  row.add("balance_owed", MoneyValue(child.balanceOwed()));
  row.add("paid_year_to_date", MoneyValue(child.paidYearToDate()));
  row.add("payment_count", PgValue::Number(child.paymentCount()));
  row.add("record", PgValue::Bytes(bytes));
  // A member of a local variable is not moved by a plain return; without std::move both vectors
  // would be copied.
  return std::move(row.columns);
}

// Adds no `record` column, unlike the functions for the other records.
PgColumns PaymentColumns(std::span<const std::uint8_t, records::kPaymentEntrySize> entry) {
  Builder row;
  // The entry date has its own reader, EntryDate, and its stored form goes to entry_date_text, so
  // Builder::date does not fit it.
  const std::string entryDate = StoredChars(entry, records::payment::entryDate);
  row.add("entry_date", DateValue(platform::EntryDate(entryDate)));
  row.add("entry_date_text", PgValue::Text(Trimmed(records::Cp437ToUtf8(entryDate))));
  row.date(entry, "period_from", records::payment::periodFrom);
  row.date(entry, "period_through", records::payment::periodThrough);
  for (std::size_t day = 0; day < records::kWeekdays; ++day) {
    // Each day's hours are a 4-byte single, one after the other: Wednesday, day 2, is read 8 bytes
    // after the first.
    row.add(kWeekdayColumns[day],
            HoursValue(records::ReadSingle(entry, records::payment::hours + 4 * day)));
  }
  row.add("amount_paid", MoneyValue(records::ReadReal48(entry, records::payment::amountPaid)));
  return std::move(row.columns);
}

PgColumns ProviderColumns(const records::ProviderRecord& provider) {
  Builder row;
  for (const NamedField& text : kProviderTexts) row.text(provider.bytes(), text.name, text.field);
  row.add("record", PgValue::Bytes(provider.bytes()));
  return std::move(row.columns);
}

PgColumns NotesColumns(const records::NotesRecord& notes) {
  Builder row;
  for (int k = 1; k <= 4; ++k)
    row.text(notes.bytes(), "line" + std::to_string(k), records::notes::line(k));
  row.add("record", PgValue::Bytes(notes.bytes()));
  return std::move(row.columns);
}

PgColumns AttendanceColumns(const records::AttendanceBytes& record) {
  namespace at = records::attendance;
  // A reason's record holds its text where a visit's holds the times out and the people.
  const auto reason = records::ReasonOfRecord(record);
  // The blanking below is done on a copy, because the `record` column must still get the bytes as
  // they came.
  records::AttendanceBytes fields = record;
  // Without this, pieces of a reason's text would show up as a date out, a time out and people's
  // names.
  if (reason)
    for (const StringField f : {at::dateOut, at::timeOut, at::broughtBy, at::collectedBy})
      records::StoreCut(fields, f, "");
  // 'V' sets both corrected and voided, 'Y' and 'D' set corrected alone, and any other byte sets
  // neither.
  const std::uint8_t mark = record[at::corrected];
  const auto flag = [](bool on) { return PgValue::Text(on ? "true" : "false"); };
  Builder row;
  row.text(fields, "child_name", at::childName);
  row.date(fields, "date_in", at::dateIn);
  row.text(fields, "time_in", at::timeIn);
  row.date(fields, "date_out", at::dateOut);
  row.text(fields, "time_out", at::timeOut);
  row.text(fields, "brought_by", at::broughtBy);
  row.text(fields, "collected_by", at::collectedBy);
  row.add("not_on_list", flag(record[at::notOnList] == 'Y'));
  row.add("corrected", flag(mark == 'Y' || mark == 'D' || mark == 'V'));
  row.add("voided", flag(mark == 'V'));
  // A visit without a reason gets empty text here, not NULL.
  row.add("reason", PgValue::Text(reason ? records::Cp437ToUtf8(reason->text) : std::string()));
  row.add("visit", PgValue::Number(records::ReadUint32(record, at::visit)));
  row.add("record", PgValue::Bytes(record));
  return std::move(row.columns);
}

// Converts and trims as TextColumn does, so a name can be matched against the stored child_name.
// There is no cut to the field's capacity here.
PgValue AttendanceNameValue(std::string_view visitName) {
  return PgValue::Text(Trimmed(records::Cp437ToUtf8(visitName)));
}

std::string InsertStatement(std::string_view table, std::span<const std::string> fixed,
                            const PgColumns& columns, std::string_view returning) {
  std::string names, placeholders;
  // Runs on across both lists: one fixed column `id` with record columns `a` and `b` gives (id, a,
  // b) VALUES ($1, $2, $3).
  int n = 0;
  const auto add = [&](const std::string& name) {
    names += (n == 0 ? "" : ", ") + name;
    placeholders += (n == 0 ? "$" : ", $") + std::to_string(n + 1);
    ++n;
  };
  // Names are joined in without quoting, so they must be plain identifiers from the program;
  // values travel only through the placeholders.
  for (const std::string& name : fixed) add(name);
  for (const std::string& name : columns.names) add(name);
  std::string sql =
      "INSERT INTO " + std::string(table) + " (" + names + ") VALUES (" + placeholders + ")";
  if (!returning.empty()) sql += " RETURNING " + std::string(returning);
  return sql;
}

// With `first` 3 and columns a and b the text is "a = $3, b = $4"; the statement's other
// parameters must keep clear of those numbers. No columns give an empty text.
std::string Assignments(const PgColumns& columns, int first) {
  std::string sql;
  for (std::size_t i = 0; i < columns.names.size(); ++i) {
    sql += (i == 0 ? "" : ", ") + columns.names[i] + " = $" +
           std::to_string(first + static_cast<int>(i));
  }
  return sql;
}

}  // namespace store
