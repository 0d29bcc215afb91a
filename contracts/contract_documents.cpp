/*
 * Builds the marked-up texts of a work contract, its bill and its receipt for printing. All three
 * start with ContractHeader. Paragraphs numbers each document's sections from 1, and the values
 * come from the contract's mega slots. PrintContractDocuments sends each copy through the caller's
 * printCopy callback. Before printing it fills missing bill and receipt dates on the contract, and
 * after a full run it sets the printed flags. Those changes stay on the caller's contract.
 */
#include "contracts/contract_documents.h"

#include "contracts/contract_settlement.h"
#include "core/messages.h"
#include "text/dates.h"
#include "text/money.h"
#include "text/words.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

using C = TUmowa;

// Paragraphs numbered from 1 in each document.
class Paragraphs {
public:
    // Each add starts a new numbered paragraph; addPlain continues the current paragraph without
    // taking a number.
    void add(const QString& text)
    {
        text_ += QStringLiteral("<b> § %1</b> ·   ").arg(++number_) + text + QStringLiteral("<br>");
    }
    void addPlain(const QString& text) { text_ += text; }
    const QString& text() const { return text_; }

private:
    QString text_;
    // Counted per Paragraphs object, so each document starts again at § 1.
    int number_ = 0;
};

// The tax line of the bill's settlement: the flat tax of a small contract or
// the advance, with what lowered it.
QString TaxLine(const C& c)
{
    const QString amount = FormatMoney(c.C(C::cUS));
    // When SettleContract reports the flat-tax case, the amount is labelled as a flat tax.
    // Otherwise it is an advance, and the youth relief note takes precedence over the PIT-2 note,
    // which appears only for a positive reduction.
    const Settlement cases = SettleContract(c);
    if (cases.ryczaltem)
        return QStringLiteral("ryczałt - zryczałtowany podatek dochodowy - <b>%1</b>").arg(amount);
    QString line = QStringLiteral("zaliczka na podatek dochodowy - <b>%1</b>").arg(amount);
    if (cases.ulgaDlaMlodych)
        line += QStringLiteral(" (ulga dla młodych)");
    else if (c.C(C::cPIT2) > Money{})
        line += QStringLiteral(" (po odliczeniu kwoty zmniejszającej %1 - PIT-2)").arg(FormatMoney(c.C(C::cPIT2)));
    return line;
}

// Underscores that leave room to write the date by hand when the document is undated or has no
// date.
QString BlankDate()
{
    return QStringLiteral("_ _ – _ _ – _ _ _ _r.");
}

QString PaymentSentence(const C& c)
{
    // A transfer names the contractor's account and bank; anything else is paid in cash.
    if (c.B(C::bPrzelewem))
        return QStringLiteral("Wypłata wynagrodzenia netto nastąpi w formie przelewu na rachunek bankowy Wykonawcy - "
                              "<b>%1</b> w %2.")
            .arg(c.wykonawca[TDane::Konto], c.wykonawca[TDane::Bank]);
    return QStringLiteral("Wypłata wynagrodzenia netto nastąpi w gotówce do rąk Wykonawcy.");
}

QString Subtitle(const C& c)
{
    return QStringLiteral("do umowy %1 nr %2").arg(ContractKindWord(c, true), c.S(C::sNumer));
}

// At least one copy, so a stored 0 or a negative count still prints once.
int Copies(const C& c, int slot)
{
    return std::max(1, static_cast<int>(c.I(slot)));
}

}  // namespace

