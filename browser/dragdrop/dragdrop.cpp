/*
 * Turns a dropped-on tree node into a folder path and copies the selected files there. DropFiles
 * has DropTargetPath build the path from the node texts, stops with a message if no top was found,
 * and otherwise passes the path, ending in a separator, to CopyFilesInto. No state is kept between
 * calls.
 */
#include "browser/dragdrop/dragdrop.h"

#include "platform/filecopy.h"
#include "platform/ui.h"
#include "platform/utf8.h"

namespace {

// The last component by the platform's own rules: on a system without drives a file
// name may hold ':' or '\'.
std::string FileNameOf(const std::string& path) {
  return Utf8FromPath(PathFromUtf8(path).filename());
}

bool IsSeparator(char c, TPathStyle style) { return c == (style == TPathStyle::Drives ? '\\' : '/'); }

}  // namespace

bool IsDriveNodeText(const std::string& text) {
  // Sizes are unsigned, so a shorter text would make the subtraction below wrap round to a huge
  // index.
  if (text.size() < 4) return false;
  const std::size_t at = text.size() - 4;
  return text[at] == '(' && text[at + 2] == ':' && text[at + 3] == ')';
}

TDropPath DropTargetPath(const std::vector<std::string>& nodeTexts, TPathStyle style) {
  const std::string separator = style == TPathStyle::Drives ? "\\" : "/";
  TDropPath result;
  for (std::size_t i = 0; i < nodeTexts.size() && !result.Found; ++i) {
    const std::string& text = nodeTexts[i];
    const bool top = i + 1 == nodeTexts.size();
    result.Found = style == TPathStyle::Drives ? IsDriveNodeText(text) : top && text == "/";
    if (result.Found) {
      // The drive letter and its colon, or nothing before the root's separator.
      const std::string drive = style == TPathStyle::Drives ? text.substr(text.size() - 3, 2) : std::string();
      result.Path = drive + separator + result.Path;
    } else {
      // Each ancestor goes in front: "Tracks", then "Games\Tracks", and "Local Disk (C:)"
      // completes "C:\Games\Tracks". The drop node's own text gets no separator after it.
      result.Path = i == 0 ? text : text + separator + result.Path;
    }
  }
  return result;
}

void CopyFilesInto(const std::string& folder, const std::vector<std::string>& sources) {
  for (const std::string& src : sources) {
    const std::string name = FileNameOf(src);
    const std::string dst = folder + name;
    // Lengths are counted in UTF-8 bytes, not characters; exactly 599 is still tried.
    if (src.size() > MaxCopyPathLength || dst.size() > MaxCopyPathLength) continue;
    // The first try refuses to replace, so only an existing target leads to the question and a
    // second, overwriting copy.
    if (CopyFileSafely(src, dst, true) != TCopyResult::Exists) continue;
    if (Platform().WarningYesNo(name + " already exists. Do you want to overwrite?")) CopyFileSafely(src, dst, false);
  }
}

void DropFiles(const std::vector<std::string>& nodeTextsFromDrop, const std::vector<std::string>& selectedSourcePaths,
               TPathStyle style) {
  if (nodeTextsFromDrop.empty()) return;
  TDropPath target = DropTargetPath(nodeTextsFromDrop, style);
  if (!target.Found) {
    Platform().ShowMessage("Sorry; unable to drag to \"" + target.Path + "\"");
    return;
  }
  // A drop on the drive itself already gives "C:\", while "C:\Games" still needs its separator, as
  // CopyFilesInto appends the bare file name.
  if (target.Path.empty() || !IsSeparator(target.Path.back(), style)) target.Path += style == TPathStyle::Drives ? '\\' : '/';
  CopyFilesInto(target.Path, selectedSourcePaths);
}
