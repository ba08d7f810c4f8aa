#include "browser/main.h"

#include <QAction>
#include <QDir>
#include <QFontDatabase>
#include <QImage>
#include <QMenuBar>
#include <QScreen>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <filesystem>
#include <type_traits>

#include "browser/About.h"
#include "browser/dragdrop/dragdrop.h"
#include "platform/qt/application.h"
#include "platform/qt/design.h"
#include "platform/qt/paintbox.h"
#include "platform/qt/panel.h"
#include "platform/qt/scrollbar.h"
#include "platform/qt/shelllistview.h"
#include "platform/qt/shelltreeview.h"
#include "platform/qt/splitter.h"
#include "platform/registry.h"
#include "platform/sysutils.h"
#include "platform/ui.h"
#include "platform/utf8.h"
#include "ui_main.h"

TMainForm* MainForm = nullptr;
std::optional<TDATObject> ObjectReader;
std::unique_ptr<TBitmap> TrackImageBitmap;
std::unique_ptr<TBitmap> ObjectImageBitmap;
int PreviewKind = 1;
std::array<bool, 10001> DescribedItems = {};
bool SelectingAll = false;
std::string SeparatorLine;
float UpperHeightRatio = 0;
float TreeWidthRatio = 0;
float PreviewWidthRatio = 0;
std::unique_ptr<TChunkStreams> ChunkStreams;
TAboutBox* AboutBox = nullptr;
TFilterDlg* FilterDlg = nullptr;

namespace {

const char* const RCT2SetupKey = "Software\\Infogrames\\RollerCoaster Tycoon 2 Setup";
const char* const RCT1SetupKey = "Software\\Fish Technology Group\\RollerCoaster Tycoon Setup";

// The name of a current folder that no longer exists, for the error: Linux still tells
// it (marked "(deleted)"); elsewhere it is lost.
std::string GoneFolderName() {
  std::error_code ec;
  const std::filesystem::path name = std::filesystem::read_symlink("/proc/self/cwd", ec);
  return ec ? std::string() : Utf8FromPath(name);
}

QIcon ProgramIcon() {
  // 32 x 32 in 16 colours: a coaster hill on a sky background.
  QImage img(32, 32, QImage::Format_Indexed8);
  img.setColorTable({qRgb(0, 0, 128), qRgb(255, 255, 0), qRgb(255, 0, 0), qRgb(0, 128, 0)});
  img.fill(0);
  for (int x = 0; x < 32; ++x) {
    const int top = 28 - static_cast<int>(20.0 * (1.0 - (x - 16) * (x - 16) / 256.0));
    for (int y = top; y < top + 2 && y < 32; ++y) img.setPixel(x, y, 1);
    if (x % 6 == 0)
      for (int y = top + 2; y < 32; ++y) img.setPixel(x, y, 2);
  }
  for (int x = 0; x < 32; ++x) img.setPixel(x, 31, 3);
  return QIcon(QPixmap::fromImage(img));
}

}  // namespace

void TMemoLines::Add(const std::string& line) { memo_->appendPlainText(ToQString(line)); }

// An added line joins the text area's first line while the text is empty, so empty
// lines there leave no trace; the rest are blocks of their own either way.
void TMemoLines::AddLines(std::span<const std::string> lines) {
  auto line = lines.begin();
  if (memo_->document()->isEmpty())
    while (line != lines.end() && line->empty()) ++line;
  if (line == lines.end()) return;
  QString text = ToQString(*line);
  for (++line; line != lines.end(); ++line) text += QChar(u'\n') + ToQString(*line);
  memo_->appendPlainText(text);
}

void TMemoLines::Clear() { memo_->clear(); }

