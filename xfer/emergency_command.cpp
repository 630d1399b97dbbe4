#include <string>
#include <vector>

#include "pages/format.h"
#include "records/picture.h"
#include "xfer/commands.h"
#include "xfer/data_folder.h"
#include "xfer/field_text.h"
#include "xfer/sheets.h"
#include "xfer/usage.h"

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
  std::string row = pages::LeftJustify(label, 16, ' ') + std::string(value);
  if (!label2.empty()) {
    row = pages::LeftJustify(row, 46, ' ') + pages::LeftJustify(label2, 11, ' ') +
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
      Row("Father:", Text(child, c::fatherName), "Work:", Phone(child, c::fatherWorkPhone)),
      Row("", "", "Home:", Phone(child, c::fatherHomePhone)),
      Row("Mother:", Text(child, c::motherName), "Work:", Phone(child, c::motherWorkPhone)),
      Row("", "", "Home:", Phone(child, c::motherHomePhone)),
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

// The table for a field trip: two lines a child, so that a printed page holds the
// children of a day care with their allergies and whom to call.
constexpr int kTableHeadingLines = 6;
constexpr int kTableLinesPerChild = 2;
constexpr std::size_t kChildrenPerTablePage =
    (kSheetLinesPerPage - kTableHeadingLines) / kTableLinesPerChild;
constexpr std::string_view kNoneRecorded = "none recorded";

std::string TableLine(std::string_view name, std::string_view age, std::string_view allergies) {
  return pages::LeftJustify(name, 26, ' ') + pages::RightJustify(age, 4, ' ') + "  " +
         std::string(allergies);
}

std::string ContactLine(std::string_view contact, std::string_view phone) {
  return std::string(32, ' ') + pages::LeftJustify(contact, 27, ' ') + std::string(phone);
}

// The first emergency contact, or the second when nothing of the first is recorded.
std::pair<std::string, std::string> EmergencyContact(const records::ChildRecord& child) {
  std::string name = Text(child, c::emergency1Name), phone = Phone(child, c::emergency1Phone);
  if (name.empty() && TrimRight(phone).empty()) {
    name = Text(child, c::emergency2Name);
    phone = Phone(child, c::emergency2Phone);
  }
  if (name.empty() && TrimRight(phone).empty()) name = kNoneRecorded;
  return {name, phone};
}

std::vector<Page> TablePages(const DataSet& data,
                             const std::vector<const records::ChildRecord*>& children,
                             const CalendarDate& today) {
  const std::size_t pageCount =
      (children.size() + kChildrenPerTablePage - 1) / kChildrenPerTablePage;
  std::vector<Page> pages;
  for (std::size_t first = 0; first < children.size(); first += kChildrenPerTablePage) {
    const std::string count =
        std::to_string(children.size()) + (children.size() == 1 ? " child" : " children");
    const std::string page = pageCount == 1 ? ""
                                            : ", page " + std::to_string(pages.size() + 1) +
                                                  " of " + std::to_string(pageCount);
    Page sheet;
    sheet.lines = {
        "EMERGENCY TABLE OF THE CURRENT CHILDREN      " +
            StoredText(data.provider.bytes(), records::provider::dayCareName),
        "Printed " + IsoText(today) + ", " + count + page,
        std::string(75, '='),
        TableLine("CHILD", "AGE", "ALLERGIES"),
        ContactLine("EMERGENCY CONTACT", "PHONE"),
        std::string(75, '-'),
    };
    for (std::size_t i = first; i < children.size() && i < first + kChildrenPerTablePage; ++i) {
      const records::ChildRecord& child = *children[i];
      const std::string allergies = Text(child, c::allergies);
      sheet.lines.push_back(TableLine(Text(child, c::childName), AgeText(child, today),
                                      allergies.empty() ? kNoneRecorded : allergies));
      const auto [contact, phone] = EmergencyContact(child);
      sheet.lines.push_back(ContactLine(contact, phone));
    }
    pages.push_back(std::move(sheet));
  }
  return pages;
}

}  // namespace

int RunEmergency(const Invocation& run) {
  if (!run.options.operands.empty()) {
    return UsageFailure(run, "emergency takes no words, only options");
  }
  const DataSet data = ReadDataSet(ReadFolder(run.dataDir, run.console.folderSteps));
  const platform::DateTime now = run.console.clock.now();
  const CalendarDate today{now.year, now.month, now.day};
  const auto children = ChosenChildren(run, data);
  if (!children) return kExitFailure;
  constexpr std::string_view kNoCurrent = "no current child (every End Date has passed)";
  std::vector<const records::ChildRecord*> current;
  for (const records::ChildRecord* child : *children)
    if (Current(*child, today)) current.push_back(child);
  if (current.empty()) {
    run.console.err << "xfer4: " << kNoCurrent << "\n";
    return kExitFailure;
  }
  if (run.options.table) {
    const std::vector<Page> pages = TablePages(data, current, today);
    if (pages.size() > 1)
      run.console.err << "xfer4: the table of " << current.size() << " children takes "
                      << pages.size() << " pages (a page holds " << kChildrenPerTablePage << ")\n";
    const auto table = [&](const std::function<void(const Page&)>& take) {
      for (const Page& page : pages) take(page);
      return pages.size();
    };
    return DeliverPages(run, table, kNoCurrent);
  }
  // A sheet a child, made as it is written.
  const auto sheets = [&](const std::function<void(const Page&)>& take) {
    for (const records::ChildRecord* child : current) take(EmergencyPage(data, *child, today));
    return current.size();
  };
  return DeliverPages(run, sheets, kNoCurrent);
}

}  // namespace xfer
