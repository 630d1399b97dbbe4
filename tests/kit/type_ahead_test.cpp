/*
 * Types characters at made-up times and checks which name each one finds. A TypeAhead keeps the
 * prefix between calls: type() adds a character and returns the index of the first item starting
 * with the whole prefix, or nothing. A long pause or forget() empties it, so the order and times
 * of calls matter.
 */
#include "kit/type_ahead.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Ms = std::chrono::milliseconds;

// Two names start with "noah" in different case, and the earlier one, item 1, must win.
const std::vector<std::string> kNames = {"Amy Smith", "noah Brown", "Nora Diaz", "Ben Jones",
                                         "Noah Adams"};

struct Typed {
  char ch;
  int at;  // ms
};

struct Case {
  const char* what;
  std::vector<Typed> typed;
  std::vector<std::optional<std::size_t>> found;  // after each character
};

TEST(TypeAhead, LettersInQuickSuccessionFindTheFirstItemStartingWithThem) {
  // The pause is counted from the previous letter: 'n', 'o', 'r' at 0, 1000 and 2000 still make
  // one prefix, while a gap of 1001 starts anew. After 'n', a refused 'x' is left out, so 'o' and
  // 'r' go on to "nor", item 2.
  const Case cases[] = {
      {"one letter, any case", {{'b', 0}}, {3}},
      {"a prefix", {{'N', 0}, {'o', 100}, {'r', 200}}, {1, 1, 2}},
      {"the first of equal starts", {{'n', 0}, {'o', 10}, {'a', 20}, {'h', 30}}, {1, 1, 1, 1}},
      {"a space inside the prefix",
       {{'a', 0}, {'m', 1}, {'y', 2}, {' ', 3}, {'s', 4}},
       {0, 0, 0, 0, 0}},
      {"a pause starts a new prefix", {{'n', 0}, {'b', 1001}}, {1, 3}},
      {"just within the pause it goes on", {{'n', 0}, {'o', 1000}, {'r', 2000}}, {1, 1, 2}},
      {"no match drops the letter",
       {{'n', 0}, {'x', 10}, {'o', 20}, {'r', 30}},
       {1, std::nullopt, 1, 2}},
      {"nothing starts so", {{'z', 0}}, {std::nullopt}},
      {"a space alone finds nothing", {{' ', 0}}, {std::nullopt}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kit::TypeAhead ahead;
    ASSERT_EQ(c.typed.size(), c.found.size());
    for (std::size_t i = 0; i < c.typed.size(); ++i)
      EXPECT_EQ(ahead.type(static_cast<std::uint8_t>(c.typed[i].ch), Ms(c.typed[i].at), kNames),
                c.found[i])
          << "character " << i;
  }
}

TEST(TypeAhead, ForgettingStartsANewPrefixAtOnce) {
  kit::TypeAhead ahead;
  EXPECT_EQ(ahead.type('n', Ms(0), kNames), 1u);
  // Without this the 'b', only 1 ms later, would make "nb", which no name starts with.
  ahead.forget();
  EXPECT_EQ(ahead.type('b', Ms(1), kNames), 3u);
}

TEST(TypeAhead, TypesPrintableCharactersAndASpaceOnlyAfterALetter) {
  kit::TypeAhead ahead;
  for (const int code : {int{'a'}, int{'Z'}, int{'5'}, 130}) EXPECT_TRUE(ahead.types(code)) << code;
  for (const int code : {int{' '}, 8, 9, 13, 27, 315, 336, 513})
    EXPECT_FALSE(ahead.types(code)) << code;
  ASSERT_TRUE(ahead.type('a', Ms(0), kNames));
  EXPECT_TRUE(ahead.types(' '));
}

}  // namespace
