/*
 * Drives the spreadsheet window TeDaneTabela over the contractors fixture's database. It checks
 * the grid and options menu, that cell edits reach the records at once, saving on accept and
 * putting edits back on reject, CSV import, printing, and opening the table from the list window.
 * The grid keeps one row more than the database has records: typing an identifier into that empty
 * last row appends a record. Dialogs are answered through qel::ScriptedPrompts, which uses its
 * queued answers in order and records every prompt shown in asked().
 */
#include "contractors_fixture.h"
#include "contacts/windows/contact_list_window.h"
#include "contacts/windows/contact_table_window.h"
#include "core/messages.h"
#include "pdf_text.h"
#include "platform/cp1250.h"
#include "print/print_settings.h"
#include "print/windows/print_job.h"
#include "widgets/component_access.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QTextStream>

namespace {

// Flattens a menu into its item texts, with each separator written as "-", so one list comparison
// checks both the captions and where the separators sit.
QStringList Captions(const QMenu* menu)
{
    QStringList captions;
    for (const QAction* action : menu->actions())
        captions.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return captions;
}

using TableWindow = ContractorsFixture;

TEST_F(TableWindow, GridOfTwentyOneColumnsWithOneEmptyRowAndTheOptionsMenu)
{
    TeDaneTabela window(database);
    EXPECT_EQ(window.windowTitle(), U("Dane"));
    const QAbstractItemModel* grid = window.grid()->model();
    ASSERT_EQ(grid->columnCount(), 21);
    // The fixture's two records plus the trailing empty row give 3 rows.
    EXPECT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->headerData(0, Qt::Horizontal).toString(), U("identyfikator"));
    EXPECT_EQ(grid->headerData(20, Qt::Horizontal).toString(), U("komórka"));
    EXPECT_EQ(grid->data(grid->index(0, 6)).toString(), U("Łódź"));
    // The empty last row shows no identifier.
    EXPECT_EQ(grid->data(grid->index(2, 0)).toString(), QString());

