// The icons of the folder tree's nodes and the file list's rows: on a desktop without an
// icon theme every one is the style's standard icon of its kind, and with a theme that has
// only some icons the others still fall back to the style's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileSystemModel>
#include <QImage>
#include <QStyle>
#include <filesystem>
#include <functional>
#include <map>
#include <string_view>

#include "gui_support.h"

namespace fs = std::filesystem;

namespace {

QImage Face(const QIcon& icon) {
  return icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Whether `icon` stands in `painted` with its top left corner at `at`: its opaque pixels,
// which no background blends with.
bool PaintedAt(const QImage& painted, QPoint at, const QImage& icon) {
  int opaque = 0;
  for (int y = 0; y < icon.height(); ++y)
    for (int x = 0; x < icon.width(); ++x) {
      const QRgb pixel = icon.pixel(x, y);
      if (qAlpha(pixel) < 255) continue;
      if (painted.pixel(at.x() + x, at.y() + y) != pixel) return false;
      ++opaque;
    }
  return opaque >= 16;
}

// An icon theme of the test's own, the only place icons are looked for while it lives:
// one square of one colour for each name it has.
class IconTheme {
 public:
  IconTheme(const char* name, const std::map<std::string, QColor>& icons)
      : savedName_(QIcon::themeName()),
        savedFallback_(QIcon::fallbackThemeName()),
        savedPaths_(QIcon::themeSearchPaths()),
        savedFallbackPaths_(QIcon::fallbackSearchPaths()) {
    const fs::path theme = dir_.Path() / name;
    fs::create_directories(theme / "16x16" / "icons");
    const std::string_view index =
        "[Icon Theme]\nName=Test\nDirectories=16x16/icons\n\n[16x16/icons]\nSize=16\nType=Fixed\n";
    CreateFile((theme / "index.theme").string(), Bytes(index.begin(), index.end()));
    for (const auto& [icon, colour] : icons) {
      QImage square(16, 16, QImage::Format_ARGB32);
      square.fill(colour);
      const QString file = QString::fromStdString((theme / "16x16" / "icons" / (icon + ".png")).string());
      EXPECT_TRUE(square.save(file));
      files_[icon] = file;
    }
    QIcon::setThemeSearchPaths({QString::fromStdString(dir_.Path().string())});
    QIcon::setFallbackSearchPaths({});
    QIcon::setFallbackThemeName(QString::fromLatin1(name));
    QIcon::setThemeName(QString::fromLatin1(name));
  }
  ~IconTheme() {
    QIcon::setThemeSearchPaths(savedPaths_);
    QIcon::setFallbackSearchPaths(savedFallbackPaths_);
    QIcon::setFallbackThemeName(savedFallback_);
    QIcon::setThemeName(savedName_);
  }
  // What the theme's icon of that name looks like.
  QImage Icon(const std::string& name) const { return Face(QIcon(files_.at(name))); }

 private:
  TempDir dir_;
  std::map<std::string, QString> files_;
  QString savedName_, savedFallback_;
  QStringList savedPaths_, savedFallbackPaths_;
};

// The icon a node or row must have: the theme's of that name, or with none the style's.
struct Expected {
  const char* themed;
  QStyle::StandardPixmap standard;
};

struct RowIcon {
  const char* row;
  Expected icon;
};

struct ThemeCase {
  const char* name;
  std::map<std::string, QColor> icons;  // what the theme has
  Expected drive, folder;               // of the tree's nodes
  std::vector<RowIcon> rows;            // of the list's rows
};

void PrintTo(const ThemeCase& c, std::ostream* os) { *os << c.name; }

const QStyle::StandardPixmap Dir = QStyle::SP_DirIcon, File = QStyle::SP_FileIcon, Drive = QStyle::SP_DriveHDIcon;

const ThemeCase kThemes[] = {
    {"NoIconTheme",
     {},
     {nullptr, Drive},
     {nullptr, Dir},
     {{"Sub folder", {nullptr, Dir}},
      {"tracks", {nullptr, Dir}},
      {"README", {nullptr, File}},
      {"notes.txt", {nullptr, File}},
      {"park.SV6", {nullptr, File}},
      {"picture.png", {nullptr, File}},
      {"ride.TD6", {nullptr, File}}}},
    // No drive icon, and none for files of unknown type but the generic one.
    {"SomeIconsThemed",
     {{"folder", Qt::red}, {"image-png", Qt::green}, {"text-x-generic", Qt::blue}},
     {nullptr, Drive},
     {"folder", Dir},
     {{"Sub folder", {"folder", Dir}},
      {"tracks", {"folder", Dir}},
      {"PHOTO.PNG", {"image-png", File}},
      {"README", {"text-x-generic", File}},
      {"notes.txt", {"text-x-generic", File}},
      {"park.SV6", {"text-x-generic", File}},
      {"picture.png", {"image-png", File}},
      {"ride.TD6", {"text-x-generic", File}}}},
};

class Icons : public WindowOnFolder, public ::testing::WithParamInterface<ThemeCase> {
 protected:
  QImage Of(const IconTheme& theme, const Expected& e) const {
    return e.themed ? theme.Icon(e.themed) : Face(QApplication::style()->standardIcon(e.standard));
  }
};

TEST_P(Icons, EveryNodeAndRowHasTheIconOfItsKind) {
  const ThemeCase& c = GetParam();
  const IconTheme theme(c.name, c.icons);
  for (const RowIcon& r : c.rows) {
    if (r.icon.standard == Dir) {
      fs::create_directory(dir.Path() / r.row);
    } else {
      CreateFile(dir / r.row, Bytes(8, 1));
    }
  }
  Open();

  // The list: every row, as the model gives it and as the view paints it.
  ASSERT_EQ(list->Count(), static_cast<int>(c.rows.size()));
  const QImage painted = list->viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
  for (const RowIcon& r : c.rows) {
    SCOPED_TRACE(r.row);
    const QModelIndex row = list->IndexOf(RowOf(list, r.row));
    const QIcon icon = row.data(Qt::DecorationRole).value<QIcon>();
    ASSERT_FALSE(icon.isNull());
    const QImage expected = Of(theme, r.icon);
    EXPECT_EQ(Face(icon), expected);
    // The icon stands at the left of the row's name.
    const QRect cell = list->visualRect(row);
    ASSERT_TRUE(painted.rect().contains(cell));
    bool shown = false;
    for (int x = cell.left(); x + 16 <= cell.right() && !shown; ++x)
      for (int y = cell.top(); y + 16 <= cell.bottom() + 1 && !shown; ++y)
        shown = PaintedAt(painted, QPoint(x, y), expected);
    EXPECT_TRUE(shown) << "not painted in its row";
  }

  // The tree: every node read so far, the folder's own subfolders among them.
  TShellTreeView* tree = form->ShellTreeView1();
  const QModelIndex chosen = tree->currentIndex();
  ASSERT_TRUE(chosen.isValid());
  tree->expand(chosen);
  ASSERT_TRUE(QTest::qWaitFor([&] { return tree->model()->rowCount(chosen) == 2; }, 60000))
      << "the tree did not read " << dir.Path();
  const QImage drive = Of(theme, c.drive), folder = Of(theme, c.folder);
  ASSERT_NE(drive, folder) << "the kinds cannot be told apart";
  int nodes = 0;
  std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
    for (int i = 0; i < tree->model()->rowCount(parent); ++i) {
      const QModelIndex node = tree->model()->index(i, 0, parent);
      SCOPED_TRACE(tree->NodeText(node));
      const QIcon icon = node.data(Qt::DecorationRole).value<QIcon>();
      ASSERT_FALSE(icon.isNull());
      EXPECT_EQ(Face(icon), parent.isValid() ? folder : drive);
      ++nodes;
      walk(node);
    }
  };
  walk(QModelIndex());
  int depth = 0;
  for (QModelIndex p = chosen; p.isValid(); p = p.parent()) ++depth;
  EXPECT_GE(nodes, depth + 2);
}

INSTANTIATE_TEST_SUITE_P(Themes, Icons, ::testing::ValuesIn(kThemes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
