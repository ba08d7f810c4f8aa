#pragma once
// Shared helpers of the tests: temporary folders, fixture files, the real game files.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/graphics.h"
#include "platform/streams.h"
#include "platform/ui.h"
#include "platform/utf8.h"
#include "decoding/wide.h"
#include "encoders.h"

using Bytes = std::vector<std::uint8_t>;

// A fresh folder, removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  // The UTF-8 path of `name` in the folder.
  std::string operator/(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

// Paths in UTF-8.
void CreateFile(const std::string& path, const Bytes& bytes);
Bytes ReadFileBytes(const std::string& path);
// A real game file: the repository's copy (tests/data) when it has one, else the file of
// the folder that RIDESCOPE_TESTDATA names in the environment, else of the folder the
// build was configured with.
std::string TestData(const std::string& name);
// Why a test of these real files cannot run: those that neither folder holds and where
// they were looked for; empty when all are there.
std::string MissingTestData(const std::vector<std::string>& names);
// Those of `names` that are there, in their order.
std::vector<std::string> AvailableTestData(const std::vector<std::string>& names);
// Skips the test, saying why, unless every named real file is there.
#define SKIP_WITHOUT_TEST_DATA(...)                                  \
  do {                                                               \
    const std::string missingTestData_ = MissingTestData({__VA_ARGS__}); \
    if (!missingTestData_.empty()) GTEST_SKIP() << missingTestData_;  \
  } while (false)

// Sets (or with nullptr removes) an environment variable while it lives.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value);
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string name_, saved_;
  bool hadValue_ = false;
};

// The decoders take `path` while it lives; then the choice of environment and processor.
class ScopedDecoderPath {
 public:
  explicit ScopedDecoderPath(TDecoderPath path) { ForceDecoderPath(path); }
  ~ScopedDecoderPath() { ResetDecoderPath(); }
  ScopedDecoderPath(const ScopedDecoderPath&) = delete;
  ScopedDecoderPath& operator=(const ScopedDecoderPath&) = delete;
};
const char* DecoderPathName(TDecoderPath path);
inline void PrintTo(TDecoderPath path, std::ostream* os) { *os << DecoderPathName(path); }
// Skips the test, saying why, when this processor cannot run `path`.
#define SKIP_WITHOUT_DECODER_PATH(path)                                                          \
  do {                                                                                           \
    if ((path) == TDecoderPath::Wide && !HaveWideDecoding())                                     \
      GTEST_SKIP() << "the wide decoder paths need x86-64 with AVX-512 (VBMI and VBMI2) and a " \
                      "build with RIDESCOPE_WIDE; this run has the portable paths only";        \
  } while (false)

// The tests that hold the decoders to a reference run once per path.
class DecoderPathTest : public ::testing::TestWithParam<TDecoderPath> {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_DECODER_PATH(GetParam());
    ForceDecoderPath(GetParam());
  }
  void TearDown() override { ResetDecoderPath(); }
};
#define INSTANTIATE_DECODER_PATHS(suite)                                                                   \
  INSTANTIATE_TEST_SUITE_P(Paths, suite, ::testing::Values(TDecoderPath::Portable, TDecoderPath::Wide), \
                           [](const auto& info) { return std::string(DecoderPathName(info.param)); })
TMemoryStream StreamOf(const Bytes& bytes);
Bytes BytesOf(const TMemoryStream& s);
// Appends the 4-byte trailer that makes the file's checksum difference `difference`.
Bytes WithTrailer(Bytes data, std::int32_t difference);
// Records the boxes that non-window code shows and answers the questions with `Answer`.
class RecordingUi final : public TUi {
 public:
  RecordingUi() { SetUi(this); }
  ~RecordingUi() override { SetUi(nullptr); }
  void ShowMessage(const std::string& text) override { Messages.push_back(text); }
  bool WarningYesNo(const std::string& text) override {
    Questions.push_back(text);
    return Answer;
  }
  void ShowError(const std::string& text) override { Errors.push_back(text); }
  TCursor Cursor() const override { return cursor; }
  void SetCursor(TCursor c) override {
    cursor = c;
    if (c == crHourGlass) ++HourGlassShown;
  }
  void ProcessMessages() override {
    ++ProcessedMessages;
    if (OnProcessMessages) OnProcessMessages();
  }

  std::function<void()> OnProcessMessages;
  int ProcessedMessages = 0;
  std::vector<std::string> Messages, Questions, Errors;
  bool Answer = false;
  TCursor cursor = crDefault;
  int HourGlassShown = 0;
};

// Expects `call` to raise `E` with exactly `message`.
template <typename E, typename F>
void ExpectError(F call, const std::string& message) {
  try {
    call();
    ADD_FAILURE() << "no error, expected " << message;
  } catch (const E& e) {
    EXPECT_EQ(std::string(e.what()), message);
  }
}

// One row of a bitmap's pixels.
inline Bytes RowOf(const TBitmap& b, int row) {
  const std::uint8_t* p = b.ScanLine(row);
  return Bytes(p, p + b.Width());
}

inline bool AllZero(const TBitmap& b) {
  for (std::uint8_t v : b.Pixels())
    if (v != 0) return false;
  return true;
}
