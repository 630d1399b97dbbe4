#include <string>
#include <vector>

#include "kit/amount_text.h"
#include "printing/blocks.h"
#include "printing/format.h"
#include "printing/printing.h"
#include "records/picture.h"
#include "services/colours.h"

namespace printing {

namespace {

constexpr kit::Rect kAbortFill{20, 5, 60, 20};
constexpr std::uint8_t kFullBlock = 219;

std::string Phone(const records::ChildRecord& c, records::StringField f) {
  return records::PictureMerge(c.get(f), records::kPhonePicture, ' ');
}
std::string Date(const records::ChildRecord& c, records::StringField f) {
  return records::PictureMerge(c.get(f), records::kDatePicture, ' ');
}

// A shot row: its 12-character label, then the dates three spaces apart.
std::string ShotRow(const records::ChildRecord& c, const char* label,
                    records::StringField (*date)(int), int shots) {
  std::string row = label;
  for (int k = 1; k <= shots; ++k) {
    if (k > 1) row += "   ";
    row += Date(c, date(k));
  }
  return row;
}

}  // namespace

void PrintInformationSheet(services::AppState& state) {
  if (!PrinterReadyCheck(state, false)) {
    state.ui.screen().fill(kAbortFill, kFullBlock,
                           services::Attr(state.ui, services::Role::FormBackdrop));
    return;
  }
  namespace f = records::child;
  const records::ChildRecord& c = state.currentChild;
  platform::PrinterStream& p = state.printer;

  PrintReportHeading(p, "                          CURRENT CHILD INFORMATION", state.provider, '_');
  PrintLine(p, c.get(f::childName) + "                      Room  : " + c.get(f::room));
  PrintSeparatorLine(p, '_');
  PrintLine(p, "NAME              : " + c.get(f::childName) + "  SEX : " + c.get(f::sex));
  PrintLine(p, "PHONE NUMBER      : " + Phone(c, f::homePhone));
  PrintLine(p, "AGE               : " + std::to_string(c.age()) + std::string(26, ' ') +
                   "Birthday : " + records::PictureMerge(c.get(f::birthDate), "##-##-####", ' '));
  PrintLine(p, "ADDRESS           : " + c.get(f::address));
  PrintLine(p, "CITY              : " + c.get(f::city) + "            STATE : " + c.get(f::state) +
                   "  ZIP : " + c.get(f::zip));
  PrintLine(p, "Start Date        : " + Date(c, f::startDate));
  PrintLine(p, "Fathers Name      : " + c.get(f::fatherName));
  PrintLine(p, "Fathers Work PH#  : " + Phone(c, f::fatherWorkPhone));
  PrintLine(p, "Fathers Home PH#  : " + Phone(c, f::fatherHomePhone));
  PrintLine(p, "Mothers Name      : " + c.get(f::motherName));
  PrintLine(p, "Mothers Work PH#  : " + Phone(c, f::motherWorkPhone));
  PrintLine(p, "Mothers Home PH#  : " + Phone(c, f::motherHomePhone));
  PrintLine(p, "Authorized #1     : " + c.get(f::pickUp1Name));
  PrintLine(p, "Realtionship      : " + c.get(f::pickUp1Relation));
  PrintLine(p, "Authorized #2     : " + c.get(f::pickUp2Name));
  PrintLine(p, "Relationship      : " + c.get(f::pickUp2Relation));
  PrintLine(p, "Emergency Contact : " + c.get(f::emergency1Name));
  PrintLine(p, "Emergency PH#     : " + Phone(c, f::emergency1Phone));
  PrintLine(p, "Emergency Contact : " + c.get(f::emergency2Name));
  PrintLine(p, "Emergency PH#     : " + Phone(c, f::emergency2Phone));
  PrintLine(p, "Rate              : $" + kit::AmountText(c.rateAmount(), 2) +
                   "                      Per : " + c.get(f::ratePer));
  PrintLine(p, "Childs Doctor     : " + c.get(f::pediatrician));
  PrintLine(p, "Doctors PH#       : " + Phone(c, f::pediatricianPhone));
  PrintSeparatorLine(p, '_');
  PrintLine(p, "                                MEDICAL HISTORY");
  PrintLine(p, "SHOT        DATE         DATE         DATE         DATE         DATE    ");
  PrintSeparatorLine(p, '_');
  PrintLine(p, ShotRow(c, "DTP         ", f::dtpDate, f::kDtpShots));
  PrintLine(p, ShotRow(c, "POLIO       ", f::polioDate, f::kPolioShots));
  PrintLine(p, ShotRow(c, "HIB         ", f::hibDate, f::kHibShots));
  PrintLine(p, ShotRow(c, "HBV         ", f::hepatitisDate, f::kHepatitisShots));
  PrintLine(p, ShotRow(c, "MMR         ", f::mmrDate, f::kMmrShots));
  p.formFeed();
  ReportPrinterFailure(state);
}

}  // namespace printing
