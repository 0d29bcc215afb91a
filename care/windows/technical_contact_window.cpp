/*
 * Builds a six-page support wizard. A flat tab set and back/next buttons page through a notebook.
 * Moving forward runs checkPage() for the page being left, and the fast-end button runs finish(),
 * which checks the pages again and then prints or mails the composed message. composedDocument()
 * merges the subject, the sender grid, the technical-facts grid and the free text, then replaces
 * "[name]" tokens with the text of the named controls. FormStorage saves the chosen radio buttons
 * between runs, and the machine facts are gathered once, on the first show.
 */
#include "care/windows/technical_contact_window.h"

#include "care/mail.h"
#include "controls/markup_radio.h"
#include "controls/tab_set_flat.h"
#include "controls/user_data_grid.h"
#include "controls/wizard_button.h"
#include "core/messages.h"
#include "print/print_settings.h"
#include "print/windows/markup_printing.h"
#include "text/markup_text.h"
#include "widgets/component_access.h"
#include "widgets/markup_label.h"
#include "widgets/notebook.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The order window is not here yet; until then the wizard says when it comes,
// as the launcher does for its missing functions.
constexpr int kOrdersPlannedYear = 2027;
// Passed with the year to ModuleNotYetActive when the orders subject is chosen.
constexpr int kOrdersPlannedMonth = 6;
constexpr int kOrdersPlannedDay = 30;

// Values follow the order of the nb->addPage calls in the constructor, so each one is a page
// index: pgWitamy is 0 and pgWyslij is 5.
enum Page { pgWitamy, pgDane, pgInformacje, pgMeritum, pgOdpowiedz, pgWyslij };

