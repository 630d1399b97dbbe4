#include "xfer/operations/child_import.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <set>

#include "kit/field_editing.h"
#include "kit/screen.h"
#include "platform/outcome.h"
#include "records/age_rule.h"
#include "records/picture.h"
#include "records/real48.h"
#include "xfer/formats/child_columns.h"
#include "xfer/formats/csv_reader.h"
#include "xfer/formats/field_text.h"

namespace xfer {

namespace {

using K = ColumnKind;

// What the form's field holds once a value is typed into a new child's blank field: the
// characters typed, then the blank state's spaces up to 32.
constexpr std::size_t kBlankLength = 32;
constexpr int kRateIntegerDigits = 5;  // the child form's Amount field
constexpr int kMoneyDecimals = 2;

using Stored = platform::Outcome<std::string>;  // CP437 text, or why not

std::string Typed(std::string text) {
  if (text.size() < kBlankLength) text.resize(kBlankLength, ' ');
  return text;
}

bool DigitsOrBlanks(std::string_view s) {
  return s.find_first_not_of("0123456789 ") == std::string_view::npos;
}

// The characters in the '#' positions of a value shown through its picture.
Stored FromPicture(std::string_view shown, std::string_view picture) {
  if (shown.size() > picture.size())
    return platform::Failure{"longer than " + std::string(picture)};
  std::string digits;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (picture[i] == '#') {
      digits += shown[i];
    } else if (shown[i] != picture[i]) {
      return platform::Failure{"does not follow the picture " + std::string(picture)};
    }
  }
  return digits;
}

Stored PictureDigits(std::string_view text, std::string_view picture) {
  const std::size_t positions = std::count(picture.begin(), picture.end(), '#');
  Stored digits = text.find_first_of("/-()") == std::string_view::npos ? Stored(std::string(text))
                                                                       : FromPicture(text, picture);
  if (const std::string* d = digits ? &*digits : nullptr) {
    if (d->size() > positions)
      return platform::Failure{"more than " + std::to_string(positions) + " digits"};
    if (!DigitsOrBlanks(*d))
      return platform::Failure{"only digits may stand in " + std::string(picture)};
  }
  return digits;
}

bool AllDigits(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// A date as spreadsheets write one, 4/2/1994 or 04/02/1994: month and day of one or two
// digits, a four-digit year; its picture digits MMDDYYYY.
std::optional<std::string> SpreadsheetDate(std::string_view text) {
  const std::size_t first = text.find('/');
  const std::size_t second = first == std::string_view::npos ? first : text.find('/', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  const std::string_view month = text.substr(0, first);
  const std::string_view day = text.substr(first + 1, second - first - 1);
  const std::string_view year = text.substr(second + 1);
  const auto twoDigits = [](std::string_view part) {
    return part.size() == 1 ? "0" + std::string(part) : std::string(part);
  };
  if (!AllDigits(month) || !AllDigits(day) || !AllDigits(year) || month.size() > 2 ||
      day.size() > 2 || year.size() != 4)
    return std::nullopt;
  return twoDigits(month) + twoDigits(day) + std::string(year);
}

Stored DateDigits(std::string_view text) {
  // ISO 8601 as export writes a real date.
  if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
    const std::string digits = std::string(text.substr(5, 2)) + std::string(text.substr(8, 2)) +
                               std::string(text.substr(0, 4));
    if (!DigitsDate(digits)) return platform::Failure{"is not a real date (YYYY-MM-DD)"};
    return digits;
  }
  if (const auto digits = SpreadsheetDate(text)) {
    if (!DigitsDate(*digits)) return platform::Failure{"is not a real date (MM/DD/YYYY)"};
    return *digits;
  }
  Stored digits = PictureDigits(text, records::kDatePicture);
  // Every digit typed: they must form a real date, as the form has them; a date typed
  // only in part is kept as typed.
  if (digits && digits->size() == 8 && digits->find(' ') == std::string::npos &&
      !DigitsDate(*digits))
    return platform::Failure{"is not a real date (MMDDYYYY)"};
  return digits;
}

// The picture's first position holds a leading 1; a phone of ten digits, the area code and
// the number, goes into the ten positions after it, as the form holds it when the first
// position is left empty.
constexpr std::size_t kPhoneDigits = 10;

std::string TenDigitPhone(std::string_view digits) {
  return " " + std::string(digits);
}

// A phone as spreadsheets and people write one: (217) 555-2001, 217-555-2002,
// 217.555.2003, 1 (217) 555-2001 or +1 217 555 2001.
std::optional<std::string> WrittenPhone(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  std::string digits;
  for (char ch : text) {
    if (ch >= '0' && ch <= '9') {
      digits += ch;
    } else if (std::string_view(" ()-.").find(ch) == std::string_view::npos) {
      return std::nullopt;
    }
  }
  if (digits.size() == kPhoneDigits) return TenDigitPhone(digits);
  if (digits.size() == kPhoneDigits + 1) return digits;
  return std::nullopt;
}

Stored PhoneDigits(std::string_view text) {
  if (text.size() == kPhoneDigits && AllDigits(text)) return TenDigitPhone(text);
  Stored shown = PictureDigits(text, records::kPhonePicture);
  if (shown) return shown;
  if (auto written = WrittenPhone(text)) return *written;
  return shown;
}

// Money as spreadsheets write it, $1,250.00, -$12.50 or $-12.50, without the dollar sign
// and the thousands commas; nothing when the commas do not stand between thousands.
std::optional<std::string> PlainAmount(std::string_view text) {
  std::string sign;
  if (text.starts_with('-')) {
    sign = "-";
    text.remove_prefix(1);
  }
  if (text.starts_with('$')) {
    text.remove_prefix(1);
    if (sign.empty() && text.starts_with('-')) {
      sign = "-";
      text.remove_prefix(1);
    }
  }
  const std::string_view whole = text.substr(0, text.find('.'));
  std::string plain = sign;
  const bool grouped = whole.find(',') != std::string_view::npos;
  if (grouped && whole.front() == ',') return std::nullopt;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    const bool comma = whole[i] == ',';
    if (grouped && comma != ((whole.size() - i) % 4 == 0)) return std::nullopt;
    if (!comma) plain += whole[i];
  }
  return plain + std::string(text.substr(whole.size()));
}

// A decimal number with at most `decimals` decimals and `integerDigits` digits before the
// point (0: any).
std::optional<long double> Number(std::string_view written, int integerDigits, int decimals) {
  const std::optional<std::string> plain = PlainAmount(written);
  if (!plain) return std::nullopt;
  const std::string_view text = *plain;
  std::string_view body = text.starts_with('-') ? text.substr(1) : text;
  const std::size_t dot = body.find('.');
  const std::string_view whole = body.substr(0, dot);
  const std::string_view fraction = dot == std::string_view::npos ? "" : body.substr(dot + 1);
  const auto digitsOnly = [](std::string_view s) {
    return s.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (whole.empty() && fraction.empty()) return std::nullopt;
  if (!digitsOnly(whole) || !digitsOnly(fraction) ||
      (dot != std::string_view::npos && fraction.empty()))
    return std::nullopt;
  if (static_cast<int>(fraction.size()) > decimals) return std::nullopt;
  if (integerDigits > 0 && static_cast<int>(whole.size()) > integerDigits) return std::nullopt;
  long double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool HeldByReal48(long double x) {
  try {
    records::EncodeReal48(x);
    return true;
  } catch (const records::Real48Overflow&) {
    return false;
  }
}

std::string Upper(std::string text) {
  for (char& ch : text)
    ch = static_cast<char>(kit::field::UpperCase(static_cast<std::uint8_t>(ch)));
  return text;
}

// Stores one value into the record; a failure says why it cannot be stored.
platform::Outcome<> Store(const ChildColumn& col, std::string_view utf8, bool asTyped,
                          records::ChildRecord& child) {
  if (utf8.empty()) return {};  // left as in a new child
  auto& bytes = child.bytes();
  switch (col.kind) {
    case K::PaddedText:
    case K::CutText: {
      Stored text = Cp437Text(utf8);
      if (!text) return text.failure();
      std::string value = *text;
      if (value.size() > col.field.capacity)
        return platform::Failure{"longer than " + std::to_string(col.field.capacity) +
                                 " characters"};
      if (!asTyped) value = Upper(std::move(value));
      if (col.kind == K::PaddedText) {
        records::StorePadded(bytes, col.field, value);
      } else {
        records::StoreCut(bytes, col.field, Typed(value));
      }
      return {};
    }
    case K::DateDigits:
    case K::PhoneDigits:
    case K::ZipDigits: {
      const Stored digits = col.kind == K::DateDigits ? DateDigits(utf8)
                            : col.kind == K::PhoneDigits
                                ? PhoneDigits(utf8)
                                : PictureDigits(utf8, records::kZipPicture);
      if (!digits) return digits.failure();
      records::StoreCut(bytes, col.field, Typed(*digits));
      return {};
    }
    case K::Age: {
      int age = 0;
      const auto [end, ec] = std::from_chars(utf8.data(), utf8.data() + utf8.size(), age);
      if (ec != std::errc() || end != utf8.data() + utf8.size() || age < -128 || age > 127)
        return platform::Failure{"not a whole number from -128 to 127"};
      bytes[col.offset] = static_cast<std::uint8_t>(static_cast<std::int8_t>(age));
      return {};
    }
    case K::Rate: {
      const auto rate = Number(utf8, kRateIntegerDigits, kMoneyDecimals);
      if (!rate) return platform::Failure{"not an amount of at most 5 digits and 2 decimals"};
      records::StoreExtended80(bytes, col.offset, records::RoundToReal48(*rate));
      return {};
    }
    case K::Money: {
      const auto amount = Number(utf8, 0, kMoneyDecimals);
      if (!amount) return platform::Failure{"not an amount with at most 2 decimals"};
      if (!HeldByReal48(*amount)) return platform::Failure{"too large for a 6-byte real"};
      records::StoreReal48(bytes, col.offset, *amount);
      return {};
    }
  }
  return {};
}

// The fields of the medical window, which stores them all at once when it is saved.
bool IsMedical(const ChildColumn& col) {
  namespace c = records::child;
  return !IsNumberColumn(col.kind) && col.field.offset >= c::pediatrician.offset &&
         col.field.offset < c::notes.offset;
}

// What the child form (and, when `medical`, the medical window) stores for fields left
// untouched on a new child.
records::ChildRecord SavedNewChild(bool medical) {
  records::ChildRecord child = records::ChildRecord::NewChild();
  for (const ChildColumn& col : ChildColumns()) {
    if (col.kind == K::Money || col.kind == K::Age || (IsMedical(col) && !medical)) continue;
    if (col.kind == K::Rate) {
      records::StoreExtended80(child.bytes(), col.offset, 0);
    } else if (col.kind == K::PaddedText) {
      records::StorePadded(child.bytes(), col.field, "");
    } else {
      records::StoreCut(child.bytes(), col.field, Typed(""));
    }
  }
  return child;
}

const ChildColumn* ColumnNamed(std::string_view header) {
  for (const ChildColumn& col : ChildColumns())
    if (col.header == header) return &col;
  return nullptr;
}

}  // namespace

void ChildImport::fill(std::size_t i, records::ChildRecord& into) const {
  std::memcpy(into.bytes().data(), heads.data() + i * kHeadSize, kHeadSize);
}

records::ChildRecord ChildImport::record(std::size_t i) const {
  records::ChildRecord child = records::ChildRecord::NewChild();
  fill(i, child);
  return child;
}

std::string ProblemText(const ImportProblem& p) {
  if (p.line == 0) return p.what;
  std::string text = "line " + std::to_string(p.line);
  if (p.column > 0) text += ", column " + std::to_string(p.column);
  if (!p.header.empty()) text += " (" + p.header + ")";
  return text + ": " + p.what;
}

ChildImport ImportChildren(std::string_view csv, bool asTyped, const platform::DateTime& today) {
  ChildImport result;
  // Text that is not CSV is the one problem told, wherever it is.
  const auto notCsv = [](const platform::Outcome<bool>& read) {
    ChildImport failed;
    failed.problems.push_back({0, 0, {}, read.message()});  // the text names its place
    return failed;
  };
  CsvReader reader(csv);
  CsvRow row;
  platform::Outcome<bool> more = reader.next(row);
  if (!more) return notCsv(more);
  if (!*more) {
    result.problems.push_back(
        {1, 0, {}, "the file is empty; the first line must name the columns"});
    return result;
  }
  std::vector<const ChildColumn*> columns;
  std::set<std::string> seen;
  const CsvRow& header = row;
  for (std::size_t i = 0; i < header.fields.size(); ++i) {
    const std::string& name = header.fields[i];
    columns.push_back(ColumnNamed(name));
    if (!columns.back()) {
      result.problems.push_back({header.line, i + 1, name, "no such column of a child"});
    } else if (!seen.insert(name).second) {
      result.problems.push_back({header.line, i + 1, name, "the column is named twice"});
    }
  }
  if (!result.problems.empty()) {
    while ((more = reader.next(row)) && *more) {
    }
    return more ? result : notCsv(more);
  }

  // At most a row a line.
  const auto rows = static_cast<std::size_t>(std::count(csv.begin(), csv.end(), '\n'));
  result.heads.reserve(rows * ChildImport::kHeadSize);
  result.lines.reserve(rows);
  // Every child starts as one of the two saved new children, made once.
  const records::ChildRecord newChild = SavedNewChild(false);
  const records::ChildRecord newMedicalChild = SavedNewChild(true);
  // Each row is stored into the head of this record, then its head is kept.
  records::ChildRecord child = records::ChildRecord::NewChild();
  while ((more = reader.next(row)) && *more) {
    if (row.fields.size() != columns.size()) {
      result.problems.push_back({row.line,
                                 0,
                                 {},
                                 std::to_string(row.fields.size()) +
                                     " fields where the header has " +
                                     std::to_string(columns.size())});
      continue;
    }
    bool medical = false;
    for (std::size_t i = 0; i < columns.size(); ++i)
      medical = medical || (IsMedical(*columns[i]) && !row.fields[i].empty());
    const records::ChildRecord& blank = medical ? newMedicalChild : newChild;
    std::memcpy(child.bytes().data(), blank.bytes().data(), ChildImport::kHeadSize);
    result.lines.push_back(row.line);
    bool named = false;
    bool aged = false;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const ChildColumn& column = *columns[i];
      const std::string_view value =
          IsNumberColumn(column.kind) ? row.fields[i] : TextOfCell(row.fields[i]);
      if (const platform::Outcome<> stored = Store(column, value, asTyped, child); !stored)
        result.problems.push_back({row.line, i + 1, std::string(column.header), stored.message()});
      if (column.header == "childName") named = !TrimRight(value).empty();
      if (column.kind == K::Age) aged = !value.empty();
    }
    // Without an age of its own the child has the age the form works out on showing it.
    if (!aged) {
      const std::string birth = records::ReadString(child.bytes(), records::child::birthDate);
      child.setAge(static_cast<std::int8_t>(records::AgeFromBirthDate(birth, today)));
    }
    if (!named) result.problems.push_back({row.line, 0, {}, "the child has no name"});
    result.heads.insert(result.heads.end(), child.bytes().begin(),
                        child.bytes().begin() + ChildImport::kHeadSize);
  }
  return more ? std::move(result) : notCsv(more);
}

}  // namespace xfer
