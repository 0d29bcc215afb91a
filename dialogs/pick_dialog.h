#pragma once

#include "core/interaction.h"

#include <QColor>
#include <QDialog>
#include <QList>
#include <QString>

class QLabel;
class QPushButton;
class TqelHTMListbox;
class tQelObject;

// The pick window: a title, a mark-up list, OK, Cancel and a search.
class TqelSelectForm : public QDialog {
    Q_OBJECT

public:
    explicit TqelSelectForm(QWidget* parent = nullptr);

    TqelHTMListbox* List() const { return xSelectList_; }
    QLabel* Title() const { return title_; }
    QPushButton* OkButton() const { return okbtn_; }
    QPushButton* CancelButton() const { return cancelbtn_; }

    // "wyszukaj...": asks for a text and selects the first entry containing it;
    // "Nic nie znalazłem!" when none does.
    void bWyszukajClick();

private:
    void UpdateOk();

    QLabel* title_;
    TqelHTMListbox* xSelectList_;
    QPushButton* okbtn_;
    QPushButton* cancelbtn_;
};

// The pick dialog component: entries with their objects in, the choice out.
class TqelHtmlPickDialog {
public:
    struct Entry {
        QString text;
        tQelObject* data = nullptr;
    };

    QList<Entry> entries;
    QString caption;
    QString title;
    QString okCaption = QStringLiteral("&OK");
    QString cancelCaption = QStringLiteral("Anuluj");
    bool multiSelect = false;
    bool sorted = false;
    bool showTitle = true;
    bool showCancel = true;
    QColor selectionColor = Qt::black;
    QColor selectionFontColor = Qt::white;

    // In: the entry selected at first. Out: the chosen entry (-1 none), or
    // kShowListResult when the Cancel button was hidden.
    int chosenIndex = -1;
    QString chosenText;
    tQelObject* chosenData = nullptr;
    QList<Entry> chosen;  // with multiple selection, in list order
    QList<int> chosenRows;  // their rows in the list as shown

    // Through the seam; true when closed with OK.
    bool Execute();

    // The window that answers a pick prompt.
    static qel::Reply Run(const qel::Prompt& prompt);
    // The pick window set up for a prompt as Run shows it, for the probe.
    static TqelSelectForm* CreateForm(const qel::Prompt& prompt);

private:
    static TqelHtmlPickDialog FromPrompt(const qel::Prompt& prompt);
    void Configure(TqelSelectForm& form) const;
    bool Finish(TqelSelectForm& form, int result);
};
