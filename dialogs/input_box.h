#pragma once

#include "core/interaction.h"

#include <QDialog>

class QLabel;
class QLineEdit;

// The input box: one prompt and one edit field, OK and Cancel.
class TeQelInputBox : public QDialog {
    Q_OBJECT

public:
    explicit TeQelInputBox(QWidget* parent = nullptr);

    void Setup(const qel::Prompt& prompt);
    QString Text() const;

    // The window that answers an input prompt.
    static qel::Reply Run(const qel::Prompt& prompt);

private:
    QLabel* lbPrompt1_;
    QLineEdit* eInput1_;
};
