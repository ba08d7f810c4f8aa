#pragma once
// Read-only access to HKEY_LOCAL_MACHINE. On Windows the native registry through its
// 32-bit view (the game's installers are 32-bit); elsewhere the registry file of the
// Wine prefix ($WINEPREFIX, else ~/.wine), where a game installed under Wine records
// the same keys.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class ERegistryException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TRegistry {
 public:
  TRegistry();
  ~TRegistry();
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;

  // Opens a key below HKEY_LOCAL_MACHINE without creating it; false when it does not exist.
  bool OpenKey(const std::string& key);
  // The value of the open key, as UTF-8; empty when the value does not exist. A value that is not a
  // string raises ERegistryException "Invalid data type for '<name>'".
  std::string ReadString(const std::string& name);
  void CloseKey();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A path as an installer recorded it ("C:\Games\RCT2"), as this system opens it: on
// Windows unchanged; elsewhere resolved through the Wine prefix's drive links, or
// unchanged when it names no drive of the prefix.
std::string MapRecordedPath(const std::string& recorded);

// The registry file of a Wine prefix (system.reg, the machine hive), parsed from its text.
struct TRegFileValue {
  // The registry's type code: 1 string, 2 expandable string, 3 binary, 4 dword, ...
  std::uint32_t Type = 0;
  // String types (1 and 2, also when written as hex): the text as UTF-8, without the
  // terminating NULs.
  std::string Text;
  // Every other type: its bytes (a dword little-endian).
  std::vector<std::uint8_t> Data;
  bool IsString() const { return Type == 1 || Type == 2; }
};
// Names compare case-insensitively: maps keyed by lower-cased name, the default
// value ("@") under "".
using TRegFileKey = std::map<std::string, TRegFileValue>;
// Keys by lower-cased path below the hive, components joined by single backslashes.
using TRegFileHive = std::map<std::string, TRegFileKey>;

TRegFileHive ParseRegistryFile(std::string_view text);
// The key at `path` (any case, leading backslashes ignored); nullptr when absent.
const TRegFileKey* FindRegFileKey(const TRegFileHive& hive, std::string_view path);