std::vector<std::string> TMemoLines::Lines() const {
  std::vector<std::string> out;
  const QTextDocument* doc = memo_->document();
  if (doc->isEmpty()) return out;
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) out.push_back(b.text().toStdString());
  return out;
}

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent), ui_(std::make_unique<Ui::TMainForm>()), lines_(nullptr) {
  ui_->setupUi(this);
  lines_ = TMemoLines(ui_->Memo1);
  MainForm = this;

  setWindowIcon(ProgramIcon());
  KeepSmallestOuterSize();
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Button);
  // Name the menu's separator lines as the design does.
  int separators = 0;
  for (QAction* a : ui_->View1->actions())
    if (a->isSeparator()) a->setObjectName(separators++ == 0 ? "N1" : "N2");

  UseDesignFont(ui_->ShellTreeView1, FormFont);
  UseDesignFont(ui_->ShellListView1, FormFont);
  ui_->ShellTreeView1->SetListView(ui_->ShellListView1);
  UseDesignFont(ui_->Memo1, MemoFont);
  ui_->Memo1->setVerticalScrollBar(new TScrollBar(Qt::Vertical));
  ui_->Memo1->setHorizontalScrollBar(new TScrollBar(Qt::Horizontal));
  ui_->Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  ui_->Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  ui_->Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  ui_->Memo1->setUndoRedoEnabled(false);
  ui_->ClientArea->resize(595, 417);
  resize(595, 417 + menuBar()->sizeHint().height());

  // Every handler runs under the application's guard: an error it raises is shown in
  // a box and never crosses the event loop.
  auto guarded = [](auto handler) {
    return [handler](auto&&... args) {
      TApplication::Guard([&] {
        if constexpr (std::is_invocable_v<decltype(handler), decltype(args)...>)
          handler(args...);
        else  // signal arguments the handler does not take (passed along so that clang
              // does not check this branch where it is not taken)
          [](const auto& h, auto&&...) { h(); }(handler, args...);
      });
    };
  };
  connect(ui_->ExitItem, &QAction::triggered, this, guarded([this] { ExitItemClick(); }));
  connect(ui_->RefreshDescription, &QAction::triggered, this, guarded([this] { RefreshDescriptionClick(); }));
  connect(ui_->RefreshDirectory, &QAction::triggered, this, guarded([this] { RefreshDirectoryClick(); }));
  connect(ui_->SelectAllOriginalRCTfiles1, &QAction::triggered, this, guarded([this] { SelectAllOfVersion(0); }));
  connect(ui_->SelectAllCFAAfiles1, &QAction::triggered, this, guarded([this] { SelectAllOfVersion(1); }));
  connect(ui_->SelectAllLLfiles1, &QAction::triggered, this, guarded([this] { SelectAllOfVersion(2); }));
  connect(ui_->SelectAllRCT2files1, &QAction::triggered, this, guarded([this] { SelectAllOfVersion(3); }));
  connect(ui_->SelectMatchingTP4s, &QAction::triggered, this, guarded([this] { SelectMatchingTP4sClick(); }));
  connect(ui_->About1, &QAction::triggered, this, guarded([this] { About1Click(); }));
  connect(ui_->VerticalSplitter, &TSplitter::Moved, this, guarded([this] { VerticalSplitterMoved(); }));
  connect(ui_->UpperHorizSplitter, &TSplitter::Moved, this, guarded([this] { UpperHorizSplitterMoved(); }));
  connect(ui_->LowerHorizSplitter, &TSplitter::Moved, this, guarded([this] { LowerHorizSplitterMoved(); }));
  connect(ui_->ShellTreeView1, &TShellTreeView::Change, this, guarded([this] { ShellTreeView1Change(); }));
  connect(ui_->ShellTreeView1, &TShellTreeView::DragDrop, this,
          guarded([this](bool fromList) { ShellTreeView1DragDrop(fromList); }));
  connect(ui_->ShellListView1, &TShellListView::Change, this, guarded([this](int item) { ShellListView1Change(item); }));
  connect(ui_->ShellListView1, &TShellListView::MouseDown, this, guarded([this] { ShellListView1MouseDown(); }));
  connect(ui_->ShellListView1, &TShellListView::FolderOpened, this, guarded([this](const QString& folder) {
            if (!SelectingAll) ui_->ShellTreeView1->SetPath(folder.toStdString());
          }));
  ui_->PaintBox1->OnPaint = [this](QPainter& p) { PaintBox1Paint(p); };
  // A box raised while a file is described shows over the lines written so far.
  TQtUi::SetBeforeBox([this] { ShowPendingReport(); });

  FormCreate();
  ui_->ClientArea->OnResize = [this] { FormResize(); };
}

TMainForm::~TMainForm() {
  FormDestroy();
  // The hook is the latest window's, as MainForm is.
  if (MainForm == this) {
    TQtUi::SetBeforeBox({});
    MainForm = nullptr;
  }
}

TShellTreeView* TMainForm::ShellTreeView1() const { return ui_->ShellTreeView1; }
TShellListView* TMainForm::ShellListView1() const { return ui_->ShellListView1; }
QPlainTextEdit* TMainForm::Memo1() const { return ui_->Memo1; }

