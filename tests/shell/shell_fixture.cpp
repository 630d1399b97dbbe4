/*
 * Reads a distribution file whole, byte for byte; one that cannot be opened gives an empty string.
 */
#include "tests/shell/shell_fixture.h"

#include <fstream>
#include <sstream>

namespace shell_testing {

std::string ShellFixture::DistributionFile(const std::string& name) {
  std::ifstream in(std::string(BRELO_SOURCE_DIR) + "/dist/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace shell_testing
