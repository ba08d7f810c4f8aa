#pragma once
// Copying the selected files of the list into a folder of the tree by drag and drop. The
// target folder is put together from the texts the tree shows, so all of this runs
// without a window: the tree's drop handler hands over the texts and the paths.

#include <cstddef>
#include <string>
#include <vector>

// How the tree names the top of a path: by drives ("Local Disk (C:)" gives "C:\...")
// or, where there are no drive letters, by one file-system root shown as "/".
enum class TPathStyle { Drives, Root };

#ifdef _WIN32
inline constexpr TPathStyle NativePathStyle = TPathStyle::Drives;
#else
inline constexpr TPathStyle NativePathStyle = TPathStyle::Root;
#endif

// True when the text ends in "(", any one character, ":)", as in "Local Disk (C:)".
bool IsDriveNodeText(const std::string& text);

struct TDropPath {
  // A drive node was met on the way up.
  bool Found = false;
  // Found: the folder's path, drive first ("C:\Games\Tracks", "/home/games").
  // Otherwise: the texts of all the nodes joined from the top down.
  std::string Path;
};

// nodeTexts: the drop node's text first, then each ancestor's up to the top. The walk
// stops at the first drive node; in the Root style only the top node, when its text is
// "/", is one.
TDropPath DropTargetPath(const std::vector<std::string>& nodeTexts, TPathStyle style = NativePathStyle);

// Longest source or target path that a copy is tried with.
inline constexpr std::size_t MaxCopyPathLength = 599;

// Copies each source, in order, into folder (a path that ends in its separator) under
// the source's own name, through the platform's CopyFileSafely. An existing file is
// replaced only when the user says Yes to the warning; sources or targets longer than
// MaxCopyPathLength and failed copies are passed over without a word.
void CopyFilesInto(const std::string& folder, const std::vector<std::string>& sources);

// The tree's drop: nodeTextsFromDrop as for DropTargetPath (empty when the drop hit no
// node: nothing happens), selectedSourcePaths the full paths of the list's selected rows
// in row order. A drop under no drive node shows "Sorry; unable to drag to" and copies
// nothing. The caller repaints the preview afterwards in every case.
void DropFiles(const std::vector<std::string>& nodeTextsFromDrop, const std::vector<std::string>& selectedSourcePaths,
               TPathStyle style = NativePathStyle);
