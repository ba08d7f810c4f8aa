#pragma once
// What non-window code needs of the user interface: message boxes, the screen cursor
// and letting pending events run. The program installs the Qt implementation; without
// it (tests of decoders, tools) boxes answer at once and nothing is shown.

#include <string>

enum TCursor { crDefault = 0, crHourGlass = -11 };

class TUi {
 public:
  virtual ~TUi() = default;
  // Plain box captioned with the application title, one OK button.
  virtual void ShowMessage(const std::string& text) = 0;
  // Warning box captioned "Warning" with Yes (default) and No; true for Yes.
  virtual bool WarningYesNo(const std::string& text) = 0;
  // The application's box for an error that escaped a handler.
  virtual void ShowError(const std::string& text) = 0;
  virtual TCursor Cursor() const = 0;
  virtual void SetCursor(TCursor cursor) = 0;
  virtual void ProcessMessages() = 0;
};

// Never null.
TUi& Platform();
// nullptr puts back the headless default.
void SetUi(TUi* ui);

// Shows the hourglass for its lifetime and puts the previous cursor back, also when an
// error leaves the scope.
class TCursorGuard {
 public:
  explicit TCursorGuard(TCursor cursor = crHourGlass) : saved_(Platform().Cursor()) { Platform().SetCursor(cursor); }
  ~TCursorGuard() { Platform().SetCursor(saved_); }
  TCursorGuard(const TCursorGuard&) = delete;
  TCursorGuard& operator=(const TCursorGuard&) = delete;

 private:
  TCursor saved_;
};
