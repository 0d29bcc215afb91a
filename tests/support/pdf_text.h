#pragma once

#include <QString>
#include <QStringList>

// The text of a PDF as poppler reads it back (pdftotext); empty when it cannot.
QString PdfText(const QString& path);

// Page by page, laid out as on the page (pdftotext -layout).
QStringList PdfPages(const QString& path);
