#include "print/document_numbering.h"

#include "text/dates.h"
#include "text/regional.h"

namespace {

// The letters the date formatter would otherwise read as times, "am/pm" or a
// whole date-time. They are hidden behind private-use characters, which no
// pattern the user types contains, so nothing typed is ever turned into them.
constexpr char16_t kKeptLetters[] = u"cChHtTnNsSaApP";
constexpr char16_t kFirstPlaceholder = 0xE000;

QString HideLetters(QString pattern)
{
    for (QChar& c : pattern) {
        for (int i = 0; kKeptLetters[i]; ++i) {
            if (c == QChar(kKeptLetters[i])) {
                c = QChar(char16_t(kFirstPlaceholder + i));
                break;
            }
        }
    }
    return pattern;
}

QString ShowLetters(QString text)
{
    for (QChar& c : text) {
        const int i = c.unicode() - kFirstPlaceholder;
        if (i >= 0 && i < int(std::size(kKeptLetters)) - 1)
            c = QChar(kKeptLetters[i]);
    }
    return text;
}

QString Evaluate(const QString& pattern, TDateTime date)
{
    return pattern.isEmpty() ? pattern : ShowLetters(PolishFormatDateTime(HideLetters(pattern), date));
}

// The date separator for the length of one call, put back however the call ends.
class SeparatorFor {
public:
    explicit SeparatorFor(QChar separator) : old_(qel::Regional().dateSeparator) { qel::SetDateSeparator(separator); }
    ~SeparatorFor() { qel::SetDateSeparator(old_); }
    SeparatorFor(const SeparatorFor&) = delete;
    SeparatorFor& operator=(const SeparatorFor&) = delete;

private:
    QChar old_;
};

}  // namespace

QString NumberText(const QString& prefix, const QString& numberText, const QString& suffix, TDateTime date)
{
    const SeparatorFor slash(u'/');
    return Evaluate(prefix, date) + numberText + Evaluate(suffix, date);
}

namespace qel {

const std::array<NumberingKind, kNumberingKindCount>& NumberingKinds()
{
    // The suffix keys end in "Po" for the two invoice kinds and in "po" for the
    // others, as the family's programs wrote them.
    static const std::array<NumberingKind, kNumberingKindCount> kinds = {{
        {QStringLiteral("Faktury VAT:"), QStringLiteral("NumerFaPrzed"), QStringLiteral("NumerFaPo"),
         QStringLiteral("OstatniNumerFa"), QStringLiteral("\"FV/\"")},
        {QStringLiteral("Faktury eksport:"), QStringLiteral("NumerFaEksportPrzed"), QStringLiteral("NumerFaEksportPo"),
         QStringLiteral("OstatniNumerFaEksport"), QStringLiteral("\"FVE/\"")},
        {QStringLiteral("Rachunki:"), QStringLiteral("NumerRkuPrzed"), QStringLiteral("NumerRkupo"),
         QStringLiteral("OstatniNumerRku"), QStringLiteral("\"Rk/\"")},
        {QStringLiteral("Dowód dostawy:"), QStringLiteral("NumerDDPrzed"), QStringLiteral("NumerDDpo"),
         QStringLiteral("OstatniNumerDD"), QStringLiteral("\"DD/\"")},
        {QStringLiteral("WZtka:"), QStringLiteral("NumerWZPrzed"), QStringLiteral("NumerWZpo"),
         QStringLiteral("OstatniNumerWZ"), QStringLiteral("\"WZ/\"")},
        {QStringLiteral("PZtka:"), QStringLiteral("NumerPZPrzed"), QStringLiteral("NumerPZpo"),
         QStringLiteral("OstatniNumerPZ"), QStringLiteral("\"PZ/\"")},
        {QStringLiteral("KP:"), QStringLiteral("NumerKPPrzed"), QStringLiteral("NumerKPpo"),
         QStringLiteral("OstatniNumerKP"), QStringLiteral("\"KP/\"")},
        {QStringLiteral("KW:"), QStringLiteral("NumerKWPrzed"), QStringLiteral("NumerKWpo"),
         QStringLiteral("OstatniNumerKW"), QStringLiteral("\"KW/\"")},
        {QStringLiteral("Umowa:"), QStringLiteral("NumerUMPrzed"), QStringLiteral("NumerUMpo"),
         QStringLiteral("OstatniNumerUM"), QStringLiteral("\"UM/\"")},
        {QStringLiteral("przychodząca:"), QStringLiteral("NumerKorInPrzed"), QStringLiteral("NumerKorInpo"),
         QStringLiteral("OstatniNumerKorIn"), QStringLiteral("\"Kor/P/\"")},
        {QStringLiteral("wychodząca:"), QStringLiteral("NumerKorOutPrzed"), QStringLiteral("NumerKorOutpo"),
         QStringLiteral("OstatniNumerKorOut"), QStringLiteral("\"Kor/W/\"")},
    }};
    return kinds;
}

DocumentNumbering DefaultNumbering(int kind)
{
    return {NumberingKinds().at(std::size_t(kind)).defaultPrefix, QStringLiteral("\"/\"yyyy"), 0};
}

}  // namespace qel
