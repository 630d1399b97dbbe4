/*
 * Checks how a long file name is cut to its DOS form and how a folder is searched for files under
 * that form. A listing is read once, and its lookups then answer from the names it holds: find
 * gives the entry as it is spelled on disk, findAll gives all spellings, and path falls back to
 * the short name when there is no entry. Tests use real temporary folders, and a replaceable
 * reader stands in for a folder that fails part way.
 */
#include "platform/dos_name.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace platform {
namespace {

TEST(DosShortName, CutsAndUpperCases) {
  // The name is cut to eight characters and the extension to three: Breloinfo has nine letters, so
  // it loses its last one, while MyInfo is only put in capitals.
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

DosFolderListing Listed(const std::filesystem::path& dir) {
  Outcome<DosFolderListing> listing = DosFolderListing::Read(dir);
  EXPECT_TRUE(listing) << listing.message();
  return std::move(*listing);
}

TEST(DosFolderListing, MatchesAnySpellingAndAnyKindOfEntry) {
  testing_support::TempDir dir;
  dir.writeFile("Breloinf.400", "");
  // A folder under the name counts as a match as well, so the name is not taken for free.
  std::filesystem::create_directory(dir.path() / "brelonot.400");
  const DosFolderListing listing = Listed(dir.path());
  // The result keeps the spelling on disk, which a case-sensitive file system needs in order to
  // open the file.
  EXPECT_EQ(listing.find("BreloInfo.400"), dir.path() / "Breloinf.400");
  EXPECT_EQ(listing.find("Breloinfo.400"), dir.path() / "Breloinf.400");
  EXPECT_EQ(listing.find("Brelonot.400"), dir.path() / "brelonot.400");
  EXPECT_EQ(listing.find("MyInfo.400"), std::nullopt);
  EXPECT_EQ(listing.path("Breloinfo.400"), dir.path() / "Breloinf.400");
  // Nothing matches, so path gives the capital short name, the one a new file would get.
  EXPECT_EQ(listing.path("MyInfo.400"), dir.path() / "MYINFO.400");
}

TEST(DosFolderListing, PrefersTheShortSpellingAmongSeveral) {
  testing_support::TempDir dir;
  // Two files that differ only in case need a case-sensitive file system.
  dir.writeFile("breloinf.400", "");
  dir.writeFile("BRELOINF.400", "");
  const DosFolderListing listing = Listed(dir.path());
  EXPECT_EQ(listing.find("Breloinfo.400"), dir.path() / "BRELOINF.400");
  // The exact short spelling comes first, and the others follow it.
  EXPECT_EQ(listing.findAll("Breloinfo.400"),
            (std::vector{dir.path() / "BRELOINF.400", dir.path() / "breloinf.400"}));
}

TEST(DosFolderListing, OnlyTheWholeNameMatches) {
  testing_support::TempDir dir;
  // The wanted name is shortened, the names on disk are not. So even a file called Breloinfo.400
  // does not match a search for Breloinfo.400, which looks for BRELOINF.400 in any case.
  for (const char* name : {"Breloinf (copy).400", "Breloinf-old.400", "BRELOINF.400.bak",
                           "Breloinfo.400", "BRELOINF.4000", "xBRELOINF.400"})
    dir.writeFile(name, "");
  EXPECT_EQ(Listed(dir.path()).find("Breloinfo.400"), std::nullopt);
  EXPECT_EQ(Listed(dir.path()).path("Breloinfo.400"), dir.path() / "BRELOINF.400");

  dir.writeFile("Breloinf.400", "");
  EXPECT_EQ(Listed(dir.path()).findAll("Breloinfo.400"), std::vector{dir.path() / "Breloinf.400"});
}

TEST(DosFolderListing, AnswersFromOneReading) {
  testing_support::TempDir dir;
  const DosFolderListing listing = Listed(dir.path());
  dir.writeFile("MYINFO.400", "");
  // The file was written after the reading, so this listing does not know it; only a new Read
  // does.
  EXPECT_EQ(listing.find("MyInfo.400"), std::nullopt);
  EXPECT_EQ(Listed(dir.path()).find("MyInfo.400"), dir.path() / "MYINFO.400");
}

// A folder that cannot be read whole is never taken for one without the files: what is
// not seen would be created again beside the real files, or rewritten from nothing.
TEST(DosFolderListing, AFolderThatCannotBeReadIsAFailureNotAnEmptyFolder) {
  testing_support::TempDir dir;
  dir.writeFile("BRELOINF.400", "");
  // Reads the folder properly, then drops half of the names and reports an error, so the names
  // that remain must not be used.
  const FolderReader failsPartWay = [](const std::filesystem::path& folder,
                                       std::vector<std::string>& names) {
    EXPECT_EQ(ReadFolderNames(folder, names), 0);
    names.resize(names.size() / 2);
    return EIO;
  };
  // The reasons are the system's own texts for the error codes: a reader's EIO, a path that does
  // not exist, and a file given where a folder is expected.
  const struct {
    std::filesystem::path dir;
    FolderReader reader;
    const char* reason;
  } cases[] = {
      {dir.path(), failsPartWay, "Input/output error"},
      {dir.path() / "missing", ReadFolderNames, "No such file or directory"},
      {dir.path() / "BRELOINF.400", ReadFolderNames, "Not a directory"},
  };
  for (const auto& c : cases) {
    const Outcome<DosFolderListing> listing = DosFolderListing::Read(c.dir, c.reader);
    ASSERT_FALSE(listing) << c.dir;
    EXPECT_EQ(listing.message(),
              "the folder " + c.dir.string() + " could not be read (" + c.reason + ")");
  }
}

}  // namespace
}  // namespace platform
