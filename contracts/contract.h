#pragma once

#include "contacts/contact_item.h"
#include "core/generic_items.h"

// A work contract (type 4166), shared byte for byte with the family's other
// programs: the mega item, then the client's and the contractor's contact data.
// Its values live in the mega arrays (extra.s, .i, .c, .b, .d) at the slots below.
// Slots taken later than the rest, which a contract stored before leaves at 0:
// Mi56 iRozliczenie, Mi57 iPlatnicy; Mc74 cRentoweProcZ, Mc75 cZdrowotneOdliczProc,
// Mc76 cZdrowotneOdlicz, Mc77 cRyczalt, Mc78 cPIT2; Mb73 bRyczalt, Mb74 bPIT2,
// Mb75 bUlgaDlaMlodych, Mb76 bStudent.
class TUmowa : public tQelMegaItem {
public:
    QEL_CLASS(TUmowa)

    // Texts.
    static constexpr int sNumer = 50, sMiejsce = 51, sNaglowek = 52, sMiejsceUrodzenia = 53, sUrzadNazwa = 54,
                         sUrzadAdres = 55, sUrzadKonto = 56, sPrzedmiot = 57, sPostanowienia = 58,
                         sTekstRachunku = 59, sTekstPokwitowania = 60, sRodzice = 66;
    // Integers.
    static constexpr int iKopieUmowy = 51, iKopieRachunku = 52, iKopiePokwitowania = 53, iTerminDni = 54,
                         iNumer = 55,
                         iRozliczenie = 56,  // how the settlement slots read: 0 before the slots below
                         iPlatnicy = 57;     // payers the contractor filed PIT-2 with
    static constexpr int kRozliczenieZUdzialami = 1;  // disability of each side, health deduction: own slots
    // Amounts: the settlement.
    static constexpr int cBrutto = 50, cEmerytalneProc = 51, cEmerytalneW = 52, cEmerytalneZ = 53,
                         cRentoweProc = 54, cRentoweW = 55, cRentoweZ = 56, cChoroboweProc = 57, cChorobowe = 58,
                         cWypadkoweProc = 59, cWypadkowe = 60, cZUSW = 61, cZUSZ = 62, cZdrowotneProc = 63,
                         cZdrowotne = 64, cKosztyProc = 65, cKoszty = 66, cDochod = 67, cZaliczkaProc = 68,
                         cPodatek = 69, cZaliczka = 70, cNetto = 71, cUS = 72, cZUS = 73,
                         // Before: cRentoweProc was both sides' percentage, split half.
                         cRentoweProcZ = 74, cZdrowotneOdliczProc = 75, cZdrowotneOdlicz = 76, cRyczalt = 77,
                         cPIT2 = 78;
    // Flags.
    static constexpr int bODzielo = 50, bNieWykonanie = 51, bPisemnie = 52, bWskazowki = 53, bKC = 54,
                         bEmerytalneRentowe = 55, bChorobowe = 56, bWypadkowe = 57, bZdrowotne = 58,
                         bRachunek = 59, bRachunekBezDaty = 60, bPokwitowanie = 61, bPokwitowanieBezDaty = 62,
                         bPrzelewem = 63, bWykonana = 64, bZaplacona = 65, bRachunekWydrukowany = 66,
                         bPokwitowanieWydrukowane = 67, bWykonanieWadliwe = 71, bOdstapienie = 72,
                         bRyczalt = 73, bPIT2 = 74, bUlgaDlaMlodych = 75, bStudent = 76;
    // Dates (0: none).
    static constexpr int dZawarcia = 50, dUrodzenia = 51, dOd = 52, dDo = 53, dWykonania = 54,
                         dTerminZaplaty = 55, dZaplaty = 56, dRachunku = 57, dPokwitowania = 58;

    TDane zleceniodawca;  // the client
    TDane wykonawca;      // the contractor

    QString S(int k) const { return extra.s[k]; }
    qint32 I(int k) const { return extra.i[k]; }
    Money C(int k) const { return extra.c[k]; }
    bool B(int k) const { return extra.b[k] != 0; }
    TDateTime D(int k) const { return extra.d[k]; }
    void SetB(int k, bool on) { extra.b[k] = on ? 1 : 0; }

    void Load(tQelStream& stream) override;
    void Store(tQelStream& stream) const override;
    QString ExportString(QChar separator) const override;
    QString ExportTitleString(QChar separator) const override;
    void Assign(const TqelGenericItem* other) override;
    bool IsEqual(const TqelGenericItem* other) const override;
};

void RegisterContractClasses();  // TUmowa as 4166

// "o dzieło" or "zlecenie"; for the bill and the receipt "zlecenia".
QString ContractKindWord(const TUmowa& c, bool forBill = false);

// The contract for support tools, TAB-separated: number, kind, client,
// contractor, gross, net, contract date, term to, payment deadline
// (yyyy-mm-dd, empty for none) and the flags done, paid, by transfer, bill
// printed, receipt printed as digits; and the column names.
QString ContractDumpLine(const TUmowa& c);
QString ContractDumpTitle();
