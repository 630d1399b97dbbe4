// The yardstick of the start-up benchmark: the least an ncurses program does to show its
// first frame (start the screen, write one line, show it), then it waits for a key.
#include <curses.h>

#include <clocale>

int main() {
  std::setlocale(LC_ALL, "");
  initscr();
  mvaddstr(24, 10, "first frame of the minimal program");
  refresh();
  getch();
  endwin();
  return 0;
}
