#pragma once
// The game stores its texts (park, scenario and object names, object strings) in 8-bit
// characters of the western Windows code page, 1252. Report lines are UTF-8, so each text
// is converted once, where a report takes it out of the file.

#include <string>
#include <string_view>

// Each byte is one character. The five bytes that the code page leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) become the control characters of the same value, as Windows
// converts them. A NUL byte stays a NUL.
std::string Windows1252ToUtf8(std::string_view text);
