// A March of two families, worked out by hand, as a billing run's inputs: SMITH (Amy weekly
// at 120.00, Ben hourly at 3.25, the second child) and JONES (Cara weekly at 150.00, the
// county paying 110.00 a week). Closing 18:00, 15-minute blocks of 5.00, 10 % off the
// second child.
//
// Ben's week of Mar 11-15 holds 20.00 hours (65.00) until his Friday visit of Mar 15
// (08:00-10:00) is added. His week of Mar 18-22 ends with a sign-out at 18:17. His week of
// Mar 25-29 holds 22.50 hours, two of its visits overlapping, and a voided visit; Amy has an
// open and a flagged visit that week, and Cara a sign-out at 18:10.
#pragma once

#include <string>
#include <vector>

#include "ledger/bill_run.h"

namespace march {

inline constexpr ledger::CalendarDate Mar(int day) {
  return {2024, 3, day};
}

struct Stay {
  const char* child;
  int day;
  const char* in;
  const char* out;  // "" for a visit never signed out
  ledger::VisitState state = ledger::VisitState::Closed;
};

inline int Minute(const char* hhmm) {
  const std::string t(hhmm);
  return std::stoi(t.substr(0, 2)) * 60 + std::stoi(t.substr(3, 2));
}

inline const std::vector<Stay>& Stays() {
  using ledger::VisitState;
  static const std::vector<Stay> stays{
      {"SMITH Ben", 11, "08:00", "13:00"},
      {"SMITH Ben", 12, "08:00", "13:00"},
      {"SMITH Ben", 13, "08:00", "13:00"},
      {"SMITH Ben", 14, "08:00", "13:00"},
      {"SMITH Amy", 12, "08:00", "17:00"},
      {"JONES Cara", 13, "08:30", "17:30"},
      {"SMITH Ben", 18, "08:00", "18:17"},
      {"SMITH Ben", 25, "08:00", "13:00"},
      {"SMITH Ben", 26, "08:00", "12:00"},
      {"SMITH Ben", 26, "11:00", "14:00"},
      {"SMITH Ben", 27, "08:00", "13:30"},
      {"SMITH Ben", 28, "08:00", "14:00"},
      {"SMITH Ben", 29, "08:00", "17:00", VisitState::Voided},
      {"SMITH Amy", 26, "08:00", "17:00"},
      {"SMITH Amy", 27, "08:00", "", VisitState::Open},
      {"SMITH Amy", 28, "07:00", "19:30", VisitState::Flagged},
      {"JONES Cara", 26, "08:00", "18:10"},
  };
  return stays;
}

// Ben's Friday visit of Mar 15, added after his week was billed.
inline const Stay kBensFriday{"SMITH Ben", 15, "08:00", "10:00"};

inline ledger::RunVisit VisitOf(const Stay& stay) {
  ledger::RunVisit v;
  v.child = stay.child;
  v.inDate = Mar(stay.day);
  v.inMinute = Minute(stay.in);
  v.state = stay.state;
  if (*stay.out != '\0') {
    v.outDate = Mar(stay.day);
    v.outMinute = Minute(stay.out);
  }
  return v;
}

inline ledger::BillingSetup Setup() {
  ledger::BillingSetup setup;
  setup.settings.blockFee = ledger::Money::Cents(500);
  setup.settings.siblingDiscount = 1000;
  setup.payers.push_back({"COUNTY"});
  ledger::Subsidy county;
  county.child = "JONES Cara";
  county.payer = "COUNTY";
  county.per = ledger::SubsidyPer::Week;
  county.amount = ledger::Money::Cents(11000);
  county.from = Mar(1);
  setup.subsidies.push_back(county);
  return setup;
}

inline ledger::RunInputs Inputs(int fromDay, int throughDay) {
  ledger::RunInputs in;
  in.from = Mar(fromDay);
  in.through = Mar(throughDay);
  in.children = {{"SMITH Amy", "SMITH", 0, false, {12000, 2}},
                 {"SMITH Ben", "SMITH", 1, true, {325, 2}},
                 {"JONES Cara", "JONES", 0, false, {15000, 2}}};
  for (const Stay& stay : Stays()) in.visits.push_back(VisitOf(stay));
  in.setup = Setup();
  return in;
}

}  // namespace march
