#pragma once
// The program's text, file names included, is UTF-8. These convert it for the wide
// Windows interfaces and for file-system paths: on Windows a std::filesystem::path
// built from a plain std::string would read it in the ANSI code page instead.

#include <filesystem>
#include <string>
#include <string_view>

// Appends the code point's UTF-8 bytes.
void AppendUtf8(std::string& out, char32_t c);

// Ill-formed sequences (and unpaired surrogates) become U+FFFD: one for a lead byte
// and the continuation bytes it takes, one for each other byte that fits no sequence.
std::u16string Utf16FromUtf8(std::string_view utf8);
std::string Utf8FromUtf16(std::u16string_view utf16);

// The path a UTF-8 text names. Elsewhere than on Windows the bytes are kept as they are.
std::filesystem::path PathFromUtf8(std::string_view utf8);
// A path as UTF-8 text, the reverse of PathFromUtf8.
std::string Utf8FromPath(const std::filesystem::path& path);
