#include "support.h"

#include <atomic>
#include <fstream>
#include <random>

#include "decoding/rle.h"
#include "platform/utf8.h"

namespace fs = std::filesystem;

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  std::random_device rd;
  path_ = fs::temp_directory_path() /
          ("ridescope-test-" + std::to_string(rd()) + "-" + std::to_string(counter++));
  fs::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

std::string TempDir::operator/(const std::string& name) const { return Utf8FromPath(path_ / PathFromUtf8(name)); }

void CreateFile(const std::string& path, const Bytes& bytes) {
  const fs::path file = PathFromUtf8(path);
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes ReadFileBytes(const std::string& path) {
  std::ifstream in(PathFromUtf8(path), std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string TestData(const std::string& name) { return std::string(RIDESCOPE_TESTDATA) + "/" + name; }

TMemoryStream StreamOf(const Bytes& bytes) { return TMemoryStream(bytes); }

Bytes BytesOf(const TMemoryStream& s) { return Bytes(s.Bytes().begin(), s.Bytes().end()); }

Bytes WithTrailer(Bytes data, std::int32_t difference) {
  TMemoryStream s(data);
  const std::uint32_t stored = Checksum(s, false) + static_cast<std::uint32_t>(difference);
  for (int i = 0; i < 4; ++i) data.push_back(static_cast<std::uint8_t>(stored >> (8 * i)));
  return data;
}

