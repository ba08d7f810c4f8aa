// Drag-and-drop copying: drive node texts, the walk up the tree, and the copies into the
// folder the drop names.

#include "browser/dragdrop/dragdrop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

#ifdef _WIN32
// Under its own name: the program's bitmaps have an HPALETTE of their own.
#define HPALETTE WindowsHPALETTE
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#undef HPALETTE
#undef CreateFile  // the tests' own helper
#endif

#include "platform/utf8.h"
#include "support.h"

namespace fs = std::filesystem;

namespace {

struct DriveTextCase {
  const char* text;
  bool drive;
};

// The accepted form is "(", one character, ":" and ")" as the last four characters. "x(?:)"
// passes, so the character between need not be a letter. "(CD:)" fails because its last four are
// "CD:)", and a single trailing space is enough to shift the form out of place.
TEST(IsDriveNodeText, DecidesByTheLastFourCharacters) {
  const DriveTextCase cases[] = {
      {"Local Disk (C:)", true},  {"(C:)", true},       {"(c:)", true},  {"CD Drive (D:)", true},
      {"x(?:)", true},            {"CD (D:) x", false}, {"(CD:)", false}, {"C:)", false},
      {"", false},                {"(C:", false},       {"(C;)", false}, {"Local Disk (C:) ", false},
      {"Local Disk [C:]", false}, {"C:", false},
  };
  // The quotes in the failure text make an empty text or a trailing space visible.
  for (const auto& c : cases) EXPECT_EQ(IsDriveNodeText(c.text), c.drive) << '"' << c.text << '"';
}

// One walk up the tree. The path is expected even when no drive or root is found, because the
// refusal message quotes it.
struct WalkCase {
  const char* name;
  std::vector<std::string> nodes;  // drop node first
  TPathStyle style;
  bool found;
  std::string path;
};

TEST(DropTargetPath, WalksUpToTheDriveNode) {
  const auto D = TPathStyle::Drives;
  const auto R = TPathStyle::Root;
  // In root style only a topmost "/" counts as found. A "/" lower down is joined like any other
  // name, so "Home", "/" and "Tracks" give "Home///Tracks": separator, node text, separator.
  const WalkCase cases[] = {
      {"drive node itself", {"Local Disk (C:)"}, D, true, "C:\\"},
      {"two folders down", {"Tracks", "Games", "Local Disk (C:)"}, D, true, "C:\\Games\\Tracks"},
      {"bare drive text", {"(C:)"}, D, true, "C:\\"},
      {"bare drive text as parent", {"Games", "(E:)"}, D, true, "E:\\Games"},
      {"two letters in parentheses", {"x", "(CD:)", "Local Disk (D:)"}, D, true, "D:\\(CD:)\\x"},
      {"short text", {"C:)", "Local Disk (C:)"}, D, true, "C:\\C:)"},
      {"stops at the first drive", {"Tracks", "Local Disk (C:)", "My Computer", "Desktop"}, D, true, "C:\\Tracks"},
      {"under no drive", {"Tracks", "Desktop"}, D, false, "Desktop\\Tracks"},
      {"single node under no drive", {"Desktop"}, D, false, "Desktop"},
      {"root itself", {"/"}, R, true, "/"},
      {"two folders under the root", {"Tracks", "Games", "/"}, R, true, "/Games/Tracks"},
      {"root style ignores drive texts", {"Tracks", "Local Disk (C:)"}, R, false, "Local Disk (C:)/Tracks"},
      {"root style: only the top counts", {"Tracks", "/", "Home"}, R, false, "Home///Tracks"},
      {"no nodes", {}, D, false, ""},
  };
  for (const auto& c : cases) {
    const TDropPath got = DropTargetPath(c.nodes, c.style);
    EXPECT_EQ(got.Found, c.found) << c.name;
    EXPECT_EQ(got.Path, c.path) << c.name;
  }
}

// The dropped file really exists, so the target alone is the reason for the refusal. The message
// shows the joined path in the separator of the style in use.
TEST(DropFiles, UnderNoDriveShowsTheMessageAndCopiesNothing) {
  TempDir dir;
  CreateFile(dir / "a.TD6", {1, 2, 3});
  RecordingUi ui;
  DropFiles({"Tracks", "Desktop"}, {dir / "a.TD6"}, TPathStyle::Drives);
  ASSERT_EQ(ui.Messages.size(), 1u);
  EXPECT_EQ(ui.Messages[0], "Sorry; unable to drag to \"Desktop\\Tracks\"");
  EXPECT_TRUE(ui.Questions.empty());

  // The recorder keeps adding to its list, so it is emptied before the second drop; comparing the
  // whole list then proves exactly one new message.
  ui.Messages.clear();
  DropFiles({"Tracks", "Home"}, {dir / "a.TD6"}, TPathStyle::Root);
  EXPECT_EQ(ui.Messages, std::vector<std::string>{"Sorry; unable to drag to \"Home/Tracks\""});
}

// An empty node list also yields Found == false, yet here no message may appear. DropFiles
// therefore has to tell "no drop node" apart from "a node under no drive".
TEST(DropFiles, NoDropNodeDoesNothing) {
  RecordingUi ui;
  DropFiles({}, {"/nonexistent/a.TD6"});
  EXPECT_TRUE(ui.Messages.empty());
  EXPECT_TRUE(ui.Questions.empty());
}

// The texts the tree shows for `folder` and its ancestors, drop node first.
std::vector<std::string> NodeTextsOf(const fs::path& folder) {
  // relative_path() runs from the root down, so inserting each part at the front puts the deepest
  // folder first: /tmp/x/to becomes "to", "x", "tmp", "/". A path ending in a separator has an
  // empty last part, which is no tree node and is left out.
  std::vector<std::string> texts;
  for (const auto& part : fs::absolute(folder).relative_path()) {
    if (!part.empty()) texts.insert(texts.begin(), part.string());
  }
#ifdef _WIN32
  // root_name() is "C:" for a path on drive C, which gives "Local Disk (C:)", a text that the
  // drive test accepts.
  texts.push_back("Local Disk (" + fs::absolute(folder).root_name().string() + ")");
#else
  texts.push_back("/");
#endif
  return texts;
}

// The plain names of a folder's entries, subfolders included. A set makes the comparison
// independent of the order in which the system lists them.
std::set<std::string> NamesIn(const fs::path& folder) {
  std::set<std::string> names;
#ifdef _WIN32
  // MinGW's directory iteration cannot list a folder whose path is longer than MAX_PATH.
  WIN32_FIND_DATAW found;
  const HANDLE h = FindFirstFileW((folder / L"*").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) {
    // ADD_FAILURE records the failure and carries on, since the fatal macros cannot be used in a
    // function that returns a value. The caller then gets an empty set.
    ADD_FAILURE() << "cannot list " << Utf8FromPath(folder);
    return names;
  }
  // FindFirstFileW has already filled in the first entry, so it is handled before the next one is
  // asked for.
  do {
    const std::wstring name = found.cFileName;
    // The Windows listing includes the folder itself and its parent, which directory_iterator
    // leaves out.
    if (name != L"." && name != L"..") names.insert(Utf8FromPath(name));
  } while (FindNextFileW(h, &found));
  FindClose(h);
#else
  for (const auto& e : fs::directory_iterator(folder)) names.insert(Utf8FromPath(e.path().filename()));
#endif
  return names;
}

// Gives each test an empty source and target folder side by side in one temporary folder. Drop
// turns the target into node texts first, so these tests cover the walk up the tree together with
// the copying.
class DropCopy : public ::testing::Test {
 protected:
  DropCopy() {
    fs::create_directories(source);
    fs::create_directories(target);
  }
  std::string Src(const std::string& name) const { return (source / name).string(); }
  std::string Dst(const std::string& name) const { return (target / name).string(); }
  void Drop(const std::vector<std::string>& sources) { DropFiles(NodeTextsOf(target), sources); }

