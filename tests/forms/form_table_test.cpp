#include "forms/form_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

#include "forms/forms.h"
#include "forms/tables.h"
#include "kit/headless.h"
#include "kit/ui.h"
#include "records/byte_record.h"
#include "records/child_record.h"
#include "tests/forms/forms_fixture.h"

namespace forms_test {
namespace {

using forms::Binding;
using forms::StoreRule;

std::string Trimmed(std::string text) {
  return text.erase(text.find_last_not_of(' ') + 1);
}

// Tab through every item of a form, reading the status line while each has focus: it
// shows one item's status text and nothing of another after it, and every status is seen.
void ExpectEachStatusShownAlone(FormsTest& f, const forms::FormTable& table, int col, int row) {
  std::size_t width = 0, active = 0;
  std::set<std::string> statuses, seen;
  for (const forms::FormRow& r : table) {
    width = std::max(width, r.item.status.size());
    active += r.item.active;
    if (!Trimmed(r.item.status).empty()) statuses.insert(Trimmed(r.item.status));
  }
  for (std::size_t i = 0; i < active; ++i) {
    f.backend.pushHappening([&] {
      const std::string line = Trimmed(f.shownAt(col, row, static_cast<int>(width)));
      if (!line.empty()) {
        EXPECT_TRUE(statuses.contains(line)) << "[" << line << "]";
      }
      seen.insert(line);
    });
    f.press(key::Tab);
  }
  f.press(key::Esc);
  f.runOut([&] { forms::RunChildForm(f.state); });  // Esc leaves the form or its window
  for (const std::string& status : statuses) EXPECT_TRUE(seen.contains(status)) << status;
}

class StatusLineTest : public FormsTest {};

TEST_F(StatusLineTest, ChildFormShowsEachStatusAlone) {
  state.currentChild = records::ChildRecord::NewChild();
  ExpectEachStatusShownAlone(*this, forms::ChildFormTable(), 13, 25);
}

TEST_F(StatusLineTest, MedicalWindowShowsEachStatusAlone) {
  state.currentChild = records::ChildRecord::NewChild();
  press(key::Alt('M'));
  ExpectEachStatusShownAlone(*this, forms::MedicalFormTable(), 6, 22);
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

// A record whose bytes a load and a store would change: a name shorter than its padded
// width with stray bytes after it, and a rate no 6-byte real holds exactly.
class InactiveFieldsTest : public testing::Test {
 protected:
  static constexpr records::StringField kName{0, 6};
  static constexpr std::size_t kRate = 8;
  static constexpr records::StringField kRoom{20, 4};

  InactiveFieldsTest() {
    record.fill(0xEE);
    record[kName.offset] = 2;
    record[kName.offset + 1] = 'a';
    record[kName.offset + 2] = 'b';
    records::StoreExtended80(record, kRate, 1.0L / 3);
    record[kRoom.offset] = 1;
    record[kRoom.offset + 1] = '7';
  }

  // The table with the name and the rate active or not; the room is always active.
  static forms::FormTable Table(bool nameAndRateActive) {
    forms::FormTable table = {
        {kit::TextItem(" Name : ", 2, 2, 6), Binding{StoreRule::Padded, kName}},
        {kit::TextItem(" Rate : ", 2, 3, 8), Binding{StoreRule::RateFromReal48, {kRate, 0}}},
        {kit::TextItem(" Room : ", 2, 4, 4), Binding{StoreRule::Padded, kRoom}},
    };
    table[0].item.active = table[1].item.active = nameAndRateActive;
    return table;
  }

  // The record after the form is loaded from it and stored back into it.
  std::array<std::uint8_t, 32> loadedAndStored(const forms::FormTable& table) {
    kit::HeadlessBackend backend;
    kit::Ui ui(backend);
    kit::Form form(ui, forms::Items(table));
    forms::LoadFields(form, table, record);
    std::array<std::uint8_t, 32> stored = record;
    forms::StoreFields(form, table, stored);
    return stored;
  }

  std::array<std::uint8_t, 32> record;
};

TEST_F(InactiveFieldsTest, ActiveFieldsAreRewrittenByTheirRules) {
  const std::array<std::uint8_t, 32> stored = loadedAndStored(Table(true));
  EXPECT_NE(stored, record);
  EXPECT_EQ(stored[kName.offset], kName.capacity);
  EXPECT_EQ(stored[kName.offset + 3], ' ');
}

TEST_F(InactiveFieldsTest, InactiveFieldsKeepTheirRecordBytesExactly) {
  const std::array<std::uint8_t, 32> stored = loadedAndStored(Table(false));
  // Only the active room is stored: its 4-wide padded text over the 1-character one.
  std::array<std::uint8_t, 32> want = record;
  want[kRoom.offset] = 4;
  for (std::size_t i = 2; i <= 4; ++i) want[kRoom.offset + i] = ' ';
  EXPECT_EQ(stored, want);
}

}  // namespace
}  // namespace forms_test
