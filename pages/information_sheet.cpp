/*
 * Prints one child's record on a single page: the report heading, then labelled lines for the
 * child, the parents, the contacts, the rate and the doctor, then the table of shots. Phone and
 * Date merge the stored digits into their pictures, and ShotRow takes its cells from Date. All
 * lines go to one PageWriter in the order they print, so moving a call moves the line on paper.
 */
#include <string>

#include "kit/amount_text.h"
#include "pages/format.h"
#include "pages/reports.h"
#include "records/picture.h"

namespace pages {

namespace {

std::string Phone(const records::ChildRecord& c, records::StringField f) {
  // The merge runs for an empty field too, so the picture is applied whether or not a number is
  // stored.
  return records::PictureMerge(c.get(f), records::kPhonePicture, ' ');
}
std::string Date(const records::ChildRecord& c, records::StringField f) {
  return records::PictureMerge(c.get(f), records::kDatePicture, ' ');
}

// A shot row: its 12-character label, then the dates three spaces apart.
std::string ShotRow(const records::ChildRecord& c, const char* label,
                    records::StringField (*date)(int), int shots) {
  // Shots are numbered from 1 and date turns each number into the field that holds it, so one loop
  // serves rows of different lengths. The gap goes before each date but the first, so none follows
  // the last. With ten-character dates the columns start at 12, 25 and 38, as the DATE headings
  // are spaced.
  std::string row = label;
  for (int k = 1; k <= shots; ++k) {
    if (k > 1) row += "   ";
    row += Date(c, date(k));
  }
  return row;
}

}  // namespace

Pages InformationSheet(const records::ChildRecord& c, const records::ProviderRecord& provider) {
  namespace f = records::child;
  PageWriter p;
  WriteReportHeading(p, "                          CURRENT CHILD INFORMATION", provider, '_');
  p.line(c.get(f::childName) + "                      Room  : " + c.get(f::room));
  p.line(SeparatorLine('_'));
  p.line("NAME              : " + c.get(f::childName) + "  SEX : " + c.get(f::sex));
  p.line("PHONE NUMBER      : " + Phone(c, f::homePhone));
  p.line("AGE               : " + std::to_string(c.age()) + std::string(26, ' ') +
         "Birthday : " + records::PictureMerge(c.get(f::birthDate), "##-##-####", ' '));
  p.line("ADDRESS           : " + c.get(f::address));
  p.line("CITY              : " + c.get(f::city) + "            STATE : " + c.get(f::state) +
         "  ZIP : " + c.get(f::zip));
  p.line("Start Date        : " + Date(c, f::startDate));
  p.line("Fathers Name      : " + c.get(f::fatherName));
  p.line("Fathers Work PH#  : " + Phone(c, f::fatherWorkPhone));
  p.line("Fathers Home PH#  : " + Phone(c, f::fatherHomePhone));
  p.line("Mothers Name      : " + c.get(f::motherName));
  p.line("Mothers Work PH#  : " + Phone(c, f::motherWorkPhone));
  p.line("Mothers Home PH#  : " + Phone(c, f::motherHomePhone));
  p.line("Authorized #1     : " + c.get(f::pickUp1Name));
  p.line("Realtionship      : " + c.get(f::pickUp1Relation));
  p.line("Authorized #2     : " + c.get(f::pickUp2Name));
  p.line("Relationship      : " + c.get(f::pickUp2Relation));
  p.line("Emergency Contact : " + c.get(f::emergency1Name));
  p.line("Emergency PH#     : " + Phone(c, f::emergency1Phone));
  p.line("Emergency Contact : " + c.get(f::emergency2Name));
  p.line("Emergency PH#     : " + Phone(c, f::emergency2Phone));
  p.line("Rate              : $" + kit::AmountText(c.rateAmount(), 2) +
         "                      Per : " + c.get(f::ratePer));
  p.line("Childs Doctor     : " + c.get(f::pediatrician));
  p.line("Doctors PH#       : " + Phone(c, f::pediatricianPhone));
  p.line(SeparatorLine('_'));
  p.line("                                MEDICAL HISTORY");
  p.line("SHOT        DATE         DATE         DATE         DATE         DATE    ");
  p.line(SeparatorLine('_'));
  // Each label is padded to 12 characters by hand, as ShotRow adds nothing after it; a shorter one
  // would shift its dates out from under the headings.
  p.line(ShotRow(c, "DTP         ", f::dtpDate, f::kDtpShots));
  p.line(ShotRow(c, "POLIO       ", f::polioDate, f::kPolioShots));
  p.line(ShotRow(c, "HIB         ", f::hibDate, f::kHibShots));
  p.line(ShotRow(c, "HBV         ", f::hepatitisDate, f::kHepatitisShots));
  p.line(ShotRow(c, "MMR         ", f::mmrDate, f::kMmrShots));
  return {p.finish()};
}

}  // namespace pages
