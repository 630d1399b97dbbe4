// golden_bytes FILE: writes the printer bytes an escaped printer golden stands for, so that
// the journeys compare a captured job with the golden byte for byte.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "tests/support/printer_golden.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: golden_bytes FILE\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  const std::optional<std::string> bytes = testing_support::PrinterBytesOf(text.str());
  if (!in.is_open() || !bytes) {
    std::cerr << "golden_bytes: " << argv[1] << " is not a readable escaped printout\n";
    return 1;
  }
  std::cout << *bytes;
  return std::cout.flush() ? 0 : 1;
}
