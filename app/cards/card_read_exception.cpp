/*
 * Gives each card-read problem its text form and builds the exception's message from it.
 */
#include "cards/card_read_exception.h"

namespace kestrolan {

QString toString(CardReadProblem problem)
{
    switch (problem) {
    case CardReadProblem::unsupported:
        return QStringLiteral("CardReadProblem.unsupported");
    case CardReadProblem::cancelled:
        return QStringLiteral("CardReadProblem.cancelled");
    case CardReadProblem::failed:
        break;
    }
    // `failed`, and any value outside the three named problems, share this text.
    return QStringLiteral("CardReadProblem.failed");
}

CardReadException::CardReadException(CardReadProblem problem)
    : Error(QStringLiteral("CardReadException(") + toString(problem) + QLatin1Char(')'))
    , problem(problem)
{
}

} // namespace kestrolan
