#include "widgets/form_builders.h"

#include "widgets/calc_edit.h"
#include "widgets/named.h"

#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>

namespace qel {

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
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (qobject_cast<QLineEdit*>(w) && w->isVisibleTo(window) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

QFont DesignFont()
{
    return QFont(QFontDatabase::families().contains(QStringLiteral("Tahoma")) ? QStringLiteral("Tahoma")
                                                                            : QStringLiteral("Sans Serif"));
}

}  // namespace qel
