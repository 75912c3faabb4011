/*
 * Reads and writes the board's layout and mute choice in the preferences store, turning store
 * failures into warnings.
 */
#include "screens/board/board_prefs.h"

#include "errors/errors.h"
#include "platform/log.h"
#include "platform/preferences.h"

namespace kestrolan {

namespace {

const QString layoutKey = QStringLiteral("board_layout");
const QString mutedKey = QStringLiteral("board_muted");

} // namespace

BoardPrefs BoardPrefs::load(const Preferences& preferences)
{
    BoardPrefs prefs;
    try {
        // A missing key reads as an empty name, which layoutNamed maps to split.
        prefs.layout = layoutNamed(preferences.text(layoutKey).value_or(QString()));
        prefs.muted = preferences.flag(mutedKey).value_or(false);
    } catch (const StoreError& failure) {
        qCWarning(lcBoard) << "The board's layout and sound could not be read:" << failure.text();
        // Resets both fields, so a layout read before the muted flag failed is not kept.
        prefs = {};
    }
    return prefs;
}

void BoardPrefs::save(Preferences& preferences) const
{
    try {
        preferences.setText(layoutKey, layoutName(layout));
        // If writing the layout throws, the muted flag is not written either.
        preferences.setFlag(mutedKey, muted);
    } catch (const StoreError& failure) {
        qCWarning(lcBoard) << "The board's layout and sound could not be saved:" << failure.text();
    }
}

} // namespace kestrolan
