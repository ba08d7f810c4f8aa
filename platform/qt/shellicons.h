#pragma once
// The icons of the folder tree's nodes and the file list's rows: the icon theme's where it
// has one, else the style's standard icon, so that no desktop leaves them blank. Each is
// looked up once per kind or extension while the theme stays the same.

#include <QIcon>
#include <QString>

class TShellIcons {
 public:
  static QIcon Folder();
  static QIcon Drive();
  // The icon of the file type that the name's extension tells; the file is not read.
  static QIcon File(const QString& name);
};
