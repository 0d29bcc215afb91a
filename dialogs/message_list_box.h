#pragma once

#include "core/interaction.h"

#include <QDialog>

class TqelHTMListbox;
namespace qel {
class MarkupLabel;
}

// A message with a list below it ("Komunikat"): head text, stop icon, OK.
class TeQelMessageListBox : public QDialog {
    Q_OBJECT

public:
    explicit TeQelMessageListBox(QWidget* parent = nullptr);

    // Head text and list as the prompt carries them; the list one entry a line.
    void Setup(const qel::Prompt& prompt);

    // The window that answers a message-with-list prompt.
    static qel::Reply Run(const qel::Prompt& prompt);

private:
    qel::MarkupLabel* lbTYtul_;
    TqelHTMListbox* lb_;
};
