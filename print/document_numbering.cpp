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
