/*
 * Forwards interface calls to one shared pointer that starts on a do-nothing object, so Platform()
 * works before SetUi() has run.
 */
#include "platform/ui.h"

namespace {
class THeadlessUi final : public TUi {
 public:
  void ShowMessage(const std::string&) override {}
  // No, although Yes is the box's default.
  bool WarningYesNo(const std::string&) override { return false; }
  void ShowError(const std::string&) override {}
  TCursor Cursor() const override { return cursor_; }
  void SetCursor(TCursor cursor) override { cursor_ = cursor; }
  void ProcessMessages() override {}

 private:
  TCursor cursor_ = crDefault;
};

THeadlessUi headless;
TUi* current = &headless;
}  // namespace

TUi& Platform() { return *current; }
void SetUi(TUi* ui) { current = ui ? ui : &headless; }
