/*
 * Checks how DOS-style names become Linux paths, in two stages. SplitDosPath picks a root from the
 * drive, slash or tilde and cuts the rest into parts, while ResolveDosPath matches those parts
 * against directories that exist. The split cases work from a table and fixed roots; the resolving
 * tests need real directories, so they build a Machine.
 */
#include "installer/dos_path.h"

#include <gtest/gtest.h>

#include "tests/installer/medium_fixture.h"

namespace installer {
namespace {

// Fixed roots that are never created here, since splitting is checked by its text alone.
const Drives kDrives{"/media/medium", "/home/user"};

struct SplitCase {
  const char* name;
  const char* root;  // nullptr: names nothing
  std::vector<std::string> parts;
};

TEST(DosPath, MapsDrivesAndLinuxPaths) {
  const SplitCase cases[] = {
      {"C:\\BRELO", "/home/user", {"BRELO"}},
      {"C:\\BRELO\\Brelo4.Exe", "/home/user", {"BRELO", "Brelo4.Exe"}},
      {"c:\\brelo", "/home/user", {"brelo"}},
      {"C:\\\\Brelo4.Exe", "/home/user", {"Brelo4.Exe"}},  // "C:\" + "\Brelo4.Exe"
      {"C:", "/home/user", {}},
      {"A:", "/media/medium", {}},
      {"A:\\Breloinf.400", "/media/medium", {"Breloinf.400"}},
      {"/TMP/DAYCARE\\Brelo4.Exe", "/", {"TMP", "DAYCARE", "Brelo4.Exe"}},
      {"~/X", "/home/user", {"X"}},
      {"~", "/home/user", {}},
      {"~\\DAYCARE", "/home/user", {"DAYCARE"}},
      {"D:\\DAYCARE", nullptr, {}},
      {"Z:", nullptr, {}},
      {"BRELO", nullptr, {}},
      {"~ROOT\\X", nullptr, {}},
      {"", nullptr, {}},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<DosPathParts> split = SplitDosPath(c.name, kDrives);
    if (!c.root) {
      EXPECT_FALSE(split.has_value());
      continue;
    }
    // Guards the dereferences below; a failure here leaves the whole test, so later rows are not
    // tried.
    ASSERT_TRUE(split.has_value());
    EXPECT_EQ(split->root, std::filesystem::path(c.root));
    EXPECT_EQ(split->parts, c.parts);
  }
}

TEST(DosPath, ComparesTextWithoutRegardToCase) {
  EXPECT_TRUE(SameDosText("A:\\BreloInf.400", "a:\\BRELOINF.400"));
  // One text is a prefix of the other, so lengths have to count too.
  EXPECT_FALSE(SameDosText("A:\\BreloInf.400", "A:\\BreloInf.40"));
  EXPECT_FALSE(SameDosText("A:\\Brelo4.Doc", "A:\\Brelo4.txt"));
}

TEST(DosPath, FindsExistingPartsWithoutRegardToCaseAndMakesNewOnesAsTyped) {
  installer_test::Machine machine;
  std::filesystem::create_directories(machine.home() / "brelo" / "Data");
  EXPECT_EQ(ResolveDosPath("C:\\BRELO\\DATA\\MyInfo.400", machine.drives()),
            machine.home() / "brelo" / "Data" / "MyInfo.400");
  // Neither part exists, so both keep the typed capitals.
  EXPECT_EQ(ResolveDosPath("C:\\NEW\\BRELO", machine.drives()), machine.home() / "NEW" / "BRELO");
  EXPECT_EQ(ResolveDosPath("~/BRELO", machine.drives()), machine.home() / "brelo");
  // An absolute Linux path gets the same case-blind lookup: BRELO finds the existing brelo.
  const std::string linux = (machine.home() / "BRELO").string();
  EXPECT_EQ(ResolveDosPath(linux, machine.drives()), machine.home() / "brelo");
  EXPECT_EQ(ResolveDosPath("D:\\BRELO", machine.drives()), std::nullopt);
}

TEST(DosPath, PrefersTheExactSpelling) {
  installer_test::Machine machine;
  std::filesystem::create_directories(machine.home() / "Brelo");
  std::filesystem::create_directories(machine.home() / "BRELO");
  std::filesystem::create_directories(machine.home() / "brelo");
  EXPECT_EQ(ResolveDosPath("C:\\BRELO", machine.drives()), machine.home() / "BRELO");
  // No directory is spelled bRELO, so three candidates remain. The expected one is first in byte
  // order, where capitals precede small letters, which keeps the answer independent of directory
  // listing order.
  EXPECT_EQ(ResolveDosPath("C:\\bRELO", machine.drives()), machine.home() / "BRELO");
}

}  // namespace
}  // namespace installer
