// Keys a number field refuses are never dropped silently: each one sounds the bell and
// leaves the value as it was.
#include <gtest/gtest.h>

#include "form_fixture.h"

namespace {

using form_test::Amount;
using form_test::MonoLook;
using form_test::Rig;
using form_test::Text;
namespace key = kit::key;

kit::ItemSpec Integer(int width) {
  kit::ItemSpec item = Text(" Age : ", 56, 5, width);
  item.kind = kit::ItemKind::Integer;
  return item;
}

TEST(FormRefusal, NumberFieldsSoundTheBellForEveryKeyTheyRefuse) {
  const struct {
    const char* name;
    kit::ItemSpec item;
    const char* typed;
    const char* value;
    int bells;
  } cases[] = {
      {"integer: a letter", Integer(4), "1a2", "12", 1},
      {"integer: a point", Integer(4), "1.5", "15", 1},
      {"integer: past its width", Integer(4), "123456", "1234", 2},
      {"integer: a sign after a digit", Integer(4), "1-", "1", 1},
      {"amount: a fifth integer digit", Amount(" Due : ", 27, 10, 4, 2), "12345", "1234.00", 1},
      {"amount: a third decimal", Amount(" Due : ", 27, 10, 4, 2), "1.259", "1.25", 1},
      {"amount: a second point", Amount(" Due : ", 27, 10, 4, 2), "1..5", "1.50", 1},
      {"amount: a letter", Amount(" Due : ", 27, 10, 4, 2), "x12", "12.00", 1},
      {"amount: all taken", Amount(" Due : ", 27, 10, 4, 2), "-12.50", "-12.50", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig(MonoLook());
    kit::Form form(rig.ui, {c.item});
    rig.backend.pushText(c.typed);
    rig.backend.push(key::Esc);
    form.run();
    EXPECT_EQ(form.value(0), c.value);
    EXPECT_EQ(rig.backend.bells(), c.bells);
  }
}

}  // namespace
