/*
 * Builds the two print-settings dialogs: a menu whose buttons open the print-options window or the
 * numbering window, or save everything, and the print-options window itself. The options window is
 * filled from the shared print settings block in FormShow. SampleChange keeps three sample labels
 * in step with the chosen title, text and description fonts. On "Ustaw opcje!" every control is
 * written back into that same block, which is then saved. Font lists keep a stored face that is
 * not installed here, so saving does not lose it. ShowPrintSettingsMenu and ShowPrintOptions run
 * the windows modally and report whether anything changed.
 */
#include "print/windows/print_settings_windows.h"

#include "core/interaction.h"
#include "dialogs/window_prompts.h"
#include "print/print_settings.h"
#include "print/windows/document_numbering_window.h"
#include "print/windows/window_parts.h"
#include "widgets/named.h"
#include "widgets/calc_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using qel::SetBold;

// A point-size box limited to low..high. Callers pick the range per font role: title 10–36, text
// and envelopes 8–16, descriptions 6–12.
QSpinBox* SizeBox(const char* name, int low, int high, QWidget* parent)
{
    auto* box = Named(name, new QSpinBox(parent));
    box->setRange(low, high);
    box->setSuffix(QStringLiteral(" pt"));
    return box;
}

// A margin box from 0 to 200 with a side prefix such as "od góry " before the number and " mm"
// after it.
QSpinBox* MarginBox(const char* name, const QString& prefix, QWidget* parent)
{
    auto* box = Named(name, new QSpinBox(parent));
    box->setRange(0, 200);
    box->setPrefix(prefix);
    box->setSuffix(QStringLiteral(" mm"));
    return box;
}

void ShowFace(QComboBox* list, const QString& face)
{
    // Qt::MatchFixedString compares without regard to case, so a stored "arial" still finds
    // "Arial".
    int i = list->findText(face, Qt::MatchFixedString);
    if (i < 0) {
        // A face stored by another machine stays selectable, so saving keeps it.
        list->insertItem(0, face);
        i = 0;
    }
    list->setCurrentIndex(i);
}

}  // namespace

// ---- TeUstawieniaDrukowania ----