  // Must stay declared before source and target: members are initialised in declaration order, and
  // both paths are built from it.
  TempDir dir;
  fs::path source = dir.Path() / "from", target = dir.Path() / "to";
  RecordingUi ui;
};

TEST_F(DropCopy, NewFilesAreCopiedWithoutAQuestion) {
  // More than one buffer's worth, zeros included.
  Bytes big(200000);
  // The values repeat every 251 bytes, which does not divide a power-of-two block. A block
  // repeated or put in the wrong place therefore shows: byte 4096 is 58, while byte 0 is 0.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 7 % 251);
  CreateFile(Src("a.TD6"), big);
  // An empty source must still produce a target file, of 0 bytes.
  CreateFile(Src("b.SV4"), {});
  Drop({Src("a.TD6"), Src("b.SV4")});
  EXPECT_TRUE(ui.Questions.empty());
  EXPECT_TRUE(ui.Messages.empty());
  EXPECT_EQ(ReadFileBytes(Dst("a.TD6")), big);
  EXPECT_TRUE(fs::exists(Dst("b.SV4")));
  EXPECT_EQ(fs::file_size(Dst("b.SV4")), 0u);
  EXPECT_EQ(NamesIn(target), (std::set<std::string>{"a.TD6", "b.SV4"})) << "no temporary file is left";
  EXPECT_EQ(ReadFileBytes(Src("a.TD6")), big) << "the source is untouched";
}

TEST_F(DropCopy, ExistingFileIsReplacedOnlyAfterYes) {
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "Yes" : "No");
    // Each round starts from an empty target, or first.TD6 from the "No" round would raise a
    // question of its own in the "Yes" round.
    fs::remove_all(target);
    fs::create_directories(target);
    CreateFile(Src("first.TD6"), {1});
    CreateFile(Src("second.TD6"), {2, 2});
    // Longer than its replacement, so an overwrite that failed to shorten the file would leave 2,
    // 2, 9.
    CreateFile(Dst("second.TD6"), {9, 9, 9});
    ui.Questions.clear();
    ui.Answer = yes;
    Drop({Src("first.TD6"), Src("second.TD6")});
    EXPECT_EQ(ReadFileBytes(Dst("first.TD6")), Bytes{1});
    // One question for two files: first.TD6 is new and goes through unasked, and a "No" to the
    // second does not undo it. The question names the file without its folder.
    EXPECT_EQ(ui.Questions, std::vector<std::string>{"second.TD6 already exists. Do you want to overwrite?"});
    EXPECT_EQ(ReadFileBytes(Dst("second.TD6")), yes ? Bytes({2, 2}) : Bytes({9, 9, 9}));
    EXPECT_EQ(NamesIn(target), (std::set<std::string>{"first.TD6", "second.TD6"}));
    EXPECT_TRUE(ui.Messages.empty());
  }
}

