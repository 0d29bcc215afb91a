/*
 * Expands the short tags of a letter's text into font, paragraph and indent tags, through one
 * fixed sequence of replacements. ExpandMarkup takes its fonts from the current print settings and
 * invoice set. It ends with ResolveIndentTags, which turns indent values into device units from
 * the context's resolution and text area width. Later steps rely on earlier ones, so the numbered
 * order must be kept.
 */
#include "print/document_markup.h"

#include "print/page_geometry.h"
#include "text/strings.h"

namespace qel {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// ReplaceAllNoCase, with its stop rule where it applies (a replacement that
// holds its own search text). Elsewhere the one-pass replace gives the same
// text, for none of the tags can be formed anew by a replacement, and keeps a
// hundred-page document linear.
void Replace(QString& text, const QString& find, const QString& replacement)
{
    if (replacement.contains(find, Qt::CaseInsensitive))
        text = ReplaceAllNoCase(find, replacement, text);
    else
        text.replace(find, replacement, Qt::CaseInsensitive);
}

}  // namespace

QString FontStyleTag(const StyleFont& font)
{
    // Closing tags are written for the styles that are off, so each style tag cancels the italic,
    // bold and underline of an earlier one. For example, a bold 12-point font gives <font face="…"
    // size="12"></i><b></u>.
    return QStringLiteral("<font face=\"%1\" size=\"%2\">").arg(DrawingFace(font.name)).arg(font.size) +
           (font.italic ? QStringLiteral("<i>") : QStringLiteral("</i>")) +
           (font.bold ? QStringLiteral("<b>") : QStringLiteral("</b>")) +
           (font.underline ? QStringLiteral("<u>") : QStringLiteral("</u>"));
}

void ExpandMarkup(QString& text, bool joinLines, const MarkupContext& context)
{
    const QString hr = QStringLiteral("<hr>");
    const QString br = QStringLiteral("<br>");
    const QString blanks = QStringLiteral("   ");
    // 1-2. A rule ends its line.
    Replace(text, hr + kCrLf, hr);
    // Line ends after rules were removed first, so putting one back after every rule makes each
    // rule end exactly one line, with no blank line added.
    if (!joinLines)
        Replace(text, hr, hr + kCrLf);
    // 3. "_" or "." opening a line: three blanks in its place.
    Replace(text, br + u'_', br + blanks);
    Replace(text, hr + u'_', hr + blanks);
    // A "." after a line end turns that line end into <br> as well, even when lines are not
    // joined.
    Replace(text, kCrLf + u'.', br + blanks);
    Replace(text, br + u'.', br + blanks);
    Replace(text, hr + u'.', hr + blanks);
    // 4. Alignment.
    Replace(text, QStringLiteral("<center>"), QStringLiteral("<p align=\"alCenter\">"));
    Replace(text, QStringLiteral("<right>"), QStringLiteral("<p align=\"alRight\">"));
    Replace(text, QStringLiteral("<left>"), QStringLiteral("<p align=\"alLeft\">"));
    // 5. Halves and pages stand on lines of their own.
    Replace(text, QStringLiteral("<lefthalf>"), QStringLiteral("<half>"));
    // <lefthalf> is renamed first so that it also gets lines of its own.
    Replace(text, QStringLiteral("<half>"), kCrLf + QStringLiteral("<half>") + kCrLf);
    Replace(text, QStringLiteral("<righthalf>"), QStringLiteral("|"));
    Replace(text, QStringLiteral("</half>"), kCrLf + QStringLiteral("</half>") + kCrLf);
    Replace(text, QStringLiteral("<newpage>"), kCrLf + QStringLiteral("<newpage>") + kCrLf);
    Replace(text, QStringLiteral("<halfpage>"), kCrLf + QStringLiteral("<halfpage>") + kCrLf);
    // 6. Invoice style.
    if (context.invoiceStyle) {
        // This runs before step 7, so the renamed tags take the invoice set's fonts.
        Replace(text, QStringLiteral("<opisfont>"), QStringLiteral("<fakturaopisfont>"));
        Replace(text, QStringLiteral("<textfont>"), QStringLiteral("<fakturatextfont>"));
        Replace(text, QStringLiteral("<titlefont>"), QStringLiteral("<fakturatitlefont>"));
    }
    // 7. Style tags.
    const PrintSettings& s = CurrentPrintSettings();
    const InvoiceSet& inv = CurrentInvoiceSet();
    // <fakturafont> and <fakturatextfont> both take the invoice text font. A tag absent from the
    // text is skipped without building its font tag.
    const std::pair<const char*, const StyleFont*> styles[] = {
        {"<opisfont>", &s.opisFont},          {"<textfont>", &s.textFont},
        {"<titlefont>", &s.titleFont},        {"<kopertafont>", &s.kopertaFont},
        {"<okienkofont>", &s.okienkoFont},    {"<fakturaopisfont>", &inv.opisFont},
        {"<fakturafont>", &inv.textFont},     {"<fakturatextfont>", &inv.textFont},
        {"<fakturatitlefont>", &inv.titleFont},
    };
    for (const auto& [tag, font] : styles) {
        const QString find = QString::fromLatin1(tag);
        if (text.contains(find, Qt::CaseInsensitive))
            Replace(text, find, FontStyleTag(*font));
    }
    // 8. One block.
    if (joinLines)
        Replace(text, kCrLf, br);
    // 9. Indents in device units.
    ResolveIndentTags(context.resolutionX, context.textAreaWidth, text);
}

void ResolveIndentTags(int resolutionX, int textAreaWidth, QString& text)
{
    qsizetype i = text.indexOf(u'<');
    while (i >= 0) {
        // Only 25 characters from each < are examined. A tag must start with <IND or <PROC, in any
        // case, and close its quoted value and itself within them.
        const QString head = text.mid(i, 25);
        const QString upper = head.toUpper();
        qsizetype next = i + 1;
        if (upper.startsWith(QStringLiteral("<IND ")) || upper.startsWith(QStringLiteral("<PROC"))) {
            const qsizetype close = head.indexOf(u'>');
            const qsizetype q1 = head.indexOf(u'"');
            const qsizetype q2 = q1 >= 0 ? head.indexOf(u'"', q1 + 1) : -1;
            if (close > 0 && q2 > q1 && q2 < close) {
                const QString value = head.mid(q1 + 1, q2 - q1 - 1);
                bool ok = false;
                int x = 0;
                // A value with % is that share of the text area width, and any other value is in
                // 96-per-inch units scaled to resolutionX. For example, "25%" with width 4000
                // gives 1000, and "48" at 600 gives 48 * 600 / 96 = 300.
                if (value.contains(u'%')) {
                    const int n = value.left(value.indexOf(u'%')).trimmed().toInt(&ok);
                    // A zero value, or one that doesn't parse, leaves the tag as written.
                    ok = ok && n != 0;
                    x = DivideRoundEven(static_cast<long long>(n) * textAreaWidth, 100);
                } else {
                    const int n = value.trimmed().toInt(&ok);
                    ok = ok && n != 0;
                    x = DivideRoundEven(static_cast<long long>(n) * resolutionX, 96);
                }
                if (ok) {
                    const QString tag = QStringLiteral("<ind x=\"%1\">").arg(x);
                    // close counts from i, so close + 1 characters cover the whole old tag. The
                    // search resumes after the new tag, which also starts with <ind, so its value
                    // is not scaled twice.
                    text.replace(i, close + 1, tag);
                    next = i + tag.size();
                }
            }
        }
        i = text.indexOf(u'<', next);
    }
}

}  // namespace qel
