#include "screens/pairing/code_formatter.h"

#include <QRegularExpression>

namespace kestrolan {

namespace {

// No 0, 1, I, L or O: the code is read off one screen and typed on another.
const QRegularExpression allowed(QStringLiteral("[2-9A-HJKMNP-Z]"));

} // namespace

ConnectCodeFormatter::Value ConnectCodeFormatter::formatEditUpdate(
    const Value&, const Value& edited)
{
    QString kept;
    for (const QChar character : edited.text.toUpper()) {
        if (kept.size() == codeLength)
            break;
        if (allowed.match(QString(character)).hasMatch())
            kept.append(character);
    }
    if (kept.size() > codeLength / 2)
        kept.insert(codeLength / 2, QLatin1Char('-'));
    return { kept, int(kept.size()) };
}

QString ConnectCodeFormatter::code(const QString& shown)
{
    QString code = shown;
    code.remove(QLatin1Char('-'));
    return code;
}

} // namespace kestrolan
