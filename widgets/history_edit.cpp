/*
 * Keeps a most-recent-first list of at most kMaxHistory texts in an editable combo box, exposed as
 * newline-joined text for storage; remember() moves the current text to the top.
 */
#include "widgets/history_edit.h"

#include <QLineEdit>

namespace qel {

HistoryEdit::HistoryEdit(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    // The list is the history: what is typed is added by remember(), not by Enter.
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::currentTextChanged, this, &HistoryEdit::changed);
}

void HistoryEdit::setText(const QString& text)
{
    setEditText(text);
}

QString HistoryEdit::history() const
{
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items.append(itemText(i));
    return items.join(u'\n');
}

void HistoryEdit::setHistory(const QString& lines)
{
    const QString keep = currentText();
    clear();
    // Blank lines are dropped and only the first kMaxHistory kept; the edit text survives clear().
    addItems(lines.split(u'\n', Qt::SkipEmptyParts).mid(0, kMaxHistory));
    setEditText(keep);
}

void HistoryEdit::remember()
{
    const QString t = currentText();
    if (t.trimmed().isEmpty())
        return;
    const int at = findText(t, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Removing an exact match first keeps each text once, so "abc" used again moves to the top.
    if (at >= 0)
        removeItem(at);
    insertItem(0, t);
    while (count() > kMaxHistory)
        removeItem(count() - 1);
    setEditText(t);
}

void HistoryEdit::simulateInput(const QString& value)
{
    setFocus();
    lineEdit()->selectAll();
    lineEdit()->insert(value);
}

}  // namespace qel
