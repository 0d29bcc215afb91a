#pragma once

class QFont;
class QLabel;
class QWidget;

// The components the calculator windows are built of, each with its designed name.
namespace qel {

class CalcEdit;

// A label with its text (UTF-8).
QLabel* NamedLabel(const char* name, const char* text, QWidget* parent);
// An empty label in bold: where a window shows its results.
QLabel* BoldLabel(const char* name, QWidget* parent);
// A calculator edit for an amount in złoty (",0.00 zł").
CalcEdit* AmountEdit(const char* name, QWidget* parent);

// Tahoma, as the windows were designed with, where it is installed; the
// desktop's sans-serif face otherwise.
QFont DesignFont();

// Gives the focus to the window's first field that takes typing (in the tab
// order, shown and enabled), as a form opens.
void FocusFirstInput(QWidget* window);

// Enter in a field of the window moves to the next field, as in the family's
// forms; on a button it still presses it, in a text of several lines it still
// starts a new line, and no field's Enter reaches the default button.
void MoveOnWithEnter(QWidget* window);

}  // namespace qel
