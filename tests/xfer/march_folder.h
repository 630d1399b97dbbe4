// The March of two families (tests/support/march_run.h) as a data folder holds it: the
// children's records, the visits as the door left them, and the commands that make its
// accounts.
#pragma once

#include <string>
#include <vector>

#include "records/attendance_record.h"
#include "records/real48.h"
#include "tests/support/march_run.h"
#include "tests/xfer/xfer_fixture.h"

namespace xfer_test {

inline records::ChildRecord Rated(std::string_view name, long double rate, const char* per) {
  records::ChildRecord child = Child(name);
  child.setRateAmount(records::RoundToReal48(rate));
  child.setCut(records::child::ratePer, per);
  return child;
}

inline std::vector<records::ChildRecord> MarchChildren() {
  return {Rated("SMITH Amy", 120, "WEEKLY"), Rated("SMITH Ben", 3.25L, "HOURLY"),
          Rated("JONES Cara", 150, "WEEKLY")};
}

// The attendance file: the flagged visit closed late at the door, the voided one voided.
inline std::string MarchAttendance() {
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
  return bytes;
}

// The accounts of the month as xfer4 makes them: started, the two families, the billing
// settings, the county's subsidy of Cara and JONES's deposit of 150.00, held apart.
inline std::vector<std::vector<std::string_view>> MarchAccountCommands() {
  return {{"accounts", "start", "03/01/2024"},
          {"family", "add", "SMITH", "--child", "SMITH Amy", "--child", "SMITH Ben"},
          {"family", "add", "JONES", "--child", "JONES Cara"},
          {"settings", "--closing", "18:00", "--grace", "0", "--block", "15", "--block-fee", "5.00",
           "--sibling-discount", "10"},
          {"payer", "add", "COUNTY"},
          {"subsidy", "add", "JONES Cara", "--payer", "COUNTY", "--amount", "110.00", "--per",
           "week", "--from", "03/01/2024"},
          {"pay", "JONES", "150.00", "--date", "03/01/2024", "--method", "cheque", "--deposit"}};
}

// "03/05/2024"
inline std::string MarchDay(int day) {
  return "03/" + std::string(day < 10 ? "0" : "") + std::to_string(day) + "/2024";
}

}  // namespace xfer_test
