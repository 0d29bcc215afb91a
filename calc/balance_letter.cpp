/*
 * Builds the texts of the balance-confirmation letter from a BalanceInput and the two parties. The
 * amounts N and R count only when the input has a balance, and their difference B picks one of
 * three saldo rows. ComposeBalanceLetter fills both halves: the upper table as our books see it,
 * the lower one with the Winien and Ma amounts swapped. The issuer and addressee blocks are built
 * once and placed on opposite sides in each half. BalanceCoverLetter stands apart: a fixed text
 * signed with the user's name and company.
 */
#include "calc/balance_letter.h"

#include "contacts/contact_item.h"
#include "text/dates.h"
#include "text/format.h"

namespace {

// A typed "|" would split a table cell in two and shift the amounts out of
// their columns: it is printed as the broken bar that looks the same.
QString CellText(const QString& text)
{
    // A copy is taken because replace works in place and the argument is const; for example
    // "FV|12" becomes "FV¦12".
    return QString(text).replace(u'|', u'¦');
}

// «Saldo na dzień 30 listopada 2026» below a half's title; nothing without a date.
QString BalanceDateLine(TDateTime date)
{
    // A date of 0 means not stated, and the empty result lets the title run straight on into the
    // letter's text.
    if (date == 0)
        return {};
    return QStringLiteral("<textfont><b>Saldo na dzień ") + DateText(date) + QStringLiteral("</b><br>");
}

// The saldo row by the sign of the balance; the amount fills the template's %s.
QString SaldoRow(Money balance, const QString& settled, const QString& owedToUs, const QString& owedByUs)
{
    // There are three cases. A zero balance gives the settled row, which has no amount. A positive
    // balance fills owedToUs. A negative one fills owedByUs with the sign dropped, so -150.00
    // prints as 150.00.
    if (balance == Money())
        return settled;
    return balance > Money() ? SafeFormat(owedToUs, FormatMoney(balance)) : SafeFormat(owedByUs, FormatMoney(-balance));
}

QString PartyLine(const QString& block)
{
    // Each party block is closed by two line breaks, so the table or the next block starts below
    // it.
    return SafeFormat(QStringLiteral("<textfont>%s<br><br>"), block);
}

}  // namespace

Money LetterReceivable(const BalanceInput& in)
{
    // Without hasBalance the stored amounts are ignored, whatever they hold.
    return in.hasBalance ? in.receivable : Money();
}

Money LetterReceived(const BalanceInput& in)
{
    return in.hasBalance ? in.received : Money();
}

Money BalanceOf(const BalanceInput& in)
{
    // For example, N = 1000.00 and R = 400.00 give B = 600.00; without a balance the result is 0 -
    // 0 = 0.
    return LetterReceivable(in) - LetterReceived(in);
}

TDateTime DefaultBalanceDate(TDateTime today)
{
    // The result is one day before the first of today's month, so any day in March gives the last
    // day of February; an unknown today (0) stays 0.
    return today == 0 ? 0 : FirstDayOfMonth(today) - 1;
}

QString PartyShortBlock(const TDane& party)
{
    // The name is the first non-empty field of Nazwa, Firma and ImieNazwisko; when all three are
    // empty the line starts blank.
    QString name = party[TDane::Nazwa];
    if (name.isEmpty())
        name = party[TDane::Firma];
    if (name.isEmpty())
        name = party[TDane::ImieNazwisko];
    return SafeFormat(QStringLiteral("%s<br>%s, <b>%s %s</b><br>NIP: <b>%s</b>"), name, party[TDane::Adres],
                      party[TDane::Kod], party[TDane::Miasto], party[TDane::NIP]);
}