// The good file comes last, so its arrival proves that neither the folder nor the missing file
// ends the loop. With the answer set to yes, a "No" cannot be what kept the others out.
TEST_F(DropCopy, FolderRowsAndVanishedSourcesArePassedOverSilently) {
  fs::create_directories(source / "Sub");
  CreateFile(Src("Sub/inner.TD6"), {5});
  CreateFile(Src("ok.TD6"), {7});
  ui.Answer = true;
  Drop({Src("Sub"), Src("gone.TD6"), Src("ok.TD6")});
  EXPECT_TRUE(ui.Questions.empty());
  EXPECT_TRUE(ui.Messages.empty());
  EXPECT_EQ(NamesIn(target), std::set<std::string>{"ok.TD6"});
}

// The name is taken by a folder, which a file cannot replace, so asking about overwriting would be
// pointless. The folder has to survive.
TEST_F(DropCopy, TargetNamedLikeAFolderIsNotAQuestion) {
  CreateFile(Src("Tracks"), {1});
  fs::create_directories(target / "Tracks");
  ui.Answer = true;
  Drop({Src("Tracks")});
  EXPECT_TRUE(ui.Questions.empty());
  EXPECT_TRUE(fs::is_directory(target / "Tracks"));
}

// The node texts name a folder that does not exist. The drop must not create it, nor put the file
// in the folder above.
TEST_F(DropCopy, MissingTargetFolderIsPassedOverSilently) {
  CreateFile(Src("a.TD6"), {1});
  DropFiles(NodeTextsOf(target / "Nowhere"), {Src("a.TD6")});
  EXPECT_TRUE(ui.Questions.empty());
  EXPECT_TRUE(ui.Messages.empty());
  EXPECT_FALSE(fs::exists(target / "Nowhere"));
  EXPECT_TRUE(NamesIn(target).empty());
}

// Source and target are the same file here. Opening the target for writing before the source was
// read would empty it, so the contents are checked after "Yes" as well as after "No".
TEST_F(DropCopy, DropIntoTheSourceFolderKeepsTheFileWhole) {
  const Bytes data{1, 2, 3, 4, 5};
  CreateFile(Src("a.TD6"), data);
  for (const bool yes : {false, true}) {
    ui.Questions.clear();
    ui.Answer = yes;
    DropFiles(NodeTextsOf(source), {Src("a.TD6")});
    EXPECT_EQ(ui.Questions.size(), 1u);
    EXPECT_EQ(ReadFileBytes(Src("a.TD6")), data);
    EXPECT_EQ(NamesIn(source), std::set<std::string>{"a.TD6"});
  }
}