void TMainForm::FormCreate() {
  ObjectReader.emplace();
  TrackImageBitmap = std::make_unique<TBitmap>();
  ObjectImageBitmap = std::make_unique<TBitmap>();
  UsePreviewPalettes(*TrackImageBitmap, *ObjectImageBitmap);
  PreviewKind = 1;
  DescribedItems.fill(false);
  SelectingAll = false;
  ui_->Memo1->clear();
  SeparatorLine = SeparatorLineText;
  ComputeRatios();

  // The game's folder as its installer recorded it: the sequel's record first.
  try {
    TRegistry registry;
    for (const char* key : {RCT2SetupKey, RCT1SetupKey}) {
      if (!registry.OpenKey(key)) continue;
      struct Closer {
        TRegistry& r;
        ~Closer() { r.CloseKey(); }
      } closer{registry};
      ui_->ShellTreeView1->SetPath(MapRecordedPath(registry.ReadString("Path")));
      break;
    }
  } catch (const std::exception& e) {
    Platform().ShowError(e.what());
  }
  if (ui_->ShellTreeView1->Path().empty()) {
    try {
      std::error_code ec;
      const std::filesystem::path current = std::filesystem::current_path(ec);
      if (ec) throw EShellPathError(GoneFolderName());
      ui_->ShellTreeView1->SetPath(Utf8FromPath(current));
    } catch (const std::exception& e) {
      Platform().ShowError(e.what());
    }
  }
  // A window on no folder at all is of no use: the home folder then, else the root.
  for (const QString& folder : {QDir::homePath(), QDir::rootPath()}) {
    if (!ui_->ShellTreeView1->Path().empty()) break;
    try {
      ui_->ShellTreeView1->SetPath(folder.toStdString());
    } catch (const EShellPathError&) {
    }
  }
  ChunkStreams = std::make_unique<TChunkStreams>();
}

void TMainForm::FormDestroy() {
  ChunkStreams.reset();
  ObjectReader.reset();
  TrackImageBitmap.reset();
  ObjectImageBitmap.reset();
}

void TMainForm::ComputeRatios() {
  const int clientHeight = ui_->ClientArea->height();
  UpperHeightRatio = clientHeight > 0 ? static_cast<float>(ui_->UpperMainPanel->height()) / clientHeight : 0.0f;
  const int upperWidth = ui_->UpperMainPanel->width();
  TreeWidthRatio = upperWidth > 0 ? static_cast<float>(ui_->UpperLeftPanel->width()) / upperWidth : 0.0f;
  const int lowerWidth = ui_->LowerMainPanel->width();
  PreviewWidthRatio = lowerWidth > 0 ? static_cast<float>(ui_->LowerRightPanel->width()) / lowerWidth : 0.0f;
}

// Sizes are truncated, never rounded up; the products are taken in double as the
// ratios are stored in single precision.
void TMainForm::FormResize() {
  ui_->UpperMainPanel->resize(ui_->UpperMainPanel->width(),
                              static_cast<int>(ui_->ClientArea->height() * static_cast<double>(UpperHeightRatio)));
  AlignControls(ui_->ClientArea);
  ui_->UpperLeftPanel->resize(static_cast<int>(ui_->UpperMainPanel->width() * static_cast<double>(TreeWidthRatio)),
                              ui_->UpperLeftPanel->height());
  AlignControls(ui_->UpperMainPanel);
  // The preview fills the rest of its row: keep its share by giving the text area the
  // remainder, so the lower half keeps its proportion as the upper half does.
  const int lowerWidth = ui_->LowerMainPanel->width();
  const int preview = static_cast<int>(lowerWidth * static_cast<double>(PreviewWidthRatio));
  ui_->Memo1->resize(std::max(lowerWidth - ui_->LowerHorizSplitter->width() - preview, ui_->Memo1->minimumWidth()),
                     ui_->Memo1->height());
  AlignControls(ui_->LowerMainPanel);
  ComputeRatios();
}

void TMainForm::VerticalSplitterMoved() {
  const int clientHeight = ui_->ClientArea->height();
  if (clientHeight > 0) UpperHeightRatio = static_cast<float>(ui_->UpperMainPanel->height()) / clientHeight;
}

void TMainForm::UpperHorizSplitterMoved() {
  const int w = ui_->UpperMainPanel->width();
  if (w > 0) TreeWidthRatio = static_cast<float>(ui_->UpperLeftPanel->width()) / w;
}

void TMainForm::LowerHorizSplitterMoved() {
  const int w = ui_->LowerMainPanel->width();
  if (w > 0) PreviewWidthRatio = static_cast<float>(ui_->LowerRightPanel->width()) / w;
}

