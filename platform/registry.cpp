/*
 * Reads string values of the machine hive through one open key at a time. On Windows the calls go
 * to the native API; elsewhere the first OpenKey parses system.reg into nested maps, and later
 * calls only look things up there. The parser joins continued lines, undoes the escapes and turns
 * each value into text or bytes. Names and paths are lowered both when stored and when looked up,
 * which is what makes the lookups ignore case. MapRecordedPath works without an open key and turns
 * a recorded drive path into one below the prefix.
 */
#include "platform/registry.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/streams.h"
#include "platform/utf8.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace {

ERegistryException InvalidType(const std::string& name) {
  return ERegistryException("Invalid data type for '" + name + "'");
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The escaped text from `pos` up to the unescaped `end`, which it steps over. Wine
// writes characters beyond ASCII as \x and up to four hex digits (UTF-16 code units),
// control characters as C or octal escapes, and a backslash before '\' and the
// delimiters. False when `end` never comes.
bool Unescape(std::string_view line, std::size_t& pos, char end, std::u16string& out) {
  out.clear();
  while (pos < line.size()) {
    const char c = line[pos];
    if (c == end) {
      ++pos;
      return true;
    }
    if (c != '\\' && static_cast<unsigned char>(c) < 0x80) {
      out += static_cast<char16_t>(c);
      ++pos;
      continue;
    }
    if (c != '\\') {
      // Wine writes only ASCII; a hand-edited file may hold UTF-8.
      std::size_t n = pos + 1;
      while (n < line.size() && (static_cast<unsigned char>(line[n]) & 0xC0) == 0x80) ++n;
      // Converts the whole run of a lead byte and its continuation bytes at once, since a single
      // byte of it is not a character.
      out += Utf16FromUtf8(line.substr(pos, n - pos));
      pos = n;
      continue;
    }
    if (++pos >= line.size()) return false;
    const char e = line[pos++];
    switch (e) {
      case 'a': out += u'\a'; break;
      case 'b': out += u'\b'; break;
      case 'e': out += char16_t(0x1B); break;
      case 'f': out += u'\f'; break;
      case 'n': out += u'\n'; break;
      case 'r': out += u'\r'; break;
      case 't': out += u'\t'; break;
      case 'v': out += u'\v'; break;
      case 'x': {
        unsigned v = 0;
        // Stops at the first character that is no hex digit, so \xe9 and \x00e9 both give the unit
        // 0x00E9, while a fifth digit is taken as plain text.
        for (int digits = 0; digits < 4 && pos < line.size() && HexDigit(line[pos]) >= 0; ++digits)
          v = v * 16 + static_cast<unsigned>(HexDigit(line[pos++]));
        out += static_cast<char16_t>(v);
        break;
      }
      case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': {
        unsigned v = static_cast<unsigned>(e - '0');
        // The first digit is already in `v`, so at most two more follow: \33 gives 3 * 8 + 3 = 27.
        for (int digits = 1; digits < 3 && pos < line.size() && line[pos] >= '0' && line[pos] <= '7'; ++digits)
          v = v * 8 + static_cast<unsigned>(line[pos++] - '0');
        out += static_cast<char16_t>(v);
        break;
      }
      default: out += static_cast<char16_t>(static_cast<unsigned char>(e)); break;
    }
  }
  return false;
}

// Comma-separated hex bytes ("01,ff,..."); false at anything else.
bool ParseHexBytes(std::string_view s, std::vector<std::uint8_t>& out) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  while (i < s.size()) {
    if (i + 1 >= s.size() || HexDigit(s[i]) < 0 || HexDigit(s[i + 1]) < 0) return false;
    out.push_back(static_cast<std::uint8_t>(HexDigit(s[i]) * 16 + HexDigit(s[i + 1])));
    i += 2;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    // The test also steps over the comma. A trailing comma is accepted, because the loop then ends
    // with nothing left to read.
    if (i < s.size() && s[i++] != ',') return false;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  }
  return true;
}

