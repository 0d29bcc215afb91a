/*
 * A modal dialog that asks for one line of text. Run builds it, and Setup fills in the title,
 * prompt, starting value and masking from a Prompt. The reply carries the typed text only when OK
 * closes it.
 */
#include "dialogs/input_box.h"

#include "dialogs/window_placement.h"
#include "widgets/named.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TeQelInputBox::TeQelInputBox(QWidget* parent)
    : QDialog(parent),
      lbPrompt1_(Named("lbPrompt1", new QLabel(this))),
      eInput1_(Named("eInput1", new QLineEdit(this)))
{
    setObjectName(QStringLiteral("eQelInputBox"));
    lbPrompt1_->setWordWrap(true);
    // The label's mnemonic, when its text has one, moves the focus to the edit.
    lbPrompt1_->setBuddy(eInput1_);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = Named("bOK", buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole));
    Named("bAnuluj", buttons->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole));
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbPrompt1_);
    layout->addWidget(eInput1_);
    layout->addWidget(buttons);
    setMinimumWidth(360);
}

void TeQelInputBox::Setup(const qel::Prompt& prompt)
{
    setWindowTitle(prompt.title);
    lbPrompt1_->setText(prompt.text);
    // With hideTyping the edit masks what is typed, and the style sheet sets the mask character.
    // Without it, the echo mode goes back to normal.
    eInput1_->setEchoMode(prompt.hideTyping ? QLineEdit::Password : QLineEdit::Normal);
    if (prompt.hideTyping)
        eInput1_->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    eInput1_->setText(prompt.value);
    // The offered value starts selected, so typing replaces it.
    eInput1_->selectAll();
    eInput1_->setFocus();
}

QString TeQelInputBox::Text() const
{
    return eInput1_->text();
}

qel::Reply TeQelInputBox::Run(const qel::Prompt& prompt)
{
    TeQelInputBox box;
    box.Setup(prompt);
    const qel::OwnedWindow owned(box);
    qel::Reply r;
    r.result = box.exec() == QDialog::Accepted ? qel::mrOk : qel::mrCancel;
    // On cancel, the reply carries the prompt's starting value, not what was typed.
    r.text = r.result == qel::mrOk ? box.Text() : prompt.value;
    return r;
}
