#include "screens/pairing/code_formatter.h"

#include <cstddef>
#include <cstdint>

namespace {

bool inAlphabet(QChar c)
{
    return (c >= u'2' && c <= u'9')
        || (c >= u'A' && c <= u'Z' && c != u'I' && c != u'L' && c != u'O');
}

} // namespace

// Any pasted or typed text: the field shows at most eight characters of the code's alphabet,
// a dash only after the fourth, the caret at the end, and formatting its own output changes
// nothing.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using kestrolan::ConnectCodeFormatter;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const ConnectCodeFormatter::Value shown
        = ConnectCodeFormatter::formatEditUpdate({}, { text, int(text.size()) });
    if (shown.caret != shown.text.size())
        __builtin_trap();
    const QString code = ConnectCodeFormatter::code(shown.text);
    if (code.size() > ConnectCodeFormatter::codeLength)
        __builtin_trap();
    for (const QChar c : code) {
        if (!inAlphabet(c))
            __builtin_trap();
    }
    const bool dashed = code.size() > ConnectCodeFormatter::codeLength / 2;
    if (shown.text.size() != code.size() + (dashed ? 1 : 0)
        || (dashed && shown.text.at(ConnectCodeFormatter::codeLength / 2) != u'-'))
        __builtin_trap();
    if (ConnectCodeFormatter::formatEditUpdate({}, shown) != shown)
        __builtin_trap();
    return 0;
}