qel::MarkupLabel* PageText(const QString& name, const QString& markup, QWidget* parent)
{
    auto* label = new qel::MarkupLabel(markup, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

QVBoxLayout* PageLayout(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(8);
    return layout;
}

}  // namespace

// The pages must be added in the order of Page, because checkPage() and finish() address them by
// those indices.
TeKontaktTechniczny::TeKontaktTechniczny(const QString& programName, QWidget* parent)
    : QDialog(parent), programName_(programName)
{
    setObjectName(QStringLiteral("TeKontaktTechniczny"));
    setWindowTitle(QStringLiteral("Kontakt techniczny"));

    nb = new qel::Notebook(this);
    nb->setObjectName(QStringLiteral("nb"));

    QWidget* witamy = nb->addPage(QStringLiteral(" Witamy |  Podstawowe informacje"));
    QVBoxLayout* l = PageLayout(witamy);
    l->addWidget(PageText(QStringLiteral("lbWitamy"),
                          QStringLiteral("Wybierz <b>temat</b> swojej wiadomości. Formularz zbierze dane potrzebne "
                                         "do odpowiedzi i przekaże je do QEL mailem albo na wydruku."),
                          witamy));
    // All three subject buttons start unchecked unless the stored state checks one. With none
    // checked, subject() is None and the first page's check fails.
    rbTechnikalia = new QRadioButton(witamy);
    rbZamowienia = new QRadioButton(witamy);
    rbZlotaRybka = new QRadioButton(witamy);
    l->addLayout(MarkupRadioRow(rbTechnikalia, QStringLiteral("rbTechnikalia"),
                                QStringLiteral("<b>kwestie techniczne</b><br>błędy, kłopoty z instalacją, "
                                               "drukowaniem lub danymi, pytania o działanie programu"),
                                witamy));
    l->addLayout(MarkupRadioRow(rbZamowienia, QStringLiteral("rbZamowienia"),
                                QStringLiteral("<b>zamówienia i marketing</b><br>zakup, licencje, faktury, "
                                               "współpraca handlowa"),
                                witamy));
    l->addLayout(MarkupRadioRow(rbZlotaRybka, QStringLiteral("rbZlotaRybka"),
                                QStringLiteral("<b>Vevaz Iveva</b><br>życzenia i pomysły: czego brakuje Ci "
                                               "w programie, co zrobić inaczej"),
                                witamy));
    l->addStretch();

    QWidget* dane = nb->addPage(QStringLiteral(" Twoje dane |  Informacje o Tobie i kontakt"));
    l = PageLayout(dane);
    l->addWidget(PageText(QStringLiteral("lbDane"),
                          QStringLiteral("Podaj swoje dane, abyśmy mogli odpowiedzieć. Wymagane są: imię, "
                                         "nazwisko, adres, miasto i <b>adres e-mail</b>."),
                          dane));
    // The sender grid; checkPage() finds the e-mail value by its label "E-mail".
    sgDane = new TqelUserData(dane);
    sgDane->setObjectName(QStringLiteral("sgDane"));
    l->addWidget(sgDane, 1);

    QWidget* informacje = nb->addPage(QStringLiteral(" Informacje |  Informacje o programie i komputerze"));
    l = PageLayout(informacje);
    l->addWidget(PageText(QStringLiteral("lbInformacje"),
                          QStringLiteral("Te informacje pomogą nam szybciej znaleźć przyczynę kłopotu. Jeśli nie "
                                         "chcesz czegoś przekazać, usuń tę wartość."),
                          informacje));
    // Row labels come from TechnicalFactNames. Their values are set in showEvent from
    // GatherTechnicalFacts, matched by position.
    sgInformacje = new TqelUserInfo(TechnicalFactNames(), informacje);
    sgInformacje->setObjectName(QStringLiteral("sgInformacje"));
    l->addWidget(sgInformacje, 1);

    QWidget* meritum = nb->addPage(QStringLiteral(" Meritum |  Opis problemu, życzenia, pomysły..."));
    l = PageLayout(meritum);
    l->addWidget(PageText(QStringLiteral("lbMeritum"),
                          QStringLiteral("Opisz dokładnie, o co chodzi: co robiłeś, co się stało i czego "
                                         "oczekiwałeś."),
                          meritum));
    mMeritum = new QPlainTextEdit(meritum);
    mMeritum->setObjectName(QStringLiteral("mMeritum"));
    l->addWidget(mMeritum, 1);

    QWidget* odpowiedz = nb->addPage(QStringLiteral(" Odpowiedź |  Kiedy dostanę odpowiedź?"));
    l = PageLayout(odpowiedz);
    l->addWidget(PageText(QStringLiteral("lbOdpowiedz"),
                          QStringLiteral("Na każdą wiadomość odpowiadamy tą samą drogą, którą przyszła: na "
                                         "mail mailem, na list lub faks listem lub faksem.<br><br>Odpowiedź "
                                         "mailem dostaniesz zwykle w ciągu kilku dni, pocztą w ciągu kilkunastu. "
                                         "Sprawy techniczne załatwiamy w kolejności zgłoszeń."),
                          odpowiedz));
    l->addStretch();

    QWidget* wyslij = nb->addPage(QStringLiteral(" Wyślij |  Wyślij formularz wprost do QEL"));
    l = PageLayout(wyslij);
    l->addWidget(PageText(QStringLiteral("lbWyslij"), QStringLiteral("Wybierz, jak przekazać wiadomość:"), wyslij));
    rbPoczta = new QRadioButton(wyslij);
    rbMailem = new QRadioButton(wyslij);
    l->addLayout(MarkupRadioRow(rbPoczta, QStringLiteral("rbPoczta"),
                                QStringLiteral("<b>wydrukuj, wyślę pocztą lub faksem</b><br>adres i numer faksu "
                                               "będą na wydruku"),
                                wyslij));
    l->addLayout(MarkupRadioRow(rbMailem, QStringLiteral("rbMailem"),
                                QStringLiteral("<b>mailem</b><br>wiadomość trafi do Twojego programu pocztowego, "
                                               "który ją wyśle"),
                                wyslij));
    // This is only the default, because storage_->restore() below can overwrite it with the saved
    // choice.
    rbMailem->setChecked(true);
    l->addStretch();

    auto* lbTytul = new QLabel(this);
    lbTytul->setObjectName(QStringLiteral("lbTytul"));
    QFont bold = lbTytul->font();
    bold.setBold(true);
    lbTytul->setFont(bold);
    ts = new TqelTabSetFlat(this);
    ts->setObjectName(QStringLiteral("ts"));
    // The tab set switches the notebook pages and writes each page's description into lbTytul.
    ts->setNotebook(nb);
    ts->setInfoLabel(lbTytul);

    bWstecz = new TqelDalejWsteczButton(this);
    bWstecz->setObjectName(QStringLiteral("bWstecz"));
    // The back button is set to its back kind; bDalej keeps the default kind.
    bWstecz->setRodzaj(TqelDAlejWstecz::dwWstecz);
    bWstecz->setTabSetFlat(ts);
    bWstecz->setAllowFastEnd(true);
    bDalej = new TqelDalejWsteczButton(this);
    bDalej->setObjectName(QStringLiteral("bDalej"));
    bDalej->setTabSetFlat(ts);
    bDalej->setAllowFastEnd(true);
    // checkPage() blocks the move in two ways: a failed RaiseIf throws, and allow set to false
    // stops it without a message.
    bDalej->onDalej = [this](int index, TqelDAlejWstecz, bool& allow) { checkPage(index, allow); };
    // Any exception from finish() is shown as a message, so none leaves the button's callback and
    // the wizard stays open.
    bDalej->onAfterFastEnd = [this](TqelDalejWsteczButton*) {
        try {
            finish();
        } catch (const std::exception& error) {
            ShowMessage(ErrorMessageOf(error));
        }
    };
    // Neither button becomes the automatic default that Enter would press.
    for (TqelDalejWsteczButton* b : {bWstecz, bDalej})
        b->setAutoDefault(false);
    // The tab row is made after its pages but stands above them: Tab goes
    // from it to the page, then to the buttons.
    QWidget::setTabOrder(bDalej, ts);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bWstecz);
    buttons->addWidget(bDalej);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 9);
    layout->addWidget(ts);
    layout->addWidget(lbTytul);
    layout->addWidget(nb, 1);
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(9, 0, 9, 0);
    bottom->addLayout(buttons);
    layout->addLayout(bottom);
    resize(560, 440);

    // Saves and restores the checked state of the five radio buttons under this key and section.
    // Restoring after building means saved choices replace the defaults set above.
    storage_ = std::make_unique<qel::FormStorage>(
        this, QStringLiteral("Software\\QEL"), QStringLiteral("Kontakt Techniczny"),
        QStringList{QStringLiteral("rbTechnikalia.Checked"), QStringLiteral("rbZamowienia.Checked"),
                    QStringLiteral("rbZlotaRybka.Checked"), QStringLiteral("rbMailem.Checked"),
                    QStringLiteral("rbPoczta.Checked")});
    storage_->restore();
}

