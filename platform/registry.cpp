#include "platform/registry.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace {
ERegistryException InvalidType(const std::string& name) {
  return ERegistryException("Invalid data type for '" + name + "'");
}
}  // namespace

#ifdef _WIN32

struct TRegistry::Impl {
  HKEY key = nullptr;
};

TRegistry::TRegistry() : impl_(std::make_unique<Impl>()) {}
TRegistry::~TRegistry() { CloseKey(); }

bool TRegistry::OpenKey(const std::string& key) {
  CloseKey();
  HKEY h = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ | KEY_WOW64_32KEY, &h) != ERROR_SUCCESS)
    return false;
  impl_->key = h;
  return true;
}

std::string TRegistry::ReadString(const std::string& name) {
  if (!impl_->key) return {};
  DWORD type = 0, size = 0;
  if (RegQueryValueExA(impl_->key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return {};
  if (type != REG_SZ && type != REG_EXPAND_SZ) throw InvalidType(name);
  std::string value(size, '\0');
  if (size > 0 &&
      RegQueryValueExA(impl_->key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &size) !=
          ERROR_SUCCESS)
    return {};
  value.resize(size);
  while (!value.empty() && value.back() == '\0') value.pop_back();
  return value;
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
  if (const char* p = std::getenv("WINEPREFIX"); p && *p) return p;
  if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h) / ".wine";
  return {};
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// One value as the registry file stores it: its type tag and its raw text.
struct RegValue {
  bool isString = false;
  std::string text;
};

// Undoes the escapes of a quoted string; `pos` is just after the opening quote.
std::string Unquote(const std::string& line, std::size_t pos) {
  std::string out;
  while (pos < line.size() && line[pos] != '"') {
    char c = line[pos++];
    if (c != '\\' || pos >= line.size()) {
      out += c;
      continue;
    }
    char e = line[pos++];
    switch (e) {
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case '0': out += '\0'; break;
      case 'x': {
        unsigned v = 0;
        int digits = 0;
        while (pos < line.size() && digits < 4 && std::isxdigit(static_cast<unsigned char>(line[pos]))) {
          v = v * 16 + static_cast<unsigned>(std::stoi(std::string(1, line[pos]), nullptr, 16));
          ++pos;
          ++digits;
        }
        out += v < 256 ? static_cast<char>(v) : '?';
        break;
      }
      default: out += e; break;
    }
  }
  return out;
}

// Keys of the machine hive, lower-cased, each with its values by lower-cased name.
using Hive = std::map<std::string, std::map<std::string, RegValue>>;

Hive LoadHive(const fs::path& file) {
  Hive hive;
  std::ifstream in(file, std::ios::binary);
  std::string line;
  std::map<std::string, RegValue>* current = nullptr;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (line[0] == '[') {
      const auto close = line.find(']');
      std::string key = line.substr(1, close == std::string::npos ? std::string::npos : close - 1);
      std::string plain;  // "\\" in the file stands for one backslash
      for (std::size_t i = 0; i < key.size(); ++i) {
        if (key[i] == '\\' && i + 1 < key.size() && key[i + 1] == '\\') ++i;
        plain += key[i];
      }
      current = &hive[Lower(plain)];
      continue;
    }
    if (!current || line[0] != '"') continue;
    // "name"=value
    std::string name;
    std::size_t i = 1;
    while (i < line.size() && line[i] != '"') {
      if (line[i] == '\\' && i + 1 < line.size()) ++i;
      name += line[i++];
    }
    i += 1;
    if (i >= line.size() || line[i] != '=') continue;
    ++i;
    RegValue v;
    if (line.compare(i, 1, "\"") == 0) {
      v.isString = true;
      v.text = Unquote(line, i + 1);
    } else if (line.compare(i, 8, "str(2):\"") == 0) {
      v.isString = true;
      v.text = Unquote(line, i + 8);
    } else {
      v.text = line.substr(i);
    }
    (*current)[Lower(name)] = v;
    // Continued hex lines end in a backslash; the parts are never strings.
    while (!line.empty() && line.back() == '\\' && std::getline(in, line)) {
    }
  }
  return hive;
}

}  // namespace

struct TRegistry::Impl {
  Hive hive;
  bool loaded = false;
  std::map<std::string, RegValue>* key = nullptr;
};

TRegistry::TRegistry() : impl_(std::make_unique<Impl>()) {}
TRegistry::~TRegistry() = default;

bool TRegistry::OpenKey(const std::string& key) {
  CloseKey();
  if (!impl_->loaded) {
    const fs::path prefix = WinePrefix();
    if (!prefix.empty()) impl_->hive = LoadHive(prefix / "system.reg");
    impl_->loaded = true;
  }
  std::string k = Lower(key);
  while (!k.empty() && k.front() == '\\') k.erase(k.begin());
  auto it = impl_->hive.find(k);
  // A 64-bit prefix keeps 32-bit programs' keys below Wow6432Node.
  if (it == impl_->hive.end() && k.rfind("software\\", 0) == 0)
    it = impl_->hive.find("software\\wow6432node\\" + k.substr(9));
  if (it == impl_->hive.end()) return false;
  impl_->key = &it->second;
  return true;
}

std::string TRegistry::ReadString(const std::string& name) {
  if (!impl_->key) return {};
  auto it = impl_->key->find(Lower(name));
  if (it == impl_->key->end()) return {};
  if (!it->second.isString) throw InvalidType(name);
  return it->second.text;
}

void TRegistry::CloseKey() { impl_->key = nullptr; }

std::string MapRecordedPath(const std::string& recorded) {
  if (recorded.size() < 2 || recorded[1] != ':' || !std::isalpha(static_cast<unsigned char>(recorded[0])))
    return recorded;
  const fs::path prefix = WinePrefix();
  if (prefix.empty()) return recorded;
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
        for (const auto& entry : fs::directory_iterator(p, ec)) {
          if (Lower(entry.path().filename().string()) == Lower(part)) {
            next = entry.path();
            break;
          }
        }
      }
      p = next;
    }
    i = j;
  }
  return p.string();
}

#endif