void TMainForm::ExitItemClick() { close(); }

void TMainForm::ShellTreeView1Change() { ui_->Memo1->clear(); }

void TMainForm::ShellListView1Change(int item) {
  if (SelectingAll) return;
  TShellListView* list = ui_->ShellListView1;
  if (list->SelCount() < 1) {
    ui_->Memo1->clear();
    DescribedItems.fill(false);
  }
  if (item < 0) return;
  if (!list->Selected(item) || !list->Focused(item)) return;
  const bool tracked = item < static_cast<int>(DescribedItems.size());
  if (tracked && DescribedItems[static_cast<std::size_t>(item)]) return;
  DescribeFile(item, true, true, true, true, list->SelCount() > 1);
  if (tracked) DescribedItems[static_cast<std::size_t>(item)] = true;
}

GameVersion TMainForm::DescribeFile(int ListIndex, bool ShowOriginal, bool ShowCFAA, bool ShowLL, bool ShowRCT2,
                                    bool AddSeparator) {
  // The report reaches the text area in one edit when the file is done or fails, or
  // before a box that comes meanwhile: a line at a time, the text area lays out, scrolls
  // and resizes its scroll bars at every line.
  TStringList report;
  TDescribeContext ctx{report,        *ObjectReader, *TrackImageBitmap, *ObjectImageBitmap,
                       PreviewKind,   *ChunkStreams, SeparatorLine,     [this] { RefreshPreview(); }};
  pendingReport_ = &report;
  pendingShown_ = 0;
  GameVersion version = gvUnknown;
  try {
    version = DescribeFileAt(ctx, ui_->ShellListView1->PathName(ListIndex),
                             TShowFlags{ShowOriginal, ShowCFAA, ShowLL, ShowRCT2}, AddSeparator);
  } catch (...) {
    ShowPendingReport();
    pendingReport_ = nullptr;
    throw;
  }
  ShowPendingReport();
  pendingReport_ = nullptr;
  return version;
}

void TMainForm::ShowPendingReport() {
  if (pendingReport_ == nullptr) return;
  const std::vector<std::string>& lines = pendingReport_->Lines;
  if (pendingShown_ >= lines.size()) return;
  lines_.AddLines(std::span(lines).subspan(pendingShown_));
  pendingShown_ = lines.size();
}

// The smallest size counts the window's frame, which the platform reports only once the
// window is on screen: a window manager frames it without moving it, so the first sure
// moment may be its activation.
void TMainForm::KeepSmallestOuterSize() {
  const QSize frame = (frameGeometry().size() - size()).expandedTo(QSize(0, 0));
  setMinimumSize(QSize(300, 300) - frame);
}

void TMainForm::changeEvent(QEvent* e) {
  QMainWindow::changeEvent(e);
  if (e->type() == QEvent::ActivationChange) KeepSmallestOuterSize();
}

void TMainForm::moveEvent(QMoveEvent* e) {
  QMainWindow::moveEvent(e);
  KeepSmallestOuterSize();
}

void TMainForm::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  KeepSmallestOuterSize();
}

void TMainForm::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  KeepSmallestOuterSize();
  // In the middle of the screen when first shown.
  if (!placed_) {
    placed_ = true;
    CenterOnScreen(this);
  }
}

// What a description changes of the window is the preview: repainting it at once is the
// window's immediate repaint without redrawing everything else for every file. A blank
// preview with nothing to show stays as it is, or a run over a folder of parks would
// repaint it once per file. What is on screen decides, not the bitmaps: a damaged object
// file empties its bitmap without a repaint, and its former picture still shows.
void TMainForm::RefreshPreview() {
  if (!previewPainted_ && !ShownBitmap()) return;
  previewPainted_ = false;
  ui_->PaintBox1->repaint();
}

// Repaints the preview when the program asks (after a drop). Every repaint of the window
// paints the preview with it, being its child, so the window's paint event leaves this
// out: the box's see-through background would repaint the window again, without end.
void TMainForm::FormPaint() { ui_->PaintBox1->update(); }

// The bitmap that the preview selects, when it holds a picture.
const TBitmap* TMainForm::ShownBitmap() const {
  const TBitmap* bitmap = PreviewKind == 1 ? TrackImageBitmap.get() : PreviewKind == 2 ? ObjectImageBitmap.get() : nullptr;
  return bitmap && !bitmap->Empty() ? bitmap : nullptr;
}

