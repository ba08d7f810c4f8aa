// Copying one file: the target is replaced only when allowed, and nothing but the
// finished file is left behind.

#include "platform/filecopy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/utf8.h"
#include "support.h"

namespace fs = std::filesystem;

namespace {

std::set<std::string> NamesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(Utf8FromPath(e.path().filename()));
  return names;
}

// The third argument forbids replacing: with true an existing target gives Exists and keeps its
// bytes, while a new one is copied normally.
TEST(CopyFileSafely, NeverReplacesWhenAskedNotTo) {
  TempDir dir;
  CreateFile(dir / "src", {1, 2});
  CreateFile(dir / "dst", {3});
  EXPECT_EQ(CopyFileSafely(dir / "src", dir / "dst", true), TCopyResult::Exists);
  EXPECT_EQ(ReadFileBytes(dir / "dst"), Bytes{3});
  EXPECT_EQ(CopyFileSafely(dir / "src", dir / "new", true), TCopyResult::Copied);
  EXPECT_EQ(ReadFileBytes(dir / "new"), (Bytes{1, 2}));
  EXPECT_EQ(CopyFileSafely(dir / "src", dir / "dst", false), TCopyResult::Copied);
  EXPECT_EQ(ReadFileBytes(dir / "dst"), (Bytes{1, 2}));
  // A missing source and a folder as source both fail, and the list of names below shows that
  // neither left "other" or a partial file behind.
  EXPECT_EQ(CopyFileSafely(dir / "missing", dir / "other", false), TCopyResult::Failed);
  EXPECT_EQ(CopyFileSafely(dir.Path().string(), dir / "other", false), TCopyResult::Failed);
  EXPECT_EQ(NamesIn(dir.Path()), (std::set<std::string>{"dst", "new", "src"}));
}

// Both conditions hold here, a missing source and an existing target. Failed has to win, because
// Exists would suggest that allowing the overwrite could help.
TEST(CopyFileSafely, MissingSourceIsNoQuestionEvenWhenTheTargetExists) {
  TempDir dir;
  CreateFile(dir / "dst", {3});
  EXPECT_EQ(CopyFileSafely(dir / "missing", dir / "dst", true), TCopyResult::Failed);
}

}  // namespace
