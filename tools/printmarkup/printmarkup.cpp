// printmarkup [--table] [--stretch N] [--fixed C,C...] [--percent C=P]... INPUT OUTPUT.pdf
// Prints a document in the program's mark-up (a UTF-8 text file) to a PDF with
// the print settings kept in QEL_HOME (the defaults when none) and no dialog,
// and writes the page count as its last line. With --table each line is a
// table row of "|"-separated cells, printed as a table with those column
// options. A document the printer refuses exits 1 with the message on stderr.

#include "core/interaction.h"
#include "core/messages.h"
#include "print/print_settings.h"
#include "print/windows/markup_printing.h"
#include "print/windows/print_job.h"
#include "print/windows/table_printing.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

int Usage()
{
    std::fputs("usage: printmarkup [--table] [--stretch N] [--fixed C,C...] [--percent C=P]... INPUT OUTPUT.pdf\n",
               stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Mirtal"));
    const QStringList args = QCoreApplication::arguments();
    bool table = false;
    qel::TableOptions options;
    QStringList files;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        bool ok = true;
        if (a == QStringLiteral("--table")) {
            table = true;
        } else if (a == QStringLiteral("--stretch") && hasValue) {
            options.stretchColumn = args[++i].toInt(&ok);
        } else if (a == QStringLiteral("--fixed") && hasValue) {
            for (const QString& c : args[++i].split(u',', Qt::SkipEmptyParts)) {
                bool one = false;
                options.fixedColumns.insert(c.toInt(&one));
                ok = ok && one;
            }
        } else if (a == QStringLiteral("--percent") && hasValue) {
            const QStringList cp = args[++i].split(u'=');
            bool okC = false, okP = false;
            const int c = cp.value(0).toInt(&okC);
            const int p = cp.value(1).toInt(&okP);
            ok = cp.size() == 2 && okC && okP && c >= 0 && c < qel::kTableMaxColumns;
            if (ok) {
                while (options.columnPercents.size() <= c)
                    options.columnPercents.append(0);
                options.columnPercents[c] = p;
            }
        } else if (a.startsWith(QStringLiteral("--"))) {
            ok = false;
        } else {
            files.append(a);
        }
        if (!ok)
            return Usage();
    }
    if (files.size() != 2)
        return Usage();
    QFile input(files[0]);
    if (!input.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "printmarkup: nie można odczytać pliku %s\n", qPrintable(files[0]));
        return 1;
    }
    QString text = QString::fromUtf8(input.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.endsWith(u'\n'))
        text.chop(1);

    qel::InitPrintSettings();
    qel::ScriptedPrompts script;
    qel::Reply print;
    print.result = qel::kPrinterDialogPrint;
    print.text = QFileInfo(files[1]).absoluteFilePath();
    script.answer(print);
    const QString title = QFileInfo(files[0]).completeBaseName();
    try {
        if (table)
            qel::PrintTable(title, text.split(u'\n'), options);
        else
            qel::PrintMarkup(title, text.replace(u'\n', QStringLiteral("\r\n")));
    } catch (const std::exception& e) {
        QString message = ErrorMessageOf(e);
        if (message.startsWith(u'%'))
            message.remove(0, 1);
        std::fprintf(stderr, "%s\n", qPrintable(message.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))));
        return 1;
    }
    std::printf("%d\n", qel::LastJobPageCount());
    return 0;
}
