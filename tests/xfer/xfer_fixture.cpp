/*
 * Builds child records in memory, lays them down as files in a temporary folder and runs xfer's
 * command entry on that folder with its output captured. A test makes children with Child,
 * SetDigits and AddPayment, writes them with writeFolder or writeChildren, then calls run and
 * looks at the Outcome or at two snapshots. The provider record, clock, folder steps and terminal
 * flag are fixture members: a change to them counts only when made before writeFolder or run uses
 * them.
 */
#include "tests/xfer/xfer_fixture.h"

#include <fstream>
#include <sstream>

#include "records/real48.h"
#include "xfer/base/xfer.h"

namespace xfer_test {

namespace c = records::child;

records::ChildRecord Child(std::string_view name) {
  records::ChildRecord child = records::ChildRecord::NewChild();
  child.setPadded(c::childName, name);
  return child;
}

void SetDigits(records::ChildRecord& child, records::StringField field, std::string_view digits) {
  std::string typed(digits);
  // Eight digits such as 03011996 become 32 characters, 24 of them spaces, so that setCut has
  // blanks to fill the rest of the field with. Longer text keeps its length here.
  typed.resize(std::max<std::size_t>(typed.size(), 32), ' ');
  child.setCut(field, typed);
}

void AddPayment(records::ChildRecord& child, const PaymentFields& p) {
  namespace pe = records::payment;
  // Slots count from 1, so the new count is also the new entry's slot: a child without payments
  // gets slot 1.
  const int k = child.paymentCount() + 1;
  child.setPaymentCount(static_cast<std::int16_t>(k));
  const auto slot = child.slot(k);
  records::StoreCut(slot, pe::entryDate, p.entryDate);
  records::StoreCut(slot, pe::periodFrom, p.from);
  records::StoreCut(slot, pe::periodThrough, p.through);
  for (std::size_t d = 0; d < records::kWeekdays; ++d) {
    records::StoreSingle(slot, pe::hours + 4 * d, p.hoursEachDay);
  }
  records::StoreReal48(slot, pe::amountPaid, p.amount);
  // The total is stored apart from the entries and must be raised with each: 80 paid on a total of
  // 20 makes 100.
  child.setPaidYearToDate(child.paidYearToDate() + p.amount);
}

XferTest::XferTest() {
  namespace pv = records::provider;
  provider.setCut(pv::dayCareName, "LITTLE STARS DAY CARE");
  provider.setCut(pv::providerName, "JANE DOE");
  provider.setCut(pv::providerAddress, "12 ELM STREET");
  provider.setCut(pv::providerCity, "LANSING");
  provider.setCut(pv::providerState, "MI");
  provider.setCut(pv::providerZip, "48901");
  provider.setCut(pv::providerPhone, "15175550100");
  provider.setCut(pv::providerSsn, "123456789");
}

void XferTest::writeFolder(const std::vector<records::ChildRecord>& children) {
  writeChildren(children);
  writeFile("MYINFO.400", std::string(provider.bytes().begin(), provider.bytes().end()));
  writeFile("CURRPRNT.400", std::string(3104, '\0'));
  writeFile("BRELOMNU.400", "menu\r\n");
}

void XferTest::writeChildren(const std::vector<records::ChildRecord>& children) {
  // Records lie end to end with nothing between them; no children give an empty file, not a
  // missing one.
  std::string bytes;
  for (const auto& child : children) bytes.append(child.bytes().begin(), child.bytes().end());
  writeFile("BRELOINF.400", bytes);
}

void XferTest::writeFile(std::string_view name, std::string_view bytes) const {
  folder_.writeFile(name, bytes);
}

std::string XferTest::readFile(std::string_view name) const {
  return folder_.readFile(name);
}

std::map<std::string, std::string> XferTest::snapshot() const {
  std::map<std::string, std::string> files;
  // Subfolders are walked too, so a file in one appears as "old/BRELOINF.400"; an empty folder
  // leaves no trace.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir())) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    files[std::filesystem::relative(entry.path(), dir()).string()] = bytes.str();
  }
  return files;
}

Outcome XferTest::run(std::initializer_list<std::string_view> args) const {
  return run(std::vector<std::string_view>(args));
}

Outcome XferTest::run(const std::vector<std::string_view>& args) const {
  std::ostringstream out, err;
  Outcome result;
  result.code =
      xfer::RunXfer(args, xfer::Console{out, err, clock, dir(), nullptr, folderSteps, terminal});
  result.out = out.str();
  result.err = err.str();
  return result;
}

std::vector<std::vector<std::string>> ParseCsv(std::string_view text) {
  std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    // Taken anew for each character, since adding a field or row can move the strings.
    auto& field = rows.back().back();
    if (quoted) {
      // Inside quotes a doubled quote is one quote of text: "a""b" in quotes reads as a"b.
      if (ch == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (ch == '"') {
        quoted = false;
      } else {
        field += ch;
      }
    } else if (ch == '"') {
      quoted = true;
    } else if (ch == ',') {
      rows.back().emplace_back();
    } else if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      ++i;
      rows.emplace_back(1);
    } else {
      field += ch;
    }
  }
  // A closing line break has already begun another row, which is dropped: "a,b" with its line
  // break gives one row, and empty text gives none.
  if (rows.back().size() == 1 && rows.back()[0].empty()) rows.pop_back();
  return rows;
}

}  // namespace xfer_test
