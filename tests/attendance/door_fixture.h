// The attendance screens on a scripted keyboard over a folder of three children, one of
// whom has left, on Monday 16 September 1996 at 08:05.
#pragma once

#include <gtest/gtest.h>

#include "attendance/attendance.h"
#include "records/attendance_file.h"
#include "records/child_names.h"
#include "services/services.h"
#include "tests/support/app_rig.h"

namespace attendance_test {

namespace key = kit::key;

// Builds a child whose parents share its last name: "Amy Smith" gets "Bob Smith" and "Jane Smith".
// A name without a space is used whole, since npos + 1 wraps to 0.
inline records::ChildRecord Child(const std::string& name, const std::string& endDigits = "",
                                  const std::string& allergies = "") {
  namespace c = records::child;
  records::ChildRecord child = records::ChildRecord::NewChild();
  child.setPadded(c::childName, name);
  child.setCut(c::endDate, endDigits);
  child.setCut(c::allergies, allergies);
  child.setCut(c::fatherName, "Bob " + name.substr(name.find(' ') + 1));
  child.setCut(c::motherName, "Jane " + name.substr(name.find(' ') + 1));
  child.setCut(c::pickUp1Name, "Rosa Diaz");
  child.setCut(c::pickUp1Relation, "Nanny");
  return child;
}

// A moment counts minutes from midnight, so 8:05 becomes 485.
inline records::Moment At(int day, int hour, int minute) {
  return {{1996, 9, day}, hour * 60 + minute};
}

struct DoorTest : ::testing::Test, testing_support::AppRig {
  DoorTest() : AppRig(true, {1996, 9, 16, 8, 5, 0}) {
    // Ben's end date, 30 June 1996, lies before the fixture's day, which makes him the child who
    // has left. Only Amy has allergies.
    for (const auto& child :
         {Child("Amy Smith", "", "PEANUTS"), Child("Ben Jones", "06301996"), Child("Cal Young")})
      state.roster.addRecord(child);
    services::DrawFrame(ui);
  }
  void setTime(int day, int hour, int minute) { clock.set({1996, 9, day, hour, minute, 0}); }
  // Reads the folder afresh through its own AttendanceFile, so a test sees what was written to
  // disk. A failed read fails the test and yields an empty list.
  std::vector<records::Visit> visits() {
    records::AttendanceFile file(dir.path());
    auto reading = file.read();
    EXPECT_TRUE(reading.ok());
    return reading.ok() ? reading->visits : std::vector<records::Visit>{};
  }
  // Whether the last shown screen holds `text` on one of its rows.
  bool shows(std::string_view text) const {
    // Each row is searched by itself, so text that wraps onto the next row is not found.
    for (int row = 1; row <= kit::kRows; ++row)
      if (shownAt(1, row, kit::kColumns).find(text) != std::string::npos) return true;
    return false;
  }
  records::AttendanceFile store{dir.path()};
};

}  // namespace attendance_test
