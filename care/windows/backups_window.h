#pragma once

#include "care/backups.h"
#include "core/small_copies.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QSpinBox;
class TqelHTMSimplelistbox;
class TqelTabSetFlat;

namespace qel {
class MarkupLabel;
class Notebook;
}

// After a restore changed files the program ends at once, without saving the
// databases it holds (they would overwrite the restored files). Tests put
// something harmless here.
std::function<void()>& EndProgramAfterRestore();

// "Opcje kopii zapasowych": the big copies, the small copies and the restore
// list, for the whole family of programs. Closing stores the settings.
class TeOpcjeKopiiZapasowych : public QDialog {
    Q_OBJECT

public:
    enum Page { pgDuzeKopie, pgMaleKopie, pgOdtwarzanie };
    explicit TeOpcjeKopiiZapasowych(int page = pgDuzeKopie, QWidget* parent = nullptr);

    // The settings as the fields show them now.
    BigCopySettings bigCopySettings() const;
    SmallCopySettings smallCopySettings() const;

    // "Odtwórz z tej kopii" for a copy of the list.
    void restoreFrom(const QString& archive);

protected:
    void done(int result) override;

private:
    void fillRestoreList();

    qel::Notebook* nb;
    TqelTabSetFlat* ts;
    QLineEdit* eFolder;
    QCheckBox* cbDuzeKopie;
    QSpinBox* seCoDni;
    QRadioButton* rbDuzeAutomatycznie;
    QRadioButton* rbDuzeZapytaj;
    QRadioButton* rbDuzeNieUsuwaj;
    QSpinBox* seDuzePoDniach;
    QCheckBox* cbMaleKopie;
    QRadioButton* rbMaleAutomatycznie;
    QRadioButton* rbMaleNieUsuwaj;
    QSpinBox* seMalePoDniach;
    qel::MarkupLabel* lbDostepne;
    TqelHTMSimplelistbox* lbKopie;
    QCheckBox* cbKopiaPrzed;
};

// Opens the backup options on a page modally and frees them when they close.
void ShowBackupOptions(int page, QWidget* parent = nullptr);

// "Które pliki z tej kopii chcesz odtworzyć?": the entries of a copy, ticked
// to be restored together, or one at a time by a double click.
class TeQelCabRozpakuj : public QDialog {
    Q_OBJECT

public:
    // Raises "Plik nie istnieje!" for a missing archive.
    explicit TeQelCabRozpakuj(const QString& archive, QWidget* parent = nullptr);

    // Restores the ticked entries ("Odtwórz zaznaczone pliki").
    void restoreTicked();
    // Restores one entry (its row).
    bool restoreOne(int row);
    int restoredCount() const { return restored_; }

private:
    QString archive_;
    QList<RestoreEntry> entries_;
    QListWidget* clPliki;
    int restored_ = 0;
    bool warned_ = false;
};

// The restore window for an archive; true when at least one file was restored.
bool ShowRestoreWindow(const QString& archive, QWidget* parent = nullptr);
