// The description of one file of the extension RIDESCOPE_FUZZ_EXT, as the file list's
// selection runs it: DescribeFileAt over a file, with the report going into a plain line
// list and no window. The input is written to a file under /dev/shm first, since the
// preview branches load their file by its path.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "browser/report/describe.h"
#include "fuzz/support.h"

namespace {

std::filesystem::path folder;
std::string path;

void RemoveFolder() {
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::error_code ec;
  std::filesystem::path base = "/dev/shm";
  if (!std::filesystem::is_directory(base, ec)) base = std::filesystem::temp_directory_path();
  folder = base / ("ridescope-fuzz-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  path = (folder / ("input" RIDESCOPE_FUZZ_EXT)).string();
  std::atexit(RemoveFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> file = SteerTrailer(data, size, KnownDifferences(RIDESCOPE_FUZZ_EXT));
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    if (!out) std::abort();
  }

  // What the main window keeps from file to file, kept here alike.
  static TDescribeState state;
  TStringList lines;
  TDescribeContext ctx = state.Context(lines);

  GameVersion version = gvUnknown;
  Guarded([&] { version = DescribeFileAt(ctx, path, TShowFlags{}, false); });
  if (version < gvUnknown || version > gvRCT2) std::abort();
  return 0;
}
