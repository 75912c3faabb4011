#pragma once

#include "errors/errors.h"

namespace kestrolan {

enum class CardReadProblem {
    // The tag was read but gives no card number.
    unsupported,
    // The user or the reader ended the read.
    cancelled,
    // Any other failure.
    failed,
};

// "CardReadProblem." and the value's name.
QString toString(CardReadProblem problem);

// A card read that gave no card number. Its text form is "CardReadException(" followed by the
// problem's text form and ")".
class CardReadException : public Error {
public:
    explicit CardReadException(CardReadProblem problem);
    const CardReadProblem problem;
};

} // namespace kestrolan
