/*
 * Tests for the case-insensitive text helpers: repeated replacing, searches that return a position
 * or a yes/no, list lookups, tag and field extraction, shortening, character filters, proper
 * casing and conversion of a byte buffer. Each test builds every input and expected value through
 * U and compares them with the helper's result. Cases with Polish letters check that ignoring case
 * also works beyond ASCII. Table rows stream their input text, and where it applies the field
 * number, into the failure message so a failing row can be identified.
 */
#include "text/strings.h"


#include <gtest/gtest.h>

namespace {

// Builds every input and expectation from UTF-8, so each multi-byte Polish letter in a literal
// becomes one QString character.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// The rows fix when the repeated replacement stops. If the replacement itself contains the find,
// compared without case, it is applied once: "ii"→"II" changes only the first "ii". A shrinking
// replacement repeats until the find is gone, so four blanks collapse to one.
TEST(ReplaceAllNoCase, StopRule)
{
    // An empty find leaves the text unchanged. An empty text stays empty. A find equal to its
    // replacement changes nothing.
    const struct { const char* find; const char* replacement; const char* text; const char* want; } cases[] = {
        {"a", "aa", "banana", "baanana"},         // the replacement holds the find: once
        {"  ", " ", "    ", " "},                  // shrinking runs to the end
        {"ii", "II", "jana pawła ii i iii", "jana pawła II i iii"},
        {"ą", "a", "ĄKĄ", "aKa"},                 // Polish letters compare without case
        {"ab", "", "ab", ""},                      // an emptied text ends the work
        {"ab", "", "xabab", "x"},
        {"x", "x", "xxx", "xxx"},
        {"", "y", "abc", "abc"},
        {"b", "c", "", ""},
        {"o", "0", "Ola ma kota", "0la ma k0ta"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplaceAllNoCase(U(c.find), U(c.replacement), U(c.text)), U(c.want)) << c.text;
}

// PosNoCase counts from 1, so 0 means not found. "ŁÓDŹ" first matches at the 17th character,
// because the earlier "łodzi" has o where the find has ó.
TEST(NoCaseSearches, PositionsAndTests)
{
    EXPECT_EQ(PosNoCase(U("ŁÓDŹ"), U("w łodzi? nie, w łódź")), 17);
    // An empty find is reported as not found, not as a match at the start.
    EXPECT_EQ(PosNoCase(QString(), U("abc")), 0);
    EXPECT_EQ(PosNoCase(U("x"), U("abc")), 0);
    EXPECT_TRUE(ContainsNoCase(U("KOT"), U("ma kota")));
    EXPECT_TRUE(StartsWithNoCase(U("ul."), U("UL. Długa")));
    // The prefix must sit at the very start; a match one character in does not count.
    EXPECT_FALSE(StartsWithNoCase(U("ul."), U("aul.")));
    EXPECT_TRUE(EndsWithNoCase(U("SKA"), U("Kowalska")));
    // A suffix longer than the text never matches, and neither does an empty one.
    EXPECT_FALSE(EndsWithNoCase(U("Kowalska"), U("ska")));
    EXPECT_FALSE(EndsWithNoCase(QString(), U("ska")));
    EXPECT_TRUE(SameTextNoCase(U("Żółw"), U("żÓŁW")));
    // Case is ignored, but diacritics are not folded: ż and z differ.
    EXPECT_FALSE(SameTextNoCase(U("żółw"), U("zolw")));
    EXPECT_TRUE(SameTextNoCase(QString(), QString()));

    // The list lookups return the 0-based index of the first entry that matches, unlike PosNoCase,
    // and -1 when nothing matches, including on an empty list.
    const QStringList list = {U("Warszawa"), U("Wrocław"), U("Łódź")};
    EXPECT_EQ(IndexStartingWith(list, U("wro")), 1);
    EXPECT_EQ(IndexStartingWith(list, U("ŁÓ")), 2);
    EXPECT_EQ(IndexContaining(list, U("SZA")), 0);
    EXPECT_EQ(IndexContaining(list, U("x")), -1);
    EXPECT_EQ(IndexStartingWith({}, U("a")), -1);
}

TEST(TextPieces, FieldsTagsAndTrims)
{
    // The tag name matches without case, so <Z> pairs with </z>. A closing tag before the opening
    // one gives an empty result, and so does an opening tag with no close.
    EXPECT_EQ(TagContent(U("x<Z>środek</z>y")), U("środek"));
    EXPECT_EQ(TagContent(U("</z>a<z>b")), QString());
    EXPECT_EQ(TagContent(U("<z>bez końca")), QString());
    // Only the given character is trimmed, from both ends. Inner blanks stay. A text made only of
    // that character trims to empty.
    EXPECT_EQ(TrimChar(U("  a b  "), u' '), U("a b"));
    EXPECT_EQ(TrimChar(U("xxx"), u'x'), QString());
    // Adjacent separators each count, so "a;b;;c" holds three.
    EXPECT_EQ(CountChar(u';', U("a;b;;c")), 3);

    // Fields are numbered from 1. A number past the last field, or 0, gives an empty string. A
    // text without the separator is its own first field. The separator may be longer than one
    // character.
    const struct { const char* sep; int n; const char* text; const char* want; } fields[] = {
        {";", 3, "a;b", ""}, {";", 2, "a;b;c", "b"}, {";", 2, "a;b", "b"}, {";", 0, "a;b", ""},
        {";", 1, "", ""}, {"||", 2, "a||b||c", "b"}, {";", 1, "abc", "abc"},
    };
    for (const auto& f : fields)
        EXPECT_EQ(NthField(U(f.sep), f.n, U(f.text)), U(f.want)) << f.text << " " << f.n;

    // Fields here are split at both '=' and ';', so "a=b;c" yields a, b, c. A fourth field of that
    // text is empty.
    const struct { int n; const char* text; const char* want; } entries[] = {
        {1, "a=b;c", "a"}, {2, "a=b;c", "b"}, {3, "a=b;c", "c"}, {4, "a=b;c", ""},
        {1, "1800;20021024", "1800"}, {2, "1800;20021024", "20021024"}, {2, "1800", ""}, {0, "a", ""},
    };
    for (const auto& e : entries)
        EXPECT_EQ(NthEntryField(e.n, U(e.text)), U(e.want)) << e.text << " " << e.n;
}

// A limit of 0 leaves the text whole. A longer text is cut back to its last blank within the
// limit, and the ellipsis follows: "abcdef …". Without a blank, these rows keep five characters
// for a limit of ten, and none for a limit of one.
TEST(Shorten, CutsBackToABlank)
{
    const struct { int m; const char* text; const char* want; } cases[] = {
        {10, "abcdef ghijkl", "abcdef …"},
        {10, "abcdefghijklmn", "abcde…"},
        {10, "krótki", "krótki"},
        {10, "dokładnie10", "dokła…"},
        {0, "abcdefghijklmn", "abcdefghijklmn"},
        {1, "abc", "…"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Shorten(c.m, U(c.text)), U(c.want)) << c.text;
}

TEST(Filters, KeepWhatTheyName)
{
    // Inner quotes are doubled, a CRLF becomes one blank, and the whole value is wrapped in
    // quotes. An empty string still yields a pair of quotes.
    EXPECT_EQ(CsvQuote(U("Firma \"Ala\"\r\nul. Długa")), U("\"Firma \"\"Ala\"\" ul. Długa\""));
    EXPECT_EQ(CsvQuote(QString()), U("\"\""));
    EXPECT_EQ(DigitsOnly(U("PL 526-000-12-46")), U("5260001246"));
    // Blanks, digits and punctuation all go; Polish letters stay.
    EXPECT_EQ(LettersOnly(U("Zażółć 12 gęślą!")), U("Zażółćgęślą"));
    // Slash, colon and quote marks are dropped, while blank, underscore, dot and hyphen are kept.
    EXPECT_EQ(SafeNameText(U("Faktura 1/2002: \"Łódź\"_v.2-a")), U("Faktura 12002 Łódź_v.2-a"));
    // Only a CRLF pair becomes <br>; a lone LF and a tab each become a blank.
    EXPECT_EQ(OneLineText(U("a\r\nb\tc\nd")), U("a<br>b c d"));
    // true pads on the left and false on the right, up to the given width. A text already longer
    // than the width is returned unchanged.
    EXPECT_EQ(PadWith(u'0', true, 5, U("42")), U("00042"));
    EXPECT_EQ(PadWith(u'.', false, 4, U("ab")), U("ab.."));
    EXPECT_EQ(PadWith(u'0', true, 2, U("12345")), U("12345"));
}

// Words are capitalised. Some short lower-case abbreviations ending in a dot and the one-letter
// words w and z stay lower case; an upper-case "ŚW." comes out as "św.". Whole-word Roman numerals
// become upper case, including a lone "i" among them. A letter after a hyphen is capitalised, but
// one after a dot is not ("O.o."). A word starting with a letter and a digit is capitalised too.
TEST(ProperCase, NamesAndAddresses)
{
    const struct { const char* in; const char* want; } cases[] = {
        {"jan kowalski w gdańsku", "Jan Kowalski w Gdańsku"},
        {"ul. jana pawła ii", "ul. Jana Pawła II"},
        {"sp. z o.o.", "sp. z O.o."},
        {"ŚW. JANA Z DUKLI", "św. Jana z Dukli"},
        {"oś. xx-lecia", "oś. XX-Lecia"},
        {"al. armii krajowej 5", "al. Armii Krajowej 5"},   // "ii" inside a word stays
        {"pl. marii skłodowskiej", "pl. Marii Skłodowskiej"},
        {"henryk viii i jan iii sobieski", "Henryk VIII I Jan III Sobieski"},
        {"w2 zakład", "W2 Zakład"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProperCase(U(c.in)), U(c.want)) << c.in;
}

TEST(BufferToText, LineEnds)
{
    // Ten bytes are taken, so the literal's closing NUL is included. That final NUL becomes the
    // trailing CRLF, which is why the one-byte read ends without one. A lone NUL or CR becomes
    // CRLF, and an existing CRLF stays single.
    const QByteArray bytes("a\0b\rc\r\nd\xb9", 10);
    EXPECT_EQ(BufferToText(bytes, bytes.size()), U("a\r\nb\r\nc\r\nd\u0105\r\n"));
    EXPECT_EQ(BufferToText(bytes, 1), U("a"));
    // A length past the buffer is clamped to its size, and a negative length gives an empty text.
    EXPECT_EQ(BufferToText(bytes, 500), BufferToText(bytes, bytes.size()));
    EXPECT_EQ(BufferToText(bytes, -3), QString());
}

}  // namespace
