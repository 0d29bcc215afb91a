#pragma once

#include "core/generic_items.h"

#include <QByteArrayView>

#include <array>
#include <memory>

// The contact record of the users and contractors databases (type 4021), shared
// byte for byte with the family's other programs.

// Contact data: 26 strings; field 0 is reserved and never stored or shown.
// A database holds tens of thousands of these for the whole run, so a record
// keeps its text as the file does, Windows-1250 bytes, all in one block, and
// decodes a field when it is read. A character the code page lacks therefore
// reads back as "?" from the moment it is set, as it would after a save.
// Read from a file, the block is the stored form itself with a table of where
// each field stands in it, and until a field is set it is written back as it
// came.
struct TDane {
    enum Field : int {
        Id = 1, Nazwa, ImieNazwisko, Firma, Adres, Kod, Miasto, AdresWysylki, KodWysylki, MiastoWysylki,
        Bank, Konto, NIP, Regon, PEsel, Paszport, samochod, Dowod, dowodWystawca, dowodDataW,
        email, www, telefon, faks, komorka,
    };
    static constexpr int kFieldCount = 26;

    // const, so that an assignment to a field read by mistake does not compile.
    const QString operator[](Field field) const;
    void Set(Field field, const QString& value);
    bool operator==(const TDane& other) const;  // every field, exactly

    // The stored form: 18 strings with the pairs and the triple joined by "|".
    void Load(tQelStream& stream);  // applies the reading rules
    void Store(tQelStream& stream) const;

    // The 25 values in export order, each followed by the separator.
    QString ExportString(QChar separator) const;
    static QString ExportTitleString(QChar separator);

    // 22 fields joined by TAB (the table window's import and export).
    QString TabLine() const;
    void ParseTabLine(const QString& line);

    bool IsEmpty() const;  // fields 1-25 empty, samochod not counted
    bool HasCorrespondenceAddress() const;

private:
    using Parts = std::array<QByteArrayView, kFieldCount>;
    QByteArrayView Bytes(int field) const;
    Parts AllBytes() const;
    QByteArrayView StoredForm() const;  // empty once a field was set
    // The parts that lie in `stored` are kept where they are in it.
    void Build(const Parts& parts, QByteArrayView stored);

    // Head, table of fields and bytes (contact_item.cpp); empty when every
    // field is.
    QByteArray block_;
};

// The fiscal record of a taxpayer, in the block old files carry after an item.
// It is written back only by an item that holds one (read from a file or
// entered in the fiscal-data window), so every other item keeps the plain layout.
struct TSkarboweDane {
    enum Text : int {
        Nazwisko = 0, Imie, Kraj, Wojewodztwo, Powiat, Gmina, Ulica, NrDomu, NrLokalu, Miejscowosc, KodPocztowy,
        Poczta,
        NazwaPelna = 20,  // the string after the eight unnamed ones
    };
    static constexpr int kTextCount = 41;
    static constexpr int kTrailerSize = 201;  // the natural-person flag, then bytes kept as read

    TDateTime dataUrodzenia = 0;

    // Text k of the record; a cleared record is empty but for the country "Polska".
    QString Text(int k) const;
    void SetText(int k, const QString& text);
    bool OsobaFizyczna() const;  // the taxpayer is a natural person
    void SetOsobaFizyczna(bool on);
    void Clear();
    // Holds anything a cleared record does not (or was read from a file).
    bool IsHeld() const;
    void LoadLegacy(tQelStream& stream);  // 41 strings, the date, 201 bytes
    void StoreLegacy(tQelStream& stream) const;
    QString TabLine() const;

private:
    // Left empty until the record holds anything: most contacts never do, and
    // a file has tens of thousands of them.
    QStringList texts_;
    QByteArray trailer_;
};

// The 234 reserved bytes of a contact record, kept as read and never
// interpreted. Nearly every record has them all zero, so room is taken only
// for one that has not.
class TReservedBlock {
public:
    static constexpr int kSize = 234;

    TReservedBlock() = default;
    TReservedBlock(const TReservedBlock& other);
    TReservedBlock& operator=(const TReservedBlock& other);

    const char* data() const;  // zeros when no room is taken
    char* data();              // takes the room
    char& operator[](int k) { return data()[k]; }
    void fill(char c);
    bool operator==(const TReservedBlock& other) const;

    void Read(tQelStream& stream);

private:
    std::unique_ptr<std::array<char, kSize>> bytes_;
};

class tQelItem : public TqelGenericItem {
public:
    QEL_CLASS(tQelItem)

    static constexpr int kReservedSize = TReservedBlock::kSize;

    // The generic payload as a contact uses it: g.s[], g.d[] and g.b[].
    static constexpr int sImionaRodzicow = 1, sMiejsceFaktury = 2, sMiejsceUrodzenia = 3, sGrupa = 9, sUwagi = 10;
    static constexpr int dDataUrodzenia = 0;
    static constexpr int bCena2 = 1, bCena3 = 2, bUpowaznienieVAT = 3;  // neither price flag: standard prices

    bool domyslny = false;     // the default record of its database
    qint32 stalyRabat = 0;
    qint32 stalaMarza = 0;
    qint32 stalyTerminPlatnosci = 0;  // days; 0 none
    TReservedBlock reserved;
    TDane dane;
    TSkarboweDane skarbowe;

    void Load(tQelStream& stream) override;
    void Store(tQelStream& stream) const override;
    QString ExportString(QChar separator) const override;
    QString ExportTitleString(QChar separator) const override;
    void Assign(const TqelGenericItem* other) override;
    bool IsEqual(const TqelGenericItem* other) const override;
};

void RegisterContactClasses();  // tQelItem as 4021

// The identifier a record without one gets when it is read: the letters of its
// name, at most 12 («Jan Kowalski» -> «JanKowalski»).
QString DefaultContactId(const QString& nazwa);

// Presentation texts in the document mark-up.
struct AddressBlockFlags {
    bool invoiceFonts = false;
    bool correspondence = false;
    bool delivery = false;
};
QString AddressBlock(const TDane& d, AddressBlockFlags flags);
QString ContactSummary(const TDane& d);
QString ContactDetails(const TDane& d);
QString OneLineSummary(const TDane& d);
QString ShortAddress(const TDane& d);
QString EnvelopeAddress(const TDane& d);
QString TabSummary(const TDane& d);
// «ul. Długa 5, 00-950 Warszawa»: a comma and a blank only between parts that
// are there; the town in bold when asked.
QString AddressText(const QString& street, const QString& code, const QString& town, bool boldTown = false);
// The questions asked before contact data are stored.
// «NIP i numer konta mają błędne cyfry kontrolne. Zapisać mimo to?» for the
// fields named (none: empty).
QString CheckDigitsQuestion(const QStringList& fields);

// The first record marked default; else, when asked, the first record; else none.
tQelItem* DefaultElement(tQelList& database, bool fallBackToFirst);

// Sort comparison by key 0-17 (id, Nazwa, ImieNazwisko, Firma, Adres, Kod, Miasto,
// Bank, Konto, NIP, Regon, PEsel, Paszport, Dowod, email, telefon, faks,
// komorka): Polish case-insensitive order; a missing record or another key is equal.
int CompareContacts(const tQelItem* a, const tQelItem* b, int key);
