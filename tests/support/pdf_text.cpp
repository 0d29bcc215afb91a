/*
 * Runs poppler's pdftotext on a PDF and turns its standard output into plain text, per-page layout
 * text or per-page word boxes for the tests to check. Each public helper passes its own flags to
 * the one runner, which adds "-" so the output comes on stdout instead of into a file.
 * TouchingWords then works on one page's list from PdfWords.
 */
#include "pdf_text.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// A run that does not finish in 30 seconds fails the test through EXPECT_TRUE but still returns
// whatever output was read, so callers may see empty or partial text.
QString Pdftotext(QStringList arguments)
{
    arguments << QStringLiteral("-");
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), arguments);
    EXPECT_TRUE(pdftotext.waitForFinished(30000));
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

}  // namespace

QString PdfText(const QString& path)
{
    return Pdftotext({path});
}

QStringList PdfPages(const QString& path)
{
    // pdftotext ends each page with a form feed, so the split leaves an empty last piece, which is
    // dropped below.
    QStringList pages = Pdftotext({QStringLiteral("-layout"), path}).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QList<QList<PdfWord>> PdfWords(const QString& path)
{
    const QString html = Pdftotext({QStringLiteral("-bbox"), path});
    // One pattern matches both a page's opening tag and a word element, so the global match meets
    // them in document order; groups 1-4 are the box corners, and group 5 is the word's text as it
    // stands in the output.
    static const QRegularExpression item(QStringLiteral(
        "<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<QList<PdfWord>> pages;
    for (auto it = item.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QStringLiteral("<page"))) {
            pages.append(QList<PdfWord>());
        } else if (!pages.isEmpty()) {
            pages.last().append({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(),
                                 m.captured(3).toDouble(), m.captured(4).toDouble()});
        }
    }
    return pages;
}

QStringList TouchingWords(const QList<PdfWord>& words)
{
    QStringList touching;
    for (const PdfWord& a : words) {
        for (const PdfWord& b : words) {
            // Boxes share a line when their vertical spans overlap strictly; b touches a when b
            // starts inside a's horizontal span. For example, a at x 10-40 and b starting at 40
            // gives "a b". Every ordered pair is tried, so two boxes starting at the same x are
            // listed both ways.
            const bool sameLine = a.yMin < b.yMax && b.yMin < a.yMax;
            if (&a != &b && sameLine && a.xMin <= b.xMin && a.xMax >= b.xMin)
                touching.append(a.text + u' ' + b.text);
        }
    }
    return touching;
}
