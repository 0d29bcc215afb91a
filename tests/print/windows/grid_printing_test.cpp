#include "print/windows/grid_printing.h"

#include "core/interaction.h"
#include "core/session.h"
#include "pdf_text.h"
#include "platform/paths.h"
#include "preview_capture.h"
#include "print/print_settings.h"
#include "scratch_home.h"

#include <QStandardItemModel>

#include <gtest/gtest.h>

namespace {

class GridPrintingTest : public testing::Test {
protected:
    void SetUp() override
    {
        qel::InitPrintSettings();
        grid.setHorizontalHeaderLabels({QStringLiteral("Nr"), QStringLiteral("Opis"), QStringLiteral("Kwota")});
        for (int i = 1; i <= 120; ++i) {
            grid.appendRow({new QStandardItem(QString::number(i)), new QStandardItem(QStringLiteral("pozycja%1").arg(i)),
                            new QStandardItem(QStringLiteral("%1,00 zł").arg(i))});
        }
        grid.setItem(0, 1, new QStandardItem(QStringLiteral("<b>ąę & źż</b>")));
    }

    ScratchHome home{"2002-12-21T15:30:00"};
    qel::SessionScope session;
    QStandardItemModel grid;
    const QStringList title{QStringLiteral("Dziennik"), QStringLiteral("grudzień 2002")};
};

TEST_F(GridPrintingTest, PreviewAndPdfGiveTheSamePagesWithTheHeaderOnEach)
{
    const PreviewCapture c = CapturePreview([&] { return qel::PrintGridViaBrowser(&grid, title); });
    EXPECT_TRUE(c.result);
    EXPECT_FALSE(qel::PrintJobOpen());
    ASSERT_GE(c.pages.size(), 3);
    EXPECT_TRUE(FindText(c.pages[0], QStringLiteral("Dziennik")));
    for (const RecordedPage& page : c.pages) {
        ASSERT_TRUE(FindText(page, QStringLiteral("Opis")));
        for (const auto& t : page.texts)
            EXPECT_LE(t.at.y(), c.page.textArea.bottom) << t.text.toStdString();
    }
    EXPECT_TRUE(FindText(c.pages.last(), QStringLiteral("pozycja120")));
    // The page is saved as it goes out, the cells escaped.
    const QByteArray saved = ReadFileBytes(qel::ProgramFolder() + QStringLiteral("/wydruk.html"));
    EXPECT_TRUE(saved.contains("&lt;b&gt;ąę &amp; źż&lt;/b&gt;")) << saved.left(400).constData();

    const QString pdf = home.file(QStringLiteral("dziennik.pdf"));
    qel::ScriptedPrompts script;
    qel::Reply print;
    print.result = qel::kPrinterDialogPrint;
    print.text = pdf;
    script.answer(print);
    ASSERT_TRUE(qel::PrintGridViaBrowser(&grid, title));
    EXPECT_TRUE(qel::LastJobReachedPaper());
    EXPECT_EQ(script.asked()[0].text, QStringLiteral("Dziennik grudzień 2002"));
    const QStringList pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), c.pages.size());
    EXPECT_TRUE(pages[0].contains(QStringLiteral("<b>ąę & źż</b>")));
    EXPECT_TRUE(pages.last().contains(QStringLiteral("pozycja120")));
    for (const QString& page : pages)
        EXPECT_TRUE(page.contains(QStringLiteral("Opis")));
}

TEST_F(GridPrintingTest, NoGridOrCancelGivesFalseAndNoJob)
{
    EXPECT_FALSE(qel::PrintGridViaBrowser(nullptr, title));
    qel::ScriptedPrompts script;
    script.answer(qel::mrCancel);
    EXPECT_FALSE(qel::PrintGridViaBrowser(&grid, title));
    EXPECT_EQ(script.pending(), 0);
    EXPECT_FALSE(qel::PrintJobOpen());
}

}  // namespace
