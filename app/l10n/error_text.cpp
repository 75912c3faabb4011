/*
 * Turns a captured failure into the user's message in the language in effect. An ApiException is
 * matched by its code against a fixed table of catalogue methods. A call that could not be sent
 * gets its own message. A null pointer, an unmatched code and any other exception all end at the
 * generic message.
 */
#include "l10n/error_text.h"

#include "errors/errors.h"
#include "l10n/app_localizations.h"

namespace kestrolan {

QString errorText(const std::exception_ptr& error)
{
    // Fetched before the try, so every branch, including the fallback, answers from the same
    // catalogue.
    const AppLocalizations& t = texts();
    try {
        // A null pointer skips the rethrow, leaves the try normally and reaches the generic
        // message.
        if (error)
            std::rethrow_exception(error);
    } catch (const ApiException& failure) {
        using Message = QString (AppLocalizations::*)() const;
        // The table is built once, on first use. Calling a virtual method through a member pointer
        // still dispatches on t, so the current language's override supplies the text.
        static const std::pair<const char*, Message> known[] = {
            { "CALL_ALREADY_TAKEN", &AppLocalizations::errCALL_ALREADY_TAKEN },
            { "DUPLICATE_OPEN_CALL", &AppLocalizations::errDUPLICATE_OPEN_CALL },
            { "FORKLIFT_BUSY", &AppLocalizations::errFORKLIFT_BUSY },
            { "CONNECT_INVALID", &AppLocalizations::errCONNECT_INVALID },
            { "DEVICE_PASSWORD_INVALID", &AppLocalizations::errDEVICE_PASSWORD_INVALID },
            { "TARGET_INVALID", &AppLocalizations::errTARGET_INVALID },
            { "VALIDATION_FAILED", &AppLocalizations::errVALIDATION_FAILED },
            { "UNAUTHORIZED", &AppLocalizations::errUNAUTHORIZED },
            { "OPERATOR_INVALID", &AppLocalizations::errOPERATOR_INVALID },
            { "OPERATOR_NOT_ALLOWED", &AppLocalizations::errOPERATOR_NOT_ALLOWED },
            { "OPERATOR_REQUIRED", &AppLocalizations::errOPERATOR_REQUIRED },
            { "TARGET_REQUIRED", &AppLocalizations::errTARGET_REQUIRED },
            { "TOO_MANY_REQUESTS", &AppLocalizations::errTOO_MANY_REQUESTS },
            { "NOT_AT_STATION", &AppLocalizations::errNOT_AT_STATION },
            { "BOARD_LIMIT_REACHED", &AppLocalizations::errBOARD_LIMIT_REACHED },
        };
        for (const auto& [code, message] : known) {
            // The comparison is exact and case-sensitive. A code missing from the table leaves the
            // loop and falls through to the generic text.
            if (failure.code == QLatin1String(code))
                return (t.*message)();
        }
    } catch (const UnsentCallError&) {
        // Checked after ApiException, so an unsent call gets its own message instead of the
        // generic one.
        return t.callDropped();
    } catch (...) {
    }
    return t.errGeneric();
}

} // namespace kestrolan
