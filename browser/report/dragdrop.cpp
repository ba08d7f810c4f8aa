/*
 * Turns a drop on the folder tree into file copies. DropFiles builds the folder path from the node
 * texts through DropTargetPath, and CopyFilesInto then tries each source without overwriting,
 * repeating the copy with overwriting only after a Yes. CopyFileSafely writes the data under a
 * temporary name and gives the file its final name as the last step, so a failure part way leaves
 * an existing target as it was.
 */
#include "browser/report/dragdrop.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <system_error>
#include <vector>

#include "platform/ui.h"
#include "platform/utf8.h"

namespace fs = std::filesystem;

namespace {

// The last component by the platform's own rules: on a system without drives a file
// name may hold ':' or '\'.
std::string FileNameOf(const std::string& path) {
  return Utf8FromPath(PathFromUtf8(path).filename());
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// The x in the write mode makes the open fail when the name already exists, so CreateTempIn can
// claim a name without a separate check.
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
    // The multiplier is odd, so with 32-bit arithmetic the numbers of one run do not repeat until
    // the counter wraps; the random seed makes a clash with another process unlikely.
    const unsigned n = seed ^ (counter++ * 2654435761u);
    char name[40];
    std::snprintf(name, sizeof name, ".ridescope-%08x.tmp", n);
    temp = folder / name;
    errno = 0;
    if (std::FILE* f = OpenFile(temp, true)) return FilePtr(f);
    // Only a taken name is worth another try; a folder that cannot be written would fail the same
    // way each time.
    if (errno != EEXIST) break;
  }
  return nullptr;
}

bool CopyData(std::FILE* in, std::FILE* out) {
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), in);
    if (n > 0 && std::fwrite(buffer.data(), 1, n, out) != n) return false;
    // A short read is either the end of the file or an error, and ferror tells them apart. An
    // empty file reads 0 bytes, writes nothing and succeeds.
    if (n < buffer.size()) return !std::ferror(in);
  }
}

bool IsSeparator(char c, TPathStyle style) { return c == (style == TPathStyle::Drives ? '\\' : '/'); }

}  // namespace

bool IsDriveNodeText(const std::string& text) {
  if (text.size() < 4) return false;
  const std::size_t at = text.size() - 4;
  return text[at] == '(' && text[at + 2] == ':' && text[at + 3] == ')';
}

TDropPath DropTargetPath(const std::vector<std::string>& nodeTexts, TPathStyle style) {
  const std::string separator = style == TPathStyle::Drives ? "\\" : "/";
  TDropPath result;
  // Builds the path from its end. "Tracks", "Games", "Local Disk (C:)" gives "Tracks", then
  // "Games\Tracks", then "C:\Games\Tracks"; a drop on the drive itself gives "C:\".
  for (std::size_t i = 0; i < nodeTexts.size() && !result.Found; ++i) {
    const std::string& text = nodeTexts[i];
    const bool top = i + 1 == nodeTexts.size();
    result.Found = style == TPathStyle::Drives ? IsDriveNodeText(text) : top && text == "/";
    if (result.Found) {
      // The drive letter and its colon, or nothing before the root's separator.
      const std::string drive = style == TPathStyle::Drives ? text.substr(text.size() - 3, 2) : std::string();
      result.Path = drive + separator + result.Path;
    } else {
      result.Path = i == 0 ? text : text + separator + result.Path;
    }
  }
  return result;
}

TCopyResult CopyFileSafely(const std::string& src, const std::string& dst, bool failIfExists) {
  // The C open functions stop at a NUL, so such a path could open a different file from the one
  // named.
  if (src.find('\0') != std::string::npos || dst.find('\0') != std::string::npos) return TCopyResult::Failed;
  const fs::path from = PathFromUtf8(src), to = PathFromUtf8(dst);
  std::error_code ec;
  if (!fs::is_regular_file(from, ec)) return TCopyResult::Failed;
  FilePtr in(OpenFile(from, false));
  if (!in) return TCopyResult::Failed;
  if (fs::is_directory(to, ec)) return TCopyResult::Failed;
  // symlink_status looks at the link itself, so a symbolic link that points nowhere still counts
  // as existing.
  if (failIfExists && fs::exists(fs::symlink_status(to, ec))) return TCopyResult::Exists;

  fs::path temp;
  // The temporary file must share the target's folder, because hard links do not cross file
  // systems and a rename may not either. A bare file name has an empty parent, hence ".".
  FilePtr out = CreateTempIn(to.parent_path().empty() ? fs::path(".") : to.parent_path(), temp);
  if (!out) return TCopyResult::Failed;
  bool written = CopyData(in.get(), out.get());
  // When overwriting, src and dst may be the same file, and an open source could block the rename
  // on Windows.
  in.reset();
  // The calls stand before "&& written" so that they run even after a failed write. Buffered data
  // may reach the disk only here, so a full disk can show up as late as fclose.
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
  // Errors in copying time or permissions do not fail the copy, since the calls below set ec
  // afresh. The mask keeps only the read, write and execute bits.
  if (const auto status = fs::status(from, ec); !ec) fs::permissions(temp, status.permissions() & fs::perms::all, ec);

  if (!failIfExists) {
    fs::rename(temp, to, ec);
    return ec ? discard(TCopyResult::Failed) : TCopyResult::Copied;
  }
  // A link gives the finished file its name only if the name is still free.
  fs::create_hard_link(temp, to, ec);
  // The data now have two names; discard removes the temporary one and the file stays under dst.
  if (!ec) return discard(TCopyResult::Copied);
  if (ec == std::errc::file_exists) return discard(TCopyResult::Exists);
  // File systems without hard links: a file that appears between the check and the
  // rename could still be replaced; there is no closer test with the standard library.
  if (fs::exists(fs::symlink_status(to, ec))) return discard(TCopyResult::Exists);
  fs::rename(temp, to, ec);
  return ec ? discard(TCopyResult::Failed) : TCopyResult::Copied;
}

void CopyFilesInto(const std::string& folder, const std::vector<std::string>& sources) {
  for (const std::string& src : sources) {
    const std::string name = FileNameOf(src);
    const std::string dst = folder + name;
    if (src.size() > MaxCopyPathLength || dst.size() > MaxCopyPathLength) continue;
    if (CopyFileSafely(src, dst, true) != TCopyResult::Exists) continue;
    if (Platform().WarningYesNo(name + " already exists. Do you want to overwrite?")) CopyFileSafely(src, dst, false);
  }
}

void DropFiles(const std::vector<std::string>& nodeTextsFromDrop, const std::vector<std::string>& selectedSourcePaths,
               TPathStyle style) {
  if (nodeTextsFromDrop.empty()) return;
  TDropPath target = DropTargetPath(nodeTextsFromDrop, style);
  if (!target.Found) {
    Platform().ShowMessage("Sorry; unable to drag to \"" + target.Path + "\"");
    return;
  }
  // CopyFilesInto appends the file name directly, so "C:\Games" needs a separator here while "C:\"
  // already has one.
  if (target.Path.empty() || !IsSeparator(target.Path.back(), style)) target.Path += style == TPathStyle::Drives ? '\\' : '/';
  CopyFilesInto(target.Path, selectedSourcePaths);
}
