/*
 * Tests the two markup list boxes. TqelHTMSimplelistbox, in the SimpleList fixture, is checked for
 * its text and amount split, item heights, section shading, bottom alignment and link handling.
 * TqelHTMListbox, in the ObjectList fixture, is checked for items tied to tQelObject pointers,
 * search through prompts and a hidden selection. Expected geometry is computed with
 * qel::MeasureMarkup on the same text, rectangle, font and viewport the list uses, and painting is
 * checked by scanning pixels of rendered viewports. RecordedDesktop and ScriptedPrompts capture
 * URL opens and prompts while a test runs, in place of the real desktop and dialogs.
 */
#include "controls/htm_listbox.h"

#include "core/interaction.h"
#include "core/messages.h"
#include "core/qel_object.h"
#include "markup/markup_layout.h"
#include "platform/desktop_open.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

namespace {

QImage Render(QWidget& w)
{
    // Drawing needs the deferred layout done, so pending events run first; pixels the widget
    // leaves unpainted stay black.
    QApplication::processEvents();  // the list lays its items out later
    QImage image(w.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    w.render(&image);
    return image;
}

// Scans the area inclusive of its right() and bottom() edges and returns at the first exact RGB
// match; an empty rectangle runs no loop and returns false.
bool HasColour(const QImage& image, const QRect& area, QRgb colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) == colour)
                return true;
    return false;
}

class SimpleList : public ::testing::Test {
protected:
    SimpleList()
    {
        // Shown at a fixed size so visualRect gives real item positions.
        list.resize(300, 200);
        list.show();
    }
    // Item rectangle of a row in viewport coordinates.
    QRect itemRect(int row) const { return list.visualRect(list.model()->index(row, 0)); }
    int viewportWidth() const { return list.viewport()->width(); }

    TqelHTMSimplelistbox list;
};

TEST_F(SimpleList, DrawsANegativeAmountRightAlignedInRed)
{
    // The '|' splits the item into the left text and the right-hand amount.
    list.addItem(QStringLiteral("Odsetki za 30 dni|-12,50 zł"));
    const QRect r = itemRect(0);
    const auto layout = list.itemLayout(0, r);
    EXPECT_EQ(layout.left, QStringLiteral("Odsetki za 30 dni"));
    // A negative amount is wrapped in a right-aligned paragraph with a colour font tag, left
    // unclosed.
    EXPECT_EQ(layout.right, QStringLiteral("<p align=\"alRight\"><font color=\"#CC0000\">-12,50 zł"));
    // Measured on the bare amount, without the tags, to get the width the layout reserves.
    const int amountWidth = qel::MeasureMarkup(QStringLiteral("-12,50 zł"), r, list.font(), list.viewport()).width;
    // The amount keeps 4 pixels clear of the list's right edge (its scroll bar), and the text 4 of the amount.
    EXPECT_EQ(layout.rightBox.x() + layout.rightBox.width(), r.x() + r.width() - 4);
    EXPECT_EQ(layout.leftBox.x() + layout.leftBox.width(), r.x() + r.width() - 4 - amountWidth - 4);

    const QImage image = Render(*list.viewport());
    // The amount's area, ending 4 pixels left of r.right().
    const QRect amount(r.right() - 4 - amountWidth, r.top(), amountWidth, r.height());
    EXPECT_TRUE(HasColour(image, amount, qRgb(0xCC, 0, 0)));
    // Neither the last four columns nor the text area left of the gap holds any red.
    EXPECT_FALSE(HasColour(image, QRect(r.right() - 3, r.top(), 4, r.height()), qRgb(0xCC, 0, 0)));
    EXPECT_FALSE(HasColour(image, QRect(r.left(), r.top(), r.width() - 4 - amountWidth - 4, r.height()), qRgb(0xCC, 0, 0)));

    list.item(0)->setText(QStringLiteral("Odsetki|12,50 zł"));  // positive: no colour tag
    // A positive amount gets only the alignment paragraph.
    EXPECT_EQ(list.itemLayout(0, r).right, QStringLiteral("<p align=\"alRight\">12,50 zł"));
}

