#include "pages/ageing_page.h"

#include "pages/format.h"

namespace pages {

namespace {

constexpr int kAccountWidth = 21;
constexpr int kAmountWidth = 11;
constexpr const char* kTotal = "TOTAL";

std::string Amount(ledger::Money amount) {
  return RightJustify(ledger::AmountText(amount), kAmountWidth, ' ');
}

std::string Two(int n) {
  return (n < 10 ? "0" : "") + std::to_string(n);
}

void Heading(PageWriter& page, const records::ProviderRecord& provider,
             const platform::CalendarDate& asOf) {
  for (const std::string& line : ProviderHeading(provider)) page.line(line);
  page.endLine();
  page.line("AGEING OF THE ACCOUNTS AS OF " + Two(asOf.month) + "/" + Two(asOf.day) + "/" +
            std::to_string(asOf.year));
  page.line(SeparatorLine('-'));
  page.line(AgeingHeading());
}

}  // namespace

std::string AgeingHeading() {
  return LeftJustify("Account", kAccountWidth, ' ') + RightJustify("0-30", kAmountWidth, ' ') +
         RightJustify("31-60", kAmountWidth, ' ') + RightJustify("61-90", kAmountWidth, ' ') +
         RightJustify("Over 90", kAmountWidth, ' ') + RightJustify("Credit", kAmountWidth, ' ');
}

std::string AgeingColumns(const std::string& account, const ledger::Ageing& a) {
  return LeftJustify(account.substr(0, kAccountWidth - 1), kAccountWidth, ' ') + Amount(a.current) +
         Amount(a.days31to60) + Amount(a.days61to90) + Amount(a.over90) + Amount(a.credit);
}

Pages AgeingReport(const records::ProviderRecord& provider, const std::vector<AgeingRow>& rows,
                   const platform::CalendarDate& asOf, int linesPerPage) {
  Pages pages;
  PageWriter page;
  Heading(page, provider, asOf);
  const int headingLines = static_cast<int>(ProviderHeading(provider).size()) + 4;
  int used = headingLines;
  ledger::Ageing total;
  for (const AgeingRow& row : rows) {
    if (used >= linesPerPage) {
      pages.push_back(page.finish());
      page = PageWriter();
      Heading(page, provider, asOf);
      used = headingLines;
    }
    page.line(AgeingColumns(row.account, row.ageing));
    total += row.ageing;
    ++used;
  }
  page.line(SeparatorLine('-'));
  page.line(AgeingColumns(kTotal, total));
  pages.push_back(page.finish());
  return pages;
}

}  // namespace pages
