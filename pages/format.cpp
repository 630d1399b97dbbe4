/*
 * Holds the padding, amount and heading helpers that the printouts share. The two justify
 * functions cut as well as pad, which keeps columns fixed, and the amount printing steps around
 * that cut.
 */
#include "pages/format.h"

#include "kit/amount_text.h"
#include "records/picture.h"

namespace pages {

std::string RightJustify(std::string_view text, int width, char pad) {
  // A negative width counts as zero; cast directly to the unsigned type it would become a huge
  // one.
  const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;
  // Returning here for a text that fills the width also keeps the subtraction below from wrapping
  // around.
  if (text.size() >= w) return std::string(text.substr(0, w));
  return std::string(w - text.size(), pad) + std::string(text);
}

std::string LeftJustify(std::string_view text, int width, char pad) {
  const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;
  if (text.size() >= w) return std::string(text.substr(0, w));
  return std::string(text) + std::string(w - text.size(), pad);
}

std::string PrintedAmount(long double amount) {
  constexpr int kAmountColumns = 6;
  const std::string text = kit::AmountText(amount, 2);
  // Justifying cuts a text longer than its width: "1234.56" has seven characters and would come
  // out as "1234.5", so a text of six or more is returned as it is.
  return text.size() >= kAmountColumns ? text : RightJustify(text, kAmountColumns, ' ');
}

std::string SeparatorLine(char c) {
  return std::string(kSeparatorWidth, c);
}

std::array<std::string, 5> ProviderHeading(const records::ProviderRecord& provider) {
  namespace p = records::provider;
  return {
      provider.get(p::dayCareName),
      provider.get(p::providerName),
      records::PictureMerge(provider.get(p::providerPhone), records::kPhonePicture, ' '),
      provider.get(p::providerAddress),
      provider.get(p::providerCity) + " " + provider.get(p::providerState) + "  " +
          provider.get(p::providerZip),
  };
}

std::string CityStateZip(const records::ProviderRecord& provider) {
  namespace p = records::provider;
  const auto& b = provider.bytes();
  return records::StoredText(b, p::providerCity) + ", " + records::StoredText(b, p::providerState) +
         " " + records::StoredText(b, p::providerZip);
}

void WriteReportHeading(PageWriter& page, std::string_view title,
                        const records::ProviderRecord& provider, char rule) {
  page.line(title);
  page.endLine();
  for (const std::string& line : ProviderHeading(provider)) page.line(line);
  page.endLine();
  page.line(SeparatorLine(rule));
}

}  // namespace pages
