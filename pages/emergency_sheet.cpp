/*
 * Builds the emergency papers from the stored records: EmergencySheet fills one page for one
 * child, EmergencyTable puts many children on pages with two lines each. Both read fields through
 * Text and Phone and work out the age with AgeText, so the two papers agree on a child. An empty
 * allergies field is spelled out as "none recorded" in both.
 */
#include "pages/emergency_sheet.h"

#include <string>
#include <utility>

#include "pages/format.h"
#include "records/picture.h"

namespace pages {

namespace {

namespace c = records::child;

std::string Text(const records::ChildRecord& child, records::StringField f) {
  return records::StoredText(child.bytes(), f);
}

std::string Phone(const records::ChildRecord& child, records::StringField f) {
  // A field without digits gives an empty text, so the sheet shows nothing after the label instead
  // of an unfilled picture.
  const std::string digits = Text(child, f);
  return digits.empty() ? "" : records::PictureMerge(digits, records::kPhonePicture);
}

std::string Row(std::string_view label, std::string_view value, std::string_view label2 = {},
                std::string_view value2 = {}) {
  // The first value starts at column 16, the second label at 46 and its value at 57. A first value
  // is cut to 30 characters when a second label follows; without one, as for allergies and notes,
  // it is kept whole. An empty label and value leave 46 blanks, which puts "Home:" right under
  // "Work:".
  std::string row = LeftJustify(label, 16, ' ') + std::string(value);
  if (!label2.empty()) {
    row = LeftJustify(row, 46, ' ') + LeftJustify(label2, 11, ' ') + std::string(value2);
  }
  return row;
}

// Whole years from the birth date to today; the stored age when the birth date is not a
// real date.
std::string AgeText(const records::ChildRecord& child, const platform::CalendarDate& today) {
  const auto birth = platform::DigitsDate(Text(child, c::birthDate));
  if (!birth) return std::to_string(child.age());
  int years = today.year - birth->year;
  // Month and day are compared as a pair, the month first. Born 2019-09-15, a child on 2024-09-14
  // gets 5 less 1, so 4, and on the next day 5.
  if (std::pair(today.month, today.day) < std::pair(birth->month, birth->day)) --years;
  return std::to_string(years);
}

}  // namespace

Page EmergencySheet(const records::ProviderRecord& provider, const records::ChildRecord& child,
                    const platform::CalendarDate& today) {
  const std::string allergies = Text(child, c::allergies);
  const std::string birth = Text(child, c::birthDate);
  Page page;
  page.lines = {
      "EMERGENCY AND ALLERGY SHEET      " +
          records::StoredText(provider.bytes(), records::provider::dayCareName),
      "Printed " + platform::IsoText(today),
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

namespace {

constexpr std::string_view kNoneRecorded = "none recorded";

bool Blank(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

std::string TableLine(std::string_view name, std::string_view age, std::string_view allergies) {
  // Name, age and two spaces take 26 + 4 + 2 = 32 characters, the indent ContactLine uses, so the
  // contact stands under the allergies. The table's heading goes through the same two functions
  // and keeps in step.
  return LeftJustify(name, 26, ' ') + RightJustify(age, 4, ' ') + "  " + std::string(allergies);
}

std::string ContactLine(std::string_view contact, std::string_view phone) {
  return std::string(32, ' ') + LeftJustify(contact, 27, ' ') + std::string(phone);
}

// The first emergency contact, or the second when nothing of the first is recorded.
std::pair<std::string, std::string> EmergencyContact(const records::ChildRecord& child) {
  std::string name = Text(child, c::emergency1Name), phone = Phone(child, c::emergency1Phone);
  // A name without a phone, or a phone without a name, is enough to keep the first contact; the
  // name of one is never paired with the phone of the other.
  if (name.empty() && Blank(phone)) {
    name = Text(child, c::emergency2Name);
    phone = Phone(child, c::emergency2Phone);
  }
  if (name.empty() && Blank(phone)) name = kNoneRecorded;
  return {name, phone};
}

}  // namespace

Pages EmergencyTable(const records::ProviderRecord& provider,
                     std::span<const records::ChildRecord* const> children,
                     const platform::CalendarDate& today) {
  // Rounds up: with 27 children to a page, 28 would give (28 + 26) / 27 = 2. No children give no
  // pages at all, as the loop below does not run.
  const std::size_t pageCount =
      (children.size() + kChildrenPerTablePage - 1) / kChildrenPerTablePage;
  Pages pages;
  for (std::size_t first = 0; first < children.size(); first += kChildrenPerTablePage) {
    const std::string count =
        std::to_string(children.size()) + (children.size() == 1 ? " child" : " children");
    const std::string page = pageCount == 1 ? ""
                                            : ", page " + std::to_string(pages.size() + 1) +
                                                  " of " + std::to_string(pageCount);
    Page sheet;
    // These six lines are what kTableHeadingLines counts, and the two lines pushed for each child
    // are kTableLinesPerChild. A line added to either without changing its constant could overfill
    // the page.
    sheet.lines = {
        "EMERGENCY TABLE OF THE CURRENT CHILDREN      " +
            records::StoredText(provider.bytes(), records::provider::dayCareName),
        "Printed " + platform::IsoText(today) + ", " + count + page,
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

}  // namespace pages
