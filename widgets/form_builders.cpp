/*
 * Builds named labels and amount edits and picks the design font. It also steers a window's focus:
 * the first shown, enabled line edit in the tab chain takes focus, and an event filter on the
 * window turns an unused Enter into Tab steps that pass over push buttons.
 */
#include "widgets/form_builders.h"

#include "widgets/calc_edit.h"
#include "widgets/named.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace qel {

namespace {

// Bounds the Tab loop when every step lands on yet another push button.
constexpr int kMostSteps = 50;

// Sees the Enter a field left unused on its way up to the window.
class EnterMovesOn : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter from the keypad counts too; any other modifier, such as Shift or Ctrl, leaves the
        // key alone.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* window = static_cast<QWidget*>(watched);
        QWidget* focus = window->focusWidget();
        // A focused button keeps its own Enter handling.
        if (!focus || qobject_cast<QAbstractButton*>(focus))
            return false;
        // As Tab would, but on to the next field: a push button in between
        // would take the next Enter for itself.
        for (int steps = 0; steps < kMostSteps; ++steps) {
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(window, &tab);
            QWidget* next = window->focusWidget();
            // Stops once focus lands on anything but a push button, or comes back round to the
            // starting field.
            if (next == focus || !qobject_cast<QPushButton*>(next))
                break;
        }
        // Eaten, so the window's default button never sees it.
        return true;
    }
};

}  // namespace

QLabel* NamedLabel(const char* name, const char* text, QWidget* parent)
{
    return Named(name, new QLabel(QString::fromUtf8(text), parent));
}

QLabel* BoldLabel(const char* name, QWidget* parent)
{
    QLabel* label = NamedLabel(name, "", parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

CalcEdit* AmountEdit(const char* name, QWidget* parent)
{
    auto* edit = Named(name, new CalcEdit(parent));
    edit->setDisplayFormat(QStringLiteral(",0.00 zł"));
    return edit;
}

void FocusFirstInput(QWidget* window)
{
    // Walks the focus chain once round from the window and stops on reaching it again.
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (qobject_cast<QLineEdit*>(w) && w->isVisibleTo(window) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void MoveOnWithEnter(QWidget* window)
{
    window->installEventFilter(new EnterMovesOn(window));
}

QFont DesignFont()
{
    // Checked by family name among the installed fonts.
    return QFont(QFontDatabase::families().contains(QStringLiteral("Tahoma")) ? QStringLiteral("Tahoma")
                                                                            : QStringLiteral("Sans Serif"));
}

}  // namespace qel
