#pragma once

#include <QString>

namespace kestrolan {

// Keeps the facility code field in its shown form: at most eight characters of the code's
// alphabet, in capitals, with a dash after the fourth, the caret at the end.
class ConnectCodeFormatter {
public:
    struct Value {
        QString text;
        int caret = 0;

        friend bool operator==(const Value&, const Value&) = default;
    };

    static constexpr int codeLength = 8;

    // The previous value is part of the contract of a field formatter but plays no part here:
    // the result depends on the edited text alone.
    static Value formatEditUpdate(const Value& previous, const Value& edited);

    // The code as sent to the server: the shown form without its dash.
    static QString code(const QString& shown);
};

} // namespace kestrolan
