// Edit, Families: a family made and given its children, a child taken out, a family removed,
// each one change of the families file; a child in a family already is not offered again.
#include <gtest/gtest.h>

#include "forms/forms.h"
#include "kit/keys.h"
#include "records/ledger_file.h"
#include "services/services.h"
#include "tests/support/app_rig.h"
#include "tests/support/golden.h"

namespace {

namespace key = kit::key;

struct FamiliesScreenTest : ::testing::Test, testing_support::AppRig {
  FamiliesScreenTest() : AppRig(true, {1996, 3, 22, 10, 15, 0}) {
    for (const char* name : {"AMY SMITH", "BEN SMITH", "CARA JONES"}) {
      records::ChildRecord child = records::ChildRecord::NewChild();
      child.setPadded(records::child::childName, name);
      state.roster.addRecord(child);
    }
    services::DrawFrame(ui);
  }
  std::vector<ledger::Family> families() {
    return records::LedgerFile(dir.path()).read()->families;
  }
};

TEST_F(FamiliesScreenTest, AFamilyIsMadeGivenChildrenAndChanged) {
  press(key::Enter);  // (a new family), the only item
  type("smith");
  press(key::F10);
  press(key::Enter);  // (add a child)
  press(key::Enter);  // AMY SMITH
  press(key::Down);
  press(key::Enter);  // (add a child), below AMY SMITH
  press(key::Enter);  // BEN SMITH, the first child in no family now
  EXPECT_TRUE(runOut([&] { forms::RunFamilies(state); }));
  testing_support::ExpectGolden("forms/family.txt",
                                testing_support::ScreenGoldenText(backend.shown()));
  ASSERT_EQ(families().size(), 1u);
  EXPECT_EQ(families()[0].name, "SMITH");
  EXPECT_EQ(families()[0].children, (std::vector<std::string>{"AMY SMITH", "BEN SMITH"}));

  press(key::Enter);  // SMITH
  press(key::F8);     // takes AMY SMITH out
  press(key::Esc);    // back to the families
  press(key::Enter);  // SMITH again
  press(key::Down);
  press(key::Enter);  // (add a child): AMY SMITH and CARA JONES are free, BEN is not
  EXPECT_TRUE(runOut([&] { forms::RunFamilies(state); }));
  EXPECT_EQ(families()[0].children, (std::vector<std::string>{"BEN SMITH"}));
  EXPECT_EQ(shownAt(17, 6, 10), "AMY SMITH ");
  EXPECT_EQ(shownAt(17, 7, 10), "CARA JONES");
  EXPECT_EQ(shownAt(17, 8, 10), "          ");

  press(key::F8);  // removes SMITH
  press(key::Esc);
  forms::RunFamilies(state);
  EXPECT_TRUE(families().empty());
}

}  // namespace
