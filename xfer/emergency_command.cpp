#include <string>
#include <vector>

#include "printing/format.h"
#include "records/picture.h"
#include "xfer/commands.h"
#include "xfer/data_folder.h"
#include "xfer/field_text.h"
#include "xfer/sheets.h"

namespace xfer {

namespace {

namespace c = records::child;

std::string Text(const records::ChildRecord& child, records::StringField f) {
  return StoredText(child.bytes(), f);
}

std::string Phone(const records::ChildRecord& child, records::StringField f) {
  const std::string digits = Text(child, f);
  return digits.empty() ? "" : records::PictureMerge(digits, records::kPhonePicture);
}

std::string Row(std::string_view label, std::string_view value, std::string_view label2 = {},
                std::string_view value2 = {}) {
  std::string row = printing::LeftJustify(label, 16, ' ') + std::string(value);
  if (!label2.empty()) {
    row = printing::LeftJustify(row, 46, ' ') + printing::LeftJustify(label2, 11, ' ') +
          std::string(value2);
  }
  return row;
}

// Whole years from the birth date to today; the stored age when the birth date is not a
// real date.
std::string AgeText(const records::ChildRecord& child, const CalendarDate& today) {
  const auto birth = DigitsDate(Text(child, c::birthDate));
  if (!birth) return std::to_string(child.age());
  int years = today.year - birth->year;
  if (std::pair(today.month, today.day) < std::pair(birth->month, birth->day)) --years;
  return std::to_string(years);
}

bool Current(const records::ChildRecord& child, const CalendarDate& today) {
  const auto end = DigitsDate(Text(child, c::endDate));
  return !end || *end >= today;
}

Page EmergencyPage(const DataSet& data, const records::ChildRecord& child,
                   const CalendarDate& today) {
  const std::string allergies = Text(child, c::allergies);
  const std::string birth = Text(child, c::birthDate);
  Page page;
  page.lines = {
      "EMERGENCY AND ALLERGY SHEET      " +
          StoredText(data.provider.bytes(), records::provider::dayCareName),
      "Printed " + IsoText(today),
      std::string(72, '='),
      Row("Child:", Text(child, c::childName)),
      Row("Age:", AgeText(child, today),
          "Born:", birth.empty() ? "" : records::PictureMerge(birth, records::kDatePicture)),
      Row("ALLERGIES:", allergies.empty() ? "none recorded" : allergies),
      Row("Pediatrician:", Text(child, c::pediatrician),
          "Phone:", Phone(child, c::pediatricianPhone)),
      Row("Insurance:", Text(child, c::insuranceCarrier), "Policy:", Text(child, c::policyNumber)),
      Row("Emergency 1:", Text(child, c::emergency1Name),
          "Phone:", Phone(child, c::emergency1Phone)),
      Row("Emergency 2:", Text(child, c::emergency2Name),
          "Phone:", Phone(child, c::emergency2Phone)),
      Row("Pick-up 1:", Text(child, c::pickUp1Name), "Relation:", Text(child, c::pickUp1Relation)),
      Row("Pick-up 2:", Text(child, c::pickUp2Name), "Relation:", Text(child, c::pickUp2Relation)),
      Row("Notes:", Text(child, c::notes)),
  };
  return page;
}

}  // namespace

int RunEmergency(const Invocation& run) {
  if (!run.options.operands.empty()) {
    run.console.err << "xfer4: emergency takes no words, only options\n"
                    << "Usage: xfer4 emergency [--child NAME] [--print] [--pdf FILE]\n";
    return kExitUsage;
  }
  const DataSet data = ReadDataSet(run.dataDir);
  const platform::DateTime now = run.console.clock.now();
  const CalendarDate today{now.year, now.month, now.day};
  const auto children = ChosenChildren(run, data);
  if (!children) return kExitFailure;
  const auto sheets = [&](const std::function<void(const Page&)>& take) {
    std::size_t made = 0;
    for (const records::ChildRecord* child : *children) {
      if (!Current(*child, today)) continue;
      take(EmergencyPage(data, *child, today));
      ++made;
    }
    return made;
  };
  return DeliverPages(run, sheets, "no current child (every End Date has passed)");
}

}  // namespace xfer
