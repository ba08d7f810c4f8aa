#pragma once
// The main window: folder tree and file list above, report text and picture preview
// below. The state that lives for the whole run is this module's.

#include <QMainWindow>
#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "browser/report/describe.h"
#include "decoding/objfiles.h"
#include "decoding/rle.h"
#include "platform/graphics.h"
#include "platform/strings.h"

namespace Ui {
class TMainForm;
}
class QPlainTextEdit;
class QPainter;
class TAboutBox;
class TFilterDlg;
class TShellListView;
class TShellTreeView;

class TMainForm;

// Module state, created by the main window's creation handler and freed with it.
extern TMainForm* MainForm;
// Held in place rather than on the heap, so that it exists whenever the window does:
// what fails while it builds itself it reports, and it keeps what it built.
extern std::optional<TDATObject> ObjectReader;
extern std::unique_ptr<TBitmap> TrackImageBitmap;
extern std::unique_ptr<TBitmap> ObjectImageBitmap;
extern int PreviewKind;
extern std::array<bool, 10001> DescribedItems;
extern bool SelectingAll;
extern std::string SeparatorLine;
extern float UpperHeightRatio;
extern float TreeWidthRatio;
extern float PreviewWidthRatio;
extern std::unique_ptr<TChunkStreams> ChunkStreams;
extern TAboutBox* AboutBox;
extern TFilterDlg* FilterDlg;

// The report text area as a list of lines.
class TMemoLines final : public TStrings {
 public:
  explicit TMemoLines(QPlainTextEdit* memo) : memo_(memo) {}
  void Add(const std::string& line) override;
  // The lines as if added one by one, in one edit of the text area.
  void AddLines(std::span<const std::string> lines);
  void Clear() override;
  std::vector<std::string> Lines() const;

 private:
  QPlainTextEdit* memo_;
};

class TMainForm : public QMainWindow {
  Q_OBJECT

 public:
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  GameVersion DescribeFile(int ListIndex, bool ShowOriginal, bool ShowCFAA, bool ShowLL, bool ShowRCT2,
                           bool AddSeparator);

  // Event handlers, named after the control and the event.
  void FormCreate();
  void FormDestroy();
  void FormResize();
  void FormPaint();
  void VerticalSplitterMoved();
  void UpperHorizSplitterMoved();
  void LowerHorizSplitterMoved();
  void ExitItemClick();
  void ShellTreeView1Change();
  void ShellListView1Change(int item);
  void ShellListView1MouseDown();
  void ShellTreeView1DragDrop(bool fromList);
  void ShellTreeView1EndDrag();
  void PaintBox1Paint(QPainter& canvas);
  void RefreshDescriptionClick();
  void RefreshDirectoryClick();
  void SelectAllOfVersion(int version);
  void SelectMatchingTP4sClick();
  void About1Click();

  TShellTreeView* ShellTreeView1() const;
  TShellListView* ShellListView1() const;
  QPlainTextEdit* Memo1() const;
  TMemoLines& Lines() { return lines_; }
  Ui::TMainForm& Form() { return *ui_; }

 protected:
  void showEvent(QShowEvent* e) override;
  void changeEvent(QEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void ComputeRatios();
  void KeepSmallestOuterSize();
  void RefreshPreview();
  const TBitmap* ShownBitmap() const;
  void HoldOffListCommands(bool hold);
  void ShowPendingReport();

  std::unique_ptr<Ui::TMainForm> ui_;
  TMemoLines lines_;
  // The report of the file being described, and how many of its lines are on screen.
  const TStringList* pendingReport_ = nullptr;
  std::size_t pendingShown_ = 0;
  bool placed_ = false;
  // Whether the preview's last paint put a picture on screen.
  bool previewPainted_ = false;
};
