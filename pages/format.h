// The text rules every printout shares: the printed amount, texts justified to a width,
// the separator line and the day care's heading.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "pages/page.h"
#include "records/small_records.h"

namespace pages {

// Exactly `width` characters: the text at the right end, `pad` filling the left; a
// longer text is cut to its first `width` characters.
std::string RightJustify(std::string_view text, int width, char pad);
// Exactly `width` characters: the text at the left end, `pad` filling the right.
std::string LeftJustify(std::string_view text, int width, char pad);
// How the reports and the invoice print an amount: two decimals, right-justified in six
// characters; a wider value is printed whole, never cut, and pushes the rest of its line.
std::string PrintedAmount(long double amount);

inline constexpr int kSeparatorWidth = 79;
// 79 copies of `c` (without the line end).
std::string SeparatorLine(char c);

// The five heading lines: day care name, provider's name, phone through its picture,
// address, and city, state and zip; each field as stored.
std::array<std::string, 5> ProviderHeading(const records::ProviderRecord& provider);

// The provider's city, state and zip on one line, each as its field holds it: "Springfield,
// IL 62701".
std::string CityStateZip(const records::ProviderRecord& provider);

// The head of a report: its title line, a blank line, the provider heading, a blank line
// and a separator line of `rule`.
void WriteReportHeading(PageWriter& page, std::string_view title,
                        const records::ProviderRecord& provider, char rule);

}  // namespace pages
