// A listing of the data folder that fails part way (an I/O error, a folder without read
// permission) never reads as a folder without the file: each command stops with a message
// and changes nothing, whichever of its listings fails.
#include <cerrno>
#include <string>
#include <vector>

#include "tests/xfer/writing_fixture.h"

namespace xfer_test {
namespace {

// Lists as the system does, except the n-th listing (1-based), which fails with EIO.
platform::FolderReader FailingListing(int n, int& calls) {
  return [n, &calls](const std::filesystem::path& dir, std::vector<std::string>& names) {
    const int e = platform::ReadFolderNames(dir, names);
    return ++calls == n ? EIO : e;
  };
}

// The files of the data folder itself, backups aside.
std::map<std::string, std::string> TopFiles(std::map<std::string, std::string> files) {
  std::erase_if(files, [](const auto& file) { return file.first.find('/') != std::string::npos; });
  return DataFiles(std::move(files));
}

class UnreadableFolderTest : public XferTest {
 protected:
  void SetUp() override {
    for (const auto& entry : std::filesystem::directory_iterator(dir()))
      std::filesystem::remove_all(entry.path());
    writeFolder({FormChild("AMY"), FormChild("BOB"), FormChild("CARL")});
    writeFile("extra.csv", "childName\r\nDORA\r\n");
  }
  std::size_t children() {
    folderSteps = {};
    const Outcome exported = run({"export", "children"});
    EXPECT_EQ(exported.code, 0) << exported.err;
    return ParseCsv(exported.out).size() - 1;  // the header row aside
  }
};

TEST_F(UnreadableFolderTest, EachListingThatFailsStopsTheCommandAndChangesNothing) {
  const struct {
    std::vector<std::string_view> args;
    std::size_t childrenAfter;
  } cases[] = {
      {{"import", "children", "extra.csv", "--no-backup"}, 4},
      {{"archive", "--child", "amy"}, 2},
      {{"close-year", "1996"}, 3},
      {{"export", "children"}, 3},
      {{"check"}, 3},
      {{"backup", "saved"}, 3},
  };
  for (const auto& c : cases) {
    bool done = false;
    for (int failing = 1; !done; ++failing) {
      SetUp();
      const auto before = TopFiles(snapshot());
      int calls = 0;
      folderSteps.list = FailingListing(failing, calls);
      const Outcome r = run(c.args);
      const std::string label = std::string(c.args[0]) + ", listing " + std::to_string(failing);
      done = calls < failing;
      if (done) {
        EXPECT_EQ(r.code, 0) << label << r.err;
        EXPECT_EQ(children(), c.childrenAfter) << label;
        EXPECT_GT(failing, 1) << label;
        continue;
      }
      EXPECT_NE(r.code, 0) << label;
      EXPECT_NE(r.err.find("could not be read (Input/output error)"), std::string::npos)
          << label << "\n"
          << r.err;
      EXPECT_EQ(TopFiles(snapshot()), before) << label;
      EXPECT_EQ(children(), 3u) << label;
      ASSERT_LT(failing, 20) << label;
    }
  }
}

}  // namespace
}  // namespace xfer_test
