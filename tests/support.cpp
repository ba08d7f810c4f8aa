/*
 * Gives tests temporary folders, fixture files, scoped environment variables and the real game
 * files. Fixture paths are UTF-8 strings that become filesystem paths just before use. A real
 * file's name is resolved in the repository's folder first and then in the outside one, which is
 * looked up in the environment on each call, so a ScopedEnvironment takes effect at once.
 */
#include "support.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <random>

#include "decoding/rle.h"
#include "platform/utf8.h"

namespace fs = std::filesystem;

// The random number keeps test processes running side by side apart, and the counter keeps folders
// of one process apart even if the random number repeats.
TempDir::TempDir() {
  static std::atomic<int> counter{0};
  std::random_device rd;
  path_ = fs::temp_directory_path() /
          ("ridescope-test-" + std::to_string(rd()) + "-" + std::to_string(counter++));
  fs::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  // A test may have taken rights away from the folder, which could block the removal. Both calls
  // report through `ec`, because a destructor must not throw.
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

namespace {

// The real files that the repository carries, by their licences.
fs::path OwnTestData() { return fs::path(RIDESCOPE_OWN_TESTDATA).lexically_normal(); }

// The other real files, outside the repository.
fs::path OutsideTestData() {
  const char* named = std::getenv("RIDESCOPE_TESTDATA");
  // A variable that is set but empty counts as not set.
  return (named && *named ? fs::path(named) : fs::path(RIDESCOPE_TESTDATA)).lexically_normal();
}

bool HaveTestData(const std::string& name) {
  std::error_code ec;
  return fs::is_regular_file(PathFromUtf8(TestData(name)), ec);
}

}  // namespace

std::string TestData(const std::string& name) {
  std::error_code ec;
  const fs::path own = OwnTestData() / PathFromUtf8(name);
  // A name found in neither folder still gives a path, in the outside folder, so HaveTestData has
  // to check the result again.
  return Utf8FromPath(fs::is_regular_file(own, ec) ? own : OutsideTestData() / PathFromUtf8(name));
}

std::string MissingTestData(const std::vector<std::string>& names) {
  std::string missing;
  for (const auto& name : names)
    if (!HaveTestData(name)) missing += (missing.empty() ? "" : ", ") + name;
  if (missing.empty()) return missing;
  return "real game files not found: " + missing + " (looked in " + OwnTestData().string() + " and " +
         OutsideTestData().string() + "; set RIDESCOPE_TESTDATA to a folder that holds them)";
}

std::vector<std::string> AvailableTestData(const std::vector<std::string>& names) {
  std::vector<std::string> there;
  for (const auto& name : names)
    if (HaveTestData(name)) there.push_back(name);
  return there;
}

namespace {

void SetEnvironment(const std::string& name, const char* value) {
#ifdef _WIN32
  _putenv_s(name.c_str(), value ? value : "");
#else
  if (value)
    setenv(name.c_str(), value, 1);
  else
    unsetenv(name.c_str());
#endif
}

}  // namespace

ScopedEnvironment::ScopedEnvironment(const char* name, const char* value) : name_(name) {
  if (const char* old = std::getenv(name)) {
    // Tells a variable that was set to an empty text from one that was not set. The text is copied
    // because the pointer from getenv may not outlive the change below.
    hadValue_ = true;
    saved_ = old;
  }
  SetEnvironment(name_, value);
}

ScopedEnvironment::~ScopedEnvironment() { SetEnvironment(name_, hadValue_ ? saved_.c_str() : nullptr); }

const char* DecoderPathName(TDecoderPath path) { return path == TDecoderPath::Wide ? "Wide" : "Portable"; }

TMemoryStream StreamOf(const Bytes& bytes) { return TMemoryStream(bytes); }

Bytes BytesOf(const TMemoryStream& s) { return Bytes(s.Bytes().begin(), s.Bytes().end()); }

Bytes WithTrailer(Bytes data, std::int32_t difference) {
  TMemoryStream s(data);
  // The sum is taken before the trailer is appended, and unsigned arithmetic lets a negative
  // difference wrap: a sum of 10 with a difference of -3 stores 7.
  const std::uint32_t stored = Checksum(s, false) + static_cast<std::uint32_t>(difference);
  const Bytes trailer = LE32(stored);
  data.insert(data.end(), trailer.begin(), trailer.end());
  return data;
}

