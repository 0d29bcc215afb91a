#pragma once

#include "platform/datetime.h"
#include "text/money.h"

#include <QString>
#include <QStringList>

struct TDane;

// The balance-confirmation letter apart from its window: one sheet in two
// halves, the upper one stating the balance for the contractor's books, the
// lower one a tear-off reply that the contractor signs and sends back, and
// the cover letter for an address page.

// The print job's title.
inline QString BalanceLetterJobTitle() { return QStringLiteral("Potw.salda"); }
// The title of the letter, also the caption of its address page.
inline QString BalanceLetterTitle() { return QStringLiteral("Wezwanie do potwierdzenia salda"); }

struct BalanceInput {
    QString title;              // what the balance concerns
    bool hasBalance = false;    // settlements to confirm; without them both amounts are 0
    Money receivable;           // N, our receivable
    Money received;             // R, received from the contractor
    QString accountMa;          // account texts of the "Ma" and "Winien" sides
    QString accountWinien;
    TDateTime issueDate = 0;    // 0: no issue date line
    TDateTime balanceDate = 0;  // the day the balance refers to; 0: not stated
};

// N and R as the letter states them: 0 without a balance.
Money LetterReceivable(const BalanceInput& in);
Money LetterReceived(const BalanceInput& in);
// B = N - R; 0 without a balance.
Money BalanceOf(const BalanceInput& in);

// The day a balance usually refers to: the last day of the month before today's.
TDateTime DefaultBalanceDate(TDateTime today);

// A party in three lines: its name (or company, or person), address with the
// postal code and town in bold, and its NIP.
QString PartyShortBlock(const TDane& party);

// The texts of the two halves, as the two-part table printer takes them.
struct BalanceLetter {
    QStringList upperRows;  // Tytułem | Winien | Ma, as our books see it
    QString upperTitle;
    QString upperLeft;      // issuer and addressee above the table
    QString upperRight;
    QString upperNote;
    QStringList lowerRows;  // the contractor's view: the columns mirrored
    QString lowerTitle;
    QString lowerLeft;
    QString lowerRight;
    QString lowerNote;
};

BalanceLetter ComposeBalanceLetter(const BalanceInput& in, const TDane& user, const TDane& contractor);

// The cover letter on the address page, signed by the user.
QString BalanceCoverLetter(const TDane& user);
