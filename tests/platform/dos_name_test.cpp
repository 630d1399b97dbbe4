#include "platform/dos_name.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace platform {
namespace {

TEST(DosShortName, CutsAndUpperCases) {
  const std::pair<const char*, const char*> cases[] = {
      {"Breloinfo.400", "BRELOINF.400"},
      {"BreloInfo.400", "BRELOINF.400"},
      {"BRELOINF.400", "BRELOINF.400"},
      {"MyInfo.400", "MYINFO.400"},
      {"CurrPrnt.400", "CURRPRNT.400"},
      {"readme", "README"},
      {"a.toolong", "A.TOO"},
      {"averyverylongname.x", "AVERYVER.X"},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(DosShortName(name), expected) << name;
}

TEST(FindDosFile, MatchesAnySpellingAndAnyKindOfEntry) {
  testing_support::TempDir dir;
  dir.writeFile("Breloinf.400", "");
  std::filesystem::create_directory(dir.path() / "brelonot.400");

  EXPECT_EQ(FindDosFile(dir.path(), "BreloInfo.400"), dir.path() / "Breloinf.400");
  EXPECT_EQ(FindDosFile(dir.path(), "Breloinfo.400"), dir.path() / "Breloinf.400");
  EXPECT_EQ(FindDosFile(dir.path(), "Brelonot.400"), dir.path() / "brelonot.400");
  EXPECT_EQ(FindDosFile(dir.path(), "MyInfo.400"), std::nullopt);
  EXPECT_EQ(FindDosFile(dir.path() / "missing", "MyInfo.400"), std::nullopt);
  EXPECT_EQ(DosPath(dir.path(), "Breloinfo.400"), dir.path() / "Breloinf.400");
  EXPECT_EQ(DosPath(dir.path(), "MyInfo.400"), dir.path() / "MYINFO.400");
}

TEST(FindDosFile, PrefersTheShortSpellingAmongSeveral) {
  testing_support::TempDir dir;
  dir.writeFile("breloinf.400", "");
  dir.writeFile("BRELOINF.400", "");
  EXPECT_EQ(FindDosFile(dir.path(), "Breloinfo.400"), dir.path() / "BRELOINF.400");
  EXPECT_EQ(FindDosFiles(dir.path(), "Breloinfo.400"),
            (std::vector{dir.path() / "BRELOINF.400", dir.path() / "breloinf.400"}));
}

TEST(FindDosFile, OnlyTheWholeNameMatches) {
  testing_support::TempDir dir;
  for (const char* name : {"Breloinf (copy).400", "Breloinf-old.400", "BRELOINF.400.bak",
                           "Breloinfo.400", "BRELOINF.4000", "xBRELOINF.400"})
    dir.writeFile(name, "");
  EXPECT_EQ(FindDosFile(dir.path(), "Breloinfo.400"), std::nullopt);
  EXPECT_EQ(DosPath(dir.path(), "Breloinfo.400"), dir.path() / "BRELOINF.400");

  dir.writeFile("Breloinf.400", "");
  EXPECT_EQ(FindDosFiles(dir.path(), "Breloinfo.400"), std::vector{dir.path() / "Breloinf.400"});
}

TEST(DosFolderListing, AnswersAsTheSearchesFromOneReading) {
  testing_support::TempDir dir;
  dir.writeFile("breloinf.400", "");
  dir.writeFile("BRELOINF.400", "");
  dir.writeFile("Brelonot.400", "");
  const DosFolderListing listing(dir.path());
  for (const char* name : {"Breloinfo.400", "Brelonot.400", "MyInfo.400"}) {
    EXPECT_EQ(listing.findAll(name), FindDosFiles(dir.path(), name)) << name;
    EXPECT_EQ(listing.find(name), FindDosFile(dir.path(), name)) << name;
    EXPECT_EQ(listing.path(name), DosPath(dir.path(), name)) << name;
  }
  dir.writeFile("MYINFO.400", "");
  EXPECT_EQ(listing.find("MyInfo.400"), std::nullopt);
  EXPECT_EQ(DosFolderListing(dir.path()).find("MyInfo.400"), dir.path() / "MYINFO.400");
  EXPECT_EQ(DosFolderListing(dir.path() / "missing").find("MyInfo.400"), std::nullopt);
}

}  // namespace
}  // namespace platform