// The date is written only when dated is set and the date is non-zero; otherwise a blank is left
// to fill in. The birth, identity and tax-office lines appear only when at least one of their
// values is set, and the tax office also needs withTaxOffice.
QString ContractHeader(const TUmowa& c, const QString& title, const QString& subtitle, bool dated, TDateTime date,
                       bool withTaxOffice)
{
    const TDane& w = c.wykonawca;
    QString text = QStringLiteral("<titlefont>%1</font><br>").arg(title);
    if (!subtitle.isEmpty())
        text += subtitle + QStringLiteral("<hr>");
    text += QStringLiteral("<right>%1, %2<br><left><br>")
                .arg(c.S(C::sMiejsce), dated && date != 0 ? DateText(date) : BlankDate());
    text += QStringLiteral("<opisfont>Zleceniodawca:<textfont><br>%1<br><br><opisfont>Wykonawca:<textfont><br>"
                           "Imię i nazwisko: <b>%2</b><br>Adres: <b>%3, %4 %5</b><br>telefon: %6 · %7 · e-mail: "
                           "%8</b><br>")
                .arg(AddressBlock(c.zleceniodawca, {}), w[TDane::ImieNazwisko], w[TDane::Adres], w[TDane::Kod],
                     w[TDane::Miasto], w[TDane::telefon], w[TDane::komorka], w[TDane::email]);
    if (c.D(C::dUrodzenia) != 0 || !c.S(C::sMiejsceUrodzenia).isEmpty() || !c.S(C::sRodzice).isEmpty())
        text += QStringLiteral("Data urodzenia: %1 · miejsce: %2 · imiona rodziców: %3</b><br>")
                    .arg(ShortDateText(c.D(C::dUrodzenia)), c.S(C::sMiejsceUrodzenia), c.S(C::sRodzice));
    if (!w[TDane::PEsel].isEmpty() || !w[TDane::NIP].isEmpty() || !w[TDane::Dowod].isEmpty())
        text += QStringLiteral("PESEL: <b>%1</b> · NIP: <b>%2</b> · dowód osobisty: %3<br>")
                    .arg(w[TDane::PEsel], w[TDane::NIP], w[TDane::Dowod]);
    if (withTaxOffice &&
        (!c.S(C::sUrzadNazwa).isEmpty() || !c.S(C::sUrzadAdres).isEmpty() || !c.S(C::sUrzadKonto).isEmpty()))
        text += QStringLiteral("<opisfont>Urząd skarbowy właściwy w sprawie podatku dochodowego:<textfont><br><b>%1"
                               "</b>, %2<br>konto: %3<hr><br>")
                    .arg(c.S(C::sUrzadNazwa), c.S(C::sUrzadAdres), c.S(C::sUrzadKonto));
    return text + QStringLiteral("<br><br>");
}

