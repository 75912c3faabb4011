/*
 * Maps a device text size to its factor and to its stored name and back. It reads and writes that
 * name under the "text_size" preference, turning store failures into warnings.
 */
#include "ui/text_size.h"

#include "errors/errors.h"
#include "platform/log.h"
#include "platform/preferences.h"

namespace kestrolan {

namespace {

const QString textSizeKey = QStringLiteral("text_size");

} // namespace

double textSizeFactor(TextSize size)
{
    switch (size) {
    case TextSize::standard:
        break;
    case TextSize::large:
        return 1.25;
    case TextSize::largest:
        return 1.5;
    }
    return 1.0;
}

QString textSizeName(TextSize size)
{
    switch (size) {
    case TextSize::standard:
        break;
    case TextSize::large:
        return QStringLiteral("large");
    case TextSize::largest:
        return QStringLiteral("largest");
    }
    return QStringLiteral("standard");
}

TextSize textSizeNamed(const QString& name)
{
    // Only the two non-default names are matched, so "standard", an unknown name and a missing one
    // all give standard.
    for (const TextSize size : { TextSize::large, TextSize::largest })
        if (name == textSizeName(size))
            return size;
    return TextSize::standard;
}

TextSize loadTextSize(const Preferences& preferences)
{
    try {
        // A missing preference becomes an empty name, which textSizeNamed maps to standard.
        return textSizeNamed(preferences.text(textSizeKey).value_or(QString()));
    } catch (const StoreError& failure) {
        qCWarning(lcUi) << "The text size could not be read:" << failure.text();
    }
    return TextSize::standard;
}

void saveTextSize(Preferences& preferences, TextSize size)
{
    try {
        preferences.setText(textSizeKey, textSizeName(size));
    } catch (const StoreError& failure) {
        qCWarning(lcUi) << "The text size could not be saved:" << failure.text();
    }
}

} // namespace kestrolan
