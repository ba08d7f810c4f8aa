#pragma once
// Shared helpers of the tests: temporary folders, fixture files, the real game files.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/graphics.h"
#include "platform/streams.h"
#include "platform/ui.h"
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
// A file of the real game files folder.
std::string TestData(const std::string& name);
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