TEST_F(SimpleList, APictureItemIsFourPixelsTallerThanItsTextOthersTwo)
{
    const QString plain = QStringLiteral("zwykły tekst");
    const QString picture = QStringLiteral("<IMG src=\"idx:0\" width=\"20\" height=\"20\"> obrazek");
    list.addItem(plain);
    list.addItem(picture);
    // A very tall box, so the measured height is never limited by the box.
    const QRect box(0, 0, viewportWidth(), 100000);
    // Plain text gets 2 pixels on top of its markup height, an item holding an IMG tag gets 4.
    EXPECT_EQ(list.measureItemHeight(0), qel::MeasureMarkup(plain, box, list.font(), list.viewport()).height + 2);
    EXPECT_EQ(list.measureItemHeight(1), qel::MeasureMarkup(picture, box, list.font(), list.viewport()).height + 4);
}

TEST_F(SimpleList, SectionsColourTheEvenItems)
{
    for (int i = 0; i < 6; ++i)
        list.addItem(QStringLiteral("pozycja %1").arg(i));
    list.setSections(true);
    // With no selection and no current row, every row shows its plain or section background.
    list.clearSelection();
    list.setCurrentRow(-1);
    const QImage image = Render(*list.viewport());
    const QRgb section = qRgb(0xF0, 0xF2, 0xE3);
    for (int i = 0; i < 6; ++i) {
        const QRect r = itemRect(i);
        // Sampled 2 pixels in from the right edge at mid-height, away from the item text.
        const QRgb at = image.pixel(r.right() - 2, r.center().y());
        // Even-indexed rows 0, 2 and 4 carry the section colour, odd rows the palette's Base
        // colour.
        if (i % 2 == 0)
            EXPECT_EQ(at, section) << i;
        else
            EXPECT_EQ(at, list.palette().color(QPalette::Base).rgb()) << i;
    }
}

TEST_F(SimpleList, ABottomAlignedListFitsItsItems)
{
    // With alBottom the list sets its own height to both frame widths plus the summed item heights
    // plus dolnyOdstep, and follows removals and dolnyOdstep changes.
    list.setAlign(TqelAlign::alBottom);
    for (int i = 0; i < 3; ++i)
        list.addItem(QStringLiteral("<b>%1</b>").arg(i));
    const int frame = 2 * list.frameWidth();
    const auto items = [this](int n) {
        int sum = 0;
        for (int i = 0; i < n; ++i)
            sum += list.measureItemHeight(i);
        return sum;
    };
    EXPECT_EQ(list.height(), frame + items(3) + list.dolnyOdstep());
    // takeItem hands the item to the caller, who deletes it; the height then shrinks to two items.
    delete list.takeItem(2);
    EXPECT_EQ(list.height(), frame + items(2) + list.dolnyOdstep());
    list.setDolnyOdstep(10);
    EXPECT_EQ(list.height(), frame + items(2) + 10);
}

