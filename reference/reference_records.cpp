/*
 * Reads, writes and exports the reference record types, and registers them by number. Each Store
 * writes its fields in the same order its Load reads them, so the two must change together; a
 * record marked skip writes nothing. Exports put a separator after every value, including the
 * last, and show a raw byte block as hex only when some byte in it is non-zero. Storing a tax
 * office also records its NIP exceptions.
 */
#include "reference/reference_records.h"

#include "reference/tax_offices.h"
#include "text/format.h"

namespace {

// Raw blocks show in exports only when they hold anything.
template <std::size_t N>
QString RawText(const std::array<char, N>& bytes)
{
    // Bytes 0A and 00, for example, give "0a 00"; a block of only zero bytes gives an empty text.
    for (const char c : bytes)
        if (c != 0)
            return QString::fromLatin1(QByteArray(bytes.data(), N).toHex(' '));
    return {};
}

QString FlagText(quint8 value)
{
    // A zero flag exports as an empty text.
    return value ? YesNoText(true) : QString();
}

void ReadTexts(tQelStream& stream, std::initializer_list<QString*> texts)
{
    for (QString* text : texts)
        *text = stream.ReadString();
}

void WriteTexts(tQelStream& stream, std::initializer_list<const QString*> texts)
{
    for (const QString* text : texts)
        stream.WriteString(*text);
}

// Every value is followed by the separator: "a" and "b" with ';' give "a;b;".
QString Joined(std::initializer_list<QString> values, QChar separator)
{
    QString line;
    for (const QString& value : values)
        line += value + separator;
    return line;
}

QString Names(std::initializer_list<const char16_t*> names, QChar separator)
{
    QString line;
    for (const char16_t* name : names)
        line += QString::fromUtf16(name) + separator;
    return line;
}

}  // namespace

// --- TMiasto --------------------------------------------------------------------

void TMiasto::Load(tQelStream& stream)
{
    ReadTexts(stream, {&kod, &miasto});
}

void TMiasto::Store(tQelStream& stream) const
{
    if (!skip)
        WriteTexts(stream, {&kod, &miasto});
}

QString TMiasto::ExportString(QChar separator) const
{
    return Joined({kod, miasto}, separator);
}

QString TMiasto::ExportTitleString(QChar separator) const
{
    return Names({u"Kod", u"Miasto"}, separator);
}

// --- TKodPocztowy -------------------------------------------------------------------

void TKodPocztowy::Load(tQelStream& stream)
{
    // The fixed number of texts comes first, then a raw block of kRawSize bytes.
    for (QString& text : teksty)
        text = stream.ReadString();
    stream.ReadBuffer(dane.data(), kRawSize);
}

void TKodPocztowy::Store(tQelStream& stream) const
{
    if (skip)
        return;
    for (const QString& text : teksty)
        stream.WriteString(text);
    stream.WriteBuffer(dane.data(), kRawSize);
}

QString TKodPocztowy::ExportString(QChar separator) const
{
    QString line;
    for (const QString& text : teksty)
        line += text + separator;
    return line + RawText(dane) + separator;
}

QString TKodPocztowy::ExportTitleString(QChar separator) const
{
    QString line;
    // Titles s0 up to s(kTextCount-1), then "bajty" for the raw block.
    for (int k = 0; k < kTextCount; ++k)
        line += u's' + QString::number(k) + separator;
    return line + QStringLiteral("bajty") + separator;
}

// --- TBAnk -----------------------------------------------------------------------

QString TBAnk::ExportTitleString(QChar separator) const
{
    static constexpr std::pair<const char16_t*, const char16_t*> kPublished[] = {
        {u"s0", u"Numer"}, {u"s1", u"NumerBanku"}, {u"s2", u"Skrot"}, {u"s3", u"Nazwa"},
        {u"s4", u"Ulica"}, {u"s5", u"Kod"}, {u"s6", u"Miasto"}, {u"s7", u"RozliczaPrzez"},
        {u"i0", u"NumerBRIR"}, {u"b0", u"PolecenieZaplaty"}, {u"b1", u"IBAN"}, {u"b2", u"Czeki"},
    };
    // Replaces the generic slot titles with the bank's field names and leaves unmatched columns as
    // they are. split keeps the empty piece after the trailing separator, so join restores it.
    QStringList columns = TqelGenericItem::ExportTitleString(separator).split(separator);
    for (QString& column : columns)
        for (const auto& [slot, name] : kPublished)
            if (column == QStringView(slot))
                column = QString::fromUtf16(name);
    return columns.join(separator);
}

