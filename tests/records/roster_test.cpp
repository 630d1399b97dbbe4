/*
 * Checks the in-memory roster of child records: sorting, adding after the current node, filling
 * load blocks and replacing records. Child and Of build the input, and Field reads one column back
 * in roster order, so a test can compare the whole arrangement at once. Positions run from 1 to
 * count(), and 0 means there is no current record. The current position and the sorted flag carry
 * over from call to call, so the order of calls within a test matters.
 */
#include "records/roster.h"

#include <gtest/gtest.h>

#include <random>
#include <span>
#include <string>
#include <vector>

namespace records {
namespace {

// The name is padded with blanks as stored names are, while the room carries a tag that tells
// children of the same name apart after a sort.
ChildRecord Child(const std::string& name, const std::string& tag = "") {
  ChildRecord r = ChildRecord::NewChild();
  r.setPadded(child::childName, name);
  r.setCut(child::room, tag);
  return r;
}

// Each add goes in after the current node and becomes current, so the records end up in the order
// given and the last one is current.
Roster Of(const std::vector<ChildRecord>& records) {
  Roster roster;
  for (const auto& r : records) EXPECT_EQ(roster.addRecord(r), 0);
  return roster;
}

std::vector<std::string> Field(const Roster& roster, StringField f) {
  std::vector<std::string> out;
  for (std::uint32_t i = 1; i <= roster.count(); ++i) {
    std::string s = roster.at(i).get(f);
    // Cuts the padding off so names compare with plain text. For an all-blank field
    // find_last_not_of gives npos, and npos + 1 wraps to 0, which yields an empty string.
    out.push_back(s.substr(0, s.find_last_not_of(' ') + 1));
  }
  return out;
}

// The same passes written out on whole records, to check the exchange order.
void ReferenceSort(std::vector<ChildRecord>& v) {
  // The gap starts at half the size and is halved down to 1, and each gap is repeated until a pass
  // exchanges nothing. For 5 records the gaps are 2 and 1. Equal names are not exchanged with each
  // other, yet exchanges over a wide gap can still carry one past another.
  for (std::size_t gap = v.size() / 2; gap > 0; gap /= 2) {
    bool exchanged = true;
    while (exchanged) {
      exchanged = false;
      for (std::size_t i = 0; i + gap < v.size(); ++i) {
        if (v[i].get(child::childName) > v[i + gap].get(child::childName)) {
          std::swap(v[i], v[i + gap]);
          exchanged = true;
        }
      }
    }
  }
}

// Upper case sorts before lower case by byte value, so "adam" comes after "Zoe". No alphabetical
// folding takes place.
TEST(Roster, NameOrderIsByteOrder) {
  Roster roster = Of({Child("Zoe"), Child("adam"), Child("Elizabeth Smith"), Child("Bob"),
                      Child("Anna"), Child("Elizabeth Jones"), Child("Ann")});
  roster.sort(Roster::kNameKey, true);
  EXPECT_TRUE(roster.sorted());
  EXPECT_EQ(Field(roster, child::childName),
            (std::vector<std::string>{"Ann", "Anna", "Bob", "Elizabeth Jones", "Elizabeth Smith",
                                      "Zoe", "adam"}));
  roster.sort(Roster::kNameKey, false);
  EXPECT_EQ(Field(roster, child::childName),
            (std::vector<std::string>{"adam", "Zoe", "Elizabeth Smith", "Elizabeth Jones", "Bob",
                                      "Anna", "Ann"}));
}

// The answer is true when the first record must come after the second in the given direction.
// Equal records are in order either way; otherwise the passes would exchange them forever.
TEST(Roster, OutOfOrderComparesStoredBytesAndLengths) {
  ChildRecord ann = Child("Ann"), anna = Child("Anna");
  EXPECT_TRUE(Roster::OutOfOrder(anna, ann, true));
  EXPECT_FALSE(Roster::OutOfOrder(ann, anna, true));
  EXPECT_TRUE(Roster::OutOfOrder(ann, anna, false));
  EXPECT_FALSE(Roster::OutOfOrder(ann, ann, true));
  ChildRecord shortAnn = ChildRecord::NewChild();
  shortAnn.setCut(child::childName, "Ann");
  EXPECT_TRUE(Roster::OutOfOrder(ann, shortAnn, true));  // the shorter prefix first
  // The byte 0xE9 is above 'z' (0x7A) only when compared unsigned; as a signed char it would be
  // negative and sort first.
  ChildRecord high = ChildRecord::NewChild();
  high.setCut(child::childName, "\xE9");
  EXPECT_TRUE(Roster::OutOfOrder(high, Child("z"), true));  // bytes compare unsigned
}

TEST(Roster, EqualNamesLandWhereTheExchangesPutThem) {
  Roster roster = Of({Child("B", "1"), Child("A", "2"), Child("A", "3"), Child("A", "4")});
  roster.sort(Roster::kNameKey, true);
  // Start with B1 A2 A3 A4. Gap 2 exchanges B1 and A3, giving A3 A2 B1 A4; gap 1 then exchanges B1
  // and A4, giving A3 A2 A4 B1. A stable sort would give 2, 3, 4, 1 instead.
  EXPECT_EQ(Field(roster, child::room), (std::vector<std::string>{"3", "2", "4", "1"}));
}

TEST(Roster, SortMatchesTheReferencePassesOnManyArrangements) {
  std::mt19937 random(7);
  for (int size : {2, 3, 5, 8, 13, 31, 64, 100}) {
    std::vector<ChildRecord> records;
    for (int i = 0; i < size; ++i) {
      // Three letters over up to 100 records make many equal names, and the index in the room
      // makes each record distinct, so a different placement of equals fails. The fixed seed
      // repeats the same arrangements on every run.
      records.push_back(Child(std::string(1, "ABC"[random() % 3]), std::to_string(i)));
    }
    Roster roster = Of(records);
    roster.sort(Roster::kNameKey, true);
    ReferenceSort(records);
    for (int i = 0; i < size; ++i) {
      EXPECT_EQ(roster.at(i + 1), records[i]) << "size " << size << " position " << i + 1;
    }
  }
}

TEST(Roster, SortKeepsTheCurrentPosition) {
  Roster roster = Of({Child("C"), Child("B"), Child("A")});
  roster.goTo(1);
  roster.sort(Roster::kNameKey, true);
  // The position stays, not the record: position 1 held C before the sort and holds A after it.
  EXPECT_EQ(roster.currentIndex(), 1u);
  ChildRecord current;
  roster.fetchCurrent(current);
  EXPECT_EQ(current, Child("A"));
}

TEST(Roster, AddInsertsAfterTheCurrentNodeAndMakesItCurrent) {
  Roster roster;
  EXPECT_EQ(roster.currentIndex(), 0u);
  EXPECT_TRUE(roster.sorted());
  EXPECT_EQ(roster.addRecord(Child("A")), 0);
  EXPECT_EQ(roster.currentIndex(), 1u);
  EXPECT_FALSE(roster.sorted());
  roster.addRecord(Child("B"));
  roster.addRecord(Child("C"));
  roster.goTo(1);
  roster.addRecord(Child("X"));
  EXPECT_EQ(Field(roster, child::childName), (std::vector<std::string>{"A", "X", "B", "C"}));
  EXPECT_EQ(roster.currentIndex(), 2u);
  EXPECT_EQ(roster.currentNode(), 2u);
  // There are only four records, so a position past the end leaves the current one as it was.
  roster.goTo(9);
  EXPECT_EQ(roster.currentIndex(), 2u);
}

TEST(Roster, LoadBlockRecordsAreAddedAsCopiesAreAndStayReplaceable) {
  Roster roster = Of({Child("A"), Child("E")});
  roster.goTo(1);
  // The roster hands out room for three records to be filled in place, and addLoaded then links
  // each one without the caller making a copy. Linked after A in turn, they stand between A and E,
  // and the last of them, at position 4, is current.
  const std::span<ChildRecord> block = roster.newLoadBlock(3);
  ASSERT_EQ(block.size(), 3u);
  for (std::size_t i = 0; i < block.size(); ++i) {
    block[i] = Child(std::string(1, "DCB"[i]));
    EXPECT_EQ(roster.addLoaded(block[i]), 0);
  }
  EXPECT_EQ(Field(roster, child::childName), (std::vector<std::string>{"A", "D", "C", "B", "E"}));
  EXPECT_EQ(roster.currentIndex(), 4u);
  EXPECT_FALSE(roster.sorted());

  EXPECT_EQ(roster.replaceRecord(2, Child("Y")), 0);  // a block record
  EXPECT_EQ(roster.replaceRecord(1, Child("Z")), 0);  // a copy
  EXPECT_EQ(roster.addRecord(Child("X")), 0);
  // The records of the block must survive the move, since the sort and the reads below go through
  // the new owner.
  Roster moved = std::move(roster);
  moved.sort(Roster::kNameKey, true);
  EXPECT_EQ(Field(moved, child::childName),
            (std::vector<std::string>{"B", "C", "E", "X", "Y", "Z"}));
}

TEST(Roster, ReplaceNeedsANodeAndKeepsItOtherwise) {
  Roster roster = Of({Child("A"), Child("B")});
  roster.sort(Roster::kNameKey, true);
  // Positions 0 and 3 have no node in a roster of two, so the result is 3 and neither the records
  // nor the sorted flag change.
  EXPECT_EQ(roster.replaceRecord(0, Child("Z")), 3);
  EXPECT_EQ(roster.replaceRecord(3, Child("Z")), 3);
  EXPECT_TRUE(roster.sorted());
  EXPECT_EQ(Field(roster, child::childName), (std::vector<std::string>{"A", "B"}));

  EXPECT_EQ(roster.replaceRecord(1, Child("Z")), 0);
  // The new name may break the order, so the flag is cleared until the next sort.
  EXPECT_FALSE(roster.sorted());
  EXPECT_EQ(Field(roster, child::childName), (std::vector<std::string>{"Z", "B"}));
  roster.sort(Roster::kNameKey, true);
  EXPECT_EQ(Field(roster, child::childName), (std::vector<std::string>{"B", "Z"}));

  // The same name with other fields keeps the order.
  EXPECT_EQ(roster.replaceRecord(2, Child("Z", "ROOM 4")), 0);
  EXPECT_TRUE(roster.sorted());
  EXPECT_EQ(Field(roster, child::room), (std::vector<std::string>{"", "ROOM 4"}));
}

TEST(Roster, HoldsMoreThan255Children) {
  Roster roster;
  // The names run from "child 1000" down to "child 701". By bytes "child 1000" comes first, since
  // '1' is below '7', and "child 999" last.
  for (int i = 0; i < 300; ++i) roster.addRecord(Child("child " + std::to_string(1000 - i)));
  roster.sort(Roster::kNameKey, true);
  EXPECT_EQ(roster.count(), 300u);
  EXPECT_EQ(Field(roster, child::childName).front(), "child 1000");
  EXPECT_EQ(Field(roster, child::childName).back(), "child 999");
  EXPECT_EQ(roster.currentIndex(), 300u);
}

}  // namespace
}  // namespace records
