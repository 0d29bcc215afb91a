#include "pdf_text.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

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
    QStringList pages = Pdftotext({QStringLiteral("-layout"), path}).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}
