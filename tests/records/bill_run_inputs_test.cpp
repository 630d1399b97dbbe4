// The run's inputs read from the records: who is billed, in which account and order, at
// which rate, and what each visit counts for.
#include "records/bill_run_inputs.h"

#include <gtest/gtest.h>

#include "records/real48.h"

namespace {

using records::ChildRecord;

// A blank end date leaves the child current. Dates are given as eight digits, month, day and year,
// so \"02282024\" is 28 February 2024.
ChildRecord Child(const char* name, long double rate, const char* per, const char* end = "",
                  const char* start = "") {
  ChildRecord c = ChildRecord::NewChild();
  c.setPadded(records::child::childName, name);
  c.setRateAmount(records::RoundToReal48(rate));
  c.setCut(records::child::ratePer, per);
  c.setCut(records::child::endDate, end);
  c.setCut(records::child::startDate, start);
  return c;
}

TEST(BillRunInputs, TheCurrentChildrenFamilyByFamilyInTheFamilysOrder) {
  // Ben stands before Amy here, but the family's list puts Amy first. LEFT Early ended before
  // March and NO Rate has nothing to bill, so neither is expected.
  const std::vector<ChildRecord> roster{Child("SMITH Ben", 3.25L, "HOURLY"),
                                        Child("JONES Cara", 150, "WEEKLY"),
                                        Child("LEFT Early", 100, "WEEKLY", "02282024"),
                                        Child("NO Rate", 0, ""),
                                        Child("SMITH Amy", 120, "WEEKLY"),
                                        Child("ALONE Dan", 3.1L, "HOURLY")};
  const std::vector<ledger::Family> families{{"SMITH", {"SMITH Amy", "SMITH Ben"}}};
  const auto children = records::RunChildrenOf(roster, families, {2024, 3, 1}, {2024, 3, 31});
  std::vector<std::string> got;
  for (const auto& c : children)
    got.push_back(c.name + "|" + c.account + "|" + std::to_string(c.familyOrder) + "|" +
                  (c.hourly ? "hour" : "week") + "|" + std::to_string(c.rate.units) + "/" +
                  std::to_string(c.rate.scale));
  // A rate is whole units and a count of decimals: 3.25 becomes 325/2 and 3.1 becomes 31/1, so the
  // stored binary value must come back as the short decimal typed. A child in no family is its own
  // account.
  EXPECT_EQ(got, (std::vector<std::string>{
                     "SMITH Amy|SMITH|0|week|120/0", "SMITH Ben|SMITH|1|hour|325/2",
                     "JONES Cara|JONES Cara|0|week|150/0", "ALONE Dan|ALONE Dan|0|hour|31/1"}));
}

TEST(BillRunInputs, EachVisitStandsAsTheDoorAndTheOfficeLeftIt) {
  const std::vector<ledger::RunChild> children{{"SMITH Ben", "SMITH", 0, true, {325, 2}}};
  const auto visit = [](int day, std::optional<int> out, bool atDoor = false, bool voided = false,
                        const char* name = "SMITH Ben") {
    records::Visit v;
    v.childName = name;
    v.in = {{2024, 3, day}, 8 * 60};
    if (out) v.out = records::Moment{{2024, 3, day}, *out};
    v.closedAtDoor = atDoor;
    v.voided = voided;
    return v;
  };
  const std::vector<records::Visit> visits{
      visit(10, 9 * 60),  // the Sunday before the run's Monday: its week's weekly check
      visit(8, 9 * 60),   // before the period's week: not read
      visit(25, 17 * 60),
      visit(26, {}),
      visit(27, 18 * 60, true),
      visit(28, 17 * 60, false, true),
      visit(29, {}),  // today's, still here: open for the run
      visit(25, 17 * 60, false, false, "OTHER Child"),
      visit(30, 9 * 60)};
  // The period runs from Monday the 11th to Friday the 29th, which is also the day of the run, so
  // the visit of the 30th is left out.
  const auto run =
      records::RunVisitsOf(visits, children, {2024, 3, 11}, {2024, 3, 29}, {2024, 3, 29});
  std::vector<std::string> got;
  for (const auto& v : run)
    got.push_back(std::to_string(v.inDate.day) + ":" + std::to_string(static_cast<int>(v.state)));
  // The number after the colon is the visit's state: 0 signed out normally, 1 without an out time,
  // 2 closed at the door, 3 voided. The other child's visit is missing because that child is not
  // in the run.
  EXPECT_EQ(got, (std::vector<std::string>{"10:0", "25:0", "26:1", "27:2", "28:3", "29:1"}));
}

}  // namespace