// The text of a string type written as hex: UTF-16LE units up to the first NUL.
std::string TextOfHex(const std::vector<std::uint8_t>& bytes) {
  std::u16string units;
  // An odd last byte is left out. The bytes 43 00 3a 00 00 00 give "C:".
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto u = static_cast<char16_t>(LoadLE<std::uint16_t>(&bytes[i]));
    if (u == 0) break;
    units += u;
  }
  return Utf8FromUtf16(units);
}

// The data after "name=": a quoted string, str(N):"...", dword:XXXXXXXX, hex:... or
// hex(N):...; false for anything else.
bool ParseData(std::string_view data, TRegFileValue& v) {
  std::u16string text;
  std::size_t pos = 0;
  if (data.substr(0, 1) == "\"") {
    v.Type = 1;
    pos = 1;
  } else if (data.substr(0, 4) == "str(" || data.substr(0, 4) == "hex(") {
    const auto close = data.find("):", 4);
    // Allows one to eight hex digits between the brackets, which is what fits the 32-bit type.
    if (close == std::string_view::npos || close == 4 || close > 12) return false;
    std::uint32_t type = 0;
    for (std::size_t i = 4; i < close; ++i) {
      const int d = HexDigit(data[i]);
      if (d < 0) return false;
      type = type * 16 + static_cast<std::uint32_t>(d);
    }
    v.Type = type;
    if (data[0] == 'h') {
      if (!ParseHexBytes(data.substr(close + 2), v.Data)) return false;
      // Strings end up in Text alone, so readers need not know whether the file held them quoted
      // or as hex.
      if (v.IsString()) {
        v.Text = TextOfHex(v.Data);
        v.Data.clear();
      }
      return true;
    }
    if (data.substr(close + 2, 1) != "\"") return false;
    // Just past the opening quote: in str(2):"..." the bracket is at 5, the quote at 7 and the
    // text starts at 8.
    pos = close + 3;
  } else if (data.substr(0, 4) == "hex:") {
    v.Type = 3;
    return ParseHexBytes(data.substr(4), v.Data);
  } else if (data.substr(0, 6) == "dword:") {
    const std::string_view digits = data.substr(6);
    if (digits.empty() || digits.size() > 8) return false;
    std::uint32_t d = 0;
    for (char c : digits) {
      if (HexDigit(c) < 0) return false;
      d = d * 16 + static_cast<std::uint32_t>(HexDigit(c));
    }
    v.Type = 4;
    v.Data.resize(4);
    // The digits are written most significant first but stored little-endian: dword:0000000a
    // becomes 0a 00 00 00.
    StoreLE(v.Data.data(), d);
    return true;
  } else {
    return false;
  }
  if (!Unescape(data, pos, '"', text)) return false;
  if (v.IsString()) {
    v.Text = Utf8FromUtf16(text);
  } else {
    // A multi-string or other type written as text: its UTF-16LE bytes with the NUL.
    text += u'\0';
    // Two bytes per unit: str(7):"a" becomes 61 00 00 00.
    v.Data.resize(2 * text.size());
    for (std::size_t i = 0; i < text.size(); ++i) StoreLE(v.Data.data() + 2 * i, static_cast<std::uint16_t>(text[i]));
  }
  return true;
}

// The key path as the hive's maps hold it: lower case, no leading backslash.
std::string KeyOf(std::string_view path) {
  while (!path.empty() && path.front() == '\\') path.remove_prefix(1);
  return Lower(path);
}

}  // namespace