TEST_F(SimpleList, LinksOpenOutsideOrFireTheAnchorClick)
{
    // Records the URLs handed to the desktop instead of opening them.
    qel::RecordedDesktop desktop;
    list.addItem(QStringLiteral("Napisz <a href=\"mailto:biuro@example.pl\">do nas</a>"));
    list.addItem(QStringLiteral("Zobacz <a href=\"odsetki\">tabelę</a>"));
    QStringList anchors;
    QObject::connect(&list, &TqelHTMSimplelistbox::anchorClick,
                     [&](int index, const QString& link) { anchors << QStringLiteral("%1:%2").arg(index).arg(link); });
    const auto press = [this](int row) {
        const QRect r = itemRect(row);
        // Measured with the same rectangle, font and viewport as drawing, so the link rectangle
        // falls on the drawn link.
        const auto result = qel::MeasureMarkup(list.item(row)->text(), r, list.font(), list.viewport());
        // A failing ASSERT returns only from this lambda, not from the test.
        ASSERT_FALSE(result.links.isEmpty());
        const QPointF at = result.links[0].rect.center();
        QMouseEvent e(QEvent::MouseButtonPress, at, list.viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(list.viewport(), &e);
    };
    press(0);
    press(1);
    // The mailto link goes to the desktop and fires no anchorClick; the bare name fires
    // anchorClick with row 1 and the href.
    EXPECT_EQ(desktop.urls(), QStringList{QStringLiteral("mailto:biuro@example.pl")});
    EXPECT_EQ(anchors, QStringList{QStringLiteral("1:odsetki")});
}

class ObjectList : public ::testing::Test {
protected:
    ObjectList()
    {
        // Two items are tied to objects, the third has none.
        list.addItem(QStringLiteral("<b>Nowak</b> Jan"), &nowak);
        list.addItem(QStringLiteral("Kowalski Piotr"), &kowalski);
        list.addItem(QStringLiteral("bez obiektu"));
    }
    // Declared before the list, so both objects are destroyed after it.
    tQelObject nowak;
    tQelObject kowalski;
    TqelHTMListbox list;
};

TEST_F(ObjectList, FindsAndSelectsByObject)
{
    // No current row yet, so no object is selected.
    EXPECT_EQ(list.SelectedObject(), nullptr);
    list.SelectObject(&kowalski);
    EXPECT_EQ(list.currentRow(), 1);
    EXPECT_EQ(list.SelectedObject(), &kowalski);
    tQelObject stranger;
    // An object not in the list clears the selection instead of keeping row 1.
    list.SelectObject(&stranger);
    EXPECT_EQ(list.SelectedObject(), nullptr);
}

TEST_F(ObjectList, SearchesTheShownTextAndKeepsTheSelectionWhenNothingIsFound)
{
    int clicks = 0;
    QObject::connect(&list, &TqelHTMListbox::clicked, [&] { ++clicks; });
    // Queues answers for the next prompts and records each prompt asked.
    qel::ScriptedPrompts script;
    script.answerText(QString());
    // An empty answer returns false without moving the selection.
    EXPECT_FALSE(list.SearchItem());  // nothing typed
    script.answerText(QStringLiteral("KOWAL"));
    // The upper-case query matches the shown text of row 1, so the match ignores case; the row is
    // selected and clicked fires once.
    EXPECT_TRUE(list.SearchItem());
    EXPECT_EQ(list.currentRow(), 1);
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(script.asked().size(), 2);
    EXPECT_EQ(script.asked()[1].title, QStringLiteral("Wyszukaj"));
    EXPECT_EQ(script.asked()[1].text, QStringLiteral("Podaj szukany ciąg znaków"));

    script.answerText(QStringLiteral("b>"));  // only in the tags
    // The text appears only inside markup tags, so it is not matched; finding nothing throws
    // EQelError and row 1 stays current.
    EXPECT_THROW(list.SearchItem(), EQelError);
    EXPECT_EQ(list.currentRow(), 1);
    EXPECT_EQ(script.asked()[2].value, QStringLiteral("KOWAL"));  // the last search proposed

    script.answer(qel::mrCancel);
    // Cancelling the prompt returns false.
    EXPECT_FALSE(list.SearchItem());
}

TEST_F(ObjectList, AnInvisibleSelectionIsDrawnAsAnyItem)
{
    list.resize(200, 100);
    list.show();
    list.setCurrentRow(2);
    const QRect r = list.visualRect(list.model()->index(2, 0));
    const QPoint probe(r.right() - 2, r.center().y());
    // The probe sits right of the item text, where the black selection colour shows.
    EXPECT_EQ(Render(*list.viewport()).pixel(probe), qRgb(0, 0, 0));  // selection colour black
    list.setSelectionInvisible(true);
    // With the selection invisible, the current row is drawn with the Base colour like any other
    // row.
    EXPECT_EQ(Render(*list.viewport()).pixel(probe), list.palette().color(QPalette::Base).rgb());
}

}  // namespace
