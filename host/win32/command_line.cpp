/*
 * Splits a command line by the Windows rules and converts each item after the program path to
 * UTF-8 through toUtf8, which first measures the result and then fills it.
 */
#include "command_line.h"

#include <windows.h>
// Needs windows.h before it.
#include <shellapi.h>

#include <climits>

namespace kestrolan::win32 {

std::vector<std::string> commandLineArguments(const wchar_t* commandLine)
{
    // Windows gives an empty line the program's path; a missing one it does not say.
    if (!commandLine)
        return {};
    int count = 0;
    wchar_t** items = CommandLineToArgvW(commandLine, &count);
    if (!items)
        return {};
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i)
        arguments.push_back(toUtf8(items[i]));
    // CommandLineToArgvW returns one block, freed once after every item has been copied out.
    LocalFree(items);
    return arguments;
}

std::string toUtf8(std::wstring_view text)
{
    // The length goes to the API as an int, so longer text is refused.
    if (text.empty() || text.size() > INT_MAX)
        return {};
    // With no buffer this call only measures; WC_ERR_INVALID_CHARS makes a lone surrogate fail,
    // which gives the empty text.
    const int length = WideCharToMultiByte(
        CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return {};
    std::string result(std::size_t(length), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), int(text.size()),
            result.data(), length, nullptr, nullptr)
        != length)
        return {};
    return result;
}

} // namespace kestrolan::win32
