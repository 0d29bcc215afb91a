/*
 * Computes the amounts of a demand for payment and writes the letter's text in the document
 * mark-up. ComputeDemand maps the letter's interest item onto a tab of the late-payment calculator
 * and runs it only under the conditions below. It then forms the total S and adds the recovery
 * compensation when CompensationApplies. CheckDemandAmounts rejects a zero sum. DemandLetterText
 * reads both the input and the amounts, with ToneText and InterestLine filling its middle. The
 * amounts it receives need to come from ComputeDemand on the same input.
 */
#include "calc/demand_letter.h"

#include "contacts/contact_item.h"
#include "core/messages.h"
#include "text/dates.h"
#include "text/format.h"
#include "text/words.h"

#include <cmath>

namespace {

// Any other item, diLinear and -1 included, goes to the contractual tab, which works with the
// annual rate.
int CalculatorTab(int item)
{
    switch (item) {
    case diTaxArrears: return lpTaxArrears;
    case diStatutory: return lpStatutory;
    case diCommercial: return lpCommercial;
    default: return lpContractual;
    }
}

// The interest line names the kind; a table kind also the period, from the
// first day that bears interest to the issue day.
QString InterestLine(const DemandInput& in, const DemandAmounts& a)
{
    const QString amount = FormatMoney(a.interest.interest);
    const InterestStatement& st = a.interest.statement;
    // The period starts from the calculator's own start when it gives one, otherwise from the due
    // day with its time of day dropped. One day is added, so a debt due on the 10th bears interest
    // from the 11th.
    const TDateTime from = (st.start != 0 ? st.start : std::floor(in.due)) + 1;
    // The three table kinds share the amount and the period; only the kind's wording differs.
    const auto tableLine = [&](const char16_t* kind) {
        return SafeFormat(QStringLiteral("Należne odsetki %s od %s do %s - <b>%s</b><br>"), QString::fromUtf16(kind),
                          DateText(from), DateText(in.issued), amount);
    };
    switch (in.interestItem) {
    case diTaxArrears: return tableLine(u"za zwłokę");
    case diStatutory: return tableLine(u"ustawowe za opóźnienie");
    case diCommercial: return tableLine(u"ustawowe za opóźnienie w transakcjach handlowych");
    // Linear and any unknown item show the annual rate instead of a period.
    default:
        return SafeFormat(QStringLiteral("Należne odsetki wg stopy %s%% rocznie - <b>%s</b><br>"),
                          MoneyToShortText(in.annualRate), amount);
    }
}

QString ToneText(const DemandInput& in, const DemandAmounts& a)
{
    // The polite reminder quotes the principal M, not the total, and ignores the register and
    // prosecution clauses.
    if (!in.finalTone) {
        return SafeFormat(QStringLiteral("Z przykrością informujemy, że do dnia dzisiejszego nie stwierdziliśmy wpływu "
                                         "na nasz rachunek bankowy należnej nam kwoty <b>%s</b>. Prosimy o sprawdzenie, "
                                         "czy dokonali Państwo wpłaty.<br>"),
                          FormatMoney(in.principal)) +
               QStringLiteral("   Prosimy o uiszczenie należności "
                              "w terminie 7 dni od dnia otrzymania niniejszego wezwania. "
                              "Uchroni to Państwa przed dokuczliwymi działaniami "
                              "windykacyjnymi.<br>");
    }
    // The final tone demands the whole sum S, which includes any interest and compensation.
    QString text = SafeFormat(QStringLiteral("Niniejszym wzywamy do uiszczenia należnej nam kwoty <b>%s</b> - w terminie "
                                             "7 dni od dnia otrzymania niniejszego wezwania.<br>"),
                              FormatMoney(a.total));
    if (in.registerClause) {
        text += QStringLiteral("   Zgodnie z obowiązującym prawem, w razie braku zapłaty, "
                               "po 30 dniach od daty niniejszego wezwania, złożymy w sądzie "
                               "wniosek o umieszczenie Was w sądowym rejestrze dłużników "
                               "niewypłacalnych. Uniemożliwi to Państwu otrzymanie "
                               "kredytu bankowego czy zleceń publicznych.<br>");
    }
    if (in.prosecutionClause) {
        text += QStringLiteral("   W razie dalszego uchylania się od uiszczenia należności, "
                               "sprawę potraktujemy jako wyłudzenie i skierujemy wniosek "
                               "o ściganie karne. <br>");
    }
    return text;
}

}  // namespace

QStringList DemandInterestItems()
{
    // The list order has to match the DemandInterestItem values 0 to 3, because the chosen row is
    // stored as interestItem.
    return {QStringLiteral("liniowe (stała stopa)"), QStringLiteral("podatkowe"), QStringLiteral("ustawowe (cywilne)"),
            QStringLiteral("handlowe (transakcje handlowe)")};
}

bool CompensationApplies(const DemandInput& in)
{
    // Both days are floored, so an issue later on the due day itself does not count as late.
    return in.compensation && in.interestItem == diCommercial && std::floor(in.issued) > std::floor(in.due) &&
           in.principal > Money();
}

