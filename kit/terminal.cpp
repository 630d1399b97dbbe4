#include "kit/terminal.h"

#include <curses.h>
#include <langinfo.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "kit/cell_style.h"
#include "kit/input_decoder.h"
#include "kit/key_read.h"
#include "kit/screen_diff.h"
#include "kit/terminal_capability.h"
#include "kit/terminal_glyphs.h"
#include "kit/terminal_restore.h"
#include "kit/word_wrap.h"

#if defined(__SANITIZE_ADDRESS__)
// A newterm that fails on an unknown terminal type keeps the few bytes it had set up, and
// the library offers no way to give them back; the program ends right after it.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:new_prescr\n";
}
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}
#endif

namespace kit {

// poll hands curses key codes to the decoder unchanged, so the raw constants must equal the curses
// ones; a mismatch stops the build here instead of mixing up keys.
static_assert(raw::Down == KEY_DOWN && raw::Up == KEY_UP && raw::Left == KEY_LEFT &&
              raw::Right == KEY_RIGHT && raw::Home == KEY_HOME && raw::End == KEY_END);
static_assert(raw::Backspace == KEY_BACKSPACE && raw::F0 == KEY_F0 && raw::Enter == KEY_ENTER);
static_assert(raw::Delete == KEY_DC && raw::Insert == KEY_IC && raw::PageDown == KEY_NPAGE &&
              raw::PageUp == KEY_PPAGE && raw::ShiftTab == KEY_BTAB);
static_assert(raw::KeypadA1 == KEY_A1 && raw::KeypadA3 == KEY_A3 && raw::KeypadC1 == KEY_C1 &&
              raw::KeypadC3 == KEY_C3 && raw::Find == KEY_FIND && raw::Select == KEY_SELECT);

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr const char* kSizeNotice = "Please make the terminal at least 80 columns by 25 rows";

// A steady clock, so that setting the system time neither stretches nor cuts short a wait for a
// key.
InputDecoder::Time Now() {
  return std::chrono::duration_cast<InputDecoder::Time>(SteadyClock::now().time_since_epoch());
}

std::string_view TerminalType() {
  const char* name = std::getenv("TERM");
  return name ? name : "";
}

// The locale the environment names, as the C library picks it.
std::string_view NamedLocale() {
  // The first variable that is set and not empty wins; an empty LC_ALL counts as unset.
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"})
    if (const char* value = std::getenv(variable); value && *value) return value;
  return "";
}

// Takes the environment's character set and tells whether it is UTF-8. A UTF-8 locale that
// is named but not installed here still means a UTF-8 terminal.
bool UseEnvironmentsCharacterSet() {
  if (std::setlocale(LC_CTYPE, "") == nullptr) {
    const std::string_view named = NamedLocale();
    if (named.find("UTF-8") != named.npos || named.find("utf8") != named.npos)
      std::setlocale(LC_CTYPE, "C.UTF-8");
  }
  // Asks for the character set now in force, so if C.UTF-8 could not be set either, drawing falls
  // back to narrow characters.
  return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

// The character that shows a CP437 code on a terminal without UTF-8: its line-drawing
// character when the terminal has that set, otherwise the ASCII stand-in.
chtype NarrowCharacter(std::uint8_t cp437) {
  const NarrowGlyph glyph = NarrowGlyphOf(cp437);
  if (glyph.acs != 0) {
    // acs_map is filled when curses starts, so this must not run earlier. An entry without
    // A_ALTCHARSET is curses' own fallback, and the table's ASCII character is used instead.
    const chtype drawn = acs_map[static_cast<unsigned char>(glyph.acs)];
    if (drawn & A_ALTCHARSET) return drawn;
  }
  return static_cast<unsigned char>(glyph.ascii);
}

// Pair 0 is white on black (assume_default_colors); the pair that would have that number
// takes white on black's place.
short PairFor(int fg, int bg, int foregrounds) {
  // With 8 foregrounds, foreground 7 on background 4 gives 4 * 8 + 7 = 39. Numbers 7 and 0 trade
  // places, so each combination still has a pair of its own.
  const int index = bg * foregrounds + fg;
  constexpr int kWhiteOnBlack = 7;
  if (index == kWhiteOnBlack) return 0;
  if (index == 0) return kWhiteOnBlack;
  return static_cast<short>(index);
}

// Key sequences that terminals send whatever their terminfo entry says (a program run
// under a multiplexer with an outer TERM, say); taught to curses where it lacks them.
struct KnownSequence {
  const char* bytes;
  int key;
};
constexpr KnownSequence kKnownSequences[] = {
    {"\033[1~", KEY_HOME},  {"\033[7~", KEY_HOME},  {"\033[H", KEY_HOME},    {"\033OH", KEY_HOME},
    {"\033[4~", KEY_END},   {"\033[8~", KEY_END},   {"\033[F", KEY_END},     {"\033OF", KEY_END},
    {"\033[2~", KEY_IC},    {"\033[3~", KEY_DC},    {"\033[5~", KEY_PPAGE},  {"\033[6~", KEY_NPAGE},
    {"\033[A", KEY_UP},     {"\033[B", KEY_DOWN},   {"\033[C", KEY_RIGHT},   {"\033[D", KEY_LEFT},
    {"\033OA", KEY_UP},     {"\033OB", KEY_DOWN},   {"\033OC", KEY_RIGHT},   {"\033OD", KEY_LEFT},
    {"\033[Z", KEY_BTAB},   {"\033OP", KEY_F(1)},   {"\033OQ", KEY_F(2)},    {"\033OR", KEY_F(3)},
    {"\033OS", KEY_F(4)},   {"\033[11~", KEY_F(1)}, {"\033[12~", KEY_F(2)},  {"\033[13~", KEY_F(3)},
    {"\033[14~", KEY_F(4)}, {"\033[15~", KEY_F(5)}, {"\033[17~", KEY_F(6)},  {"\033[18~", KEY_F(7)},
    {"\033[19~", KEY_F(8)}, {"\033[20~", KEY_F(9)}, {"\033[21~", KEY_F(10)},
};

// Needs a current curses screen. key_defined gives 0 for an unbound string; any other result means
// it is bound or begins a longer bound one, and then the existing binding stays.
void LearnKnownSequences() {
  for (const KnownSequence& s : kKnownSequences)
    if (key_defined(s.bytes) == 0) define_key(s.bytes, s.key);
}

int CursorVisibility(CursorShape shape) {
  switch (shape) {
    case CursorShape::Hidden:
      return 0;
    case CursorShape::Block:
      return 2;
    case CursorShape::Underline:
      break;
  }
  return 1;
}

}  // namespace

class TerminalBackend::Impl {
 public:
  explicit Impl(TerminalOptions options);
  ~Impl();