QString ContractText(const TUmowa& c)
{
    const QString kind = ContractKindWord(c);
    QString text = ContractHeader(c, QStringLiteral("Umowa %1 nr %2").arg(kind, c.S(C::sNumer)), QString(), true,
                                  c.D(C::dZawarcia), true);
    if (!c.S(C::sNaglowek).isEmpty())
        text += c.S(C::sNaglowek) + QStringLiteral("<br><br>");
    Paragraphs p;
    // A specific-task contract has only an end date, while a mandate gives both the start and end
    // of the period.
    if (c.B(C::bODzielo))
        p.add(QStringLiteral("Zleceniodawca powierza, a Wykonawca zobowiązuje się wykonać następujące dzieło:<br><b>") +
              c.S(C::sPrzedmiot) + QStringLiteral("</b><br>") +
              QStringLiteral("- w terminie do <b>%1</b>.").arg(DateText(c.D(C::dDo))));
    else
        p.add(QStringLiteral("Zleceniodawca powierza, a Wykonawca zobowiązuje się wykonać następujące czynności "
                             "samodzielnie i bez nadzoru, w imieniu i na rzecz Zleceniodawcy:<br><b>") +
              c.S(C::sPrzedmiot) + QStringLiteral("</b><br>") +
              QStringLiteral("- w terminie od <b>%1</b> do <b>%2</B>.").arg(DateText(c.D(C::dOd)), DateText(c.D(C::dDo))));
    const Money gross = c.C(C::cBrutto);
    p.add(QStringLiteral("Strony określają wynagrodzenie brutto Wykonawcy na kwotę <b>%1</b> brutto (słownie: %2).")
              .arg(FormatMoney(gross), AmountInWords(gross)));
    p.add(QStringLiteral("Wypłata wynagrodzenia nastąpi w ciągu %1 dni od daty potwierdzenia przez Zleceniodawcę "
                         "wykonania umowy i złożenia przez Wykonawcę rachunku - z potrąceniem należnych składek na "
                         "ubezpieczenie społeczne, zdrowotne oraz na podatek dochodowy.")
              .arg(c.I(C::iTerminDni)));
    p.add(QStringLiteral("Koszty uzyskania wynoszą %1%.").arg(FormatMoneyNumber(c.C(C::cKosztyProc), 2)));
    p.add(PaymentSentence(c));
    // Each clause is added only when its flag is set, in the table's order, and takes the next
    // paragraph number.
    static const std::pair<int, const char*> kClauses[] = {
        {C::bNieWykonanie, "W przypadku nie wykonania umowy w terminie, Zleceniodawca wyznaczy dodatkowy termin, po "
                           "którego bezskutecznym upływie może odstąpić od umowy."},
        {C::bWykonanieWadliwe, "W przypadku wykonania umowy w sposób wadliwy lub ze szkodą dla Zleceniodawcy, "
                               "Zleceniodawca ma prawo stosownego obniżenia wynagrodzenia albo odstąpienia od umowy."},
        {C::bOdstapienie, "W razie odstąpienia od umowy z winy Wykonawcy odszkodowanie nie przysługuje."},
        {C::bPisemnie, "Zmiany umowy mogą być dokonane wyłącznie w formie pisemnej."},
        {C::bWskazowki, "Zleceniodawca może udzielić dodatkowych wskazówek lub wyjaśnień nie zmieniających istoty "
                        "umowy, przesyłając e-mail na adres Wykonawcy."},
        {C::bKC, "W sprawach nie objętych niniejszą umową mają zastosowanie przepisy kodeksu cywilnego."},
    };
    for (const auto& [flag, clause] : kClauses)
        if (c.B(flag))
            p.add(QString::fromUtf8(clause));
    // Free provisions are split at any kind of line end; each non-blank line becomes its own
    // numbered paragraph.
    for (const QString& line : c.S(C::sPostanowienia).split(QRegularExpression(QStringLiteral("\r\n|\n|\r"))))
        if (!line.trimmed().isEmpty())
            p.add(line);
    // The copies sentence appears only for more than one copy.
    if (c.I(C::iKopieUmowy) > 1)
        p.add(QStringLiteral("Umowę sporządzono w %1 jednobrzmiących egzemplarzach, w tym 1 dla Wykonawcy.")
                  .arg(c.I(C::iKopieUmowy)));
    return text + p.text() + QStringLiteral("<br>Podpis i pieczęć Zleceniodawcy<br>") +
           QStringLiteral("<right>Podpis Wykonawcy<br><left><br><br><br><hr>");
}

