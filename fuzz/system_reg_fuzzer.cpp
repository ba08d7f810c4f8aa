// ParseRegistryFile over the text of a Wine prefix's system.reg, which every start-up
// reads from outside the program, then the look-ups the start-up makes in the hive. What
// the parser gives must hold together: every key is found again by its path, a string
// value is valid UTF-8 and has no bytes, another value has no text. (A value's type does
// not fix its size: hex(4): and str(4): give a dword of any length, as the registry
// itself allows.)

#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/registry.h"
#include "platform/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const TRegFileHive hive = ParseRegistryFile(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const auto& [path, key] : hive) {
    if (FindRegFileKey(hive, path) != &key || FindRegFileKey(hive, "\\" + path) != &key) std::abort();
    for (const auto& [name, value] : key) {
      const bool wellFormed = value.IsString()
                                  ? value.Data.empty() && Utf8FromUtf16(Utf16FromUtf8(value.Text)) == value.Text
                                  : value.Text.empty();
      if (!wellFormed) std::abort();
    }
  }
  // The game's keys, in both views of a 64-bit prefix, found whatever their case.
  for (const std::string path : {"Software\\Wow6432Node\\Infogrames\\RollerCoaster Tycoon 2 Setup",
                                 "Software\\Infogrames\\RollerCoaster Tycoon 2 Setup",
                                 "Software\\Wow6432Node\\Fish Technology Group\\RollerCoaster Tycoon Setup",
                                 "Software\\Fish Technology Group\\RollerCoaster Tycoon Setup"}) {
    std::string upper = path;
    for (char& c : upper)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (FindRegFileKey(hive, path) != FindRegFileKey(hive, upper)) std::abort();
  }
  return 0;
}