BalanceLetter ComposeBalanceLetter(const BalanceInput& in, const TDane& user, const TDane& contractor)
{
    // N, R and B are computed once here and feed both halves, so the two tables cannot disagree.
    const Money n = LetterReceivable(in);
    const Money r = LetterReceived(in);
    const Money b = n - r;
    // Only the title and the account texts are typed by the user, so only they pass through
    // CellText.
    const QString title = CellText(in.title);
    BalanceLetter letter;

    // In the upper half N goes under Winien and R under Ma.
    letter.upperRows = {
        QStringLiteral("Tytułem|<right>Winien|<right>Ma"),
        SafeFormat(QStringLiteral("%s|<right>%s|<right>%s"), title, FormatMoney(n), FormatMoney(r)),
    };
    // A positive balance puts its amount in the Ma column and a negative one in Winien, with "-"
    // in the other cell. N = 1000.00 and R = 400.00 give 600.00 under Ma.
    letter.upperRows.append(SaldoRow(b, QStringLiteral("<right>SALDO|<center>=|<center>="),
                                     QStringLiteral("<right>SALDO: |-|<b>%s"), QStringLiteral("<right>SALDO: |<b>%s|-")));
    // Each account under its own side's column.
    if (!in.accountMa.isEmpty() || !in.accountWinien.isEmpty())
        letter.upperRows.append(
            SafeFormat(QStringLiteral("<right><opisfont>Konto:|<center><opisfont>%s|<center><opisfont>%s"),
                       CellText(in.accountWinien), CellText(in.accountMa)));

    // The lower half is the contractor's view, so R goes under Winien and N under Ma.
    letter.lowerRows = {
        QStringLiteral("Tytułem|Winien|Ma"),
        SafeFormat(QStringLiteral("%s|<right>%s|<right>%s"), title, FormatMoney(r), FormatMoney(n)),
    };
    // The templates mirror the upper half: a positive balance shows under Winien here and a
    // negative one under Ma.
    letter.lowerRows.append(SaldoRow(b, QStringLiteral("<right>SALDO: |<center>=|<center>="),
                                     QStringLiteral("<right>SALDO: |<right><b>%s|-"),
                                     QStringLiteral("<right>SALDO: |-|<right><b>%s")));

    // Without an issue date, upperTitle starts empty and the += below begins it.
    if (in.issueDate != 0)
        letter.upperTitle = QStringLiteral("<right><textfont>data wystawienia: <b>") + LongDateText(in.issueDate) +
                            QStringLiteral("</b><br><br><left>");
    letter.upperTitle +=
        QStringLiteral("<titlefont>Wezwanie do potwierdzenia salda<br>") + BalanceDateLine(in.balanceDate) +
        QStringLiteral("<textfont>Zgodnie z ustawą o rachunkowości, prosimy o potwierdzenie salda naszych rozliczeń. "
                       "<b>Prosimy podpisać i odesłać</b> dolną część niniejszego pisma, nie później niż w ciągu 7 "
                       "dni od daty jego otrzymania.<br><opisfont>Górną część prosimy dołączyć do Waszych dokumentów "
                       "księgowych. Potwierdzenie jest obowiązkowe, ustawa nie przewiduje możliwości akceptu "
                       "milczącego. W razie stwierdzenia niezgodności prosimy o przekreślenie potwierdzenia i "
                       "opisanie niezgodności na odwrocie, albo wystawienie poprawnego potwierdzenia z Waszej "
                       "strony. ");
    // The request to pay is added only when the contractor owes us, that is when B is positive.
    if (b > Money())
        letter.upperTitle +=
            QStringLiteral("<br><TextFont><b>Prosimy o niezwłoczne uregulowanie naszych należności.</b>");

    // The issuer is the user and the addressee is the contractor. The lower half swaps them: the
    // contractor issues the reply, and it goes back to the user's address.
    const QString issuer = PartyLine(PartyShortBlock(user));
    const QString addressee = PartyLine(PartyShortBlock(contractor));
    letter.upperLeft = QStringLiteral("<opisfont>Wystawca:<textfont><br>") + issuer;
    letter.upperRight = QStringLiteral("<opisfont>Adresat:<textfont><br>") + addressee;
    letter.upperNote = SafeFormat(QStringLiteral("<textfont>Wystawił:<ind x=\"25%%\">Zatwierdził:<ind x=\"50%%\">"
                                                 "<br><textfont>%s"),
                                  user[TDane::ImieNazwisko]);

    // The reply's issue date is left as a blank line for the contractor to fill in by hand.
    letter.lowerTitle = QStringLiteral("<right><textfont>data wystawienia: ______________________<br><br><left>"
                                       "<titlefont>Zwrotne potwierdzenie salda<br>") +
                        BalanceDateLine(in.balanceDate) +
                        QStringLiteral("<textfont>Prosimy podpisać i odesłać niniejszy odcinek na adres wystawcy.");
    letter.lowerLeft = QStringLiteral("<opisfont>Wystawca:<textfont><br>") + addressee;
    letter.lowerRight = QStringLiteral("<opisfont>Odesłać na adres:<textfont><br>") + issuer;
    // The contractor's person is printed under "Potwierdzam saldo", the place where they sign.
    letter.lowerNote = SafeFormat(QStringLiteral("<textfont>Pieczęć wystawcy:<ind x=\"50%%\">Potwierdzam saldo:"
                                                 "<ind x=\"80%%\">Zatwierdził:<br><ind x=\"50%%\">%s"),
                                  contractor[TDane::ImieNazwisko]);
    return letter;
}

QString BalanceCoverLetter(const TDane& user)
{
    // The text goes in as it stands, not through the formatter: its indents
    // keep the doubled percent sign, which the indent tags read as one.
    return QStringLiteral("<titlefont>Wezwanie do potwierdzenia salda<br><textfont>Zgodnie z ustawą o "
                          "rachunkowości, przesyłamy w załączeniu wezwanie do potwierdzenia salda naszych "
                          "rozliczeń.<br>   <b>Prosimy podpisać i odesłać</b> dolną część załączonego pisma, nie "
                          "później niż w ciągu 7 dni od daty jego otrzymania. Górną część prosimy dołączyć do "
                          "Waszych dokumentów księgowych.<br>   Potwierdzenie jest obowiązkowe, ustawa nie "
                          "przewiduje możliwości akceptu milczącego. W razie stwierdzenia niezgodności prosimy o "
                          "pilny kontakt.<br>   Z góry dziękujemy za terminowe odesłanie potwierdzenia.<br>"
                          "<ind x=\"50%%\">Z poważaniem<br><ind x=\"50%%\">") +
           user[TDane::ImieNazwisko] + QStringLiteral("<br><ind x=\"50%%\">") + user[TDane::Firma];
}