DemandAmounts ComputeDemand(const DemandInput& in, const std::optional<EuroRate>& euroRate)
{
    DemandAmounts a;
    // The net principal P is kept for the total; the calculator below receives M and Z separately.
    a.principal = in.principal - in.paid;
    // This is true for either box, even when the computation below is skipped. In that case
    // a.interest keeps its defaults, and the letter still prints an interest line.
    a.interestCounted = in.addInterest || in.interestOnly;
    if (a.interestCounted && std::floor(in.issued) > std::floor(in.due) && in.principal > Money()) {
        LatePaymentInput lp;
        lp.tab = CalculatorTab(in.interestItem);
        lp.principal = in.principal;
        lp.paid = in.paid;
        // The due day goes in unfloored; the calculator handles moving it off a day off, through
        // moveDeadline.
        lp.start = in.due;
        lp.end = in.issued;
        lp.annualRate = in.annualRate;
        lp.healthCareDebtor = in.healthCareDebtor;
        lp.moveDeadline = in.moveDeadline;
        a.interest = ComputeLatePayment(lp);
    }
    // interestOnly wins over addInterest. For example, with M = 1000, Z = 200 and interest 50, the
    // total is 50, 850 with addInterest, and 800 with neither box.
    if (in.interestOnly)
        a.total = a.interest.interest;
    else if (in.addInterest)
        a.total = a.principal + a.interest.interest;
    else
        a.total = a.principal;
    if (CompensationApplies(in)) {
        // The compensation is reckoned on the full M from the due day. It is added after the
        // branch above, so it also raises an interest-only note.
        a.compensation = CompensationFor(in.principal, in.due, euroRate);
        a.total += a.compensation.amount;
    }
    return a;
}

QString DemandLetterTitle(const DemandInput& in)
{
    return in.interestOnly ? QStringLiteral("Nota odsetkowa") : QStringLiteral("Wezwanie do zapłaty");
}

void CheckDemandAmounts(const DemandInput& in, const DemandAmounts& a)
{
    // The second test catches an interest-only note whose interest is 0 but whose total is not
    // zero because the compensation raised it.
    if (a.total.isZero() || (in.interestOnly && a.interest.interest.isZero())) {
        // The message shows P and the period from T to W, so the user can see why nothing was
        // counted.
        RaiseError(QStringLiteral("Nie naliczono żadnych odsetek albo zerowa suma wezwania!\r\n") +
                   SafeFormat(QStringLiteral("Kwota należności %s, okres od %s do %s"), FormatMoney(a.principal),
                              LongDateText(in.due), LongDateText(in.issued)));
    }
}

QString DemandLetterText(const TDane& issuer, const TDane& recipient, const DemandInput& in, const DemandAmounts& a,
                         const QString& number, bool onAddressPage)
{
    using F = TDane::Field;
    QString text;
    // An issue day of 0 leaves out the date line.
    if (in.issued != 0)
        text += QStringLiteral("<right>data wystawienia:<br>") + DateText(in.issued) + QStringLiteral("<br><left><br>");
    text += QStringLiteral("<opisfont>wystawca:<br><textfont>") + AddressBlock(issuer, {.correspondence = true}) +
            QStringLiteral("<br>");
    // On an address page the page itself carries the title and the recipient, so the letter leaves
    // them out.
    if (!onAddressPage) {
        text += QStringLiteral("<br><titlefont>") + DemandLetterTitle(in);
        if (!number.isEmpty())
            text += QStringLiteral("</b> nr ") + number;
        text += QStringLiteral("</b><hr><br><left><textfont>");
        text += QStringLiteral("<opisfont>odbiorca:<br><textfont>") + AddressBlock(recipient, {.delivery = true}) +
                QStringLiteral("<br>");
    }
    // The responsible person line appears only when the recipient has a person's name.
    if (!recipient[F::ImieNazwisko].isEmpty()) {
        text += QStringLiteral("<opisfont>osoba odpowiedzialna:<br><textfont>") + recipient[F::ImieNazwisko] +
                QStringLiteral("<br>");
    }
    text += QStringLiteral("<BR>");
    text += ToneText(in, a);
    text += SafeFormat(QStringLiteral("<br>Wezwanie dotyczy: <b>%s</b>"), in.subject);
    text += SafeFormat(QStringLiteral("<br>Termin płatności upłynął w dniu: <b>%s</b> (%s)<br>"
                                      "Kwota należności głównej: <b>%s</b><br>"),
                       DateText(in.due), RelativeDayPhrase(in.due), FormatMoney(in.principal));
    // The paid line is printed only when something has been paid.
    if (!in.paid.isZero())
        text += SafeFormat(QStringLiteral("– z czego dotychczas zapłacono <b>%s</b><br>"), FormatMoney(in.paid));
    // This follows interestCounted rather than the amount, so a skipped computation still prints a
    // zero interest line.
    if (a.interestCounted)
        text += InterestLine(in, a);
    // The compensation line is printed only when its amount is known, which needs a euro rate.
    if (a.compensation.known())
        text += CompensationLetterLine(a.compensation, in.issued);
    if (in.interestOnly)
        text += QStringLiteral("Niniejsze wezwanie dotyczy tylko odsetek, należność główną zapłacono.<br>");
    text += SafeFormat(QStringLiteral("– Suma wezwania ogółem: <b>%s</b> (%s)<br><br>"), FormatMoney(a.total),
                       AmountInWords(a.total));
    // The payment line is printed only with the issuer's account number; the fax line below
    // likewise needs a fax number.
    if (!issuer[F::Konto].isEmpty()) {
        text += SafeFormat(QStringLiteral("Wpłaty w kwocie %s prosimy dokonać na nasz rachunek bankowy<br><b>%s</b> (%s).<br>"),
                           FormatMoney(a.total), issuer[F::Konto], issuer[F::Bank]);
    }
    if (!issuer[F::faks].isEmpty()) {
        text += SafeFormat(QStringLiteral("Jeśli dokonali Państwo przelewu, prosimy o niezwłoczne przefaksowanie "
                                          "potwierdzenia wpłaty na nasz numer faksu %s.<br>"),
                           issuer[F::faks]);
    }
    text += QStringLiteral("<br><center>Podpis i pieczęć wystawcy:<br>") + issuer[F::ImieNazwisko] +
            QStringLiteral("<br><left>");
    return text;
}
