// printmarkup [--table] [--stretch N] [--fixed C,C...] [--percent C=P]... INPUT OUTPUT.pdf
// printmarkup --address-page N [--contractor K] [--caption TEXT] [--heading TEXT] INPUT OUTPUT.pdf
// Prints a document in the program's mark-up (a UTF-8 text file) to a PDF with
// the print settings kept in QEL_HOME (the defaults when none) and no dialog,
// and writes the page count as its last line. With --table each line is a
// table row of "|"-separated cells, printed as a table with those column
// options. With --address-page the document follows an address page of
// layout N (0-9) for a window envelope, addressed to the contractor at index K
// of the contractors database in QEL_HOME (no recipient without --contractor).
// A document the printer refuses exits 1 with the message on stderr.

#include "contacts/contact_databases.h"
#include "contacts/contact_item.h"
#include "core/database.h"
#include "core/interaction.h"
#include "core/messages.h"
#include "core/qel_object.h"
#include "print/address_page.h"
#include "print/print_settings.h"
#include "print/windows/address_page_printing.h"
#include "print/windows/markup_printing.h"
#include "print/windows/print_job.h"
#include "print/windows/table_printing.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <optional>

namespace {

int Usage()
{
    std::fputs("usage: printmarkup [--table] [--stretch N] [--fixed C,C...] [--percent C=P]... INPUT OUTPUT.pdf\n"
               "       printmarkup --address-page N [--contractor K] [--caption TEXT] [--heading TEXT] INPUT OUTPUT.pdf\n",
               stderr);
    return 2;
}

// The contractor at index k of the contractors database; raises when the file
// cannot be read or holds no such record.
const TDane& Contractor(int k)
{
    qel::RegisterPersistentClasses();
    RegisterContactClasses();
    const QString path = qel::ResolveDatabaseLocation(qel::dbContractors, QString(), false);
    const qel::DatabaseRead read = qel::ReadDatabaseFile(path, Kontrahenci());
    if (read.unopened)
        RaiseError(QStringLiteral("Nie można odczytać bazy kontrahentów:\r\n") + path);
    if (read.damaged)
        RaiseError(QStringLiteral("Baza kontrahentów jest uszkodzona:\r\n") + path + QStringLiteral("\r\n") + read.damage);
    auto* item = dynamic_cast<tQelItem*>(Kontrahenci().ItemAt(k));
    if (!item)
        RaiseError(QStringLiteral("W bazie kontrahentów nie ma pozycji %1 (pozycji jest %2).")
                       .arg(k)
                       .arg(Kontrahenci().Count()));
    return item->dane;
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
    std::optional<int> addressPage;
    int contractor = -1;
    QString caption;
    QString heading;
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
        } else if (a == QStringLiteral("--address-page") && hasValue) {
            addressPage = args[++i].toInt(&ok);
        } else if (a == QStringLiteral("--contractor") && hasValue) {
            contractor = args[++i].toInt(&ok);
            ok = ok && contractor >= 0;
        } else if (a == QStringLiteral("--caption") && hasValue) {
            caption = args[++i];
        } else if (a == QStringLiteral("--heading") && hasValue) {
            heading = args[++i];
        } else if (a.startsWith(QStringLiteral("--"))) {
            ok = false;
        } else {
            files.append(a);
        }
        if (!ok)
            return Usage();
    }
    if (files.size() != 2 || (!addressPage && (contractor >= 0 || !caption.isEmpty() || !heading.isEmpty())))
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
        if (addressPage) {
            const int format = qel::EnvelopeFormatOf(*addressPage);
            const int window = qel::WindowPositionOf(*addressPage);
            const TDane* recipient = contractor >= 0 ? &Contractor(contractor) : nullptr;
            qel::PrintAddressPage(format, window, recipient,
                                  text.replace(u'\n', QStringLiteral("\r\n")), heading, caption, false);
        } else if (table) {
            qel::PrintTable(title, text.split(u'\n'), options);
        } else {
            qel::PrintMarkup(title, text.replace(u'\n', QStringLiteral("\r\n")));
        }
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
