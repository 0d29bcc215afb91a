#include "print/windows/table_printing.h"

#include "print/windows/markup_printing.h"

#include "core/messages.h"
#include "core/session.h"
#include "preview_capture.h"
#include "print/print_settings.h"
#include "scratch_home.h"

#include <gtest/gtest.h>

namespace {

class TablePrintingTest : public testing::Test {
protected:
    void SetUp() override
    {
        qel::InitPrintSettings();
        qel::CurrentPrintSettings().punchMarks = false;
    }

    ScratchHome home{"2002-12-21T15:30:00"};
    qel::SessionScope session;
};

QStringList Rows(int count)
{
    QStringList rows{QStringLiteral("Nr|Opis|<right>Kwota")};
    for (int i = 1; i < count; ++i)
        rows.append(QStringLiteral("%1|pozycja%1|<right>%1,00").arg(i));
    return rows;
}

TEST_F(TablePrintingTest, RowsMoveToTheNextPageWithTheirMarks)
{
    qel::TableOptions o;
    o.headerRowSmall = true;
    o.padX = o.padY = 2;
    const PreviewCapture c = CapturePreview([&] { return qel::PrintTable(QStringLiteral("tabela"), Rows(120), o); });
    ASSERT_GE(c.pages.size(), 2);
    const qel::PageRect& area = c.page.textArea;
    auto atNumberPlace = [&](const RecordedPage& page, const QString& text) {
        for (const auto& t : page.texts) {
            if (t.text == text && t.at.x() >= area.right && t.at.y() > area.bottom)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(atNumberPlace(c.pages[0], QStringLiteral(">>")));
    EXPECT_TRUE(atNumberPlace(c.pages[1], QStringLiteral("2")));
    EXPECT_FALSE(atNumberPlace(c.pages[1], QStringLiteral(">>")));
    // The header row is small and stays on the first page.
    const auto* header = FindText(c.pages[0], QStringLiteral("Opis"));
    const auto* cell = FindText(c.pages[0], QStringLiteral("pozycja1"));
    ASSERT_TRUE(header && cell);
    EXPECT_LT(header->pixelSize, cell->pixelSize);
    EXPECT_FALSE(FindText(c.pages[1], QStringLiteral("Opis")));
    // Every row whole on some page, none cut below the table area; the imprint on every page.
    for (int i = 1; i < 120; ++i) {
        int found = 0;
        for (const RecordedPage& page : c.pages) {
            if (const auto* t = FindText(page, QStringLiteral("pozycja%1").arg(i))) {
                ++found;
                EXPECT_LE(t->at.y(), area.bottom);
            }
        }
        EXPECT_EQ(found, 1) << i;
    }
    for (const RecordedPage& page : c.pages)
        EXPECT_TRUE(FindText(page, qel::ImprintText()));
}

TEST_F(TablePrintingTest, FixedColumnsTooWideAreRefusedBeforeDrawing)
{
    qel::TableOptions o;
    o.columnPercents = {70, 60, 0};
    o.fixedColumns = {0, 1};
    qel::ScriptedPrompts script;
    script.answer(qel::kPrinterDialogPreview);
    try {
        qel::PrintTable(QStringLiteral("tabela"), Rows(3), o);
        FAIL() << "printed";
    } catch (const EQelError& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("%Tabela nie daje się wydrukować!\r\nZmniejsz czcionkę albo wydrukuj w poziomie."));
    }
    EXPECT_FALSE(qel::PrintJobOpen());
    // No preview window was shown.
    EXPECT_EQ(script.asked().size(), 1);
}

TEST_F(TablePrintingTest, BeyondTheLimitsAClearMessage)
{
    qel::ScriptedPrompts script;
    script.answer(qel::kPrinterDialogPreview);
    EXPECT_THROW(qel::PrintTable(QStringLiteral("tabela"), {QString(300, u'|')}, {}), EQelError);
    EXPECT_FALSE(qel::PrintJobOpen());
    script.answer(qel::kPrinterDialogPreview);
    EXPECT_THROW(qel::PrintTable(QStringLiteral("tabela"), Rows(3000), {}), EQelError);
    EXPECT_FALSE(qel::PrintJobOpen());
}

TEST_F(TablePrintingTest, TwoPartsWithAndWithoutTheCutLine)
{
    for (const bool cut : {true, false}) {
        const PreviewCapture c = CapturePreview([&] {
            return qel::PrintTableTwoParts(QStringLiteral("potwierdzenie"), Rows(4), {}, Rows(3), {}, cut);
        });
        ASSERT_EQ(c.pages.size(), 1);
        const int middle = (c.page.textArea.top + c.page.textArea.bottom) / 2;
        bool cutLine = false;
        for (const QLineF& l : c.pages[0].lines)
            cutLine = cutLine || (qRound(l.y1()) == middle && qRound(l.x1()) == 0 &&
                                  qRound(l.x2()) == c.page.sheetRect.right);
        EXPECT_EQ(cutLine, cut);
        // The second table starts below the middle.
        int below = 0;
        for (const auto& t : c.pages[0].texts)
            below += t.text == QStringLiteral("pozycja1") && t.at.y() > middle;
        EXPECT_EQ(below, 1);
    }
    // A first table reaching below the middle sends the second to a new page, without the line.
    const PreviewCapture c = CapturePreview([&] {
        return qel::PrintTableTwoParts(QStringLiteral("potwierdzenie"), Rows(40), {}, Rows(3), {}, true);
    });
    ASSERT_EQ(c.pages.size(), 2);
    EXPECT_TRUE(FindText(c.pages[1], QStringLiteral("pozycja2")));
}

}  // namespace