TeKontaktTechniczny::~TeKontaktTechniczny() = default;

// Runs only on the first show, so values the user edited or deleted in the facts grid survive
// later shows. The values go in the order GatherTechnicalFacts returns them, which must match the
// row labels.
void TeKontaktTechniczny::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (factsFilled_)
        return;
    factsFilled_ = true;
    ts->setTabIndex(pgWitamy);
    findChild<QLabel*>(QStringLiteral("lbTytul"))
        ->setText(TqelTabSetFlat::descriptionOfPageName(nb->pageName(pgWitamy)));
    QStringList values;
    for (const TechnicalFact& fact : GatherTechnicalFacts())
        values << fact.value;
    sgInformacje->setValues(values);
}

// The buttons are tested in order and the first checked one wins; None means none is checked.
ContactSubject TeKontaktTechniczny::subject() const
{
    if (rbTechnikalia->isChecked())
        return ContactSubject::Technical;
    if (rbZamowienia->isChecked())
        return ContactSubject::Orders;
    if (rbZlotaRybka->isChecked())
        return ContactSubject::Wish;
    return ContactSubject::None;
}

// index is the page being left.
void TeKontaktTechniczny::checkPage(int index, bool& allow)
{
    switch (index) {
    case pgWitamy:
        RaiseIf(subject() == ContactSubject::None,
                QStringLiteral("Wybierz rodzaj wiadomości!\r\nJeśli nie wiesz, na co się zdecydować, wybierz INNE."));
        // Choosing orders closes the wizard with reject() and tells when the function will come.
        // allow false keeps the button from moving on.
        if (subject() == ContactSubject::Orders) {
            allow = false;
            reject();
            ModuleNotYetActive(false, kOrdersPlannedYear, kOrdersPlannedMonth, kOrdersPlannedDay);
        }
        break;
    case pgDane: {
        const QStringList values = sgDane->values();
        // If no label is "E-mail", indexOf gives -1 and value(-1) is an empty string. The e-mail
        // check then fails.
        const qsizetype email = sgDane->labels().indexOf(QStringLiteral("E-mail"));
        RaiseIf(!IsValidEmail(values.value(email)), QStringLiteral("Musisz podać poprawny adres e-mail!"));
        // The e-mail is checked first, so a bad address gets its own message before the general
        // completeness one.
        RaiseIf(!TqelUserData::IsComplete(values), QStringLiteral("Musisz podać wszystkie wymagane dane!"));
        break;
    }
    case pgMeritum:
        // Spaces around the text do not count: "  ok " trims to 2 characters, fewer than 5, and
        // raises.
        RaiseIf(mMeritum->toPlainText().trimmed().size() < 5, QStringLiteral("Nie wpisałeś żadnego tekstu!"));
        break;
    default:
        break;
    }
}

