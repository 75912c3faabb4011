/*
 * Declares the French catalogue class, whose members come from a shared macro.
 */
#pragma once

#include "l10n/app_localizations.h"

namespace kestrolan {

class AppLocalizationsFr final : public AppLocalizations {
public:
    KESTROLAN_APP_LOCALIZATIONS_OVERRIDES
};

} // namespace kestrolan
