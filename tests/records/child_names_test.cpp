#include "records/child_names.h"

#include <gtest/gtest.h>

namespace records {
namespace {

ChildRecord Named(std::string_view name) {
  ChildRecord child = ChildRecord::NewChild();
  child.setPadded(child::childName, name);
  return child;
}

HistoryRecord EntryOf(std::string_view name, std::uint8_t mark) {
  ChildRecord child = Named(name);
  child.slot(1)[0] = mark;  // tells the entries apart
  return HistoryRecord::Of(child, 1);
}

TEST(ChildNames, KeysIgnorePaddingAndTheSameNameAlsoCase) {
  ChildRecord blank;  // the blank state's length 32 reads no further than the name's field
  EXPECT_EQ(NameKey(blank), "");
  EXPECT_EQ(NameKey(Named("Amy Smith")), "Amy Smith");
  EXPECT_EQ(NameKey(EntryOf("Amy Smith", 1)), "Amy Smith");
  EXPECT_EQ(SameNameKey("Amy Smith"), "AMY SMITH");
}

// Code page 437's small letters with a capital there match it; the rest stay as they are.
TEST(ChildNames, TheSameNameKeyFollowsTheCaseOfCodePage437) {
  const struct {
    const char *name, *key;
  } cases[] = {
      {"Jos\x82", "JOS\x90"},                    // e acute
      {"\x87\x81\x84\x86", "\x80\x9A\x8E\x8F"},  // c cedilla, u and a diaeresis, a ring
      {"\x91\x94\xA4", "\x92\x99\xA5"},          // ae, o diaeresis, n tilde
      {"Ren\x8A", "REN\x8A"},                    // e grave has no capital in the code page
      {"JOS\x90", "JOS\x90"},
  };
  for (const auto& c : cases) EXPECT_EQ(SameNameKey(c.name), c.key) << c.name;
}

TEST(ChildNames, TakenNamesSayWhereAndLeaveOutTheRenamedChildsOwnEntries) {
  const std::vector<ChildRecord> current{Named("AMY SMITH")};
  const std::vector<ChildRecord> archived{Named("ZOE LEFT")};
  const std::vector<HistoryRecord> history{EntryOf("OLD NAME", 1), EntryOf("BOB OWN", 2)};
  TakenNames taken;
  taken.add(current, NameHolder::ChildFile);
  taken.add(archived, NameHolder::Archive);
  taken.add(history, "BOB OWN");
  const struct {
    const char* name;
    std::optional<NameHolder> holder;
  } cases[] = {
      {"amy smith", NameHolder::ChildFile}, {"Zoe Left", NameHolder::Archive},
      {"OLD NAME", NameHolder::History},    {"BOB OWN", std::nullopt},
      {"AMY SMITHS", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(taken.holderOf(Named(c.name)), c.holder) << c.name;
}

TEST(ChildNames, ARenameTakesOnlyTheChildsOwnEntriesAndKeepsTheirPayments) {
  std::vector<HistoryRecord> history{EntryOf("AMY SMITH", 1), EntryOf("AMY SMITHSON", 2),
                                     EntryOf("AMY SMITH", 3)};
  const std::vector<HistoryRecord> before = history;
  EXPECT_EQ(RenameHistory(history, "AMY SMITH", Named("AMY JONES")), 2u);
  EXPECT_EQ(NameKey(history[0]), "AMY JONES");
  EXPECT_EQ(history[1], before[1]);
  EXPECT_EQ(NameKey(history[2]), "AMY JONES");
  for (std::size_t i : {0u, 2u}) {
    EXPECT_TRUE(
        std::equal(history[i].entry().begin(), history[i].entry().end(), before[i].entry().begin()))
        << i;
    EXPECT_EQ(history[i].childName(), std::string("AMY JONES") + std::string(16, ' '));
  }
}

}  // namespace
}  // namespace records
