/*
 * Checks the notice for a folder that is not an installation medium, varying the drives and the
 * folder handed to NotAMediumNotice.
 */
#include "installer/medium_notice.h"

#include <gtest/gtest.h>

#include "tests/installer/medium_fixture.h"

namespace installer {
namespace {

TEST(MediumNotice, NamesTheMediumAsTheUserWouldTypeIt) {
  installer_test::Machine machine;
  const Drives fromBuild{machine.build(), machine.home()};
  const std::string start = "This folder is not an installation medium: ";
  // With the medium's parent as last argument its bare name is enough; with the home folder,
  // below, the whole path must appear.
  EXPECT_EQ(NotAMediumNotice(fromBuild, machine.medium(), machine.medium().parent_path()),
            start + "run INSTALL from medium.");
  EXPECT_EQ(NotAMediumNotice(fromBuild, machine.medium(), machine.home()),
            start + "run INSTALL from " + machine.medium().string() + ".");
  // Run from the medium folder itself, which has lost its files.
  EXPECT_EQ(NotAMediumNotice(machine.drives(), machine.medium(), machine.home()),
            start + "the distribution files are missing from " + machine.medium().string() + ".");
}

}  // namespace
}  // namespace installer