// --- TMalyBAnk ----------------------------------------------------------------------

void TMalyBAnk::Load(tQelStream& stream)
{
    ReadTexts(stream, {&numer, &bank});
}

void TMalyBAnk::Store(tQelStream& stream) const
{
    if (!skip)
        WriteTexts(stream, {&numer, &bank});
}

QString TMalyBAnk::ExportString(QChar separator) const
{
    return Joined({numer, bank}, separator);
}

QString TMalyBAnk::ExportTitleString(QChar separator) const
{
    return Names({u"Numer", u"Bank"}, separator);
}

// --- TUrzadSkarbowy ----------------------------------------------------------------

void TUrzadSkarbowy::Load(tQelStream& stream)
{
    ReadTexts(stream, {&nazwa, &adres, &kod, &miejscowosc, &konto, &nipPrefiks1, &nipPrefiks2, &inneNipy, &opis, &zasieg,
                       &wojewodztwo, &miejscowosciGminy});
    // The flag byte follows the twelve texts, then the further texts, the IBAN byte and the
    // reserved block; Store writes them in the same order.
    flaga = stream.ReadValue<quint8>();
    for (QString& text : dalsze)
        text = stream.ReadString();
    iban = stream.ReadValue<quint8>();
    stream.ReadBuffer(reserved.data(), kReservedSize);
}

void TUrzadSkarbowy::Store(tQelStream& stream) const
{
    if (skip)
        return;
    WriteTexts(stream, {&nazwa, &adres, &kod, &miejscowosc, &konto, &nipPrefiks1, &nipPrefiks2, &inneNipy, &opis,
                        &zasieg, &wojewodztwo, &miejscowosciGminy});
    stream.WriteValue<quint8>(flaga);
    for (const QString& text : dalsze)
        stream.WriteString(text);
    stream.WriteValue<quint8>(iban);
    stream.WriteBuffer(reserved.data(), kReservedSize);
    // Runs for every office that is actually written.
    RememberNipExceptions(*this);
}

QString TUrzadSkarbowy::ExportString(QChar separator) const
{
    QString line = Joined({nazwa, adres, kod, miejscowosc, konto, nipPrefiks1, nipPrefiks2, inneNipy, opis, zasieg,
                           wojewodztwo, miejscowosciGminy, FlagText(flaga)},
                          separator);
    for (const QString& text : dalsze)
        line += text + separator;
    // The IBAN byte exports like the flag: a yes text or empty.
    return line + FlagText(iban) + separator + RawText(reserved) + separator;
}

QString TUrzadSkarbowy::ExportTitleString(QChar separator) const
{
    return Names({u"nazwa urzędu", u"adres", u"kod", u"miejscowość", u"konto", u"prefiks NIP 1", u"prefiks NIP 2",
                  u"inne NIP", u"opis", u"zasięg", u"województwo", u"miejscowości i gminy", u"flaga", u"s1", u"s2",
                  u"s3", u"s4", u"s5", u"IBAN", u"zarezerwowane"},
                 separator);
}

// --- registration -------------------------------------------------------------------

void RegisterReferenceClasses()
{
    static bool done = false;
    // The static flag means later calls return at once, so each class is registered only once per
    // run.
    if (done)
        return;
    done = true;
    qel::RegisterQelClass<TMiasto>(44052);
    qel::RegisterQelClass<TKodPocztowy>(4052);
    qel::RegisterQelClass<TKodItem>(4051);
    qel::RegisterQelClass<TBAnk>(32071);
    qel::RegisterQelClass<TMalyBAnk>(32095);
    qel::RegisterQelClass<TUrzadSkarbowy>(2503);
}
