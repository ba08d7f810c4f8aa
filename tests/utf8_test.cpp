// UTF-8 text and file names: the conversions, and files opened and copied by UTF-8
// paths whose names go beyond ASCII.

#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "browser/dragdrop/dragdrop.h"
#include "platform/filecopy.h"
#include "platform/streams.h"
#include "support.h"

namespace fs = std::filesystem;

namespace {

// Serves both directions: which of the two strings is the input and which the expected result
// depends on the loop that uses it.
struct ConversionCase {
  const char* what;
  std::string utf8;
  std::u16string utf16;
};

TEST(Utf8, ConvertsBothWays) {
  // Some literals are split because a hex escape takes in all hex digits after it: "\x9F" directly
  // followed by "e" would be read as one escape. U+1D11E becomes the pair D834 DD1E in UTF-16. The
  // row with a NUL passes its length, or both strings would end after "a".
  const ConversionCase cases[] = {
      {"empty", "", u""},
      {"ASCII", "C:\\Games\\RCT2", u"C:\\Games\\RCT2"},
      {"two bytes", "Gr\xC3\xB6\xC3\x9F" "e", u"Gr\u00f6\u00dfe"},
      {"three bytes", "\xE2\x98\x83", u"\u2603"},
      {"four bytes, a surrogate pair", "\xF0\x9D\x84\x9E", u"\U0001D11E"},
      {"embedded NUL", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf16FromUtf8(c.utf8), c.utf16) << c.what;
    EXPECT_EQ(Utf8FromUtf16(c.utf16), c.utf8) << c.what;
  }
}

TEST(Utf8, IllFormedInputBecomesReplacementCharacters) {
  // The number of replacement characters matters too. A cut, surrogate or out-of-range sequence
  // gives one for all its bytes, while C0 cannot start a sequence, so C0 and AF give one each. F4
  // 90 80 80 would decode to 0x110000, just past the limit.
  const ConversionCase fromUtf8[] = {
      {"lone continuation byte", "a\x80" "b", u"a\ufffd" "b"},
      {"truncated sequence at the end", "a\xE2\x98", u"a\ufffd"},
      {"truncated sequence before ASCII", "\xE2x", u"\ufffdx"},
      {"overlong form", "\xC0\xAF", u"\ufffd\ufffd"},
      {"overlong three bytes", "\xE0\x80\xAF", u"\ufffd"},
      {"encoded surrogate", "\xED\xA0\x80", u"\ufffd"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\ufffd"},
      {"invalid lead byte", "\xFF", u"\ufffd"},
  };
  for (const auto& c : fromUtf8) EXPECT_EQ(Utf16FromUtf8(c.utf8), c.utf16) << c.what;
  // EF BF BD is U+FFFD in UTF-8. These rows are checked in one direction only, since the replaced
  // unit cannot be recovered.
  const ConversionCase fromUtf16[] = {
      {"lone high surrogate", "a\xEF\xBF\xBD", u"a\xd834"},
      {"lone low surrogate", "\xEF\xBF\xBD" "b", u"\xdd1e" "b"},
      {"reversed pair", "\xEF\xBF\xBD\xEF\xBF\xBD", u"\xdd1e\xd834"},
  };
  for (const auto& c : fromUtf16) EXPECT_EQ(Utf8FromUtf16(c.utf16), c.utf8) << c.what;
}

// The drop test below picks its file by index 1, so the order matters.
const char* const kNames[] = {
    "Gr\xC3\xB6\xC3\x9F" "e.TD6",           // Latin-1 range
    "\xE2\x98\x83 Schneemann.SV6",          // beyond Latin-1
    "\xE3\x82\xB8\xE3\x82\xA7\xE3\x83\x83\xE3\x83\x88.TD4",  // Japanese
    "\xF0\x9D\x84\x9E.DAT",                 // beyond the 16-bit range
};

TEST(Utf8Paths, PathsRoundTrip) {
  for (const char* name : kNames) {
    EXPECT_EQ(Utf8FromPath(PathFromUtf8(name)), name);
    EXPECT_EQ(Utf8FromPath(PathFromUtf8(std::string("dir/") + name).filename()), name);
  }
}

TEST(Utf8Paths, FilesOpenAndCopyByTheirNames) {
  TempDir dir;
  const std::string folder = dir / "\xC3\x9C" "bersicht";
  for (const char* name : kNames) {
    SCOPED_TRACE(name);
    const std::string path = folder + "/" + name;
    // The last byte is the name's first, which differs between the four names, so contents mixed
    // up between files would show.
    const Bytes data{1, 2, 3, static_cast<std::uint8_t>(name[0])};
    CreateFile(path, data);
    // The name reached the file system as the same characters.
    bool listed = false;
    // Opening the file again would not prove this, because a wrong conversion could garble the
    // name the same way both times.
    for (const auto& e : fs::directory_iterator(PathFromUtf8(folder)))
      listed = listed || Utf8FromPath(e.path().filename()) == name;
    EXPECT_TRUE(listed);

    TMemoryStream s;
    ASSERT_NO_THROW(s.LoadFromFile(path));
    EXPECT_EQ(BytesOf(s), data);

    const std::string copy = dir / (std::string("copy ") + name);
    EXPECT_EQ(CopyFileSafely(path, copy, true), TCopyResult::Copied);
    EXPECT_EQ(ReadFileBytes(copy), data);
    // The target is there from the first copy, so the same call must now report it.
    EXPECT_EQ(CopyFileSafely(path, copy, true), TCopyResult::Exists);
  }
  // This name was not created. The message has to carry the path in UTF-8, as it was passed in.
  ExpectError<EFOpenError>([&] { TMemoryStream().LoadFromFile(folder + "/\xC3\xB6.TD6"); },
                           "Cannot open file " + folder + "/\xC3\xB6.TD6");
}

TEST(Utf8Paths, DropCopiesIntoAFolderNamedBeyondAscii) {
  TempDir dir;
  const std::string target = dir / "Z\xC3\xBCge";
  fs::create_directories(PathFromUtf8(target));
  CreateFile(dir / kNames[1], {7});
  // Has to exist before the drop, so that a question raised by the copying is recorded. None is
  // expected, as the target folder is empty.
  RecordingUi ui;
  CopyFilesInto(target + std::string(1, static_cast<char>(fs::path::preferred_separator)), {dir / kNames[1]});
  EXPECT_TRUE(ui.Questions.empty());
  EXPECT_EQ(ReadFileBytes(target + "/" + kNames[1]), Bytes{7});
}

}  // namespace
