// Key codes in the one numbering used everywhere: a plain key is its character code, an
// extended key is 256 plus its keyboard scan code, mouse actions have codes of their own.
#pragma once

namespace kit::key {

constexpr int Backspace = 8;
constexpr int Tab = 9;
constexpr int Enter = 13;
constexpr int Esc = 27;

constexpr int ShiftTab = 271;
constexpr int F1 = 315;
constexpr int F2 = 316;
constexpr int F3 = 317;
constexpr int F4 = 318;
constexpr int F5 = 319;
constexpr int F6 = 320;
constexpr int F7 = 321;
constexpr int F8 = 322;
constexpr int F9 = 323;
constexpr int F10 = 324;
constexpr int Home = 327;
constexpr int Up = 328;
constexpr int PageUp = 329;
constexpr int Left = 331;
constexpr int Right = 333;
constexpr int End = 335;
constexpr int Down = 336;
constexpr int PageDown = 337;
constexpr int Insert = 338;
constexpr int Delete = 339;

constexpr int LeftClick = 513;
constexpr int RightClick = 514;
constexpr int DoubleClick = 523;
constexpr int CloseClick = 600;  // a click on a window's close mark

// Alt+letter: 256 plus the letter key's scan code; 0 for anything that is not a letter.
constexpr int Alt(char letter) {
  constexpr int scan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                            49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'Z') return 0;
  return 256 + scan[letter - 'A'];
}

// The letter of an Alt+letter code, or 0.
constexpr char AltLetter(int code) {
  for (char c = 'A'; c <= 'Z'; ++c)
    if (Alt(c) == code) return c;
  return 0;
}

}  // namespace kit::key
