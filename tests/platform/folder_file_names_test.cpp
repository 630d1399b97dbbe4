#include "platform/folder_file_names.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// One test of "is a data file name" serves brelo4, xfer4's backup and restore, and the
// installer's choice of the owner-only mode.
TEST(IsDataFileName, ANameEndingInTheDataExtensionInAnyCase) {
  const struct {
    const char* name;
    bool data;
  } cases[] = {
      {"BRELOINF.400", true},
      {"Breloinf.400", true},
      {"x.400", true},
      {"MyInfo.400", true},
      {"\\BreloMnu.400", true},
      {".400", false},
      {"400", false},
      {"BRELOINF.4000", false},
      {"BRELOINF.400.bak", false},
      {"BRELO4.LCK", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsDataFileName(c.name), c.data) << c.name;
}

}  // namespace
}  // namespace platform