    const auto* menu = window.findChild<QMenu*>(QStringLiteral("pmOpcje"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Captions(menu), QStringList({U("Zapisz do pliku"), U("Wydrukuj tabelę..."), U("-"),
                                           U("Eksport do pliku CSV..."), U("Import z pliku CSV...")}));
    EXPECT_EQ(Captions(window.findChild<QMenu*>(QStringLiteral("miZapiszDoPliku"))),
              QStringList({U("tekstowego..."), U("separowanego CSV..."), U("Worda 97..."), U("Excela 97..."),
                           U("Html...")}));
}

TEST_F(TableWindow, CellEditsGoIntoTheRecordAtOnceAndOkSavesTheTable)
{
    // Held as a raw pointer so the test can show that this same record object takes the cell edit
    // and outlives the deletion.
    auto* kow = static_cast<tQelItem*>(database.ItemAt(1));
    TeDaneTabela window(database);
    QAbstractItemModel* grid = window.grid()->model();
    ASSERT_TRUE(grid->setData(grid->index(1, 6), U("Sopot")));
    EXPECT_EQ(kow->dane[F::Miasto], U("Sopot"));
    EXPECT_EQ(grid->data(grid->index(1, 9)).toString(), U("Sopot"));  // the shipping town followed
    // Typing an identifier into the empty row (index 2) appends a record to the database.
    grid->setData(grid->index(2, 0), U("NOW"));
    EXPECT_EQ(grid->rowCount(), 4);  // a new empty row below the new record
    window.grid()->setCurrentIndex(grid->index(0, 0));
    // The deletion reaches the database at once: three records after the append, two now.
    window.DeleteRow();
    EXPECT_EQ(database.Count(), 2);
    // Only accept writes the file; SavedIds reads back what was written.
    window.accept();
    ASSERT_EQ(database.Count(), 2);
    EXPECT_EQ(database.ItemAt(0), kow);
    EXPECT_EQ(static_cast<tQelItem*>(database.ItemAt(1))->dane[F::Id], U("NOW"));
    EXPECT_EQ(SavedIds(), QStringList({U("KOW"), U("NOW")}));
}

TEST_F(TableWindow, TheProbeTypesIntoCellsAndDumpsTheRows)
{
    TeDaneTabela window(database);
    QString error;
    ASSERT_TRUE(SetComponent(&window, QStringLiteral("sgDane[3,0]"), U("NOW"), &error)) << error.toStdString();
    EXPECT_FALSE(SetComponent(&window, QStringLiteral("sgDane[9,0]"), U("X"), &error));
    QString dump;
    QTextStream out(&dump);
    DumpComponents(&window, out);
    out.flush();
    EXPECT_TRUE(dump.contains(U("sgDane[0]\tidentyfikator\tnazwa\t")));
    EXPECT_TRUE(dump.contains(U("sgDane[3]\tNOW\t")));
    EXPECT_TRUE(dump.contains(U("sgDane[4]\t\t")));
}

TEST_F(TableWindow, AReadOnlyFileIsReportedOnOkAndTheTableStaysInMemory)
{
    // Saving first makes sure the file exists before it is made read-only for its owner.
    ASSERT_TRUE(database.Save());
    QFile::setPermissions(database.fileName, QFile::ReadOwner);
    {
        TeDaneTabela window(database);
        QAbstractItemModel* grid = window.grid()->model();
        grid->setData(grid->index(2, 0), U("NOW"));
        qel::ScriptedPrompts script;
        script.answer(qel::mrCancel);  // make the file writable: no
        window.accept();
        EXPECT_TRUE(std::any_of(script.asked().begin(), script.asked().end(), [](const qel::Prompt& p) {
            return p.text.contains(U("zapisanie danych nie było możliwe"));
        }));
    }
    // Two original records plus the typed one: the failed save did not throw the new record away.
    ASSERT_EQ(database.Count(), 3);
    EXPECT_EQ(IdAt(2), U("NOW"));
    QFile::setPermissions(database.fileName, QFile::ReadOwner | QFile::WriteOwner);
    // With write permission restored, the same in-memory table saves all three records.
    ASSERT_TRUE(database.Save());
    EXPECT_EQ(SavedIds().size(), 3);
}

TEST_F(TableWindow, CancelAsksBeforeItPutsTheEditsBack)
{
    auto* zuk = static_cast<tQelItem*>(database.ItemAt(0));
    TeDaneTabela window(database);
    QAbstractItemModel* grid = window.grid()->model();
    // The edit reaches the record object at once, so reject has to put the old value back.
    grid->setData(grid->index(0, 0), U("ZMIANA"));
    qel::ScriptedPrompts script;
    // The first reject gets Cancel (keep editing), the second gets OK (discard).
    script.answer(qel::mrCancel).answer(qel::mrOk);
    window.reject();  // "no": the window stays with the edit
    // A result of 0 means the dialog did not finish and the window stayed with the edit.
    EXPECT_EQ(window.result(), 0);
    EXPECT_EQ(zuk->dane[F::Id], U("ZMIANA"));
    window.reject();
    EXPECT_EQ(window.result(), QDialog::Rejected);
    // The discarded edit is undone in the record object itself.
    EXPECT_EQ(zuk->dane[F::Id], U("ŻUK"));
    ASSERT_EQ(script.asked().size(), 2);
    EXPECT_EQ(script.asked()[0].text, U("Czy porzucić zmiany wprowadzone w tabeli?"));
}

TEST_F(TableWindow, ImportedRecordsJoinTheGridAndTheDatabase)
{
    const QString path = home.file(QStringLiteral("import.txt"));
    // A single semicolon-separated line encoded in CP1250, with the town in the seventh field,
    // which lands in grid column 6.
    ASSERT_TRUE(WriteFileBytes(path, qel::EncodeCp1250(U("NOW;Nowak;;;;;Kraków;;;;;\r\n"))));
    TeDaneTabela window(database);
    qel::ScriptedPrompts script;
    // Answers in order: the file to open, then OK for each of the two prompts that follow.
    script.answer(File(path)).answer(qel::mrOk).answer(qel::mrOk);
    window.findChild<QAction*>(QStringLiteral("miImportCsv"))->trigger();
    const QAbstractItemModel* grid = window.grid()->model();
    // Two old records, the imported one and the empty row.
    ASSERT_EQ(grid->rowCount(), 4);
    EXPECT_EQ(grid->data(grid->index(2, 6)).toString(), U("Kraków"));
    EXPECT_EQ(grid->data(grid->index(3, 0)).toString(), QString());
    EXPECT_EQ(database.Count(), 3);
    // The import wrote the file straight away, with no accept.
    EXPECT_EQ(SavedIds().size(), 3);
}

TEST_F(TableWindow, PrintsTheRowsWithRecords)
{
    // Print settings are set up before the window exists so the print job can find them.
    qel::InitPrintSettings();
    TeDaneTabela window(database);
    const QString pdf = home.file(QStringLiteral("tabela.pdf"));
    qel::ScriptedPrompts script;
    qel::Reply print;
    // The printer dialog's answer prints, sending the output to the PDF path given in text.
    print.result = qel::kPrinterDialogPrint;
    print.text = pdf;
    script.answer(print);
    window.findChild<QAction*>(QStringLiteral("miDrukuj"))->trigger();
    ASSERT_FALSE(script.asked().isEmpty());
    EXPECT_EQ(script.asked()[0].text, U("Kontrahenci"));
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(U("Łódź"))) << text.toStdString();
    EXPECT_TRUE(text.contains(U("Kontrahenci")));
    // KOW appears only once, so each record is printed one time.
    EXPECT_EQ(text.count(U("KOW")), 1);
}

TEST_F(TableWindow, TheListWindowOpensTheTableAndShowsWhatItApplied)
{
    // The list window has to offer both the table action and the print/export/import action.
    TeDane list(database, QStringLiteral("Kontrahenci"));
    const QList<QAction*> actions = list.actions();
    for (const char* caption : {"Pokaż w tabeli", "Drukowanie, eksport, import..."})
        EXPECT_TRUE(std::any_of(actions.begin(), actions.end(), [&](const QAction* a) { return a->text() == U(caption); }))
            << caption;
    qel::ScriptedPrompts script;
    qel::Reply edit;
    // This act runs on the dialog the script shows, in place of a user: it fills the empty row and
    // accepts.
    edit.act = [](QDialog& dialog) {
        auto& table = dynamic_cast<TeDaneTabela&>(dialog);
        QAbstractItemModel* grid = table.grid()->model();
        grid->setData(grid->index(2, 0), U("NOW"));
        table.accept();
    };
    script.answer(edit);
    list.bTabelaClick();
    ASSERT_EQ(script.asked().size(), 1);
    EXPECT_EQ(script.asked()[0].kind, qel::Prompt::Kind::Window);
    EXPECT_EQ(script.asked()[0].title, U("Dane"));
    EXPECT_EQ(database.Count(), 3);
    // After the table closes, the list window's record counter includes the record added in the
    // table.
    EXPECT_EQ(list.findChild<QLabel*>(QStringLiteral("lbNrRekordu"))->text(), U("element 1 z 3"));
}

}  // namespace
