#include "platform/filecopy.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <system_error>
#include <vector>

#include "platform/utf8.h"

namespace fs = std::filesystem;

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

std::FILE* OpenFile(const fs::path& p, bool exclusiveWrite) {
#ifdef _WIN32
  return _wfopen(p.c_str(), exclusiveWrite ? L"wbx" : L"rb");
#else
  return std::fopen(p.c_str(), exclusiveWrite ? "wbx" : "rb");
#endif
}

// A new, empty file of our own in `folder`; the name is free when it is created.
FilePtr CreateTempIn(const fs::path& folder, fs::path& temp) {
  static std::atomic<unsigned> counter{0};
  static const unsigned seed = std::random_device{}();
  for (int attempt = 0; attempt < 16; ++attempt) {
    const unsigned n = seed ^ (counter++ * 2654435761u);
    char name[40];
    std::snprintf(name, sizeof name, ".ridescope-%08x.tmp", n);
    temp = folder / name;
    errno = 0;
    if (std::FILE* f = OpenFile(temp, true)) return FilePtr(f);
    if (errno != EEXIST) break;
  }
  return nullptr;
}

bool CopyData(std::FILE* in, std::FILE* out) {
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), in);
    if (n > 0 && std::fwrite(buffer.data(), 1, n, out) != n) return false;
    if (n < buffer.size()) return !std::ferror(in);
  }
}

}  // namespace

TCopyResult CopyFileSafely(const std::string& src, const std::string& dst, bool failIfExists) {
  if (src.find('\0') != std::string::npos || dst.find('\0') != std::string::npos) return TCopyResult::Failed;
  const fs::path from = PathFromUtf8(src), to = PathFromUtf8(dst);
  std::error_code ec;
  if (!fs::is_regular_file(from, ec)) return TCopyResult::Failed;
  FilePtr in(OpenFile(from, false));
  if (!in) return TCopyResult::Failed;
  if (fs::is_directory(to, ec)) return TCopyResult::Failed;
  if (failIfExists && fs::exists(fs::symlink_status(to, ec))) return TCopyResult::Exists;

  fs::path temp;
  FilePtr out = CreateTempIn(to.parent_path().empty() ? fs::path(".") : to.parent_path(), temp);
  if (!out) return TCopyResult::Failed;
  bool written = CopyData(in.get(), out.get());
  in.reset();
  written = std::fflush(out.get()) == 0 && written;
  written = std::fclose(out.release()) == 0 && written;
  const auto discard = [&temp](TCopyResult r) {
    std::error_code ignored;
    fs::remove(temp, ignored);
    return r;
  };
  if (!written) return discard(TCopyResult::Failed);
  // Like the system's own copy: the source's time and permission bits go along.
  if (const auto time = fs::last_write_time(from, ec); !ec) fs::last_write_time(temp, time, ec);
  if (const auto status = fs::status(from, ec); !ec) fs::permissions(temp, status.permissions() & fs::perms::all, ec);

  if (!failIfExists) {
    fs::rename(temp, to, ec);
    return ec ? discard(TCopyResult::Failed) : TCopyResult::Copied;
  }
  // A link gives the finished file its name only if the name is still free.
  fs::create_hard_link(temp, to, ec);
  if (!ec) return discard(TCopyResult::Copied);
  if (ec == std::errc::file_exists) return discard(TCopyResult::Exists);
  // File systems without hard links: a file that appears between the check and the
  // rename could still be replaced; there is no closer test with the standard library.
  if (fs::exists(fs::symlink_status(to, ec))) return discard(TCopyResult::Exists);
  fs::rename(temp, to, ec);
  return ec ? discard(TCopyResult::Failed) : TCopyResult::Copied;
}
