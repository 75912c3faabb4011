#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestrolan::win32 {

// The program's arguments as the application takes them: `commandLine` split by the Windows
// rules, the program path dropped, each item in UTF-8. An item that is not valid UTF-16
// becomes the empty text, so that the others keep their places; a line that cannot be split
// gives no arguments.
std::vector<std::string> commandLineArguments(const wchar_t* commandLine);

// `text` in UTF-8, or the empty text when it is not valid UTF-16 (a lone surrogate).
std::string toUtf8(std::wstring_view text);

} // namespace kestrolan::win32
