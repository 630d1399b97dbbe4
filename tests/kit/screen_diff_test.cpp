// What reaches the terminal: only the cells that changed, in runs along a row, and for a
// keystroke in a form field no more than the field's own few cells.
#include "kit/screen_diff.h"

#include <gtest/gtest.h>

#include "form_fixture.h"

namespace {

using kit::Cell;
using kit::CellRun;

TEST(ScreenDiff, RunsOfChangedCellsAlongEachRow) {
  const kit::Screen shown;
  kit::Screen next;
  EXPECT_TRUE(kit::ChangedRuns(shown, next).empty());
  next.write(10, 3, "ab", 0x07);  // 'a' and 'b' over spaces: one run
  next.put(13, 3, ' ', 0x1F);     // a colour alone changes a cell; column 12 did not change
  next.put(80, 4, 'x', 0x07);     // a row's last cell and the next row's first are two runs
  next.put(1, 5, 'y', 0x07);
  next.put(5, 6, ' ', 0x07);  // written but the same as shown: nothing to send
  EXPECT_EQ(kit::ChangedRuns(shown, next), (std::vector<CellRun>{
                                               {10, 3, {Cell{'a', 0x07}, Cell{'b', 0x07}}},
                                               {13, 3, {Cell{' ', 0x1F}}},
                                               {80, 4, {Cell{'x', 0x07}}},
                                               {1, 5, {Cell{'y', 0x07}}},
                                           }));
}

TEST(ScreenDiff, EverythingFirstAndAfterTheTerminalIsForgottenThenOnlyChanges) {
  kit::ShownScreen terminal;
  kit::Screen screen;
  const std::vector<CellRun> first = terminal.update(screen);
  EXPECT_EQ(first.size(), static_cast<std::size_t>(kit::kRows));
  EXPECT_EQ(kit::CellCount(first), static_cast<std::size_t>(kit::kColumns * kit::kRows));
  EXPECT_TRUE(terminal.update(screen).empty());
  screen.write(1, 1, "hi", 0x07);
  EXPECT_EQ(kit::CellCount(terminal.update(screen)), 2u);
  terminal.forget();
  EXPECT_EQ(kit::CellCount(terminal.update(screen)),
            static_cast<std::size_t>(kit::kColumns * kit::kRows));
}

// Each letter typed into a field shows itself and nothing else changes on the screen.
TEST(ScreenDiff, AKeystrokeInAFormFieldSendsOnlyItsCell) {
  form_test::Rig rig(form_test::ColourLook());
  kit::Form form(rig.ui,
                 {form_test::Text(" Name : ", 10, 5, 20), form_test::Text(" Room : ", 10, 6, 5)});
  rig.backend.pushText("AMY");
  rig.backend.push(kit::key::Esc);
  form.run();
  const std::vector<std::size_t>& sent = rig.backend.cellsSent();
  ASSERT_GE(sent.size(), 4u);
  EXPECT_EQ(sent.front(), static_cast<std::size_t>(kit::kColumns * kit::kRows));
  for (std::size_t i = 1; i < sent.size(); ++i) EXPECT_EQ(sent[i], 1u) << "present " << i;
}

}  // namespace
