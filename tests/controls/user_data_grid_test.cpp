/*
 * Checks TqelUserData, a two-column grid of field labels and values for the sender's data. The
 * grid loads its values from the stored sender data, writes an edit to the settings as soon as
 * editing ends, and writes everything once more when it is destroyed. Validation asks one question
 * through the prompt layer, which qel::ScriptedPrompts records here. formatLines turns each row
 * into a text line. ScratchHome gives each test its own empty settings.
 */
#include "core/interaction.h"
#include "controls/user_data_grid.h"
#include "core/settings.h"
#include "scratch_home.h"

#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

// Fills only fields 0, 1, 3 and 5. The failure detail in Validation names first name, surname,
// address and city as the required ones, and IsComplete accepts this list.
QStringList Complete()
{
    QStringList v(qel::kSenderFieldCount, QString());
    v[0] = QStringLiteral("Jan");
    v[1] = QStringLiteral("Kowal");
    v[3] = QStringLiteral("ul. Długa 1");
    v[5] = QStringLiteral("Łódź");
    return v;
}

// sendEvent delivers the key press synchronously, so the grid has handled it when Press returns.
void Press(QWidget& widget, Qt::Key key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

}  // namespace

TEST(UserDataGrid, LoadsEditsAndKeepsTheData)
{
    ScratchHome home;
    QStringList stored(qel::kSenderFieldCount, QString());
    // Stored before the grid exists, so the constructor must read it back; the Polish quotation
    // marks check that non-ASCII text survives.
    stored[2] = QStringLiteral("Firma „Żuraw”");
    ASSERT_TRUE(qel::SaveSenderData(stored));
    {
        TqelUserData grid;
        EXPECT_EQ(grid.rowCount(), qel::kSenderFieldCount);
        EXPECT_EQ(grid.columnCount(), 2);
        EXPECT_EQ(grid.item(0, 0)->text(), QStringLiteral("Imię"));
        // Row 13 is the last label, Regon, because there are fourteen fields.
        EXPECT_EQ(grid.item(13, 0)->text(), QStringLiteral("Regon"));
        EXPECT_FALSE(grid.item(0, 0)->flags() & Qt::ItemIsEditable);
        EXPECT_EQ(grid.rowHeight(0), 17);
        EXPECT_EQ(grid.columnWidth(0), 80);
        EXPECT_EQ(grid.values(), stored);

        grid.setCurrentCell(1, 1);
        // Ending the edit writes the value at once, under the "Dane użytkownika" section with the
        // field's label as key.
        grid.simulateInput(QStringLiteral("Nowak"));  // editing ended: written at once
        EXPECT_EQ(qel::ReadSetting(QStringLiteral("Dane użytkownika"), QStringLiteral("Nazwisko")), QStringLiteral("Nowak"));

        // The value is set straight on the item without an editor, so only the write on
        // destruction can store it.
        grid.item(4, 1)->setText(QStringLiteral("90-001"));
    }
    // Written once more when the grid goes.
    EXPECT_EQ(qel::LoadSenderData()[4], QStringLiteral("90-001"));
}

TEST(UserDataGrid, EnterMovesDown)
{
    ScratchHome home;
    TqelUserData grid;
    grid.setCurrentCell(2, 1);
    Press(grid, Qt::Key_Return);
    EXPECT_EQ(grid.currentRow(), 3);
    grid.setCurrentCell(13, 1);
    Press(grid, Qt::Key_Enter);
    // Enter on the last row leaves the current row where it is.
    EXPECT_EQ(grid.currentRow(), 13);
}

TEST(UserDataGrid, Validation)
{
    ScratchHome home;
    EXPECT_TRUE(TqelUserData::IsComplete(Complete()));
    const struct {
        int field;
        const char* value;
    } tooShort[] = {{0, "J"}, {1, "Ko"}, {3, "ul. 1"}, {5, "Łód"}, {5, "  Łód  "}};
    for (const auto& c : tooShort) {
        QStringList v = Complete();
        v[c.field] = QString::fromUtf8(c.value);
        EXPECT_FALSE(TqelUserData::IsComplete(v)) << c.value;
    }

    TqelUserData grid;
    qel::ScriptedPrompts script;
    // A fresh grid in an empty home has no values, so validation fails and asks exactly once.
    EXPECT_FALSE(grid.validate());
    ASSERT_EQ(script.asked().size(), 1);
    EXPECT_EQ(script.asked()[0].text, QStringLiteral("Musisz podać wszystkie dane poprawnie!"));
    EXPECT_EQ(script.asked()[0].detail, QStringLiteral("Wymagane są: imię, nazwisko, adres i miasto!"));
    grid.setValues(Complete());
    EXPECT_TRUE(grid.validate());
    // Validation that passes asks nothing more.
    EXPECT_EQ(script.asked().size(), 1);
}

TEST(UserDataGrid, FormatsEveryRow)
{
    ScratchHome home;
    TqelUserData grid;
    grid.setValues(Complete());
    QStringList lines{QStringLiteral("nagłówek")};
    // Each row fills the format with its label and then its value, and the lines are appended
    // after the existing header line.
    grid.formatLines(QStringLiteral("%s:\t%s"), lines);
    ASSERT_EQ(lines.size(), 1 + qel::kSenderFieldCount);
    EXPECT_EQ(lines[1], QStringLiteral("Imię:\tJan"));
    EXPECT_EQ(lines[6], QStringLiteral("Miasto:\tŁódź"));
    // An empty value still yields a line, ending in the tab.
    EXPECT_EQ(lines[14], QStringLiteral("Regon:\t"));
}
