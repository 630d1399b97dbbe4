/*
 * Draws windows on a headless screen and checks the cells they leave there: border, title, footer,
 * close mark, shadow and the background put back afterwards. The fixture fills the screen with a
 * known pattern before each test, so a touched cell can be told from one left alone. A Window
 * draws when it is constructed and restores what it covered when it is destroyed, so the scope of
 * each local Window decides what is on the screen when a check runs.
 */
#include "kit/window.h"

#include <gtest/gtest.h>

#include "kit/headless.h"

namespace {

using kit::Rect;
using kit::Window;
using kit::WindowSpec;

WindowSpec Framed(Rect frame, bool closeMark = false, bool shadow = true) {
  WindowSpec layout;
  layout.frame = frame;
  layout.closeMark = closeMark;
  layout.shadow = shadow;
  return layout;
}

// Both end columns count. The cells hold CP437 bytes, converted here so that the tests can write
// the box characters in UTF-8.
std::string Row(const kit::Screen& s, int row, int from, int to) {
  std::string out;
  for (int col = from; col <= to; ++col) out += static_cast<char>(s.at(col, row).ch);
  return kit::Cp437ToUtf8(out);
}

struct WindowTest : ::testing::Test {
  kit::HeadlessBackend backend;
  kit::Ui ui{backend};

  void SetUp() override {
    // Something to cover: a pattern of characters and attributes.
    for (int row = 1; row <= kit::kRows; ++row)
      for (int col = 1; col <= kit::kColumns; ++col)
        ui.screen().put(col, row, static_cast<std::uint8_t>('a' + (col + row) % 26),
                        static_cast<std::uint8_t>((col * 7 + row) & 0xFF));
    // The pattern is made of the letters a to z, so code 177 on the screen can come from nothing
    // but a shadow.
    ui.shadow() = kit::ShadowLook{177, 0x01};
  }
};

TEST_F(WindowTest, DrawsBorderTitleInteriorAndShadow) {
  WindowSpec layout{.frame = Rect{10, 5, 30, 9},
                    .borderStyle = 2,
                    .borderAttr = 0x1F,
                    .titleAttr = 0x1E,
                    .interiorAttr = 0x17,
                    .title = " Pick ",
                    .closeMark = true};
  Window w(ui, layout);
  const kit::Screen& s = ui.screen();
  // The title is centred with the odd cell going to the right: 19 cells inside the border less 6
  // of title leave 6 before it and 7 after.
  EXPECT_EQ(Row(s, 5, 10, 30), "╔═[■]══ Pick ═══════╗");
  EXPECT_EQ(Row(s, 6, 10, 12), "║  ");
  EXPECT_EQ(s.at(11, 6).attr, 0x17);
  EXPECT_EQ(Row(s, 9, 10, 30), "╚═══════════════════╝");
  EXPECT_EQ(Row(s, 6, 31, 32), "▒▒");
  // The shadow is two columns wide and set two columns to the right, so under a frame of columns
  // 10-30 it spans 12-32 and leaves column 11 alone.
  for (int col = 12; col <= 32; ++col) EXPECT_EQ(s.at(col, 10).ch, 177) << col;
  EXPECT_NE(s.at(11, 10).ch, 177);
  EXPECT_EQ(s.at(31, 6).attr, 0x01);
  EXPECT_EQ(w.screenCol(1), 11);
  EXPECT_EQ(w.screenRow(1), 6);
  EXPECT_EQ(w.interior().right, 29);
}

TEST_F(WindowTest, LongTitleStaysClearOfTheCloseMark) {
  struct Case {
    std::string title;
    std::string top;
  };
  const Case cases[] = {
      {"Sunny Days", "╔═[■]══Sunny Days══════╗"},
      {"SUNNY DAYS CARE          ", "╔═[■]═SUNNY DAYS CARE  ╗"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "╔═[■]═ABCDEFGHIJKLMNOPQ╗"},
  };
  // A title too long to centre starts one border cell after the mark, at column 53, and is cut
  // after column 69: 17 characters, A to Q.
  for (const Case& c : cases) {
    WindowSpec layout = Framed(Rect{47, 3, 70, 23}, true);
    layout.borderStyle = 2;
    layout.title = c.title;
    Window w(ui, layout);
    EXPECT_EQ(Row(ui.screen(), 3, 47, 70), c.top) << c.title;
    EXPECT_TRUE(w.hitsCloseMark(50, 3));
  }
}

TEST_F(WindowTest, AFooterStandsCentredOnTheBottomBorder) {
  const struct {
    std::string footer;
    std::string bottom;
  } cases[] = {
      {" Esc leaves ", "╚═══ Esc leaves ════╝"},
      {"Enter takes, Esc leaves", "╚Enter takes, Esc le╝"},
  };
  for (const auto& c : cases) {
    WindowSpec layout = Framed(Rect{10, 5, 30, 9});
    layout.borderStyle = 2;
    layout.titleAttr = 0x1E;
    layout.footer = c.footer;
    Window w(ui, layout);
    EXPECT_EQ(Row(ui.screen(), 9, 10, 30), c.bottom) << c.footer;
    EXPECT_EQ(ui.screen().at(15, 9).attr, 0x1E);
  }
}

TEST_F(WindowTest, CloseMarkIsHitOnlyOnItsCells) {
  Window w(ui, Framed(Rect{10, 5, 30, 9}, true));
  EXPECT_EQ(w.closeMarkCol(), 13);
  EXPECT_EQ(w.closeMarkRow(), 5);
  for (int col = 9; col <= 16; ++col)
    EXPECT_EQ(w.hitsCloseMark(col, 5), col >= 12 && col <= 14) << col;
  EXPECT_FALSE(w.hitsCloseMark(13, 6));
  Window plain(ui, Framed(Rect{40, 5, 60, 9}));
  EXPECT_FALSE(plain.hitsCloseMark(43, 5));
  EXPECT_EQ(plain.closeMarkCol(), 0);
}

TEST_F(WindowTest, RestoresEverythingItCoveredIncludingTheShadow) {
  const std::string text = ui.screen().textDump();
  const std::string attrs = ui.screen().attrDump();
  {
    WindowSpec titled = Framed(Rect{60, 20, 79, 24});
    titled.title = "edge";
    Window outer(ui, titled);
    // The inner frame also covers the outer shadow at column 80 and row 25. Locals are destroyed
    // in reverse order, so inner puts back outer's cells first and outer then the pattern; the
    // other order would leave pieces of outer behind.
    Window inner(ui, Framed(Rect{65, 21, 80, 25}, true));
    EXPECT_NE(ui.screen().textDump(), text);
  }
  EXPECT_EQ(ui.screen().textDump(), text);
  EXPECT_EQ(ui.screen().attrDump(), attrs);
}

TEST_F(WindowTest, WithoutShadowTouchesOnlyItsFrame) {
  const kit::Cell right = ui.screen().at(31, 6);
  Window w(ui, Framed(Rect{10, 5, 30, 9}, false, false));
  EXPECT_EQ(ui.screen().at(31, 6), right);
}

}  // namespace