TRegFileHive ParseRegistryFile(std::string_view text) {
  TRegFileHive hive;
  // Points into `hive`. Adding further keys does not invalidate it, since map nodes stay where
  // they are.
  TRegFileKey* current = nullptr;
  std::size_t at = 0;
  std::string line;
  while (at < text.size()) {
    // One logical line: a line ending in a backslash goes on after the next one's
    // leading blanks (long hex data).
    line.clear();
    for (;;) {
      std::size_t nl = text.find('\n', at);
      if (nl == std::string_view::npos) nl = text.size();
      std::string_view part = text.substr(at, nl - at);
      at = nl + 1;
      if (!part.empty() && part.back() == '\r') part.remove_suffix(1);
      if (!line.empty()) {
        while (!part.empty() && (part.front() == ' ' || part.front() == '\t')) part.remove_prefix(1);
      }
      line += part;
      // A backslash on the last line of the text has nothing to join, so it stays. Otherwise
      // "hex:01,\" followed by "  02" becomes "hex:01,02".
      if (line.empty() || line.back() != '\\' || at >= text.size()) break;
      line.pop_back();
    }
    if (line.empty()) continue;
    std::u16string name;
    std::size_t pos = 1;
    if (line[0] == '[') {
      // A header that never closes clears `current`, so the values below it are skipped instead of
      // landing in the previous key. Text after the bracket is not looked at. A key seen twice
      // collects the values of both sections.
      current = Unescape(line, pos, ']', name) ? &hive[KeyOf(Utf8FromUtf16(name))] : nullptr;
      continue;
    }
    // Drops everything before the first key, such as the file's heading.
    if (!current) continue;
    if (line[0] == '@') {
      name.clear();
    } else if (line[0] != '"' || !Unescape(line, pos, '"', name)) {
      continue;
    }
    // For "@" `pos` is still 1, so the equals sign must follow directly; for a quoted name it
    // stands just past the closing quote.
    if (pos >= line.size() || line[pos] != '=') continue;
    TRegFileValue value;
    // A later value of the same name replaces the earlier one. Data that cannot be parsed leaves
    // no entry, so that value reads as missing.
    if (ParseData(std::string_view(line).substr(pos + 1), value)) (*current)[Lower(Utf8FromUtf16(name))] = std::move(value);
  }
  return hive;
}

// The pointer leads into `hive` and is valid only as long as that map keeps the key.
const TRegFileKey* FindRegFileKey(const TRegFileHive& hive, std::string_view path) {
  const auto it = hive.find(KeyOf(path));
  return it == hive.end() ? nullptr : &it->second;
}

#ifdef _WIN32

struct TRegistry::Impl {
  HKEY key = nullptr;
};

TRegistry::TRegistry() : impl_(std::make_unique<Impl>()) {}
TRegistry::~TRegistry() { CloseKey(); }

namespace {
std::wstring Wide(const std::string& utf8) {
  const std::u16string units = Utf16FromUtf8(utf8);
  // Copying unit by unit works because wchar_t is 16 bits wide on Windows.
  return std::wstring(units.begin(), units.end());
}
}  // namespace

bool TRegistry::OpenKey(const std::string& key) {
  // The old key is closed first, so after a failed open no key is open and ReadString returns
  // empty text.
  CloseKey();
  HKEY h = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, Wide(key).c_str(), 0, KEY_READ | KEY_WOW64_32KEY, &h) != ERROR_SUCCESS)
    return false;
  impl_->key = h;
  return true;
}

std::string TRegistry::ReadString(const std::string& name) {
  if (!impl_->key) return {};
  const std::wstring wideName = Wide(name);
  DWORD type = 0, size = 0;
  // Without a buffer this call only reports the type and the size in bytes.
  LSTATUS status = RegQueryValueExW(impl_->key, wideName.c_str(), nullptr, &type, nullptr, &size);
  if (status != ERROR_SUCCESS) return {};
  if (type != REG_SZ && type != REG_EXPAND_SZ) throw InvalidType(name);
  // The value may grow between the two calls; ask again with the size it reports.
  std::vector<BYTE> bytes;
  do {
    bytes.resize(size);
    status = RegQueryValueExW(impl_->key, wideName.c_str(), nullptr, &type, bytes.data(), &size);
  } while (status == ERROR_MORE_DATA);
  if (status != ERROR_SUCCESS) return {};
  // The type is checked again because the value may have been replaced between the calls.
  if (type != REG_SZ && type != REG_EXPAND_SZ) throw InvalidType(name);
  std::u16string units;
  // Goes by the reported size, not by a terminator, since a stored string may lack one or carry
  // several.
  for (DWORD i = 0; i + 1 < size; i += 2) units += static_cast<char16_t>(LoadLE<std::uint16_t>(&bytes[i]));
  while (!units.empty() && units.back() == u'\0') units.pop_back();
  return Utf8FromUtf16(units);
}

