// The registry layer: the parser of a Wine prefix's registry file, and the game's keys
// written through the Windows registry interface under Wine and read back both natively
// and, by the Linux build, from the file Wine saved.

#include "platform/registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "encoders.h"

// <windows.h> declares an HPALETTE of its own, which the test support's bitmaps clash with.
#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include "support.h"
#endif

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Folds ASCII letters only, so the bytes of UTF-8 text pass through unchanged. The tests need it
// because the parsed values of a key are looked up by lower-case name.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// ---------------------------------------------------------------------------------------
// The parser, on text shaped as Wine writes it.

const char* const kHeader = "WINE REGISTRY Version 2\n;; All keys relative to REGISTRY\\\\Machine\n\n#arch=win64\n\n";

// Each case is compared on both text and data, so a string case leaves data empty and a case of
// another type leaves text empty. The multi-string is such an other type: its text stays "" and
// its characters are expected as raw UTF-16LE bytes.
struct ParseCase {
  const char* what;
  std::string body;  // after the header
  const char* key;   // looked up as given
  const char* name;
  // The registry's own numbers: 1 string, 2 expandable string, 3 binary, 4 dword, 7 multi-string.
  // Zero would be a valid type in a registry, so no case can expect it here.
  std::uint32_t type;  // 0: the value is absent
  std::string text;    // string types
  Bytes data;          // other types
};