void TMainForm::PaintBox1Paint(QPainter& canvas) {
  const TBitmap* bitmap = ShownBitmap();
  if (!bitmap) return;
  previewPainted_ = true;
  QImage image(bitmap->Pixels().data(), bitmap->Width(), bitmap->Height(), bitmap->Width(), QImage::Format_Indexed8);
  QList<QRgb> colours(256, qRgb(0, 0, 0));
  if (const HPALETTE& pal = bitmap->Palette())
    for (int i = 0; i < 256; ++i) colours[i] = qRgb((*pal)[i].Red, (*pal)[i].Green, (*pal)[i].Blue);
  image.setColorTable(colours);
  canvas.drawImage(0, 0, image);
}

void TMainForm::RefreshDescriptionClick() {
  ui_->Memo1->clear();
  TShellListView* list = ui_->ShellListView1;
  const int count = list->Count();
  bool first = true;
  for (int i = 0; i < count; ++i) {
    if (!list->Selected(i)) continue;
    DescribeFile(i, true, true, true, true, !first);
    first = false;
  }
}

void TMainForm::RefreshDirectoryClick() {
  ui_->ShellTreeView1->viewport()->update();
  ui_->ShellListView1->Refresh();
  RefreshDescriptionClick();
}

// While a run lets events through, the commands that change the list wait for its end:
// they would leave it going on with the row indexes of the former contents.
void TMainForm::HoldOffListCommands(bool hold) {
  ui_->View1->setEnabled(!hold);
  for (QAction* a : ui_->View1->actions()) a->setEnabled(!hold);
  ui_->ShellTreeView1->setEnabled(!hold);
}

void TMainForm::SelectAllOfVersion(int version) {
  SelectingAll = true;
  struct Done {
    TMainForm* form;
    bool held = false;
    ~Done() {
      if (held) form->HoldOffListCommands(false);
      SelectingAll = false;
    }
  } done{this};
  if (static_cast<unsigned>(version) > 3) return;
  TShellListView* list = ui_->ShellListView1;
  list->ClearSelection();
  repaint();
  TCursorGuard hourglass;
  HoldOffListCommands(true);
  done.held = true;
  list->setFocus();
  ui_->Memo1->clear();
  bool anySelected = false;
  const int count = list->Count();
  for (int i = 0; i < count; ++i) {
    if (list->SelCount() > 0) anySelected = true;
    const GameVersion r = DescribeFile(i, version == 0, version == 1, version == 2, version == 3, anySelected);
    if (r == version) {
      list->SetSelected(i, true);
      // The row's selection is what changed on screen; the rest is painted with the
      // pending events below.
      list->RepaintRow(i);
    } else {
      list->SetSelected(i, false);
    }
    Platform().ProcessMessages();
  }
}

void TMainForm::SelectMatchingTP4sClick() {
  TShellListView* list = ui_->ShellListView1;
  const int count = list->Count();
  for (int i = 0; i < count; ++i) {
    if (!list->Selected(i)) continue;
    const std::string a = UpperCase(list->Caption(i));
    if (UpperCase(ExtractFileExt(a)) != ".TD4") continue;
    const std::string aStem = a.substr(0, a.size() >= 4 ? a.size() - 4 : 0);
    for (int j = i + 1; j < list->Count(); ++j) {
      const std::string b = UpperCase(list->Caption(j));
      const std::string bStem = b.substr(0, b.size() >= 4 ? b.size() - 4 : 0);
      if (bStem != aStem) break;
      if (ExtractFileExt(b) == ".TP4") {
        list->SetSelected(j, true);
        break;
      }
    }
  }
}

void TMainForm::ShellListView1MouseDown() {}

void TMainForm::ShellTreeView1DragDrop(bool fromList) {
  struct Repaint {
    TMainForm* form;
    ~Repaint() { form->FormPaint(); }
  } repaintAfter{this};
  const QModelIndex target = ui_->ShellTreeView1->DropTarget();
  if (!target.isValid() || !fromList) return;
  std::vector<std::string> nodeTexts;
  for (QModelIndex node = target; node.isValid(); node = node.parent())
    nodeTexts.push_back(ui_->ShellTreeView1->NodeText(node));
  std::vector<std::string> sources;
  TShellListView* list = ui_->ShellListView1;
  const int count = list->Count();
  for (int i = 0; i < count; ++i)
    if (list->Selected(i)) sources.push_back(list->PathName(i));
  DropFiles(nodeTexts, sources);
}

void TMainForm::ShellTreeView1EndDrag() {}

void TMainForm::About1Click() {
  if (AboutBox) AboutBox->exec();
}
