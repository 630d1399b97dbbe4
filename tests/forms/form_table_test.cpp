#include "forms/form_table.h"

#include <gtest/gtest.h>

#include <array>

#include "forms/tables.h"
#include "records/child_record.h"

namespace forms_test {
namespace {

using forms::Binding;
using forms::StoreRule;

TEST(FormTables, StatusTextsArePaddedToBlankEachOther) {
  for (const forms::FormRow& row : forms::ChildFormTable())
    EXPECT_EQ(row.item.status.size(), 47u) << row.item.label;
  const forms::FormTable medical = forms::MedicalFormTable();
  ASSERT_EQ(medical.size(), 25u);
  const std::size_t widths[] = {47, 47, 47, 47, 45, 46};
  for (std::size_t i = 0; i < medical.size(); ++i) {
    const bool firstOfARow = i < 6 || i == 10 || i == 14 || i == 16 || i == 20;
    const std::size_t width = i < 6 ? widths[i] : firstOfARow ? 46 : 0;
    EXPECT_EQ(medical[i].item.status.size(), width) << i;
  }
  EXPECT_EQ(forms::ChildFormTable().size(), 31u);
}

TEST(FormTables, StoringRulesOnTheBytes) {
  struct Case {
    Binding binding;
    const char* text;
    std::vector<std::uint8_t> bytes;  // from the field's offset
  } cases[] = {
      {{StoreRule::Padded, {0, 4}}, "ab", {4, 'a', 'b', ' ', ' '}},
      {{StoreRule::Padded, {0, 4}}, "abcdef", {4, 'a', 'b', 'c', 'd'}},
      {{StoreRule::Cut, {0, 4}}, "ab", {2, 'a', 'b', 0x20, 0x20}},
      {{StoreRule::Cut, {0, 4}}, "abcdef", {4, 'a', 'b', 'c', 'd'}},
      {{StoreRule::LowByte, {0, 0}}, "12", {12}},
      {{StoreRule::LowByte, {0, 0}}, " -3", {0xFD}},
      {{StoreRule::LowByte, {0, 0}}, "300", {44}},
      {{StoreRule::LowByte, {0, 0}}, "1x", {0}},
      {{StoreRule::LowByte, {0, 0}}, "", {0}},
      // 85.5 as an 80-bit real: significand AB 00.. with exponent 4005h
      {{StoreRule::RateFromReal48, {0, 0}}, "85.50", {0, 0, 0, 0, 0, 0, 0, 0xAB, 0x05, 0x40}},
      {{StoreRule::RateFromReal48, {0, 0}}, "abc", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {{StoreRule::RateFromReal48, {0, 0}}, "", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    std::array<std::uint8_t, 16> record;
    record.fill(0x20);
    forms::StoreText(c.binding, c.text, record);
    EXPECT_EQ(std::vector<std::uint8_t>(record.begin(), record.begin() + c.bytes.size()), c.bytes)
        << c.text;
  }
}

TEST(FormTables, LoadedTextOfARecord) {
  records::ChildRecord r = records::ChildRecord::NewChild();
  EXPECT_EQ(forms::LoadText({StoreRule::Padded, records::child::childName}, r.bytes()),
            std::string(32, ' '));
  EXPECT_EQ(forms::LoadText({StoreRule::RateFromReal48, {records::child::rateAmount, 0}},
                            records::ChildRecord().bytes()),
            "0.00");  // the blank state's rate
  r.setRateAmount(12.345L);
  EXPECT_EQ(
      forms::LoadText({StoreRule::RateFromReal48, {records::child::rateAmount, 0}}, r.bytes()),
      "12.35");
  // A half cent rounds up, as the invoice shows the same rate.
  r.setRateAmount(8.125L);
  EXPECT_EQ(
      forms::LoadText({StoreRule::RateFromReal48, {records::child::rateAmount, 0}}, r.bytes()),
      "8.13");
  r.setAge(-2);
  EXPECT_EQ(forms::LoadText({StoreRule::LowByte, {records::child::age, 0}}, r.bytes()), "-2");
}

}  // namespace
}  // namespace forms_test
