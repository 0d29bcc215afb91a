/*
 * The "Drukowanie" dialog edits the program's shared printer in place. Choosing an entry, a copy
 * count or an orientation writes to ProgramPrinter at once. refreshFromPrinter reads the printer
 * back into the controls with their signals blocked, so redisplaying writes nothing again. The
 * caller learns what to do from the result code: kPrinterDialogPrint for Wydrukuj,
 * kPrinterDialogPreview for Podgląd, and a rejection for Anuluj, for closing, or after new
 * settings are accepted.
 */
#include "print/windows/printer_dialog_window.h"

#include "core/interaction.h"
#include "dialogs/window_prompts.h"
#include "core/messages.h"
#include "print/windows/print_job.h"
#include "print/windows/print_settings_windows.h"
#include "print/windows/window_parts.h"
#include "widgets/named.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

using qel::SetBold;

TeQelPrinterDialog::TeQelPrinterDialog(const QString& title, bool offerPreview, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TeQelPrinterDialog"));
    setWindowTitle(QStringLiteral("Drukowanie"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Named("lbNazwaWydruku", new QLabel(QStringLiteral("nazwa wydruku:"), this)));
    // An empty title shows a default job name.
    lbNazwa = Named("lbNazwa", new QLabel(title.isEmpty() ? QStringLiteral("Wydruk z programu") : title, this));
    SetBold(lbNazwa);
    lbNazwa->setAutoFillBackground(true);
    lbNazwa->setFrameShape(QFrame::StyledPanel);
    lbNazwa->setMargin(4);
    lbNazwa->setMinimumWidth(360);
    QPalette white = lbNazwa->palette();
    white.setColor(QPalette::Window, Qt::white);
    lbNazwa->setPalette(white);
    layout->addWidget(lbNazwa);

    layout->addSpacing(6);
    layout->addWidget(Named("lbNazwaDrukarki", new QLabel(QStringLiteral("nazwa drukarki:"), this)));
    cbDrukarki = new QComboBox(this);
    cbDrukarki->setObjectName(QStringLiteral("cbDrukarki"));
    cbDrukarki->addItems(qel::PrinterEntries());
    // An entry that is not in the list gives index -1, which leaves the list with no selection.
    // The change signal is not connected yet, so this does not reach cbDrukarkiChange.
    cbDrukarki->setCurrentIndex(static_cast<int>(qel::PrinterEntries().indexOf(qel::CurrentPrinterEntry())));
    layout->addWidget(cbDrukarki);
    lbOpisDrukarki = Named("lbOpisDrukarki", new QLabel(QString(), this));
    layout->addWidget(lbOpisDrukarki);

    auto* row = new QHBoxLayout;
    row->addWidget(Named("lbEgzemplarze", new QLabel(QStringLiteral("ilość egzemplarzy:"), this)));
    seEgzemplarze = new QSpinBox(this);
    seEgzemplarze->setObjectName(QStringLiteral("seEgzemplarze"));
    seEgzemplarze->setRange(1, 999);
    seEgzemplarze->setSuffix(QStringLiteral(" egz."));
    seEgzemplarze->setValue(1);
    row->addWidget(seEgzemplarze);
    row->addSpacing(16);
    rbPionowo = new QRadioButton(QStringLiteral("pionowo"), this);
    rbPionowo->setObjectName(QStringLiteral("rbPionowo"));
    rbPoziomo = new QRadioButton(QStringLiteral("poziomo"), this);
    rbPoziomo->setObjectName(QStringLiteral("rbPoziomo"));
    row->addWidget(rbPionowo);
    row->addWidget(rbPoziomo);
    row->addStretch();
    layout->addLayout(row);

    auto* options = new QHBoxLayout;
    auto* bOpcjeDrukarki = Named("bOpcjeDrukarki", new QPushButton(QStringLiteral("Opcje drukarki..."), this));
    auto* bUstawienia = Named("bUstawienia", new QPushButton(QStringLiteral("Ustawienia drukowania... >"), this));
    options->addWidget(bOpcjeDrukarki);
    options->addWidget(bUstawienia);
    options->addStretch();
    layout->addLayout(options);

    layout->addSpacing(8);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    bWydrukuj = Named("bWydrukuj", new QPushButton(QStringLiteral("&Wydrukuj"), this));
    bWydrukuj->setDefault(true);
    SetBold(bWydrukuj);
    bPodglad = Named("bPodglad", new QPushButton(QStringLiteral("&Podgląd..."), this));
    // The button is only hidden when preview is not offered, so the user cannot reach
    // bPodgladClick.
    bPodglad->setVisible(offerPreview);
    auto* bAnuluj = Named("bAnuluj", new QPushButton(QStringLiteral("&Anuluj"), this));
    buttons->addWidget(bWydrukuj);
    buttons->addWidget(bPodglad);
    buttons->addWidget(bAnuluj);
    layout->addLayout(buttons);

    connect(cbDrukarki, &QComboBox::currentIndexChanged, this, &TeQelPrinterDialog::cbDrukarkiChange);
    connect(seEgzemplarze, &QSpinBox::valueChanged, this, &TeQelPrinterDialog::seEgzemplarzeChange);
    connect(rbPoziomo, &QRadioButton::toggled, this, &TeQelPrinterDialog::rbPoziomoClick);
    connect(bOpcjeDrukarki, &QPushButton::clicked, this, &TeQelPrinterDialog::bOpcjeDrukarkiClick);
    connect(bUstawienia, &QPushButton::clicked, this, &TeQelPrinterDialog::bUstawieniaClick);
    connect(bWydrukuj, &QPushButton::clicked, this, &TeQelPrinterDialog::bWydrukujClick);
    connect(bPodglad, &QPushButton::clicked, this, &TeQelPrinterDialog::bPodgladClick);
    connect(bAnuluj, &QPushButton::clicked, this, &QDialog::reject);

    // Each dialog starts from one copy, whatever the previous job used. This goes to the printer
    // directly, and refreshFromPrinter then shows it in the box.
    qel::ProgramPrinter().setCopyCount(1);
    refreshFromPrinter();
}

void TeQelPrinterDialog::refreshFromPrinter()
{
    QPrinter& printer = qel::ProgramPrinter();
    {
        // Blocking stops cbDrukarkiChange, which would select the entry again and call this method
        // once more.
        const QSignalBlocker block(cbDrukarki);
        cbDrukarki->setCurrentIndex(cbDrukarki->findText(qel::CurrentPrinterEntry()));
    }
    lbOpisDrukarki->setText(qel::PrinterDescription());
    // These blockers last until the method ends. A copy count below 1 shows as 1.
    const QSignalBlocker blockCopies(seEgzemplarze);
    seEgzemplarze->setValue(std::max(1, printer.copyCount()));
    // Blocking rbPoziomo also covers the automatic uncheck of rbPoziomo that rbPionowo->setChecked
    // causes. rbPoziomo's toggled signal is the only orientation signal connected.
    const QSignalBlocker blockOrientation(rbPoziomo);
    const bool landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    rbPoziomo->setChecked(landscape);
    rbPionowo->setChecked(!landscape);
}

void TeQelPrinterDialog::cbDrukarkiChange(int index)
{
    // With index -1 the printer is left as it is, but the controls are still refreshed from it.
    if (index >= 0)
        qel::SelectPrinterEntry(cbDrukarki->itemText(index));
    refreshFromPrinter();
}

void TeQelPrinterDialog::seEgzemplarzeChange(int copies)
{
    qel::ProgramPrinter().setCopyCount(copies);
}

void TeQelPrinterDialog::rbPoziomoClick()
{
    // toggled fires on both checking and unchecking, so the button's current state decides the
    // orientation.
    qel::ProgramPrinter().setPageOrientation(rbPoziomo->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
    lbOpisDrukarki->setText(qel::PrinterDescription());
}

void TeQelPrinterDialog::bOpcjeDrukarkiClick()
{
    QPrinter& printer = qel::ProgramPrinter();
    // The copy count is pushed to the printer first so the system dialog starts from it. Whatever
    // that dialog changes is shown back afterwards.
    printer.setCopyCount(seEgzemplarze->value());
    QPrintDialog dialog(&printer, this);
    qel::ExecModal(dialog);
    refreshFromPrinter();
}

void TeQelPrinterDialog::bUstawieniaClick()
{
    // Only when a settings window reported a change and the question is confirmed does the dialog
    // reject. The caller then cancels this print, and the new options apply to the next one.
    if (ShowPrintSettingsMenu()
        && ShowMessage(QStringLiteral("?Nowe opcje będą aktywne przy następnym drukowaniu.\r\nZamknąć okienko? Będziesz "
                                      "mógł jeszcze raz uruchomić drukowanie tak, by uwględniono nowe opcje.")))
        reject();
}

void TeQelPrinterDialog::bWydrukujClick()
{
    done(qel::kPrinterDialogPrint);
}

void TeQelPrinterDialog::bPodgladClick()
{
    done(qel::kPrinterDialogPreview);
}
