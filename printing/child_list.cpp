#include "printing/blocks.h"
#include "printing/printing.h"
#include "records/picture.h"
#include "services/services.h"

namespace printing {

namespace {

void PrintChildBlock(platform::PrinterStream& p, const records::ChildRecord& c) {
  namespace f = records::child;
  using records::kDatePicture;
  using records::kPhonePicture;
  using records::PictureMerge;
  PrintLine(p, c.get(f::childName) + "                            Room  : " + c.get(f::room));
  PrintLine(p, c.get(f::address) + std::string(14, ' ') + "              PHONE : " +
                   PictureMerge(c.get(f::homePhone), kPhonePicture, ' '));
  PrintLine(p, c.get(f::city) + ", " + c.get(f::state) + " " + c.get(f::zip) + "   " +
                   c.get(f::fatherName) +
                   "Work  : " + PictureMerge(c.get(f::fatherWorkPhone), kPhonePicture, ' '));
  PrintLine(p, "Birth Date : " + PictureMerge(c.get(f::birthDate), kDatePicture, ' ') + "     " +
                   c.get(f::motherName) +
                   "Work  : " + PictureMerge(c.get(f::motherWorkPhone), kPhonePicture, ' '));
  p.endLine();
  PrintSeparatorLine(p, '_');
  p.endLine();
}

}  // namespace

void PrintChildList(services::AppState& state) {
  if (!PrinterReadyCheck(state, false)) {
    services::ClearWorkArea(state.ui);
    return;
  }
  platform::PrinterStream& p = state.printer;
  PrintLine(p, "\x1b@");
  PrintReportHeading(p, "                             CURRENT CHILD LIST", state.provider, '-');
  p.endLine();
  for (std::uint32_t i = 1; i <= state.roster.count(); ++i) {
    state.roster.goTo(i);
    state.roster.fetchCurrent(state.currentChild);
    PrintChildBlock(p, state.currentChild);
  }
  p.formFeed();
  ReportPrinterFailure(state);
}

}  // namespace printing