QString BillText(const TUmowa& c)
{
    // An undated bill gets a blank date and a deadline counted from whenever it is issued.
    const bool fixedDate = !c.B(C::bRachunekBezDaty);
    QString text = ContractHeader(c, QStringLiteral("Rachunek"), Subtitle(c), fixedDate, c.D(C::dRachunku), true);
    const QString kind = ContractKindWord(c, true);
    Paragraphs p;
    p.add((c.B(C::bODzielo) ? QStringLiteral("Wykonawca składa niniejszym następujące dzieło:<br><b>")
                            : QStringLiteral("Wykonawca niniejszym oświadcza, że wykonał następujące czynności:<br><b>")) +
          c.S(C::sPrzedmiot) + QStringLiteral("</b><br>"));
    p.addPlain(QStringLiteral("- będące przedmiotem umowy umowy %1 nr %2.<br>").arg(kind, c.S(C::sNumer)));
    const Money gross = c.C(C::cBrutto);
    p.add(QStringLiteral("Wykonawca wnioskuje o wypłatę wynagrodzenia określonego w umowie na kwotę <b>%1</b> brutto "
                         "(słownie: %2), z potrąceniem należności publicznoprawnych.")
              .arg(FormatMoney(gross), AmountInWords(gross)));
    const int days = c.I(C::iTerminDni);
    // Three cases: an undated bill counts iTerminDni from issue. A dated bill without a payment
    // deadline gives the bill date plus iTerminDni as the last day. Otherwise the stored deadline
    // is printed.
    if (!fixedDate)
        p.add(QStringLiteral("Zgodnie z umową, wypłata wynagrodzenia winna nastąpić w ciągu %1 dni od daty wystawienia "
                             "niniejszego rachunku.")
                  .arg(days));
    else if (c.D(C::dTerminZaplaty) == 0)
        p.add(QStringLiteral("Zgodnie z umową, wypłata wynagrodzenia winna nastąpić w ciągu %1 dni - to jest do dnia %2.")
                  .arg(days)
                  .arg(ShortDateText(c.D(C::dRachunku) + days)));
    else
        p.add(QStringLiteral("Zgodnie z umową, wypłata wynagrodzenia winna nastąpić do dnia %1.")
                  .arg(ShortDateText(c.D(C::dTerminZaplaty))));
    p.add(PaymentSentence(c));
    if (!c.S(C::sTekstRachunku).isEmpty())
        p.add(c.S(C::sTekstRachunku));
    text += p.text() + QStringLiteral("<right><br>Podpis Wykonawcy<br><left><br><hr><left>") + QStringLiteral("<br><br>") +
            QStringLiteral("Potwierdzam wykonanie umowy i zlecam wypłatę wynagrodzenia.<br>");
    const Money net = c.C(C::cNetto);
    text += QStringLiteral("Rozliczenie umowy:<br>%1<br>składki ZUS - <b>%2</b>%3<br>")
                .arg(TaxLine(c), FormatMoney(c.C(C::cZUS)),
                     c.B(C::bStudent) && !c.B(C::bODzielo) ? QStringLiteral(" (uczeń lub student do 26 lat)") : QString());
    text += QStringLiteral("- ze środków zleceniobiorcy: emerytalne %1, rentowe %2, zdrowotne %3, chorobowe %4<br>"
                           "- ze środków zleceniodawcy: emerytalne %5, rentowe %6, wypadkowe %7<br>")
                .arg(FormatMoney(c.C(C::cEmerytalneW)),
                     FormatMoney(c.C(C::cRentoweW)), FormatMoney(c.C(C::cZdrowotne)), FormatMoney(c.C(C::cChorobowe)),
                     FormatMoney(c.C(C::cEmerytalneZ)), FormatMoney(c.C(C::cRentoweZ)),
                     FormatMoney(c.C(C::cWypadkowe)));
    // The sentence names the currency itself.
    text += QStringLiteral("- pozostaje do wypłaty <B>%1</b> zł<br>(słownie %2).")
                .arg(FormatMoneyNumber(net, 2), AmountInWords(net));
    if (c.B(C::bPrzelewem))
        text += QStringLiteral("<br>przelano na konto %1 dnia __-__-_____").arg(c.wykonawca[TDane::Konto]);
    return text + QStringLiteral("<br><right>Podpis i pieczęć Zleceniodawcy<br><left><br><br><hr>");
}

