#pragma once
// Copying one file without leaving a half-written target behind, by UTF-8 paths.

#include <string>

enum class TCopyResult { Copied, Exists, Failed };

// Copies the regular file src to dst. The data go to a temporary file in dst's folder
// first, which then takes dst's name, so dst is never left half written. With
// failIfExists an existing dst is never touched and Exists comes back. Failed covers
// everything else: a source that is no regular file or cannot be read, a target that is
// a folder, a folder that cannot be written.
TCopyResult CopyFileSafely(const std::string& src, const std::string& dst, bool failIfExists);
