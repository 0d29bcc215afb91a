/*
 * Builds the rich-text body of the about dialog and the dialog that shows it. AboutText assembles
 * the markup from the application identity, the data folders, the active data set, the fixed
 * library table and the Qt version loaded at run time. The dialog puts that text into a
 * word-wrapped markup label above a close button and sizes itself to the text. A click on the
 * data-set link calls OpenDataSet and rebuilds the text; any other link goes to
 * OpenAddressOrRaise.
 */
#include "app/windows/about_window.h"

#include "care/data_sets.h"
#include "care/technical_contact.h"
#include "core/database.h"
#include "core/desktop_address.h"
#include "platform/app_identity.h"
#include "platform/paths.h"
#include "widgets/markup_label.h"
#include "widgets/named.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// What the program is built on and under which licence each may be passed on.
struct Library {
    const char* name;
    const char* licence;
};
// Each row becomes one line of the form "name: licence" in AboutText, in table order; the texts
// hold Polish letters, so they are read with fromUtf8.
constexpr Library kLibraries[] = {
    {"Qt 6 (okna, druk, sieć)", "GNU LGPL v3"},
    {"libgcab (archiwa kopii zapasowych)", "GNU LGPL v2.1 lub nowsza"},
    {"GLib (używana przez libgcab)", "GNU LGPL v2.1 lub nowsza"},
    {"libxlsxwriter (eksport do Excela)", "licencja BSD (BSD-2-Clause)"},
};

// The link that switches the data set rather than open an address.
const QString kChangeDataSet = QStringLiteral("zestaw:");

}  // namespace

// Built anew on every call, so it shows the data set active at that moment; the dialog calls it
// again after a switch.
QString AboutText()
{
    const TNazwaAplikacji identity = qel::OwnApplicationIdentity();
    // An empty ActiveDataSet shows a fixed phrase instead of a path; the change link follows in
    // both cases, with kChangeDataSet as its href so the click handler can tell it from web links.
    QString text = QStringLiteral("<b>") + identity.productName + QStringLiteral("</b><br>wersja ") +
                   identity.version + QStringLiteral(", program firmy ") + identity.companyName +
                   QStringLiteral("<br><br><b>Dane programu</b><br>folder danych (QEL_HOME): ") + qel::QelHome() +
                   QStringLiteral("<br>bazy danych: ") + qel::DefaultDatabaseFolder() +
                   QStringLiteral("<br>zestaw danych: ") +
                   (ActiveDataSet().isEmpty() ? QStringLiteral("nie jest używany") : ActiveDataSet()) +
                   QStringLiteral(" <a href=\"%1\">Zmień zestaw danych »</a>").arg(kChangeDataSet) +
                   QStringLiteral("<br><br><b>Program korzysta z bibliotek</b>");
    for (const Library& library : kLibraries)
        text += QStringLiteral("<br>") + QString::fromUtf8(library.name) + QStringLiteral(": ") +
                QString::fromUtf8(library.licence);
    // qVersion gives the Qt version loaded at run time, which can differ from the one the program
    // was built against.
    text += QStringLiteral("<br>Qt w wersji ") + QString::fromLatin1(qVersion()) +
            QStringLiteral(", dołączonej do systemu.<br><br><b>Producent</b><br>") + MakerPostalAddress() +
            QStringLiteral("<br>tel. (22) 100 20 30<br><a href=\"https://www.qel.pl\">www.qel.pl</a>, "
                           "<a href=\"mailto:qel@qel.pl\">qel@qel.pl</a>");
    return text;
}

TeOProgramie::TeOProgramie(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TeOProgramie"));
    setWindowTitle(QStringLiteral("O programie"));
    setFixedWidth(440);
    auto* lbOpis = Named("lbOpis", new qel::MarkupLabel(this));
    lbOpis->setWordWrap(true);
    lbOpis->setText(AboutText());
    connect(lbOpis, &qel::MarkupLabel::linkClicked, this, [this, lbOpis](const QString& href) {
        // Only an exact match with kChangeDataSet switches sets; every other link, web and mail
        // alike, is opened as an address.
        if (href != kChangeDataSet) {
            qel::OpenAddressOrRaise(href);
            return;
        }
        OpenDataSet();
        // The new text can wrap to more or fewer lines, so the label's fixed height is worked out
        // again at its current width and the dialog is then resized to its new size hint; without
        // this the label keeps the old height.
        lbOpis->setText(AboutText());
        lbOpis->setFixedHeight(lbOpis->heightForWidth(lbOpis->width()));
        resize(width(), sizeHint().height());
    });
    auto* bZamknij = Named("bZamknij", new QPushButton(QStringLiteral("&Zamknij"), this));
    bZamknij->setDefault(true);
    connect(bZamknij, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bZamknij);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbOpis);
    layout->addLayout(buttons);
    // As tall as the text at the window's width, no taller.
    const QMargins margins = layout->contentsMargins();
    // The label's width is not settled before the dialog is shown, so it is taken from the fixed
    // 440 pixels less the layout's side margins; with margins of 9 on each side the text wraps at
    // 422.
    lbOpis->setFixedHeight(lbOpis->heightForWidth(width() - margins.left() - margins.right()));
    resize(width(), sizeHint().height());
}