// The receipt header leaves out the tax-office block, but the office name and account still appear
// in the deduction notes at the foot.
QString ReceiptText(const TUmowa& c)
{
    QString text = ContractHeader(c, QStringLiteral("Pokwitowanie"), Subtitle(c), !c.B(C::bPokwitowanieBezDaty),
                                  c.D(C::dPokwitowania), false);
    const Money net = c.C(C::cNetto);
    Paragraphs p;
    p.add(QStringLiteral("Kwituję niniejszym odbiór wynagrodzenia z tytułu umowy umowy %1 nr %2 z dnia %3<br>- w kwocie "
                         "netto <b>%4</b><br>  (słownie: %5).")
              .arg(ContractKindWord(c, true), c.S(C::sNumer), ShortDateText(c.D(C::dZawarcia)), FormatMoney(net),
                   AmountInWords(net)));
    if (!c.B(C::bPrzelewem))
        p.add(QStringLiteral("Wynagrodzenie otrzymałem w gotówce."));
    p.add(QStringLiteral("Przyjmując niniejsze wynagrodzenie uznaję umowę za rozliczoną, a świadczenie za spełnione w "
                         "całości."));
    if (!c.S(C::sTekstPokwitowania).isEmpty())
        p.add(c.S(C::sTekstPokwitowania));
    return text + p.text() + QStringLiteral("<right><br>Data i podpis Wykonawcy<br><left><br><hr><left>") +
           QStringLiteral("<br>Adnotacje o rozliczeniu potrąceń:<br>") +
           QStringLiteral("%1 PIT - <b>%2</b> - przelano do US dnia __-__-____<br>   (%3, %4)<br>składki ZUS - "
                          "<b>%5</b> - rozliczono w deklaracji za __-____<br>")
               .arg(SettleContract(c).ryczaltem ? QStringLiteral("zryczałtowany") : QStringLiteral("zaliczka"),
                    FormatMoney(c.C(C::cUS)), c.S(C::sUrzadNazwa), c.S(C::sUrzadKonto), FormatMoney(c.C(C::cZUS))) +
           QStringLiteral("<br><right>Podpis osoby odpowiedzialnej za rozliczenia:<br><left><br><br><hr>");
}

// Placed after each copy's text, so copy k of n is marked on every sheet.
QString CopyLine(int k, int n)
{
    return QStringLiteral("<opisfont><right>egzemplarz %1 z %2<br><textfont><left>").arg(k).arg(n);
}

void FillBillDate(TUmowa& c)
{
    // A missing bill date takes the contract's end date, and it stays written in the contract.
    if (c.D(C::dRachunku) == 0)
        c.extra.d[C::dRachunku] = c.D(C::dDo);
}

void FillReceiptDate(TUmowa& c)
{
    // The bill date is filled first because the fallback below is based on it. Without a payment
    // deadline, the receipt date becomes the bill date plus iTerminDni.
    FillBillDate(c);
    if (c.D(C::dPokwitowania) == 0)
        c.extra.d[C::dPokwitowania] =
            c.D(C::dTerminZaplaty) != 0 ? c.D(C::dTerminZaplaty) : c.D(C::dRachunku) + c.I(C::iTerminDni);
}

// Any printCopy that returns false stops everything at once and returns false. Flags already set
// for documents printed before it stay set.
bool PrintContractDocuments(TUmowa& c, bool contract, bool bill, bool receipt, const PrintCopy& printCopy)
{
    const QString number = c.S(C::sNumer);
    if (contract) {
        const int n = Copies(c, C::iKopieUmowy);
        for (int k = 1; k <= n; ++k)
            if (!printCopy(QStringLiteral("Umowa ") + number, ContractText(c) + CopyLine(k, n)))
                return false;
    }
    bool all = true;
    if (bill) {
        // Unlike the contract and the receipt, the bill count is not raised to 1.
        const int n = c.I(C::iKopieRachunku);
        // A bill count below 1 prints no bill, leaves bRachunekWydrukowany unset and makes the
        // result false. The receipt is still printed.
        if (n < 1) {
            ShowMessage(QStringLiteral("W danych umowy wskazano ZERO egzemplarzy rachunku."));
            all = false;
        }
        for (int k = 1; k <= n; ++k) {
            FillBillDate(c);
            if (!printCopy(QStringLiteral("Rachunek ") + number, BillText(c) + CopyLine(k, n)))
                return false;
        }
        if (n >= 1)
            c.SetB(C::bRachunekWydrukowany, true);
    }
    if (receipt) {
        const int n = Copies(c, C::iKopiePokwitowania);
        for (int k = 1; k <= n; ++k) {
            // Filling inside the loop is repeated for each copy, but it changes nothing after the
            // first, because the dates are non-zero by then.
            FillReceiptDate(c);
            if (!printCopy(QStringLiteral("Pokwitowanie ") + number, ReceiptText(c) + CopyLine(k, n)))
                return false;
        }
        c.SetB(C::bPokwitowanieWydrukowane, true);
    }
    return all;
}