TEST(ParseRegistryFile, ReadsValuesAsWineWritesThem) {
  // The file doubles each backslash, and the C++ literal doubles it again, hence four in a row.
  // The number after the bracket and the #time line have to be skipped without being taken for a
  // value.
  const std::string key = "[Software\\\\Wow6432Node\\\\Infogrames\\\\RollerCoaster Tycoon 2 Setup] 1798387200\n"
                          "#time=1db57d8b1a2c3f4\n";
  // The same path with the file's escaping undone, as a caller passes it.
  const char* const k = "Software\\Wow6432Node\\Infogrames\\RollerCoaster Tycoon 2 Setup";
  // Some results worked out: \0012 is octal \001 followed by the character 2, since an octal
  // escape ends after three digits. \x00dfe takes four hex digits and leaves the e as a letter.
  // \xd834\xdd1e is a surrogate pair and joins into U+1D11E, four bytes of UTF-8, while a lone
  // \xd834 becomes U+FFFD. dword:0000012c is 300, stored low byte first as 2c 01 00 00; nine
  // digits are refused. A malformed value is dropped while its key stays.
  const ParseCase cases[] = {
      {"plain string", key + "\"Path\"=\"C:\\\\Games\\\\RCT2\"\n", k, "Path", 1, "C:\\Games\\RCT2", {}},
      {"escaped quote and backslash", key + "\"Q\"=\"say \\\"hi\\\" \\\\\"\n", k, "Q", 1, "say \"hi\" \\", {}},
      {"C escapes", key + "\"N\"=\"a\\nb\\tc\\rd\\ae\\bf\\vg\\fh\\ei\"\n", k, "N", 1,
       "a\nb\tc\rd\ae\bf\vg\fh\x1bi", {}},
      {"octal escapes", key + "\"O\"=\"\\1x\\0012\\177\"\n", k, "O", 1, std::string("\x01x\x01" "2\x7f"), {}},
      {"hex escapes", key + "\"U\"=\"Gr\\xf6\\x00dfe \\x2603 \\xd834\\xdd1e!\"\n", k, "U", 1,
       "Gr\xC3\xB6\xC3\x9F" "e \xE2\x98\x83 \xF0\x9D\x84\x9E!", {}},
      {"hex escape before a hex digit takes four digits", key + "\"U\"=\"\\x00e9a\"\n", k, "U", 1, "\xC3\xA9" "a", {}},
      {"unpaired surrogate", key + "\"U\"=\"a\\xd834b\"\n", k, "U", 1, "a\xEF\xBF\xBD" "b", {}},
      {"UTF-8 written by hand", key + "\"U\"=\"C:\\\\Spiele\\\\Gr\xC3\xB6\xC3\x9F" "e\"\n", k, "U", 1,
       "C:\\Spiele\\Gr\xC3\xB6\xC3\x9F" "e", {}},
      {"empty string", key + "\"E\"=\"\"\n", k, "E", 1, "", {}},
      {"expandable string", key + "\"X\"=str(2):\"%ProgramFiles%\\\\RCT\"\n", k, "X", 2, "%ProgramFiles%\\RCT", {}},
      {"multi-string as text", key + "\"M\"=str(7):\"a\"\n", k, "M", 7, "", {'a', 0, 0, 0}},
      {"string without its NUL, as hex(1)", key + "\"H\"=hex(1):43,00,3a,00,5c,00\n", k, "H", 1, "C:\\", {}},
      {"expandable string as hex(2), with NUL",
       key + "\"H\"=hex(2):25,00,41,00,25,00,00,00\n", k, "H", 2, "%A%", {}},
      {"hex(2) on continuation lines",
       key + "\"H\"=hex(2):43,00,3a,00,5c,00,47,00,61,00,6d,00,65,00,73,00,5c,00,52,00,43,00,54,00,\\\n"
             "  32,00,00,00\n",
       k, "H", 2, "C:\\Games\\RCT2", {}},
      {"binary on continuation lines, CRLF",
       key + "\"B\"=hex:01,02,03,\\\r\n  04,05,\\\r\n  ff\r\n", k, "B", 3, "", {1, 2, 3, 4, 5, 0xff}},
      {"dword", key + "\"D\"=dword:0000012c\n", k, "D", 4, "", {0x2c, 0x01, 0, 0}},
      {"qword as hex(b)", key + "\"Q\"=hex(b):01,00,00,00,00,00,00,00\n", k, "Q", 0xb, "", {1, 0, 0, 0, 0, 0, 0, 0}},
      {"default value", key + "@=\"default\"\n", k, "", 1, "default", {}},
      {"value names in any case", key + "\"PaTh\"=\"x\"\n", k, "pAtH", 1, "x", {}},
      {"key paths in any case", key + "\"Path\"=\"x\"\n",
       "SOFTWARE\\WOW6432NODE\\infogrames\\rollercoaster tycoon 2 setup", "path", 1, "x", {}},
      {"leading backslash", key + "\"Path\"=\"x\"\n", "\\Software\\Wow6432Node\\Infogrames\\RollerCoaster Tycoon 2 Setup",
       "Path", 1, "x", {}},
      {"escaped bracket in a key name", "[Software\\\\A\\]B] 0\n\"V\"=\"x\"\n", "software\\a]b", "V", 1, "x", {}},
      {"escaped quote in a value name", key + "\"a\\\"b\"=\"x\"\n", k, "a\"b", 1, "x", {}},
      {"the later of two values", key + "\"V\"=\"one\"\n\"v\"=\"two\"\n", k, "V", 1, "two", {}},
      {"values of a later key stay there",
       key + "\"V\"=\"here\"\n\n[Software\\\\Other] 0\n\"V\"=\"there\"\n", k, "V", 1, "here", {}},
      {"a value before any key belongs to none", "\"V\"=\"x\"\n" + key, k, "V", 0, "", {}},
      {"unclosed string", key + "\"V\"=\"abc\n", k, "V", 0, "", {}},
      {"unclosed value name", key + "\"V=\"abc\"\n", k, "V", 0, "", {}},
      {"bad hex", key + "\"V\"=hex:01,zz\n", k, "V", 0, "", {}},
      {"bad dword", key + "\"V\"=dword:123456789\n", k, "V", 0, "", {}},
      {"unknown form", key + "\"V\"=nothing\n", k, "V", 0, "", {}},
      {"missing value", key + "\"Path\"=\"x\"\n", k, "Other", 0, "", {}},
      {"text ends in a backslash", key + "\"V\"=hex:01,\\", k, "V", 0, "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TRegFileHive hive = ParseRegistryFile(kHeader + c.body);
    // The path goes in as the case gives it, so ignoring case and a leading backslash is left to
    // FindRegFileKey.
    const TRegFileKey* found = FindRegFileKey(hive, c.key);
    // The key has to exist even where the value is expected to be absent: a key without a single
    // readable value still belongs to the hive. The failure is recorded and the loop goes on, so
    // one bad case does not hide those after it.
    if (!found) {
      ADD_FAILURE() << "key not found";
      continue;
    }
    // Unlike the key path, the value name must be folded by the caller, because this is a plain
    // lookup in the parsed key.
    const auto it = found->find(Lower(c.name));
    if (c.type == 0) {
      EXPECT_EQ(it, found->end());
      continue;
    }
    if (it == found->end()) {
      ADD_FAILURE() << "value not found";
      continue;
    }
    // The iterator is known to be valid here, as both branches above leave the iteration when the
    // value is not there.
    EXPECT_EQ(it->second.Type, c.type);
    EXPECT_EQ(it->second.Text, c.text);
    EXPECT_EQ(Bytes(it->second.Data.begin(), it->second.Data.end()), c.data);
  }
}

// A header line that lacks its bracket opens nothing, and the value line below it must not create
// a key either. Parsing has to recover at the next proper header, so exactly one key remains.
TEST(ParseRegistryFile, KeysWithoutTheirClosingBracketAreNotKeys) {
  const TRegFileHive hive = ParseRegistryFile(std::string(kHeader) + "[Software\\\\A\n\"V\"=\"x\"\n[Software\\\\B] 0\n");
  EXPECT_EQ(hive.size(), 1u);
  EXPECT_NE(FindRegFileKey(hive, "Software\\B"), nullptr);
  EXPECT_EQ(FindRegFileKey(hive, "Software\\A"), nullptr);
}

// The texts break off inside a header, an escape or a value form, where a careless parser would
// read past the end. The one with NUL bytes is given its length of 4, since a string built from
// the bare literal would stop at the first NUL.
TEST(ParseRegistryFile, EmptyOrForeignTextHasNoKeys) {
  for (const std::string& text : {std::string(), std::string(kHeader), std::string("\\"), std::string("\0\0\"[", 4),
                                 std::string("[\\"), std::string("[a\\]"), std::string("[a]\n\"v\"=str(")}) {
    const TRegFileHive hive = ParseRegistryFile(text);
    // Checks for values rather than for an empty hive: the last text has a complete header [a],
    // which may yield a key, but its value is cut off and must not be stored.
    for (const auto& [path, key] : hive) EXPECT_TRUE(key.empty()) << path;
  }
}

// ---------------------------------------------------------------------------------------
// The game's keys, written natively under Wine and read on both sides.

const char* const kSequelKey = "Software\\Infogrames\\RollerCoaster Tycoon 2 Setup";
const char* const kFirstKey = "Software\\Fish Technology Group\\RollerCoaster Tycoon Setup";

// Three outcomes are told apart: the key does not open (name is null), the read gives a string,
// which is "" for a value that does not exist, or the read throws because the value is not a
// string (text is empty).
struct ReadCase {
  const char* key;
  const char* name;  // nullptr: the key does not open
  std::optional<std::string> text;  // none: "Invalid data type"
};

// What a reader must see of the values in StoredValues, so the two tables have to change together.
// "Path" of the first key listed must come from the 32-bit view, not the decoy in the 64-bit one.
// "Unterminated" is stored without a NUL and still reads whole, and expandable strings come back
// with %ProgramFiles% unexpanded. "Missing" and the unnamed default value are not written at all
// and read as "".
const ReadCase kReads[] = {
    {kSequelKey, "Path", "C:\\Program Files\\Infogrames\\RollerCoaster Tycoon 2"},
    {"software\\INFOGRAMES\\rollercoaster tycoon 2 setup", "PATH",
     "C:\\Program Files\\Infogrames\\RollerCoaster Tycoon 2"},
    {kSequelKey, "List", std::nullopt},
    {kSequelKey, "Unterminated", "%ProgramFiles%\\Hasbro Interactive\\RollerCoaster Tycoon"},
    {kSequelKey, "Missing", ""},
    {kFirstKey, "Path", "C:\\Spiele\\Achterbahn Gr\xC3\xB6\xC3\x9F" "e \xE2\x98\x83 \xF0\x9D\x84\x9E"},
    {kFirstKey, "Notes", "say \"hi\"\n\tback\\slash"},
    {kFirstKey, "Expand", "%ProgramFiles%\\RCT"},
    {kFirstKey, "Version", std::nullopt},
    {kFirstKey, "Blob", std::nullopt},
    {kFirstKey, "", ""},
    {"Software\\Infogrames\\No Such Key", nullptr, ""},
};

// Shared by the native test and the one that reads the saved file, which holds both
// implementations of TRegistry to the same answers.
void ExpectTheGamesKeys() {
  TRegistry registry;
  for (const auto& c : kReads) {
    SCOPED_TRACE(std::string(c.key) + " / " + (c.name ? c.name : "(key)"));
    // A failed ASSERT returns from this helper only, not from the test that called it. Going on
    // would read values from a key that is not open.
    ASSERT_EQ(registry.OpenKey(c.key), c.name != nullptr);
    if (!c.name) continue;
    if (c.text)
      EXPECT_EQ(registry.ReadString(c.name), *c.text);
    else
      try {
        // ADD_FAILURE on the next line is reached only if the read returns; the expected course is
        // a jump to the handler, which also checks that the message names the value as it was
        // asked for.
        registry.ReadString(c.name);
        ADD_FAILURE() << "no error";
      } catch (const ERegistryException& e) {
        EXPECT_EQ(std::string(e.what()), std::string("Invalid data type for '") + c.name + "'");
      }
    registry.CloseKey();
  }
  // The last row of kReads fails to open and the rows before it closed their keys, so this read
  // runs with no key open and must give "" without throwing.
  EXPECT_EQ(registry.ReadString("Path"), "") << "no key is open";
}

// The temporary Wine prefix of the Windows test run, when there is one.
const char* ScratchPrefix() {
  // A variable set to the empty string counts as unset, so callers need to test for null only.
  const char* p = std::getenv("RIDESCOPE_WINE_PREFIX");
  return p && *p ? p : nullptr;
}

#ifdef _WIN32

// Wine's ntdll exports wine_get_version and the one of Windows does not. GetModuleHandleW takes no
// reference on the module, so there is nothing to release.
bool UnderWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// UTF-16LE bytes of a text, with or without its terminating NUL.
Bytes Utf16Bytes(std::u16string_view text, bool withNul = true) {
  Bytes out;
  // Works on code units, not characters: U+1D11E is already two units in the view and gives four
  // bytes.
  for (char16_t u : text) {
    const Bytes unit = LE16(u);
    out.insert(out.end(), unit.begin(), unit.end());
  }
  if (withNul) out.insert(out.end(), {0, 0});
  return out;
}

// One RegSetValueExW call. The data goes to the registry as it stands, so any terminating NUL has
// to be part of it.
struct StoredValue {
  const char* key;
  const char16_t* name;
  std::uint32_t type;
  Bytes data;
  bool wideView;  // written to the 64-bit view, which the game's 32-bit view does not see
};

std::vector<StoredValue> StoredValues() {
  Bytes blob(100);
  // Steps through varied byte values, wrapping at 256: index 6 gives 222 and index 7 gives 259 -
  // 256 = 3.
  for (std::size_t i = 0; i < blob.size(); ++i) blob[i] = static_cast<std::uint8_t>(i * 37);
  // "Path" is written to both views under one key name with different texts, so a reader using the
  // wrong view is caught. "List" passes an explicit length of 4, since a view of the bare literal
  // would end at its first NUL; with the NUL that Utf16Bytes adds, the list ends in the two NULs a
  // multi-string needs. The "Version" bytes are the dword 0x01020304, low byte first.
  return {
      {kSequelKey, u"Path", 1, Utf16Bytes(u"C:\\Program Files\\Infogrames\\RollerCoaster Tycoon 2"), false},
      {kSequelKey, u"Path", 1, Utf16Bytes(u"C:\\The 64-bit view"), true},
      {kSequelKey, u"List", 7, Utf16Bytes(std::u16string(u"a\0b\0", 4)), false},
      {kSequelKey, u"Unterminated", 1, Utf16Bytes(u"%ProgramFiles%\\Hasbro Interactive\\RollerCoaster Tycoon", false),
       false},
      {kFirstKey, u"Path", 1, Utf16Bytes(u"C:\\Spiele\\Achterbahn Gr\u00f6\u00dfe \u2603 \U0001D11E"), false},
      {kFirstKey, u"Notes", 1, Utf16Bytes(u"say \"hi\"\n\tback\\slash"), false},
      {kFirstKey, u"Expand", 2, Utf16Bytes(u"%ProgramFiles%\\RCT"), false},
      {kFirstKey, u"Version", 4, {0x04, 0x03, 0x02, 0x01}, false},
      {kFirstKey, u"Blob", 3, blob, false},
  };
}

// Widens byte by byte, which is right for ASCII only; the key paths passed to it are ASCII.
std::wstring Wide(const char* text) { return std::wstring(text, text + std::char_traits<char>::length(text)); }

TEST(NativeRegistry, ReadsTheGamesKeysThroughThe32BitView) {
  // HKEY_LOCAL_MACHINE is the machine's own: written only in the throwaway prefix.
  const char* scratch = ScratchPrefix();
  // The two variables are compared as text, so the same directory spelled in two ways skips the
  // test instead of writing.
  const char* prefix = std::getenv("WINEPREFIX");
  if (!UnderWine() || !scratch || !prefix || std::string(scratch) != prefix)
    GTEST_SKIP() << "writes HKEY_LOCAL_MACHINE: runs only under Wine with WINEPREFIX the temporary prefix that "
                    "RIDESCOPE_WINE_PREFIX names (scripts/test-windows.sh)";
  for (const auto& v : StoredValues()) {
    HKEY key = nullptr;
    // The view is named explicitly in both cases, so the outcome does not depend on whether the
    // test itself is a 32-bit or a 64-bit program.
    const REGSAM view = v.wideView ? KEY_WOW64_64KEY : KEY_WOW64_32KEY;
    // Creates the key or opens it if it exists, so several values can go to one key in turn. It is
    // an ASSERT because the calls below need a valid handle.
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, Wide(v.key).c_str(), 0, nullptr, 0, KEY_SET_VALUE | view, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    // Both character types are 16 bits wide on Windows, so copying unit by unit keeps the name
    // intact.
    const std::wstring name(v.name, v.name + std::char_traits<char16_t>::length(v.name));
    // The size counts bytes, not characters, and includes a NUL only where the data has one; that
    // is how "Unterminated" gets stored without its own.
    EXPECT_EQ(RegSetValueExW(key, name.c_str(), 0, v.type, v.data.data(), static_cast<DWORD>(v.data.size())),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
  ExpectTheGamesKeys();
}

#else

// Depends on an earlier run of the Windows build against the same prefix; without the variable it
// skips instead of failing.
TEST(WineRegistryFile, FindsTheValuesWrittenUnderWine) {
  const char* scratch = ScratchPrefix();
  if (!scratch)
    GTEST_SKIP() << "needs RIDESCOPE_WINE_PREFIX, a Wine prefix into which the Windows build's registry test "
                    "wrote the game's keys (scripts/test-windows.sh sets it)";
  // Checked up front so that a prefix whose registry was not saved gives one clear failure rather
  // than one about a key that does not open.
  ASSERT_TRUE(fs::exists(fs::path(scratch) / "system.reg"));
  // Has to be set before ExpectTheGamesKeys creates its TRegistry, which finds the prefix through
  // this variable.
  const ScopedEnvironment scoped("WINEPREFIX", scratch);
  ExpectTheGamesKeys();
}

// The file's keys as the native 32-bit view sees them: below Wow6432Node first, where a
// 64-bit prefix keeps the 32-bit installers' keys, then as named.
struct ViewCase {
  const char* what;
  std::string body;                 // after the header
  // An empty string differs from none: the key opens, but it has no "Path".
  std::optional<std::string> path;  // the sequel's "Path"; none: its key does not open
};

TEST(WineRegistryFile, LooksBelowWow6432NodeFirst) {
  const std::string wow = "[Software\\\\Wow6432Node\\\\Infogrames\\\\RollerCoaster Tycoon 2 Setup] 0\n";
  const std::string plain = "[Software\\\\Infogrames\\\\RollerCoaster Tycoon 2 Setup] 0\n";
  const std::string wowPath = wow + "\"Path\"=\"C:\\\\Wow\"\n\n";
  const std::string plainPath = plain + "\"Path\"=\"C:\\\\Plain\"\n\n";
  // The first two cases swap the order in the file to show that it does not decide. In the fifth
  // the key below Wow6432Node exists without the value, and the answer is "" rather than C:\Plain:
  // the choice is made per key, with no falling back for a single value.
  const ViewCase cases[] = {
      {"both keys, the plain one first", plainPath + wowPath, "C:\\Wow"},
      {"both keys, Wow6432Node's first", wowPath + plainPath, "C:\\Wow"},
      {"only the plain key", plainPath, "C:\\Plain"},
      {"only below Wow6432Node", wowPath, "C:\\Wow"},
      {"the key below Wow6432Node without the value", plainPath + wow, ""},
      {"neither", "[Software\\\\Infogrames] 0\n", std::nullopt},
  };
  for (const ViewCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new prefix for each case, so the file of an earlier case cannot answer for this one. It is
    // declared before the variable that points to it and therefore outlives it.
    TempDir prefix;
    const std::string text = kHeader + c.body;
    CreateFile(prefix / "system.reg", Bytes(text.begin(), text.end()));
    const ScopedEnvironment scoped("WINEPREFIX", prefix.Path().c_str());
    TRegistry registry;
    ASSERT_EQ(registry.OpenKey(kSequelKey), c.path.has_value());
    if (c.path) {
      EXPECT_EQ(registry.ReadString("Path"), *c.path);
    }
  }
}

// ---------------------------------------------------------------------------------------
// Recorded paths mapped through a prefix's drive links.

struct MapCase {
  const char* recorded;
  std::string expected;  // relative to the prefix, or as recorded when it starts with '!'
};

TEST(MapRecordedPath, FollowsThePrefixsDriveLinksIgnoringCase) {
  TempDir prefix;
  fs::create_directories(prefix.Path() / "drive_c" / "Games" / "RCT2");
  fs::create_directories(prefix.Path() / "dosdevices");
  // The link target is relative to the directory holding the link, so ../drive_c leads from
  // dosdevices to its sibling.
  fs::create_directory_symlink("../drive_c", prefix.Path() / "dosdevices" / "c:");
  const ScopedEnvironment scoped("WINEPREFIX", prefix.Path().c_str());

  // Expected paths run through the link itself: the mapping does not resolve it to drive_c.
  const std::string c = (prefix.Path() / "dosdevices" / "c:").string();
  const MapCase cases[] = {
      {"C:\\Games\\RCT2", c + "/Games/RCT2"},
      {"c:\\GAMES\\rct2\\", c + "/Games/RCT2"},
      {"C:/Games//RCT2", c + "/Games/RCT2"},
      {"C:\\Games\\Gone", c + "/Games/Gone"},
      {"C:", c},
      {"D:\\Games", "!"},
      {"\\\\server\\share", "!"},
      {"relative\\path", "!"},
      {"", "!"},
  };
  for (const auto& m : cases)
    EXPECT_EQ(MapRecordedPath(m.recorded), m.expected == "!" ? std::string(m.recorded) : m.expected) << m.recorded;

  // A prefix without drive links leaves every path as recorded.
  fs::remove_all(prefix.Path() / "dosdevices");
  EXPECT_EQ(MapRecordedPath("C:\\Games\\RCT2"), "C:\\Games\\RCT2");
}

#endif

}  // namespace
