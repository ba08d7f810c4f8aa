// Where the tests find the real game files: the repository's copies first, then the
// folder RIDESCOPE_TESTDATA names.
#include <gtest/gtest.h>

#include <filesystem>

#include "support.h"

namespace fs = std::filesystem;

TEST(TestDataFolders, RepositoryCopiesFirstThenTheNamedFolder) {
  TempDir outside;
  CreateFile(outside / "only-outside.td6", {1, 2, 3});
  CreateFile(outside / "raptor.td4", {9});
  const ScopedEnvironment named("RIDESCOPE_TESTDATA", outside.Path().string().c_str());
  EXPECT_EQ(fs::path(TestData("only-outside.td6")), outside.Path() / "only-outside.td6");
  // The repository carries raptor.td4: its copy wins over the folder's.
  EXPECT_EQ(fs::path(TestData("raptor.td4")).parent_path().filename(), "data");
  EXPECT_EQ(ReadFileBytes(TestData("raptor.td4")).size(), 539u);
  EXPECT_EQ(MissingTestData({"only-outside.td6", "raptor.td4"}), "");
  EXPECT_EQ(AvailableTestData({"absent.sv6", "only-outside.td6", "raptor.td4"}),
            (std::vector<std::string>{"only-outside.td6", "raptor.td4"}));
}

TEST(TestDataFolders, AbsentFilesAreNamedWithTheFoldersLookedIn) {
  TempDir empty;
  const ScopedEnvironment named("RIDESCOPE_TESTDATA", empty.Path().string().c_str());
  const std::string reason = MissingTestData({"raptor.td4", "absent.sv6", "also absent.DAT"});
  EXPECT_NE(reason.find("not found: absent.sv6, also absent.DAT ("), std::string::npos) << reason;
  EXPECT_NE(reason.find(empty.Path().lexically_normal().string()), std::string::npos) << reason;
  EXPECT_NE(reason.find("RIDESCOPE_TESTDATA"), std::string::npos) << reason;
  // A folder of the same name as a file is not the file.
  fs::create_directory(empty.Path() / "folder.td6");
  EXPECT_NE(MissingTestData({"folder.td6"}), "");
}
