/*
 * Hands out folder, drive and file-type icons from one static cache, which every public function
 * first fetches through Cache() so that a theme switch is noticed at the next request. Empty
 * entries are filled on demand, from the icon theme by name and otherwise from the application's
 * style. Nothing here locks, so calls belong on the GUI thread while a QApplication exists.
 */
#include "platform/qt/shellicons.h"

#include <QApplication>
#include <QHash>
#include <QMimeDatabase>
#include <QStyle>

namespace {

struct TIconCache {
  QString theme;
  QIcon folder, drive, file;
  QHash<QString, QIcon> byExtension;
};

// Emptied when another theme is chosen.
TIconCache& Cache() {
  static TIconCache cache;
  const QString theme = QIcon::themeName();
  if (theme != cache.theme) cache = TIconCache{theme, {}, {}, {}, {}};
  return cache;
}

QIcon Themed(const QString& name) {
  // The theme is asked before loading, so a null icon means "not in the theme"; callers use that
  // to move on to their next choice.
  return !name.isEmpty() && QIcon::hasThemeIcon(name) ? QIcon::fromTheme(name) : QIcon();
}

QIcon ThemedOr(const QString& name, QStyle::StandardPixmap standard) {
  const QIcon icon = Themed(name);
  return icon.isNull() ? QApplication::style()->standardIcon(standard) : icon;
}

}  // namespace

QIcon TShellIcons::Folder() {
  TIconCache& cache = Cache();
  if (cache.folder.isNull()) cache.folder = ThemedOr(QStringLiteral("folder"), QStyle::SP_DirIcon);
  return cache.folder;
}

QIcon TShellIcons::Drive() {
  TIconCache& cache = Cache();
  if (cache.drive.isNull()) cache.drive = ThemedOr(QStringLiteral("drive-harddisk"), QStyle::SP_DriveHDIcon);
  return cache.drive;
}

QIcon TShellIcons::File(const QString& name) {
  TIconCache& cache = Cache();
  if (cache.file.isNull()) cache.file = ThemedOr(QStringLiteral("text-x-generic"), QStyle::SP_FileIcon);
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  // The last dot counts: "a.tar.gz" looks up ".gz", and ".profile" is an extension as a whole.
  if (dot < 0) return cache.file;
  // A look-up by name costs tens of microseconds where no pattern matches: one per
  // extension, made on a name of that extension alone so that every file of it agrees.
  const QString extension = name.mid(dot);
  const auto known = cache.byExtension.constFind(extension);
  if (known != cache.byExtension.constEnd()) return *known;
  const QMimeType type =
      QMimeDatabase().mimeTypeForFile(QStringLiteral("x") + extension, QMimeDatabase::MatchExtension);
  QIcon icon = Themed(type.iconName());
  if (icon.isNull()) icon = Themed(type.genericIconName());
  if (icon.isNull()) icon = cache.file;
  // The fallback is stored too, so an extension without an icon of its own is not looked up again.
  cache.byExtension.insert(extension, icon);
  return icon;
}
