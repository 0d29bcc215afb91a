#include "controls/markup_radio.h"

#include "controls/clickable_label.h"

#include <QHBoxLayout>
#include <QRadioButton>

QHBoxLayout* MarkupRadioRow(QRadioButton* radio, const QString& name, const QString& caption, QWidget* parent)
{
    radio->setObjectName(name);
    auto* label = new TqelClickableLabel(caption, parent);
    label->setObjectName(QStringLiteral("lb") + name.mid(2));
    label->setHtmlAware(true);
    QObject::connect(label, &TqelClickableLabel::clicked, radio, [radio] { radio->click(); });
    // The radio button itself is the Tab stop; its caption would be a second one.
    label->setFocusPolicy(Qt::NoFocus);
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    row->addWidget(radio, 0, Qt::AlignTop);
    row->addWidget(label, 1);
    return row;
}
