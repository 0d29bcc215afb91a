/*
 * Converts the 18 Polish letters between byte code pages, and strips them to base letters in
 * Unicode text. Both conversions use one table that gives each letter its byte in every
 * PolishCodePage. The byte conversion builds a 256-entry map on each call and applies it to a copy
 * of the input. The text conversion searches the table for each character and writes that letter's
 * Plain byte.
 */
#include "text/polish_letters.h"

#include <array>

namespace {

struct PolishLetter {
    char16_t letter;
    std::array<unsigned char, 4> bytes;  // in the order of PolishCodePage
};

constexpr PolishLetter kLetters[] = {
    {u'Ą', {0xA5, 0xA4, 0x8F, 'A'}}, {u'ą', {0xB9, 0xA5, 0x86, 'a'}},
    {u'Ć', {0xC6, 0x8F, 0x95, 'C'}}, {u'ć', {0xE6, 0x86, 0x8D, 'c'}},
    {u'Ę', {0xCA, 0xA8, 0x90, 'E'}}, {u'ę', {0xEA, 0xA9, 0x91, 'e'}},
    {u'Ł', {0xA3, 0x9D, 0x9C, 'L'}}, {u'ł', {0xB3, 0x88, 0x92, 'l'}},
    {u'Ń', {0xD1, 0xE3, 0xA5, 'N'}}, {u'ń', {0xF1, 0xE4, 0xA4, 'n'}},
    {u'Ó', {0xD3, 0xE0, 0xA3, 'O'}}, {u'ó', {0xF3, 0xA2, 0xA2, 'o'}},
    {u'Ś', {0x8C, 0x97, 0x98, 'S'}}, {u'ś', {0x9C, 0x98, 0x9E, 's'}},
    {u'Ź', {0x8F, 0x8D, 0xA0, 'Z'}}, {u'ź', {0x9F, 0xAB, 0xA6, 'z'}},
    {u'Ż', {0xAF, 0xBD, 0xA1, 'Z'}}, {u'ż', {0xBF, 0xBE, 0xA7, 'z'}},
};

}  // namespace

QByteArray ConvertPolishLetters(const QByteArray& bytes, PolishCodePage from, PolishCodePage to)
{
    // One pass through a byte map, so a letter converted is never converted again.
    std::array<unsigned char, 256> map{};
    // Identity first, so bytes that are not in the table pass through.
    for (int b = 0; b < 256; ++b)
        map[b] = static_cast<unsigned char>(b);
    // Plain as a source keeps the identity map, because its bytes are ordinary Latin letters and
    // mapping them would rewrite every plain letter in the data.
    if (from != PolishCodePage::Plain) {
        for (const PolishLetter& l : kLetters)
            map[l.bytes[static_cast<int>(from)]] = l.bytes[static_cast<int>(to)];
    }
    QByteArray out = bytes;
    for (char& c : out)
        c = static_cast<char>(map[static_cast<unsigned char>(c)]);
    return out;
}

QString ConvertPolishLetters(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        for (const PolishLetter& l : kLetters) {
            if (c.unicode() == l.letter) {
                c = QLatin1Char(static_cast<char>(l.bytes[static_cast<int>(PolishCodePage::Plain)]));
                break;
            }
        }
    }
    return out;
}
