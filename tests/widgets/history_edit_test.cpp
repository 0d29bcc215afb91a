/*
 * Tests qel::HistoryEdit. Text is set by object name through SetComponent. remember() adds the
 * current text to a list kept newest first, with no duplicates, no blanks and at most kMaxHistory
 * entries. setHistory() loads a newline-separated list without changing the text.
 */
#include "widgets/history_edit.h"

#include "widgets/component_access.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

QString U(const char* text)
{
    return QString::fromUtf8(text);
}

TEST(HistoryEdit, RemembersTheLatestFirstOnceEachAndNoMoreThanItKeeps)
{
    qel::HistoryEdit edit;
    QSignalSpy changes(&edit, &qel::HistoryEdit::changed);
    edit.setObjectName(QStringLiteral("eTytulem"));
    ASSERT_TRUE(SetComponent(&edit, QStringLiteral("eTytulem"), U("Faktura 1/2026")));
    EXPECT_EQ(edit.text(), U("Faktura 1/2026"));
    // At least one changed signal is required; the exact count is not fixed.
    EXPECT_GE(changes.count(), 1);
    edit.remember();
    edit.setText(U("Faktura 2/2026"));
    edit.remember();
    edit.setText(U("Faktura 1/2026"));
    edit.remember();
    // Remembering "Faktura 1/2026" again moves it to the front instead of adding a second entry.
    EXPECT_EQ(edit.history(), U("Faktura 1/2026\nFaktura 2/2026"));
    EXPECT_EQ(edit.text(), U("Faktura 1/2026"));
    // A blank text is not worth keeping.
    edit.setText(U("  "));
    edit.remember();
    EXPECT_EQ(edit.count(), 2);
    for (int i = 0; i < qel::HistoryEdit::kMaxHistory + 5; ++i) {
        edit.setText(QStringLiteral("Tytuł %1").arg(i));
        edit.remember();
    }
    EXPECT_EQ(edit.count(), qel::HistoryEdit::kMaxHistory);
    // After kMaxHistory + 5 entries, the newest (number kMaxHistory + 4) is first, and the entries
    // past the limit are gone.
    EXPECT_EQ(edit.itemText(0), QStringLiteral("Tytuł %1").arg(qel::HistoryEdit::kMaxHistory + 4));
}

TEST(HistoryEdit, TheHistoryComesBackWithoutTouchingTheText)
{
    qel::HistoryEdit edit;
    edit.setText(U("Saldo roczne"));
    edit.setHistory(U("Faktury 2025\nFaktury 2026\n"));
    // The trailing newline adds no empty item, so two entries remain.
    EXPECT_EQ(edit.count(), 2);
    EXPECT_EQ(edit.itemText(1), U("Faktury 2026"));
    EXPECT_EQ(edit.text(), U("Saldo roczne"));
    EXPECT_EQ(ComponentText(&edit), U("Saldo roczne"));
}

}  // namespace
