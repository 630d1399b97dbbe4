/*
 * Prints the children given as one long page: a line holding only the printer reset, the report
 * heading, then a block of seven lines for each child in the order given. WriteChildBlock writes
 * onto the PageWriter that ChildList owns and finishes.
 */
#include "pages/format.h"
#include "pages/reports.h"
#include "records/picture.h"

namespace pages {

namespace {

// Resets the printer before the list: the one control code it sends whatever the driver.
constexpr const char* kPrinterReset = "\x1b@";

void WriteChildBlock(PageWriter& p, const records::ChildRecord& c) {
  namespace f = records::child;
  using records::kDatePicture;
  using records::kPhonePicture;
  using records::PictureMerge;
  p.line(c.get(f::childName) + "                            Room  : " + c.get(f::room));
  p.line(c.get(f::address) + std::string(14, ' ') +
         "              PHONE : " + PictureMerge(c.get(f::homePhone), kPhonePicture, ' '));
  p.line(c.get(f::city) + ", " + c.get(f::state) + " " + c.get(f::zip) + "   " +
         c.get(f::fatherName) +
         "Work  : " + PictureMerge(c.get(f::fatherWorkPhone), kPhonePicture, ' '));
  p.line("Birth Date : " + PictureMerge(c.get(f::birthDate), kDatePicture, ' ') + "     " +
         c.get(f::motherName) +
         "Work  : " + PictureMerge(c.get(f::motherWorkPhone), kPhonePicture, ' '));
  p.endLine();
  p.line(SeparatorLine('_'));
  p.endLine();
}

}  // namespace

Pages ChildList(std::span<const records::ChildRecord> children,
                const records::ProviderRecord& provider) {
  PageWriter p;
  // The codes get a line of their own, closed before the heading starts, so the title does not
  // share a line with them; a reader that sees text only has a blank line here.
  p.writeCodes(kPrinterReset);
  p.endLine();
  WriteReportHeading(p, "                             CURRENT CHILD LIST", provider, '-');
  p.endLine();
  for (const records::ChildRecord& child : children) WriteChildBlock(p, child);
  return {p.finish()};
}

}  // namespace pages