void TRegistry::CloseKey() {
  if (impl_ && impl_->key) {
    RegCloseKey(impl_->key);
    impl_->key = nullptr;
  }
}

std::string MapRecordedPath(const std::string& recorded) { return recorded; }

#else

namespace {

fs::path WinePrefix() {
  // A variable that is set but empty counts as not set. With neither usable the path is empty,
  // which callers take as no prefix.
  if (const char* p = std::getenv("WINEPREFIX"); p && *p) return p;
  if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h) / ".wine";
  return {};
}

}  // namespace

struct TRegistry::Impl {
  TRegFileHive hive;
  bool loaded = false;
  // Points into `hive`, so the hive must not be replaced while a key is open; OpenKey fills it
  // once, after CloseKey.
  const TRegFileKey* key = nullptr;
};

TRegistry::TRegistry() : impl_(std::make_unique<Impl>()) {}
TRegistry::~TRegistry() = default;

bool TRegistry::OpenKey(const std::string& key) {
  CloseKey();
  if (!impl_->loaded) {
    const fs::path prefix = WinePrefix();
    if (!prefix.empty()) {
      std::ifstream in(prefix / "system.reg", std::ios::binary);
      impl_->hive = ParseRegistryFile(std::string(std::istreambuf_iterator<char>(in), {}));
    }
    // Set even when there was no file to read, so a missing prefix gives an empty hive and is not
    // tried again by this object.
    impl_->loaded = true;
  }
  // The game's installers are 32-bit: a 64-bit prefix keeps their keys below
  // Wow6432Node, where the native 32-bit view looks first.
  const std::string k = KeyOf(key);
  // 9 is the length of "software\", so Software\Foo is first sought as software\wow6432node\foo.
  // The plain path is tried only if that is absent.
  if (k.rfind("software\\", 0) == 0) impl_->key = FindRegFileKey(impl_->hive, "software\\wow6432node\\" + k.substr(9));
  if (!impl_->key) impl_->key = FindRegFileKey(impl_->hive, k);
  return impl_->key != nullptr;
}

std::string TRegistry::ReadString(const std::string& name) {
  if (!impl_->key) return {};
  auto it = impl_->key->find(Lower(name));
  if (it == impl_->key->end()) return {};
  // A missing value gives empty text above, but one of another type raises.
  if (!it->second.IsString()) throw InvalidType(name);
  return it->second.Text;
}

void TRegistry::CloseKey() { impl_->key = nullptr; }

std::string MapRecordedPath(const std::string& recorded) {
  if (recorded.size() < 2 || recorded[1] != ':' || !std::isalpha(static_cast<unsigned char>(recorded[0])))
    return recorded;
  const fs::path prefix = WinePrefix();
  if (prefix.empty()) return recorded;
  // The links in dosdevices have lower-case names with the colon, so "C:" is looked up as "c:".
  std::string drive = Lower(recorded.substr(0, 2));
  fs::path p = prefix / "dosdevices" / drive;
  std::error_code ec;
  if (!fs::exists(p, ec)) return recorded;
  // The rest, one component at a time; Windows names ignore case, so match that way
  // when the exact name is not there.
  std::string rest = recorded.substr(2);
  std::size_t i = 0;
  while (i < rest.size()) {
    while (i < rest.size() && (rest[i] == '\\' || rest[i] == '/')) ++i;
    std::size_t j = i;
    while (j < rest.size() && rest[j] != '\\' && rest[j] != '/') ++j;
    if (j > i) {
      const std::string part = rest.substr(i, j - i);
      fs::path next = p / part;
      if (!fs::exists(next, ec)) {
        // Listing a folder that does not exist sets `ec` and yields no entries, so from the first
        // missing component on the names stay as recorded.
        for (const auto& entry : fs::directory_iterator(p, ec)) {
          if (Lower(entry.path().filename().string()) == Lower(part)) {
            next = entry.path();
            break;
          }
        }
      }
      p = next;
    }
    // Runs of separators collapse here, and a trailing one is dropped.
    i = j;
  }
  return p.string();
}

#endif