QString TeKontaktTechniczny::composedDocument() const
{
    // Pairs each label with the value at the same position; a missing value becomes an empty
    // string.
    auto rows = [](const TqelUserInfo* grid) {
        std::vector<TechnicalFact> out;
        const QStringList labels = grid->labels();
        const QStringList values = grid->values();
        for (qsizetype i = 0; i < labels.size(); ++i)
            out.push_back({labels[i], values.value(i)});
        return out;
    };
    QString doc = ComposeTechnicalContact(subject(), mMeritum->toPlainText(), rows(sgDane), rows(sgInformacje));
    // A "[name]" of one of the wizard's controls stands for what it shows.
    for (const QObject* control : findChildren<QObject*>()) {
        const QString name = control->objectName();
        const QString token = u'[' + name + u']';
        // Objects without a name are skipped, so a literal "[]" in the text is left alone. For
        // example, "[rbMailem]" becomes the text ComponentText gives for that button.
        if (!name.isEmpty() && doc.contains(token))
            doc.replace(token, ComponentText(control));
    }
    return doc;
}

void TeKontaktTechniczny::finish()
{
    // The tabs let a user jump ahead past a page's check: the end checks them all.
    for (const int checked : {pgWitamy, pgDane, pgMeritum}) {
        bool allow = true;
        try {
            checkPage(checked, allow);
        } catch (const std::exception&) {
            ts->setTabIndex(checked);
            throw;
        }
        if (!allow)
            return;
    }
    RaiseIf(!rbPoczta->isChecked() && !rbMailem->isChecked(),
            QStringLiteral("Wybierz formę przesłania informacji do QEL!\r\n"
                           "Masz do wyboru kilka opcji, najszybciej będzie internetem."));
    // Prints with the text font from the current print settings. If PrintMarkup returns false, the
    // wizard stays open and shows no message.
    if (rbPoczta->isChecked()) {
        const QFont textFont = qel::ToQFont(qel::CurrentPrintSettings().textFont);
        qel::MarkupPrintOptions options;
        options.baseFont = &textFont;
        if (!qel::PrintMarkup(QStringLiteral("Wiadomość dla QEL"), SupportPrintHeader() + composedDocument(),
                              options))
            return;
        ShowMessage(QStringLiteral("*Wyślij wydruk do QEL faksem lub pocztą. Adres i numer faksu znajdziesz na "
                                   "górze wydruku.\r\nOdpowiedź prześlemy tą samą drogą w ciągu kilkunastu dni."));
        accept();
        return;
    }
    // The mail carries the message as plain text, with a subject made of the program name, " - "
    // and the subject's name. A failed send raises, and the wizard stays open.
    const QString text = MarkupToPlain(composedDocument(), false);
    const QString mailSubject = programName_ + QStringLiteral(" - ") + ContactSubjectName(subject());
    RaiseIf(!SendMailMapi(text, QString(), mailSubject, true, SupportMailAddress(), SupportMailName()),
            QStringLiteral("Nie udało się wysłać!"));
    ShowMessage(QStringLiteral("*Wiadomość została przekazana do Twojego programu pocztowego. Zostanie wysłana "
                               "przy okazji.\r\nJeśli wszystko pójdzie OK i wiadomość do nas dotrze, spodziewaj się "
                               "odpowiedzi w ciągu kilku lub kilkunastu dni."));
    accept();
}
