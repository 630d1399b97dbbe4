// Writes the printer driver files of the distribution into the folder given as the one
// argument: make_drivers DIR.
#include <fstream>
#include <iostream>
#include <string>

#include "dist/driver_catalogue.h"

namespace {

bool Write(const std::string& dir, const char* name, const std::string& bytes) {
  std::ofstream out(dir + "/" + name, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (out.flush()) return true;
  std::cerr << "make_drivers: cannot write " << dir << "/" << name << "\n";
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_drivers DIR\n";
    return 2;
  }
  const std::string dir = argv[1];
  const bool ok = Write(dir, "PrintLst.400", dist::DriverListFile()) &&
                  Write(dir, "NewPrnt.400", dist::DriversFile()) &&
                  Write(dir, "CurrPrnt.400", dist::CurrentDriverFile());
  return ok ? 0 : 1;
}