TeUstawieniaDrukowania::TeUstawieniaDrukowania(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TeUstawieniaDrukowania"));
    setWindowTitle(QStringLiteral("Ustawienia drukowania"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The window holds only three actions: the other-prints options, document numbering and saving
    // everything. The labels above the first two buttons describe them.
    auto* layout = new QVBoxLayout(this);
    // The transfer-form and invoice options belong to the family's form modules,
    // which this program does not carry.
    auto* lbInne = Named("lbOpcjeInnychDrukow", new QLabel(QStringLiteral("Ustaw czcionki drukowania różnych druków, opcje drukowania kopert "
                                                   "i stron adresowych..."),
                                    this));
    lbInne->setWordWrap(true);
    layout->addWidget(lbInne);
    auto* bInne = Named("bOpcjeInnychDrukow", new QPushButton(QStringLiteral("Opcje innych druków... >"), this));
    layout->addWidget(bInne);
    auto* lbNumeracja = Named("lbNumeracja", new QLabel(QStringLiteral("Formaty numerów różnychdokumentów - faktur, rachunków, "
                                                                       "dokumentów kasowych, magazynowych itd."),
                                                        this));
    lbNumeracja->setWordWrap(true);
    layout->addWidget(lbNumeracja);
    auto* bNumeracja = Named("bNumeracja", new QPushButton(QStringLiteral("Numeracja dokumentów... >"), this));
    layout->addWidget(bNumeracja);
    layout->addSpacing(12);
    auto* bZapisz = Named("bZapiszWszystko", new QPushButton(QStringLiteral("Zapisz wszystkie opcje"), this));
    layout->addWidget(bZapisz);
    setMinimumWidth(380);
    connect(bInne, &QPushButton::clicked, this, &TeUstawieniaDrukowania::bOpcjeInnychDrukowClick);
    connect(bNumeracja, &QPushButton::clicked, this, &TeUstawieniaDrukowania::bNumeracjaClick);
    connect(bZapisz, &QPushButton::clicked, this, &TeUstawieniaDrukowania::bZapiszWszystkoClick);
}

// changed_ holds the last option window that reported a change. A later click whose window reports
// nothing leaves the earlier value, so changed() stays true once set.
void TeUstawieniaDrukowania::bOpcjeInnychDrukowClick()
{
    if (ShowPrintOptions())
        changed_ = 3;
}

// The numbering window gets this dialog as parent. The print options window is created without
// one.
void TeUstawieniaDrukowania::bNumeracjaClick()
{
    if (ShowNumberingOptions(this))
        changed_ = 4;
}

// Saves both the print settings and the invoice set, then closes with Accepted. It leaves changed_
// alone, so saving alone makes ShowPrintSettingsMenu return false.
void TeUstawieniaDrukowania::bZapiszWszystkoClick()
{
    qel::SavePrintSettings();
    qel::SaveInvoiceSet();
    accept();
}

bool ShowPrintSettingsMenu()
{
    // The dialog's result is ignored. Only changed() counts, whichever button or close ended the
    // window.
    TeUstawieniaDrukowania window;
    qel::ExecModal(window);
    return window.changed();
}

// ---- TeOpcjeDruku ----

TeOpcjeDruku::TeOpcjeDruku(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TeOpcjeDruku"));
    setWindowTitle(QStringLiteral("Opcje druków"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    // The dialog has four tabs: general, margins, fonts and envelopes. Each page is created
    // without a parent, and addTab reparents it to the tab widget.
    pcOpcje = Named("pcOpcje", new QTabWidget(this));
    layout->addWidget(pcOpcje);

    auto* ogolne = new QWidget;
    auto* og = new QFormLayout(ogolne);
    eStawka = Named("eStawka", new qel::CalcEdit(ogolne));
    // The range is 0 to 999.99 with two decimals, which matches the hundredths that bUstawClick
    // stores.
    eStawka->setDisplayFormat(QStringLiteral("0.##\"% rocznie\""));
    eStawka->setDecimalPlaces(2);
    eStawka->setMinValue(0);
    eStawka->setMaxValue(999.99);
    og->addRow(Named("lbStawka", new QLabel(QStringLiteral("Stawka odsetek do wezwania do zapłaty:"), ogolne)),
               eStawka);
    cbKP3 = Named("cbKP3", new QCheckBox(QStringLiteral("drukuj KP w 3 egzemplarzach"), ogolne));
    og->addRow(cbKP3);
    pcOpcje->addTab(ogolne, QStringLiteral("Ogólne"));

    auto* marginesy = new QWidget;
    auto* mg = new QGridLayout(marginesy);
    // A three-column grid. The top and bottom boxes sit in the middle column and the left and
    // right boxes on either side, so the four boxes surround an imagined sheet.
    mg->addWidget(Named("lbMarginesy", new QLabel(QStringLiteral("marginesy różnych druków, liczone od brzegu kartki:"), marginesy)),
                  0, 0, 1, 3);
    seGora = MarginBox("seGora", QStringLiteral("od góry "), marginesy);
    seLewy = MarginBox("seLewy", QStringLiteral("od lewej "), marginesy);
    sePrawy = MarginBox("sePrawy", QStringLiteral("od prawej "), marginesy);
    seDol = MarginBox("seDol", QStringLiteral("od dołu "), marginesy);
    mg->addWidget(seGora, 1, 1);
    mg->addWidget(seLewy, 2, 0);
    mg->addWidget(sePrawy, 2, 2);
    mg->addWidget(seDol, 3, 1);
    auto* note = Named("lbUwagaMarginesy", new QLabel(QStringLiteral(
                           "Marginesy w razie potrzeby zostaną zwiększone tak, by żadna część wydruku nie została "
                           "obcięta. Zależy to od konkretnej drukarki - plujki na przykład muszą mieć dolny margines "
                           "nawet kilka centymetrów. Ustawienia marginesów nie dotyczą przelewów ani kopert. "
                           "Ustawienia marginesów na fakturze dokonuje się w oknie ustawienia opcji faktur."),
                                      marginesy));
    note->setWordWrap(true);
    mg->addWidget(note, 4, 0, 1, 3);
    cbDziurki = Named("cbDziurki", new QCheckBox(QStringLiteral("na drukach biurowych dziurki dla dziurkacza na lewym marginesie "
                                                   "każdej strony"),
                                    marginesy));
    mg->addWidget(cbDziurki, 5, 0, 1, 3);
    pcOpcje->addTab(marginesy, QStringLiteral("Marginesy"));

    auto* czcionki = new QWidget;
    auto* cz = new QGridLayout(czcionki);
    // FontList parents each list to the dialog itself; adding it to this tab's grid then moves it
    // onto the tab page.
    cbTytulFont = FontList("cbTytulFont");
    seTytulSize = SizeBox("seTytulSize", 10, 36, czcionki);
    cbTekstFont = FontList("cbTekstFont");
    seTekstSize = SizeBox("seTekstSize", 8, 16, czcionki);
    cbOpisFont = FontList("cbOpisFont");
    seOpisSize = SizeBox("seOpisSize", 6, 12, czcionki);
    cz->addWidget(Named("lbTytul", new QLabel(QStringLiteral("Tytuł druków:"), czcionki)), 0, 0);
    cz->addWidget(cbTytulFont, 0, 1);
    cz->addWidget(seTytulSize, 0, 2);
    cz->addWidget(Named("lbTekst", new QLabel(QStringLiteral("Główna treść druku:"), czcionki)), 1, 0);
    cz->addWidget(cbTekstFont, 1, 1);
    cz->addWidget(seTekstSize, 1, 2);
    cz->addWidget(Named("lbOpis", new QLabel(QStringLiteral("Opisy i teksty dodatkowe:"), czcionki)), 2, 0);
    cz->addWidget(cbOpisFont, 2, 1);
    cz->addWidget(seOpisSize, 2, 2);
    cbKursywa = Named("cbKursywa", new QCheckBox(QStringLiteral("opisy kursywą"), czcionki));
    cz->addWidget(cbKursywa, 3, 1);
    lbPrzyklad1 = Named("lbPrzyklad1", new QLabel(QStringLiteral("Wezwanie do zapłaty"), czcionki));
    lbPrzyklad2 = Named("lbPrzyklad2", new QLabel(QStringLiteral("Wzywamy do dobrowolnego uiszczenia"), czcionki));
    lbPrzyklad3 = Named("lbPrzyklad3", new QLabel(QStringLiteral("Jeśli należność została uiszczona, prosimy traktować to wezwanie "
                                                  "jako niebyłe."),
                                   czcionki));
    lbPrzyklad3->setWordWrap(true);
    // A white framed panel, so the samples look like print on paper.
    auto* samples = new QFrame(czcionki);
    samples->setFrameShape(QFrame::StyledPanel);
    samples->setAutoFillBackground(true);
    QPalette white = samples->palette();
    white.setColor(QPalette::Window, Qt::white);
    samples->setPalette(white);
    auto* sl = new QVBoxLayout(samples);
    sl->addWidget(lbPrzyklad1);
    sl->addWidget(lbPrzyklad2);
    sl->addWidget(lbPrzyklad3);
    cz->addWidget(samples, 4, 0, 1, 3);
    pcOpcje->addTab(czcionki, QStringLiteral("Czcionki"));

    auto* koperty = new QWidget;
    auto* kp = new QGridLayout(koperty);
    cbKopertaFont = FontList("cbKopertaFont");
    seKopertaSize = SizeBox("seKopertaSize", 8, 16, koperty);
    cbOkienkoFont = FontList("cbOkienkoFont");
    seOkienkoSize = SizeBox("seOkienkoSize", 8, 16, koperty);
    kp->addWidget(Named("lbKoperta", new QLabel(QStringLiteral("Adres na kopercie:"), koperty)), 0, 0, 1, 2);
    kp->addWidget(cbKopertaFont, 1, 0);
    kp->addWidget(seKopertaSize, 1, 1);
    kp->addWidget(Named("lbOkienko", new QLabel(QStringLiteral("w okienku adresowym, na adresie pomocniczym:"), koperty)),
                  2, 0, 1, 2);
    kp->addWidget(cbOkienkoFont, 3, 0);
    kp->addWidget(seOkienkoSize, 3, 1);
    cbBezPolskich = Named("cbBezPolskich", new QCheckBox(QStringLiteral("drukuj adres pomocniczy bez polskich liter\nważne jeśli "
                                                       "drukujesz tekstowo na igłówce"),
                                        koperty));
    kp->addWidget(cbBezPolskich, 4, 0, 1, 2);
    // The stretch row pushes the envelope controls to the top of the tab.
    kp->setRowStretch(5, 1);
    pcOpcje->addTab(koperty, QStringLiteral("Koperty"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* bUstaw = Named("bUstaw", new QPushButton(QStringLiteral("Ustaw opcje!"), this));
    bUstaw->setDefault(true);
    SetBold(bUstaw);
    auto* bAnuluj = Named("bAnuluj", new QPushButton(QStringLiteral("Anuluj"), this));
    buttons->addWidget(bUstaw);
    buttons->addWidget(bAnuluj);
    layout->addLayout(buttons);
    connect(bUstaw, &QPushButton::clicked, this, &TeOpcjeDruku::bUstawClick);
    connect(bAnuluj, &QPushButton::clicked, this, &QDialog::reject);

    // FormShow runs before the sample signals are connected, so filling the controls does not call
    // SampleChange once per control. The single SampleChange after the connections then sets all
    // three samples.
    FormShow();
    // Only the title, text and description controls feed the samples. The envelope fonts have no
    // preview.
    for (QComboBox* list : {cbTytulFont, cbTekstFont, cbOpisFont})
        connect(list, &QComboBox::currentIndexChanged, this, &TeOpcjeDruku::SampleChange);
    for (QSpinBox* size : {seTytulSize, seTekstSize, seOpisSize})
        connect(size, &QSpinBox::valueChanged, this, &TeOpcjeDruku::SampleChange);
    connect(cbKursywa, &QCheckBox::toggled, this, &TeOpcjeDruku::SampleChange);
    SampleChange();
}

QComboBox* TeOpcjeDruku::FontList(const char* name)
{
    auto* list = Named(name, new QComboBox(this));
    // Lists every family the font database knows on this machine. ShowFace adds a stored face that
    // is missing.
    list->addItems(QFontDatabase::families());
    list->setMaxVisibleItems(20);
    return list;
}

void TeOpcjeDruku::FormShow()
{
    const qel::PrintSettings& s = qel::CurrentPrintSettings();
    eStawka->setValue(static_cast<double>(s.interestRate.toReal()));
    cbKP3->setChecked(s.kp3);
    seGora->setValue(s.topMargin);
    seLewy->setValue(s.leftMargin);
    sePrawy->setValue(s.rightMargin);
    seDol->setValue(s.bottomMargin);
    cbDziurki->setChecked(s.punchMarks);
    // Each stored face goes through ShowFace, so a face not installed here appears at the top of
    // its list and is selected.
    ShowFace(cbTytulFont, s.titleFont.name);
    seTytulSize->setValue(s.titleFont.size);
    ShowFace(cbTekstFont, s.textFont.name);
    seTekstSize->setValue(s.textFont.size);
    ShowFace(cbOpisFont, s.opisFont.name);
    seOpisSize->setValue(s.opisFont.size);
    cbKursywa->setChecked(s.opisItalic);
    ShowFace(cbKopertaFont, s.kopertaFont.name);
    seKopertaSize->setValue(s.kopertaFont.size);
    ShowFace(cbOkienkoFont, s.okienkoFont.name);
    seOkienkoSize->setValue(s.okienkoFont.size);
    cbBezPolskich->setChecked(s.auxAddressWithoutPolishLetters);
}

void TeOpcjeDruku::SampleChange()
{
    auto sample = [](QLabel* label, const QString& face, int size, bool bold, bool italic) {
        qel::StyleFont f{face, size, bold, italic};
        label->setFont(qel::ToQFont(f));
    };
    // The title sample is always bold and the other two never are.
    sample(lbPrzyklad1, cbTytulFont->currentText(), seTytulSize->value(), true, false);
    sample(lbPrzyklad2, cbTekstFont->currentText(), seTekstSize->value(), false, false);
    // Only the description sample follows the italic box, matching bUstawClick, where only
    // opisFont takes the italic flag.
    sample(lbPrzyklad3, cbOpisFont->currentText(), seOpisSize->value(), false, cbKursywa->isChecked());
}

void TeOpcjeDruku::bUstawClick()
{
    // Writes straight into the shared settings block. Anuluj and closing skip this method, so the
    // block stays untouched until here.
    qel::PrintSettings& s = qel::CurrentPrintSettings();
    s.topMargin = seGora->value();
    s.leftMargin = seLewy->value();
    s.rightMargin = sePrawy->value();
    s.bottomMargin = seDol->value();
    s.punchMarks = cbDziurki->isChecked();
    s.kp3 = cbKP3->isChecked();
    s.auxAddressWithoutPolishLetters = cbBezPolskich->isChecked();
    // Whole hundredths of a percent, as the setting stores it.
    s.interestRate = Money::FromGrosze(qRound(eStawka->value() * 100));
    s.kopertaFont.name = cbKopertaFont->currentText();
    s.kopertaFont.size = seKopertaSize->value();
    // Envelope and address-window fonts get colour 0 each time they are set here. The other fonts
    // keep their colour, and the title and text fonts keep their bold and italic flags.
    s.kopertaFont.color = 0;
    s.okienkoFont.name = cbOkienkoFont->currentText();
    s.okienkoFont.size = seOkienkoSize->value();
    s.okienkoFont.color = 0;
    s.titleFont.name = cbTytulFont->currentText();
    s.titleFont.size = seTytulSize->value();
    s.opisFont.name = cbOpisFont->currentText();
    s.opisFont.size = seOpisSize->value();
    s.opisItalic = cbKursywa->isChecked();
    // opisItalic and opisFont.italic are kept equal.
    s.opisFont.italic = s.opisItalic;
    s.textFont.name = cbTekstFont->currentText();
    s.textFont.size = seTekstSize->value();
    qel::SavePrintSettings();
    accept();
}

bool ShowPrintOptions()
{
    TeOpcjeDruku window;
    // The result is true only for Accepted, which only bUstawClick gives. Anuluj and the window's
    // close button reject.
    return qel::ExecModal(window) == QDialog::Accepted;
}
