/*
 * Checks the text forms that go on printed pages, from single amounts to the provider's heading.
 * An amount is first rounded to text and then fitted into a column, and the tests follow the same
 * steps: AmountText, the two justifying functions, then PrintedAmount. Phone numbers and dates are
 * stored as bare digits and get their punctuation from a picture. Blank records matter throughout,
 * since unset fields hold spaces and still have to print.
 */
#include "pages/format.h"

#include <gtest/gtest.h>

#include "kit/amount_text.h"
#include "records/picture.h"
#include "records/real48.h"
#include "tests/support/sample_records.h"

namespace {

using kit::AmountText;
using pages::LeftJustify;
using pages::PrintedAmount;
using pages::RightJustify;

TEST(AmountText, RoundsToTheDecimalsWithoutLeadingSpaces) {
  const records::Real48Bytes blank{32, 32, 32, 32, 32, 32};
  struct Case {
    long double amount;
    int decimals;
    const char* text;
  };
  // 8.125 and 2.5 are exact in binary and so true halves: rounding to even would give 8.12 and 2.
  // Amounts that went through Real48 carry a small error, which must vanish at two decimals.
  const Case cases[] = {
      {12.5L, 2, "12.50"},
      {-3.0L, 2, "-3.00"},
      {0.0L, 2, "0.00"},
      {records::DecodeReal48(blank), 2, "0.00"},  // a blank Real48 is a tiny positive number
      {1234.56L, 2, "1234.56"},
      {records::RoundToReal48(1234.56L), 2, "1234.56"},
      {records::RoundToReal48(0.1L), 2, "0.10"},
      {8.125L, 2, "8.13"},  // halves round away from zero
      {-8.125L, 2, "-8.13"},
      {0.375L, 2, "0.38"},
      {99.995L, 2, "100.00"},
      {-0.001L, 2, "0.00"},  // no minus sign on a zero
      {2.5L, 0, "3"},
      {12345678901.25L, 2, "12345678901.25"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(AmountText(c.amount, c.decimals), c.text);
  }
}

TEST(Justify, PadsOrCutsToExactlyTheWidth) {
  EXPECT_EQ(RightJustify("12.50", 6, ' '), " 12.50");
  EXPECT_EQ(RightJustify("999.99", 6, ' '), "999.99");
  // Text that is too long loses its right end even when justified right, so a cut amount would
  // still look like a valid one.
  EXPECT_EQ(RightJustify("1000.00", 6, ' '), "1000.0");
  EXPECT_EQ(RightJustify("7", 3, '0'), "007");
  EXPECT_EQ(RightJustify("", 2, '*'), "**");
  EXPECT_EQ(LeftJustify("ab", 5, '.'), "ab...");
  EXPECT_EQ(LeftJustify("abcdef", 4, ' '), "abcd");
  EXPECT_EQ(LeftJustify("abc", 3, ' '), "abc");
}

// Short amounts are padded on the left to six characters, but a longer one such as -999.99 takes
// seven and pushes the column out, so no digit is lost.
TEST(PrintedAmount, SixCharactersOrTheWholeValue) {
  const struct {
    long double amount;
    const char* text;
  } cases[] = {
      {0.0L, "  0.00"},      {12.5L, " 12.50"},    {-3.0L, " -3.00"},     {999.99L, "999.99"},
      {-99.99L, "-99.99"},   {1000.0L, "1000.00"}, {1234.56L, "1234.56"}, {-1234.56L, "-1234.56"},
      {-999.99L, "-999.99"}, {2500.0L, "2500.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(PrintedAmount(records::RoundToReal48(c.amount)), c.text);
  }
}

TEST(PictureMerge, FillsThePlaceholdersAndPadsWithSpaces) {
  using records::PictureMerge;
  EXPECT_EQ(PictureMerge("15551234567", records::kPhonePicture, ' '), "1-(555)-123-4567");
  // Seven digits fill all but the last placeholder, which gets the pad character; the slashes stay
  // in place.
  EXPECT_EQ(PictureMerge("0105199", records::kDatePicture, ' '), "01/05/199 ");
  // Characters left over once the placeholders are full are ignored, here 24 of the 32 spaces.
  EXPECT_EQ(PictureMerge(std::string(32, ' '), records::kDatePicture, ' '), "  /  /    ");
  EXPECT_EQ(PictureMerge("", records::kPhonePicture, ' '), " -(   )-   -    ");
  EXPECT_EQ(PictureMerge("05141990  ", "##-##-####", ' '), "05-14-1990");
}

TEST(PrintedBlocks, SeparatorAndProviderHeading) {
  EXPECT_EQ(pages::SeparatorLine('_'), std::string(79, '_'));
  const auto heading = pages::ProviderHeading(testing_support::SampleProvider());
  EXPECT_EQ(heading[0], "Sunny Days Daycare");
  EXPECT_EQ(heading[1], "Ann Baker");
  EXPECT_EQ(heading[2], "1-(217)-555-0123");
  EXPECT_EQ(heading[3], "12 Elm Street");
  // One space separates town and state, two stand before the postcode.
  EXPECT_EQ(heading[4], "Springfield IL  62701");

  // A provider never saved: each field 32 spaces, the phone its picture of spaces.
  const auto blank = pages::ProviderHeading(records::ProviderRecord{});
  EXPECT_EQ(blank[0], std::string(32, ' '));
  EXPECT_EQ(blank[2], " -(   )-   -    ");
  // Unset fields are not trimmed, so this line is 32 + 1 + 32 + 2 + 32 = 99 characters of spaces.
  EXPECT_EQ(blank[4],
            std::string(32, ' ') + " " + std::string(32, ' ') + "  " + std::string(32, ' '));
}

}  // namespace
