// The billing run from the shell: the March of two families typed in through xfer4's own
// commands, listed, posted once, and a week billed again after a visit is added.
#include <nlohmann/json.hpp>

#include "records/attendance_record.h"
#include "records/real48.h"
#include "tests/support/march_run.h"
#include "tests/xfer/xfer_fixture.h"

namespace xfer_test {
namespace {

using nlohmann::json;

records::ChildRecord Rated(std::string_view name, long double rate, const char* per) {
  records::ChildRecord child = Child(name);
  child.setRateAmount(records::RoundToReal48(rate));
  child.setCut(records::child::ratePer, per);
  return child;
}

std::string Day(int day) {
  return "03/" + std::string(day < 10 ? "0" : "") + std::to_string(day) + "/2024";
}

class BillRunTest : public XferTest {
 protected:
  void SetUp() override {
    clock.set({2024, 3, 29, 19, 0, 0});
    writeFolder({Rated("SMITH Amy", 120, "WEEKLY"), Rated("SMITH Ben", 3.25L, "HOURLY"),
                 Rated("JONES Cara", 150, "WEEKLY")});
    ok({"accounts", "start", "03/01/2024"});
    ok({"family", "add", "SMITH", "--child", "SMITH Amy", "--child", "SMITH Ben"});
    ok({"family", "add", "JONES", "--child", "JONES Cara"});
    writeVisits();
  }
  // The visits as the door leaves them: the flagged one closed late at the door.
  void writeVisits() {
    std::string bytes;
    std::uint32_t id = 0;
    for (const march::Stay& stay : march::Stays()) {
      records::Visit v;
      v.childName = stay.child;
      v.in = {march::Mar(stay.day), march::Minute(stay.in)};
      if (*stay.out != '\0') v.out = records::Moment{march::Mar(stay.day), march::Minute(stay.out)};
      v.closedAtDoor = stay.state == ledger::VisitState::Flagged;
      v.voided = stay.state == ledger::VisitState::Voided;
      const records::AttendanceBytes record = records::AttendanceRecordOf(v, id++);
      bytes.append(record.begin(), record.end());
    }
    writeFile("BRELOATT.400", bytes);
  }
  std::string ok(std::vector<std::string_view> args) const {
    const Outcome r = run(args);
    EXPECT_EQ(r.code, 0) << args[0] << ": " << r.err;
    return r.out;
  }
  // A visit typed in from the paper sheet.
  void add(const march::Stay& stay) const {
    const std::string day = Day(stay.day);
    ok({"attendance", "add", stay.child, day, "--in", stay.in, "--out", stay.out});
  }
  json runJson(std::vector<std::string_view> words) const {
    words.insert(words.begin(), {"bill-run", "--json"});
    return json::parse(ok(words));
  }
};

TEST_F(BillRunTest, TheRunListsEveryChildsChargesAndTheVisitsLeftOut) {
  const json listed = runJson({"--from", "03/25/2024", "--through", "03/29/2024"});
  ASSERT_EQ(listed["lines"].size(), 2u + 1u) << listed.dump();
  EXPECT_EQ(listed["lines"][0], json({{"account", "SMITH"},
                                      {"child", "SMITH Amy"},
                                      {"kind", "tuition"},
                                      {"text", "Tuition Mar 25-31"},
                                      {"amount", "120.00"}}));
  EXPECT_EQ(listed["lines"][1]["amount"], "73.13");
  EXPECT_EQ(listed["open"], json::parse(R"([{"child": "SMITH Amy", "date": "03/27/2024"}])"));
  EXPECT_EQ(listed["flagged"], json::parse(R"([{"child": "SMITH Amy", "date": "03/28/2024"}])"));
  const std::string table = ok({"bill-run", "--from", "03/25/2024", "--through", "03/29/2024"});
  EXPECT_NE(table.find("SMITH             SMITH Ben                  tuition   Tuition Mar 25-29"),
            std::string::npos)
      << table;
  EXPECT_NE(table.find("Open visit, not billed: SMITH Amy 03/27/2024\n"), std::string::npos);
  // Listing stores nothing.
  EXPECT_EQ(json::parse(ok({"ledger", "--json"})).size(), 3u);
}

TEST_F(BillRunTest, WrongPeriodsAndInvoicesWithoutPostingAreUsageErrors) {
  struct Case {
    std::vector<std::string_view> words;
    const char* problem;
  };
  const Case cases[] = {
      {{"--from", "03/25/2024"}, "--through"},
      {{"--from", "03/29/2024", "--through", "03/25/2024"}, "--through is before --from"},
      {{"--from", "03/01/2023", "--through", "03/29/2024"}, "at most 371 days"},
      {{"--from", "03/25/2024", "--through", "03/29/2024", "-o", "x.prn"}, "add --post"},
      {{"--from", "03/25/2024", "--through", "03/29/2024", "SMITH"}, "takes no words"},
  };
  for (const Case& c : cases) {
    std::vector<std::string_view> words = c.words;
    words.insert(words.begin(), "bill-run");
    const Outcome r = run(words);
    EXPECT_EQ(r.code, 2) << c.problem;
    EXPECT_NE(r.err.find(c.problem), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace xfer_test
