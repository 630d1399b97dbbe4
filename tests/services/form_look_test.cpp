// The kit's form in the look the program gives a monochrome display, from its colour table.
#include <gtest/gtest.h>

#include <vector>

#include "kit/keys.h"
#include "services/colours.h"
#include "tests/kit/form_fixture.h"
#include "tests/support/golden.h"

namespace {

using form_test::Amount;
using form_test::Button;
using form_test::Picture;
using form_test::Rig;
using form_test::Text;
namespace key = kit::key;

// Runs a form with text, picture, amount and button items from a key script and compares the last
// shown screen with a golden file. The keys are queued before run(), which reads them until Esc
// ends the form.
TEST(FormLook, ChildFormExcerptOnAMonochromeDisplay) {
  Rig rig(services::FormLookFor(false));
  rig.ui.screen().fill({1, 25, 80, 25}, 177, 0x30);
  std::vector<kit::ItemSpec> items = {Text(" Childs ~N~ame : ", 17, 3, 25),
                                      Text(" Room      : ", 56, 3, 10),
                                      Picture(" Sta~r~t Date  : ", 17, 4, "##/##/####"),
                                      Picture(" Phone : ", 52, 6, "#-(###)-###-####"),
                                      Amount(" Amount            : ", 23, 18, 5, 2),
                                      Button(" ~S~ave ", 23, 22, 9, key::Alt('S')),
                                      Button(" ~M~edical ", 35, 22, 10, key::Alt('M'))};
  // Item 1 gets the status text because the script's Tab moves there from item 0, and the form
  // ends with the focus on it.
  items[1].status = "Enter The Room Number That The Child Is In Here";
  kit::Form form(rig.ui, items);
  form.setValue(0, std::string(32, ' '));
  // Picture values are set as bare digits, without the separators of the picture.
  form.setValue(2, "05141990");
  form.setValue(3, "1234567");
  form.setValue(4, "85.00");
  rig.backend.pushText("Ann Smith");
  rig.backend.push(key::Tab);
  rig.backend.pushText("12");
  rig.backend.push(key::Esc);
  form.run();
  // The value keeps the 32 characters it was set to: 9 typed and 23 blanks. Leaving with Esc does
  // not undo the typing.
  EXPECT_EQ(form.value(0), "Ann Smith" + std::string(23, ' '));
  testing_support::ExpectGolden("services/form_child_excerpt.txt",
                                testing_support::ScreenGoldenText(rig.backend.shown()));
}

}  // namespace
