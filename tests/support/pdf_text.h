#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The text of a PDF as poppler reads it back (pdftotext); empty when it cannot.
QString PdfText(const QString& path);

// Page by page, laid out as on the page (pdftotext -layout).
QStringList PdfPages(const QString& path);

// A word of a PDF page and its box, in points from the sheet's top left corner.
struct PdfWord {
    QString text;
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;
};

// The words of each page with their boxes, as poppler reads them (pdftotext -bbox).
QList<QList<PdfWord>> PdfWords(const QString& path);

// The pairs of words ("left right") that share a line and touch or overlap.
QStringList TouchingWords(const QList<PdfWord>& words);
