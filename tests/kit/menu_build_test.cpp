/*
 * Checks how menu text lines become a menu model. ParseMenuEntry splits one line into its fields
 * and marks, and the table of cases covers its defaults and limits. BuildMenu applies this to a
 * list of lines, sorting them into titles and the items below them and gathering the accelerators.
 * An entry's position in the list counts from 1 and serves as its code when the line has no code
 * field.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/menu.h"
#include "tests/support/case_name.h"

namespace {

using kit::EntryShape;

struct EntryCase {
  std::string name;  // of the test case
  std::string line;
  // Passed in beside the line, and expected back as the code only where the line has no code
  // field.
  int position;
  std::string text, message;
  int code, accelerator;
  // Expected in upper case whatever the line holds, or 0 when no letter is marked.
  char hotKey;
  bool inactive;
  EntryShape shape;
};

// GoogleTest finds this by the argument's type, so it has to stay in the namespace of EntryCase.
// Failures then show the menu line instead of raw bytes.
void PrintTo(const EntryCase& c, std::ostream* os) {
  *os << '[' << c.line << ']';
}

class ParseMenuEntryTest : public testing::TestWithParam<EntryCase> {};

TEST_P(ParseMenuEntryTest, SplitsFieldsAndMarks) {
  const EntryCase& c = GetParam();
  const kit::MenuEntry entry = kit::ParseMenuEntry(c.line, c.position);
  EXPECT_EQ(entry.text, c.text);
  EXPECT_EQ(entry.message, c.message);
  EXPECT_EQ(entry.code, c.code);
  EXPECT_EQ(entry.accelerator, c.accelerator);
  EXPECT_EQ(entry.hotKey, c.hotKey);
  EXPECT_EQ(entry.inactive, c.inactive);
  EXPECT_EQ(entry.shape, c.shape);
}

// Ten characters over the 80 that are kept of a text or a message.
const std::string k90(90, 'x');

// A line reads text, message, code and key, parted by double quotes. A missing code field gives
// the position, but one that is present and unreadable, or outside -32768 to 32767, gives 0:
// "40000" becomes 0, not 7. A bad key also becomes 0. A leading underscore is taken off before the
// shape is judged, so "_" alone is inactive and empty. In the last case T and the quote use 2 of
// the 255 characters, leaving 253 m's, of which 80 are kept; the 42 is cut off, so the code is the
// position, 9.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseMenuEntryTest,
    testing::Values(
        EntryCase{"all_four_fields", "~F~ile\"Files\"100\"286", 4, "~F~ile", "Files", 100, 286, 'F',
                  false, EntryShape::Normal},
        // No quote at all: the whole line is the text, the position is the code.
        EntryCase{"no_quote", "Reports", 6, "Reports", "", 6, 0, 0, false, EntryShape::Normal},
        // A message but no code field: the position is the code.
        EntryCase{"no_code_field", "~A~dd\"Add a child", 7, "~A~dd", "Add a child", 7, 0, 'A',
                  false, EntryShape::Normal},
        EntryCase{"empty_code", "Add\"m\"", 7, "Add", "m", 0, 0, 0, false, EntryShape::Normal},
        EntryCase{"letters_for_code", "Add\"m\"abc", 7, "Add", "m", 0, 0, 0, false,
                  EntryShape::Normal},
        EntryCase{"code_with_letter", "Add\"m\"12x", 7, "Add", "m", 0, 0, 0, false,
                  EntryShape::Normal},
        EntryCase{"code_too_large", "Add\"m\"40000", 7, "Add", "m", 0, 0, 0, false,
                  EntryShape::Normal},
        EntryCase{"largest_code", "Add\"m\"32767", 7, "Add", "m", 32767, 0, 0, false,
                  EntryShape::Normal},
        EntryCase{"smallest_code", "Add\"m\"-32768", 7, "Add", "m", -32768, 0, 0, false,
                  EntryShape::Normal},
        EntryCase{"code_in_spaces", "Add\"m\" 9999 ", 7, "Add", "m", 9999, 0, 0, false,
                  EntryShape::Normal},
        EntryCase{"key_zero", "Add\"m\"12\"0", 7, "Add", "m", 12, 0, 0, false, EntryShape::Normal},
        EntryCase{"key_not_a_number", "Add\"m\"12\"F1", 7, "Add", "m", 12, 0, 0, false,
                  EntryShape::Normal},
        // A further double quote belongs to the key field and makes it invalid.
        EntryCase{"quote_in_key", "Add\"m\"12\"315\"9", 7, "Add", "m", 12, 0, 0, false,
                  EntryShape::Normal},
        EntryCase{"inactive", "_~S~ave\"Save it\"5", 2, "~S~ave", "Save it", 5, 0, 'S', true,
                  EntryShape::Normal},
        EntryCase{"hot_key_upper_case", "e~x~it\"\"9999", 2, "e~x~it", "", 9999, 0, 'X', false,
                  EntryShape::Normal},
        EntryCase{"first_mark_only", "a~b~c~d~", 2, "a~b~c~d~", "", 2, 0, 'B', false,
                  EntryShape::Normal},
        EntryCase{"unclosed_mark", "tail~", 2, "tail~", "", 2, 0, 0, false, EntryShape::Normal},
        EntryCase{"single_separator", "-", 3, "-", "", 3, 0, 0, false, EntryShape::SingleSeparator},
        EntryCase{"double_separator", "=\"\"0", 3, "=", "", 0, 0, 0, false,
                  EntryShape::DoubleSeparator},
        EntryCase{"no_text", "\"blank row\"8", 3, "", "blank row", 8, 0, 0, false,
                  EntryShape::Empty},
        EntryCase{"inactive_empty", "_", 3, "", "", 3, 0, 0, true, EntryShape::Empty},
        EntryCase{"text_and_message_cut", k90 + "\"" + k90 + "\"1", 3, std::string(80, 'x'),
                  std::string(80, 'x'), 1, 0, 0, false, EntryShape::Normal},
        // Only 255 characters count: the code field beyond them is lost.
        EntryCase{"line_cut_at_255", "T\"" + std::string(260, 'm') + "\"42", 9, "T",
                  std::string(80, 'm'), 9, 0, 0, false, EntryShape::Normal}),
    testing_support::CaseName());

std::vector<std::string> SampleMenu() {
  // A backslash starts a new title, and lines without one become items of the title above. The
  // first line is a title either way.
  return {
      "~F~ile\"File commands\"0\"0",  // entry 1: a title without backslash
      "~A~bout\"About the program\"100\"315",
      "-",
      "",
      "_~S~ave\"Not yet\"101\"287",
      "e~x~it\"Leave\"9999\"301",
      "\\~Q~uick\"Quick title\"200\"301",  // no pull-down: the next line is a title
      "\\~E~dit\"Edit\"0",
      "~A~dd\"Add a child",
  };
}

TEST(BuildMenuTest, BarPullDownsAndAccelerators) {
  const kit::MenuModel menu = kit::BuildMenu(SampleMenu());
  // Must hold before the titles are indexed, so it stops the test.
  ASSERT_EQ(menu.titles.size(), 3u);
  EXPECT_EQ(menu.titles[0].entry.text, "~F~ile");
  EXPECT_EQ(menu.titles[1].entry.text, "~Q~uick");
  EXPECT_EQ(menu.titles[2].entry.text, "~E~dit");

  const auto& file = menu.titles[0].items;
  ASSERT_EQ(file.size(), 4u);  // the empty line is skipped
  EXPECT_EQ(file[1].shape, EntryShape::SingleSeparator);
  EXPECT_TRUE(file[2].inactive);
  EXPECT_EQ(file[3].code, 9999);
  // Quick is followed directly by another title, so it gets no items.
  EXPECT_TRUE(menu.titles[1].items.empty());
  ASSERT_EQ(menu.titles[2].items.size(), 1u);
  EXPECT_EQ(menu.titles[2].items[0].code, 9);  // its position in the entry list

  // Titles first, then items, each in file order; the inactive Save keeps its key.
  ASSERT_EQ(menu.accelerators.size(), 4u);
  // Quick and exit share key 301, and both stay in the list. Quick comes first although exit
  // stands earlier in the file, because titles are gathered before items; a search from the front
  // finds 200. File's key of 0 adds nothing.
  EXPECT_EQ(menu.accelerators[0].key, 301);
  EXPECT_EQ(menu.accelerators[0].code, 200);
  EXPECT_EQ(menu.accelerators[1].key, 315);
  EXPECT_EQ(menu.accelerators[1].code, 100);
  EXPECT_EQ(menu.accelerators[2].key, 287);
  EXPECT_EQ(menu.accelerators[2].code, 101);
  EXPECT_EQ(menu.accelerators[3].key, 301);
  EXPECT_EQ(menu.accelerators[3].code, 9999);
}

TEST(BuildMenuTest, FirstEntryIsAlwaysATitle) {
  struct Case {
    // A first line with no text, with or without the backslash, gets the title "Guess".
    std::string first, text;
  } cases[] = {{"", "Guess"}, {"\\", "Guess"}, {"\\Main", "Main"}, {"Main", "Main"}};
  for (const Case& c : cases) {
    const kit::MenuModel menu = kit::BuildMenu({c.first, "Item\"m\"5"});
    ASSERT_EQ(menu.titles.size(), 1u) << c.first;
    EXPECT_EQ(menu.titles[0].entry.text, c.text) << c.first;
    // The second line has no backslash, so it must land below the first one whatever that held.
    EXPECT_EQ(menu.titles[0].items.size(), 1u) << c.first;
  }
}

TEST(BuildMenuTest, SingleTitleWithoutQuotesHasNoPullDownAndALineNumberCode) {
  const kit::MenuModel menu = kit::BuildMenu({"Quit"});
  ASSERT_EQ(menu.titles.size(), 1u);
  EXPECT_TRUE(menu.titles[0].items.empty());
  // Without a quote there is no code field, so the code is the position of the only line, 1.
  EXPECT_EQ(menu.titles[0].entry.code, 1);
  // An empty list stays empty; "Guess" is only put in for a first line that exists.
  EXPECT_TRUE(kit::BuildMenu({}).titles.empty());
}

TEST(BuildMenuTest, KeepsAtMost255TitlesAnd255ItemsEach) {
  std::vector<std::string> lines{"First"};
  // Items are numbered from 0, so the 255th and last one kept is item254.
  for (int i = 0; i < 300; ++i) lines.push_back("item" + std::to_string(i));
  // "First" takes one of the 255 title places, leaving 254 for T0 to T253.
  for (int i = 0; i < 300; ++i) lines.push_back("\\T" + std::to_string(i));
  // This item follows T299, a title beyond the limit. It must be dropped with it and not attached
  // to T253, the last title kept.
  lines.push_back("lost item");
  const kit::MenuModel menu = kit::BuildMenu(lines);
  ASSERT_EQ(menu.titles.size(), 255u);
  EXPECT_EQ(menu.titles[0].items.size(), 255u);
  EXPECT_EQ(menu.titles[0].items.back().text, "item254");
  EXPECT_EQ(menu.titles.back().entry.text, "T253");
  EXPECT_TRUE(menu.titles.back().items.empty());
}

}  // namespace
