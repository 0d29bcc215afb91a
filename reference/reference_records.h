#pragma once

#include "core/generic_items.h"

#include <array>

// The records of the reference databases the whole family shares: towns by
// postal code, postal codes, banks and their branches, tax offices. Their byte
// layouts are fixed by the family's files; parts nobody here interprets are
// kept as read and written back unchanged.

// A town and its postal code ("Miasta.dat", type 44052).
class TMiasto : public tQelObject {
public:
    QEL_CLASS(TMiasto)

    QString kod;     // "dd-ddd"
    QString miasto;

    void Load(tQelStream& stream) override;
    void Store(tQelStream& stream) const override;
    QString ExportString(QChar separator) const override;
    QString ExportTitleString(QChar separator) const override;
};

// A record of "Kody.dat" (type 4052): eight texts and sixteen bytes of the
// family's postal-code module.
class TKodPocztowy : public tQelObject {
public:
    QEL_CLASS(TKodPocztowy)

    static constexpr int kTextCount = 8;
    static constexpr int kRawSize = 16;

    std::array<QString, kTextCount> teksty{};
    std::array<char, kRawSize> dane{};

    void Load(tQelStream& stream) override;
    void Store(tQelStream& stream) const override;
    QString ExportString(QChar separator) const override;
    QString ExportTitleString(QChar separator) const override;
};

// The other record of "Kody.dat" (type 4051): the generic payload only.
class TKodItem : public TqelGenericItem {
public:
    QEL_CLASS(TKodItem)
};

// A bank branch ("banki.dat", type 32071), its data in the generic payload
// under the names the family's modules use.
class TBAnk : public TqelGenericItem {
public:
    QEL_CLASS(TBAnk)

    QString& Numer() { return g.s[0]; }          // sorting number, 8 digits
    QString& NumerBanku() { return g.s[1]; }
    QString& Skrot() { return g.s[2]; }          // short name of the bank
    QString& Nazwa() { return g.s[3]; }          // name of the branch
    QString& Ulica() { return g.s[4]; }
    QString& Kod() { return g.s[5]; }
    QString& Miasto() { return g.s[6]; }
    QString& RozliczaPrzez() { return g.s[7]; }  // sorting number of the settling unit
    qint32& NumerBRIR() { return g.i[0]; }       // number in the clearing house's register
    const QString& Numer() const { return g.s[0]; }
    const QString& Skrot() const { return g.s[2]; }
    const QString& Nazwa() const { return g.s[3]; }

    bool PolecenieZaplaty() const { return g.b[0] != 0; }  // direct debit
    bool IBAN() const { return g.b[1] != 0; }
    bool Czeki() const { return g.b[2] != 0; }
    void SetPolecenieZaplaty(bool on) { g.b[0] = on ? 1 : 0; }
    void SetIBAN(bool on) { g.b[1] = on ? 1 : 0; }
    void SetCzeki(bool on) { g.b[2] = on ? 1 : 0; }

    // The generic column names, the published ones in their slots.
    QString ExportTitleString(QChar separator) const override;
};

// The compact branch list the bank lookup reads ("Oddzialy.dat", type 32095).
class TMalyBAnk : public tQelObject {
public:
    QEL_CLASS(TMalyBAnk)

    QString numer;  // sorting number, 8 digits
    QString bank;   // short name of the bank, a blank, the branch's name

    void Load(tQelStream& stream) override;
    void Store(tQelStream& stream) const override;
    QString ExportString(QChar separator) const override;
    QString ExportTitleString(QChar separator) const override;
};

// A tax office ("skarbowe.dat", type 2503). Storing one also records its list
// of other NIPs in the NIP exceptions (tax_offices.h).
class TUrzadSkarbowy : public tQelObject {
public:
    QEL_CLASS(TUrzadSkarbowy)

    static constexpr int kFurtherCount = 5;
    static constexpr int kReservedSize = 234;

    QString nazwa;
    QString adres;
    QString kod;
    QString miejscowosc;
    QString konto;
    QString nipPrefiks1;
    QString nipPrefiks2;
    QString inneNipy;  // NIPs assigned to this office by exception, separated by blanks
    QString opis;
    QString zasieg;
    QString wojewodztwo;
    QString miejscowosciGminy;
    quint8 flaga = 0;  // the family's; kept as read
    std::array<QString, kFurtherCount> dalsze{};  // the family's; kept as read
    quint8 iban = 1;   // not 0: the account is written in IBAN form
    std::array<char, kReservedSize> reserved{};

    void Load(tQelStream& stream) override;
    void Store(tQelStream& stream) const override;
    QString ExportString(QChar separator) const override;
    QString ExportTitleString(QChar separator) const override;
};

// Registers the six classes under their type numbers; runs once.
void RegisterReferenceClasses();
