#include "installer/medium_notice.h"

#include <gtest/gtest.h>

#include "tests/installer/medium_fixture.h"

namespace installer {
namespace {

TEST(MediumNotice, NamesTheMediumAsTheUserWouldTypeIt) {
  installer_test::Machine machine;
  const Drives fromBuild{machine.build(), machine.home()};
  const std::string start = "This folder is not an installation medium: ";
  EXPECT_EQ(NotAMediumNotice(fromBuild, machine.medium(), machine.medium().parent_path()),
            start + "run INSTALL from medium.");
  EXPECT_EQ(NotAMediumNotice(fromBuild, machine.medium(), machine.home()),
            start + "run INSTALL from " + machine.medium().string() + ".");
  // Run from the medium folder itself, which has lost its files.
  EXPECT_EQ(NotAMediumNotice(machine.drives(), machine.medium(), machine.home()),
            start + "the distribution files are missing from " + machine.medium().string() + ".");
}

TEST(MediumNotice, WrapsAtBlanksAndBreaksAWordLongerThanALine) {
  struct Case {
    std::string text;
    std::size_t width;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"run INSTALL from build/release/medium.",
       20,
       {"run INSTALL from", "build/release/medium", "."}},
      {"one two  three", 7, {"one two", "three"}},
      {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
      {"", 10, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(WrapWords(c.text, c.width), c.lines);
  }
}

}  // namespace
}  // namespace installer