  void present(const Screen& screen);
  std::optional<KeyEvent> poll(std::chrono::milliseconds timeout);
  bool showsColours() const { return colours_; }

 private:
  void choosePalette();
  void draw(int col, int row, const Cell& cell);
  bool tooSmall() const { return LINES < kRows || COLS < kColumns; }
  void showSizeNotice();
  void resized();
  void feedMouse();

  TerminalOptions options_;
  bool unicode_ = true;  // the locale is UTF-8: CP437 shows as Unicode
  SCREEN* term_ = nullptr;
  bool colours_ = false;
  Palette palette_ = Palette::Monochrome;
  InputDecoder decoder_;
  ShownScreen shown_;
  // Set while the size notice is on the terminal, so repeated calls to present do not redraw it;
  // resized clears it.
  bool noticeShown_ = false;
  // The last value given to curs_set; -1 means unknown and equals no real value, so the next
  // present sets the cursor again.
  int cursorVisibility_ = -1;
};

TerminalBackend::Impl::Impl(TerminalOptions options)
    : options_(options), decoder_(options.escWait) {
  const std::string_view type = TerminalType();
  if (type.empty()) throw TerminalUnusable(TerminalTypeProblem(type).value());
  unicode_ = UseEnvironmentsCharacterSet();
  terminal_restore::Arm();
  // The screen's own reading of the terminal description tells whether the terminal can
  // be used, so that the description is read once.
  term_ = newterm(nullptr, stdout, stdin);
  if (term_ == nullptr) {
    terminal_restore::Disarm();
    throw TerminalUnusable(TerminalTypeProblem(type).value_or(
        "the terminal cannot be used (TERM=" + std::string(type) + ")"));
  }
  if (std::optional<std::string> problem = LoadedTerminalProblem(type)) {
    endwin();
    terminal_restore::Disarm();
    delscreen(term_);
    throw TerminalUnusable(*problem);
  }
  set_term(term_);
  ::raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  LearnKnownSequences();
  set_escdelay(static_cast<int>(options_.escWait.count()));
  if (options_.mouse)
    mousemask(BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED | BUTTON3_CLICKED, nullptr);
  choosePalette();
  erase();
}

// The order matters: curs_set needs curses still running, and the handlers are disarmed before
// delscreen so that none of them can call endwin on a freed screen.
TerminalBackend::Impl::~Impl() {
  curs_set(1);
  endwin();
  terminal_restore::Disarm();
  delscreen(term_);
}

void TerminalBackend::Impl::choosePalette() {
  // start_color must succeed before COLORS and COLOR_PAIRS mean anything, so the count is tested
  // last; the monochrome option skips the colour setup altogether.
  colours_ = !options_.monochrome && has_colors() && start_color() == OK && COLORS >= 8;
  if (!colours_) return;
  assume_default_colors(COLOR_WHITE, COLOR_BLACK);
  // Eight backgrounds by 16 foregrounds need 128 pairs, the highest being 7 * 16 + 15 = 127; with
  // 8 foregrounds the highest is 63, hence the 64 below.
  if (COLORS >= 16 && COLOR_PAIRS >= 128) {
    palette_ = Palette::Colours16;
  } else if (COLOR_PAIRS >= 64) {
    palette_ = Palette::Colours8;
  } else {
    return;  // too few colour pairs to show the attributes: black and white it is
  }
  const int foregrounds = palette_ == Palette::Colours16 ? 16 : 8;
  // Numbers the pairs with the same PairFor that draw uses, so the two must be given the same
  // foreground count. Pair 0 is skipped because assume_default_colors has set it.
  for (int bg = 0; bg < 8; ++bg)
    for (int fg = 0; fg < foregrounds; ++fg)
      if (const short pair = PairFor(fg, bg, foregrounds); pair != 0)
        init_pair(pair, static_cast<short>(fg), static_cast<short>(bg));
}

void TerminalBackend::Impl::draw(int col, int row, const Cell& cell) {
  const CellStyle style = StyleOf(cell.attr, palette_);
  attr_t attrs = A_NORMAL;
  if (style.bold) attrs |= A_BOLD;
  if (style.blink) attrs |= A_BLINK;
  if (style.reverse) attrs |= A_REVERSE;
  short pair = 0;
  if (palette_ != Palette::Monochrome)
    pair = PairFor(style.fg, style.bg, palette_ == Palette::Colours16 ? 16 : 8);
  // ERR in the last cell only means no wrap.
  if (!unicode_) {
    // A hidden cell is drawn as a space but keeps its attributes and pair. Adding the attributes
    // with a bitwise or preserves the A_ALTCHARSET bit a line-drawing character carries.
    const chtype ch = style.hidden ? ' ' : NarrowCharacter(cell.ch);
    mvwaddch(stdscr, row - 1, col - 1, ch | attrs | COLOR_PAIR(pair));
    return;
  }
  wchar_t text[2] = {style.hidden ? L' ' : static_cast<wchar_t>(Cp437ToUnicode(cell.ch)), 0};
  cchar_t c;
  setcchar(&c, text, attrs, pair, nullptr);
  mvwadd_wch(stdscr, row - 1, col - 1, &c);
}

void TerminalBackend::Impl::present(const Screen& screen) {
  if (tooSmall()) {
    showSizeNotice();
    return;
  }
  for (const CellRun& run : shown_.update(screen))
    for (std::size_t i = 0; i < run.cells.size(); ++i)
      draw(run.col + static_cast<int>(i), run.row, run.cells[i]);
  const int visibility = CursorVisibility(screen.cursorShape());
  if (visibility != cursorVisibility_) {
    curs_set(visibility);
    cursorVisibility_ = visibility;
  }
  // wmove fails outside the window and would leave the cursor where drawing ended. Column 81 is
  // held to 80, which is curses column 79.
  const int cursorRow = std::clamp(screen.cursorRow(), 1, kRows);
  const int cursorCol = std::clamp(screen.cursorCol(), 1, kColumns);
  // Comes after the drawing, which moves the curses position too; the terminal's cursor ends up
  // where the last move put it.
  wmove(stdscr, cursorRow - 1, cursorCol - 1);
  wnoutrefresh(stdscr);
  doupdate();
}

void TerminalBackend::Impl::showSizeNotice() {
  if (!noticeShown_) {
    erase();
    // Broken into lines that fit however narrow the terminal is.
    int y = 0;
    // At 40 columns this gives "Please make the terminal at least 80" and "columns by 25 rows".
    // The floor of 1 matters because WrapWords does not split long words at width 0.
    for (const std::string& line :
         WrapWords(kSizeNotice, static_cast<std::size_t>(std::max(COLS, 1)))) {
      if (y >= LINES) break;
      mvaddnstr(y++, 0, line.c_str(), static_cast<int>(line.size()));
    }
    // The notice has overwritten the cells, so a later diff against the old screen would leave
    // parts of it standing.
    shown_.forget();
    noticeShown_ = true;
    curs_set(0);
    cursorVisibility_ = 0;
    wnoutrefresh(stdscr);
    doupdate();
  }
}

void TerminalBackend::Impl::resized() {
  // After a resize what the terminal shows is unknown: draw everything again once.
  shown_.forget();
  noticeShown_ = false;
  cursorVisibility_ = -1;
  erase();
  // Makes the next doupdate clear the terminal and repaint it whole, instead of trusting what
  // curses believes is there.
  clearok(curscr, TRUE);
}

void TerminalBackend::Impl::feedMouse() {
  MEVENT m;
  // Takes one event off the curses mouse queue. The double click is tested before the single one
  // so that it wins if both bits are set, and other button states feed nothing.
  if (getmouse(&m) != OK) return;
  std::optional<MouseAction> action;
  if (m.bstate & BUTTON1_DOUBLE_CLICKED)
    action = MouseAction::DoubleClick;
  else if (m.bstate & BUTTON1_CLICKED)
    action = MouseAction::LeftClick;
  else if (m.bstate & BUTTON3_CLICKED)
    action = MouseAction::RightClick;
  if (action) decoder_.feed(RawInput::Click(*action, m.x, m.y), Now());
}

std::optional<KeyEvent> TerminalBackend::Impl::poll(std::chrono::milliseconds timeout) {
  const InputDecoder::Time end = Now() + timeout;
  int earlyEmpty = 0;  // early empty answers without an error, in a row
  for (;;) {
    decoder_.tick(Now());
    if (std::optional<KeyEvent> event = decoder_.take()) {
      if (tooSmall()) continue;  // keys wait for a screen big enough to show what they do
      return event;
    }
    const InputDecoder::Time now = Now();
    InputDecoder::Time until = end;
    if (const auto held = decoder_.deadline()) until = std::min(until, *held);
    const auto wait = std::min<InputDecoder::Time::rep>(
        std::max<InputDecoder::Time::rep>((until - now).count(), 0), 60'000);
    const InputDecoder::Time waitEnd = now + InputDecoder::Time(wait);
    wtimeout(stdscr, static_cast<int>(wait));
    wint_t ch = 0;
    errno = 0;
    const int got = wget_wch(stdscr, &ch);
    if (got == ERR) {
      const int error = errno;
      switch (ClassifyEmptyRead(error, waitEnd - Now(), earlyEmpty)) {
        case EmptyRead::Failed:
          throw KeyboardLost(KeyboardFailureText(error));
        case EmptyRead::Retry:
          if (error == 0) ++earlyEmpty;
          continue;
        case EmptyRead::TimedOut:
          break;
      }
      if (Now() >= end) {
        decoder_.tick(Now());
        if (std::optional<KeyEvent> event = decoder_.take(); event && !tooSmall()) return event;
        return std::nullopt;
      }
      continue;
    }
    earlyEmpty = 0;
    if (got == KEY_CODE_YES) {
      if (ch == KEY_RESIZE) {
        resized();
        return std::nullopt;  // the caller presents again, at the new size
      }
      if (ch == KEY_MOUSE) {
        feedMouse();
        continue;
      }
      decoder_.feed(RawInput::Key(static_cast<int>(ch)), Now());
    } else {
      decoder_.feed(RawInput::Char(static_cast<char32_t>(ch)), Now());
    }
  }
}

TerminalBackend::TerminalBackend(TerminalOptions options)
    : impl_(std::make_unique<Impl>(options)) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
TerminalBackend::~TerminalBackend() = default;

void TerminalBackend::present(const Screen& screen) {
  impl_->present(screen);
}
std::optional<KeyEvent> TerminalBackend::poll(std::chrono::milliseconds timeout) {
  return impl_->poll(timeout);
}
bool TerminalBackend::showsColours() const {
  return impl_->showsColours();
}
void TerminalBackend::bell() {
  beep();
}
void TerminalBackend::sleep(std::chrono::milliseconds duration) {
  std::this_thread::sleep_for(duration);
}

}  // namespace kit
