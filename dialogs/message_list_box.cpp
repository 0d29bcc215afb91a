/*
 * A modal message window with a stop icon, a head text and a list below it. Run sets it up from a
 * Prompt and reports only whether OK closed it.
 */
#include "dialogs/message_list_box.h"

#include "controls/htm_listbox.h"
#include "dialogs/window_placement.h"
#include "widgets/markup_label.h"
#include "widgets/named.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TeQelMessageListBox::TeQelMessageListBox(QWidget* parent)
    : QDialog(parent),
      lbTYtul_(Named("lbTYtul", new qel::MarkupLabel(this))),
      lb_(Named("lb", new TqelHTMListbox(this)))
{
    setObjectName(QStringLiteral("eQelMessageListBox"));
    setWindowTitle(QStringLiteral("Komunikat"));
    resize(480, 320);
    lbTYtul_->setWordWrap(true);
    auto* icon = Named("iStop", new QLabel(this));
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
    auto* ok = Named("bOK", new QPushButton(QStringLiteral("&OK"), this));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* head = new QHBoxLayout;
    head->addWidget(icon, 0, Qt::AlignTop);
    head->addWidget(lbTYtul_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(lb_, 1);
    layout->addLayout(buttons);
}

void TeQelMessageListBox::Setup(const qel::Prompt& prompt)
{
    // Without a prompt title, the window keeps "Komunikat".
    if (!prompt.title.isEmpty())
        setWindowTitle(prompt.title);
    lbTYtul_->setText(prompt.text);
    lb_->clear();
    // Each CR LF-separated line of the detail becomes one entry. An empty detail still gives one
    // empty entry, because splitting an empty text yields one empty part.
    for (const QString& line : prompt.detail.split(QStringLiteral("\r\n")))
        lb_->addItem(line);
}

qel::Reply TeQelMessageListBox::Run(const qel::Prompt& prompt)
{
    TeQelMessageListBox box;
    box.Setup(prompt);
    const qel::OwnedWindow owned(box);
    qel::Reply r;
    r.result = box.exec() == QDialog::Accepted ? qel::mrOk : qel::mrCancel;
    // The reply has no text: OK gives mrOk, and any other close gives mrCancel.
    return r;
}
