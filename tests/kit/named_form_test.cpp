// Items reached by name: the name finds the same item wherever the table puts it.
#include "kit/named_form.h"

#include <gtest/gtest.h>

#include "tests/kit/form_fixture.h"

namespace {

using form_test::Rig;
using form_test::Text;

// Notes is in neither test's table, so it can stand for a name that must be refused.
enum class Item { Name, Room, Notes };

TEST(NamedForm, ANameReachesItsItemWhateverItsPlaceInTheTable) {
  const std::vector<std::vector<Item>> orders{{Item::Name, Item::Room}, {Item::Room, Item::Name}};
  for (const std::vector<Item>& order : orders) {
    Rig rig;
    std::vector<kit::NamedItem<Item>> items;
    for (std::size_t i = 0; i < order.size(); ++i)
      items.push_back({order[i], Text(" Item : ", 10, 2 + static_cast<int>(i), 8)});
    kit::NamedForm<Item> form(rig.ui, items);
    form.setValue(Item::Room, "12");
    form.setActive(Item::Name, false);
    // With two items, 1 - room is the place of the other one: for the order {Name, Room}, room is
    // 1 and Name sits at 0.
    const std::size_t room = order[0] == Item::Room ? 0 : 1;
    EXPECT_EQ(form.at(Item::Room), room);
    EXPECT_EQ(form.value(room), "12");
    // The text set for Room must not show up under Name, in either order.
    EXPECT_EQ(form.value(Item::Name), "");
    EXPECT_FALSE(form.item(1 - room).active);
    EXPECT_TRUE(form.item(room).active);
  }
}

TEST(NamedForm, ANameTheTableLacksIsRefused) {
  Rig rig;
  kit::NamedForm<Item> form(rig.ui, {{Item::Name, Text(" Name : ", 10, 2, 8)}});
  EXPECT_THROW(form.at(Item::Notes), std::out_of_range);
  // Writing through a missing name throws too, so a value is neither dropped silently nor put into
  // another item.
  EXPECT_THROW(form.setValue(Item::Notes, "x"), std::out_of_range);
}

}  // namespace
