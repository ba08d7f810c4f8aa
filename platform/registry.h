#pragma once
// Read-only access to HKEY_LOCAL_MACHINE. On Windows the native registry through its
// 32-bit view (the game's installers are 32-bit); elsewhere the registry file of the
// Wine prefix ($WINEPREFIX, else ~/.wine), where a game installed under Wine records
// the same keys.

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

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
  // The value of the open key; empty when the value does not exist. A value that is not a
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