TEST_F(DropCopy, PathsOverTheLimitAreNotCopied) {
  // A deep target, so that names of a legal length reach the limit.
  fs::path longTarget = dir.Path() / "t";
  while (longTarget.string().size() < 440) longTarget /= std::string(50, 't');
  std::error_code ec;
  if (!fs::create_directories(longTarget, ec))
    GTEST_SKIP() << "this system cannot create a folder path of " << longTarget.string().size()
                 << " characters: " << ec.message();
  // The extra 1 is the separator between folder and name. The name in fits then brings the target
  // path to exactly MaxCopyPathLength, and the one in over to one more.
  const std::size_t folderLength = longTarget.string().size() + 1;
  // A target path of exactly the limit is copied, one character more is not.
  const std::string fits(MaxCopyPathLength - folderLength, 'a');
  const std::string over(MaxCopyPathLength - folderLength + 1, 'b');
  CreateFile(Src(fits), {1});
  CreateFile(Src(over), {2});
  // The source of the over-long target must itself be within the limit, or the refusal could come
  // from the source path instead.
  ASSERT_LE(Src(over).size(), MaxCopyPathLength);

  // A source path over the limit, with a short name.
  fs::path deep = dir.Path();
  while (deep.string().size() <= MaxCopyPathLength) deep /= std::string(100, 'd');
  CreateFile((deep / "x.TD6").string(), {3});
  // The short name already exists in the target, so trying the long source would raise a question
  // or turn the content 4 into 3.
  CreateFile((longTarget / "x.TD6").string(), {4});

  ui.Answer = true;
  DropFiles(NodeTextsOf(longTarget), {Src(fits), Src(over), (deep / "x.TD6").string()});
  EXPECT_TRUE(ui.Questions.empty()) << "the long source is not even tried";
  EXPECT_EQ(NamesIn(longTarget), (std::set<std::string>{fits, "x.TD6"}));
  EXPECT_EQ(ReadFileBytes((longTarget / "x.TD6").string()), Bytes{4});

  // Removed here: removing the folder as a whole lists it, which fails on some systems.
  for (const fs::path& file : {longTarget / fits, longTarget / "x.TD6", deep / "x.TD6"}) fs::remove(file, ec);
  // Works upwards from the deepest folder, because fs::remove deletes a folder only when it is
  // empty. It stops at the temporary folder, and errors go into ec so that cleaning up cannot fail
  // the test.
  for (fs::path folder : {longTarget, deep})
    for (; folder != dir.Path() && folder.has_relative_path(); folder = folder.parent_path()) fs::remove(folder, ec);
}

#ifdef _WIN32
// Drops on the texts the tree shows for drive C, copying into C:\ itself and below it:
// only in a throwaway Wine prefix, whose C: is a folder of that prefix.
TEST(DropFilesOnDriveC, CopiesIntoTheFolderTheNodeTextsName) {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  const char* scratch = std::getenv("RIDESCOPE_WINE_PREFIX");
  const char* prefix = std::getenv("WINEPREFIX");
  // Wine's ntdll exports wine_get_version, which tells it from real Windows. Both variables are
  // tested for null before the comparison, since a std::string must not be built from a null
  // pointer.
  if (!ntdll || !GetProcAddress(ntdll, "wine_get_version") || !scratch || !prefix || std::string(scratch) != prefix)
    GTEST_SKIP() << "writes into C:\\: runs only under Wine with WINEPREFIX the temporary prefix that "
                    "RIDESCOPE_WINE_PREFIX names (scripts/test-windows.sh)";
  TempDir dir;
  // The process id keeps the names of runs at the same time apart.
  const std::string name = "ridescope-drop-" + std::to_string(GetCurrentProcessId()) + ".TD6";
  CreateFile(dir / name, {1, 2, 3});
  const fs::path games = fs::path("C:\\") / ("ridescope-games-" + std::to_string(GetCurrentProcessId()));
  fs::create_directories(games / "Tracks");
  const std::string gamesText = games.filename().string();
  // The node texts of a drop and the folder they must lead to.
  struct Case {
    std::vector<std::string> nodes;
    fs::path folder;
  };
  const Case cases[] = {
      {{"Local Disk (C:)"}, "C:\\"},
      {{"(C:)"}, "C:\\"},
      {{"Tracks", gamesText, "Local Disk (C:)"}, games / "Tracks"},
      {{gamesText, "(c:)"}, games},
  };
  RecordingUi ui;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder.string());
    DropFiles(c.nodes, {dir / name});
    EXPECT_EQ(ReadFileBytes((c.folder / name).string()), (Bytes{1, 2, 3}));
    std::error_code ec;
    // The first two cases both copy into C:\, so a copy left there would make the second one ask
    // about overwriting. The file also lies outside the temporary folder and has to be removed by
    // hand.
    fs::remove(c.folder / name, ec);
  }
  EXPECT_TRUE(ui.Messages.empty());
  EXPECT_TRUE(ui.Questions.empty());
  std::error_code ec;
  fs::remove_all(games, ec);
}
#endif

}  // namespace
