#pragma once
// How the windows keep to their design: its fonts, captions widened for a substituted
// font, centring, and the layout of aligned controls. A control aligned to the top or
// the left keeps its height or width, the filling control takes what is left, and
// splitters drag the border. Where the parent is too small the filling control gives
// way first, then the aligned ones, last first, none below its minimum.

#include <QWidget>

// A font of the design: its family, its height in pixels, and whether it is fixed-pitch.
struct TDesignFont {
  const char* Family;
  int Pixels;
  bool FixedPitch = false;
};

// The forms' font: the dialogs, the folder tree and the file list.
inline constexpr TDesignFont FormFont{"MS Sans Serif", 11};
// The report text area's.
inline constexpr TDesignFont MemoFont{"Courier New", 12, true};

// The design's font where it is installed. Elsewhere a fixed-pitch design font becomes
// the system's fixed font and any other the widget's default, both as high as designed.
void UseDesignFont(QWidget* widget, const TDesignFont& font);

// The dialogs' frame: fixed in size, a title bar with the system menu and the close button.
inline constexpr Qt::WindowFlags DialogWindowFlags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint |
                                                     Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                     Qt::WindowCloseButtonHint;

// Widens every label, check box and button of the window, within its frames, whose
// text needs more room than it has (a substituted font), moving what follows it in its
// row and widening the frames around it and the window with it.
void WidenToCaptions(QWidget* window);

// Moves a window to the middle of its screen.
void CenterOnScreen(QWidget* window);

enum TAlign { alNone = 0, alTop = 1, alLeft = 3, alClient = 5 };

// Places the aligned children of `parent` in their creation order: top, then left,
// then the filling one, shrinking them as above where the room runs short.
void AlignControls(QWidget* parent);
TAlign AlignOf(const QWidget* w);
