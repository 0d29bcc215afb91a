/*
 * A dialog for how each kind of document is numbered: a text before, the last number used and a
 * text after, with a preview beside each row. The constructor builds the grid, loads the stored
 * settings into it and refreshes the previews. Every edit, and any click or focus in a number
 * field, refreshes all previews again. bUstawOpcjeClick writes the fields into the current invoice
 * set and saves it, putting the old set back when saving fails.
 */
#include "print/windows/document_numbering_window.h"

#include "controls/color_button.h"
#include "core/messages.h"
#include "dialogs/window_prompts.h"
#include "platform/clock.h"
#include "platform/datetime.h"
#include "print/document_numbering.h"
#include "print/print_settings.h"
#include "widgets/markup_label.h"
#include "widgets/named.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Row 0 gets the suffix 1, for example "lbRodzaj1".
QString Numbered(const char* stem, int row) { return QString::fromLatin1(stem) + QString::number(row + 1); }

QLineEdit* Edit(const QString& name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

}  // namespace

TeOpcjeNumeracji::TeOpcjeNumeracji(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TeOpcjeNumeracji"));
    setWindowTitle(QStringLiteral("Numeracja dokumentów"));
    // Tahoma when the system has it, otherwise a generic sans-serif family, at 8 points.
    QFont face(QFontDatabase::families().contains(QStringLiteral("Tahoma")) ? QStringLiteral("Tahoma") : QStringLiteral("Sans Serif"));
    face.setPointSize(8);
    setFont(face);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    grid->addWidget(Named("lbPrzed", new QLabel(QStringLiteral("przed"), this)), 0, 1, Qt::AlignHCenter);
    grid->addWidget(Named("lbOstatniNumer", new QLabel(QStringLiteral("ostatni numer:"), this)), 0, 2, Qt::AlignHCenter);
    grid->addWidget(Named("lbPo", new QLabel(QStringLiteral("po"), this)), 0, 3, Qt::AlignHCenter);
    grid->addWidget(Named("lbNumerNaWydruku", new QLabel(QStringLiteral("numer na wydruku:"), this)), 0, 4);

    QFont bold = font();
    bold.setBold(true);
    const auto& kinds = qel::NumberingKinds();
    int line = 1;
    for (int row = 0; row < kRows; ++row) {
        if (row == qel::nkIncomingMail)
            grid->addWidget(Named("lbKorespondencja", new QLabel(QStringLiteral("Korespondencja:"), this)), line++, 0);
        auto* label = new QLabel(kinds[std::size_t(row)].label, this);
        label->setObjectName(Numbered("lbRodzaj", row));
        // The kinds from incoming mail on stand under that heading, right-aligned.
        grid->addWidget(label, line, 0, row >= qel::nkIncomingMail ? Qt::AlignRight : Qt::AlignLeft);
        ePrzed[row] = Edit(Numbered("ePrzed", row), this);
        eNumer[row] = Edit(Numbered("eNumer", row), this);
        // The validator keeps the number within what an int holds, though it still lets the field
        // be empty.
        eNumer[row]->setValidator(new QIntValidator(0, 999999999, eNumer[row]));
        eNumer[row]->setFont(bold);
        eNumer[row]->setAlignment(Qt::AlignCenter);
        eNumer[row]->setMaximumWidth(90);
        // Clicks and focus in this field reach eventFilter, which refreshes the previews.
        eNumer[row]->installEventFilter(this);
        ePo[row] = Edit(Numbered("ePo", row), this);
        lbPodglad[row] = new QLabel(this);
        lbPodglad[row]->setObjectName(Numbered("lbPodglad", row));
        lbPodglad[row]->setMinimumWidth(130);
        grid->addWidget(ePrzed[row], line, 1);
        grid->addWidget(eNumer[row], line, 2);
        grid->addWidget(ePo[row], line, 3);
        grid->addWidget(lbPodglad[row], line, 4);
        ++line;
        // Each of a row's three fields refreshes every preview, not only its own.
        for (QLineEdit* edit : {ePrzed[row], eNumer[row], ePo[row]})
            connect(edit, &QLineEdit::textChanged, this, &TeOpcjeNumeracji::RefreshPreviews);
    }

    cbZerujNumeracje = Named("cbZerujNumeracje",
                             new QCheckBox(QStringLiteral("zeruj numerację na przełomie roku - zacznij wszystko od numeru 1"), this));
    auto* help = Named("lbPomoc", new qel::MarkupLabel(
        QStringLiteral("<b>m</b> to numer miesiąca<br>"
                       "<b>mmm</b> to nazwa miesiąca<br>"
                       "<b>yy</b> to rok dwucyfrowo<br>"
                       "<b>yyyy</b> to rok czterocyfrowo<br>"
                       "inne teksty wpisz w cudzysłowie, np. <b>\"FV/\"</b> albo <b>\"/\"yyyy</b>"),
        this));

    bAnuluj = Named("bAnuluj", new TqelColorButton(this));
    bAnuluj->setKind(TqelColorButton::Kind::Cancel);
    bUstawOpcje = Named("bUstawOpcje", new TqelColorButton(QStringLiteral("Ustaw opcje!"), this));
    bUstawOpcje->setDefault(true);
    connect(bUstawOpcje, &QPushButton::clicked, this, &TeOpcjeNumeracji::bUstawOpcjeClick);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bAnuluj);
    buttons->addWidget(bUstawOpcje);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(cbZerujNumeracje);
    layout->addWidget(help);
    layout->addLayout(buttons);

    // Showing: the fields take the stored settings.
    qel::InitPrintSettings();
    const qel::InvoiceSet& set = qel::CurrentInvoiceSet();
    for (int row = 0; row < kRows; ++row) {
        const qel::DocumentNumbering& n = set.numbering[std::size_t(row)];
        ePrzed[row]->setText(n.prefix);
        eNumer[row]->setText(QString::number(n.lastNumber));
        ePo[row]->setText(n.suffix);
    }
    cbZerujNumeracje->setChecked(set.zeroNumberingAtYearEnd);
    // This runs once more, after every field and the checkbox hold the stored values.
    RefreshPreviews();
    resize(sizeHint());
}

void TeOpcjeNumeracji::RefreshPreviews()
{
    // One date serves all rows, so every preview shows the same day.
    const TDateTime today = qel::ToDateTime(qel::Today());
    for (int row = 0; row < kRows; ++row)
        lbPodglad[row]->setText(NumberText(ePrzed[row]->text(), eNumer[row]->text(), ePo[row]->text(), today));
}

bool TeOpcjeNumeracji::eventFilter(QObject* watched, QEvent* event)
{
    // A click into a number field refreshes the previews as typing does.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusIn)
        RefreshPreviews();
    // The event still goes on to the base class, so the filter only watches and never consumes it.
    return QDialog::eventFilter(watched, event);
}

void TeOpcjeNumeracji::bUstawOpcjeClick()
{
    qel::InvoiceSet& set = qel::CurrentInvoiceSet();
    // A copy of the whole set, to go back to if saving fails.
    const qel::InvoiceSet before = set;
    for (int row = 0; row < kRows; ++row) {
        qel::DocumentNumbering& n = set.numbering[std::size_t(row)];
        n.prefix = ePrzed[row]->text();
        // An empty field, which the validator allows, gives 0.
        n.lastNumber = eNumer[row]->text().toInt();
        n.suffix = ePo[row]->text();
    }
    set.zeroNumberingAtYearEnd = cbZerujNumeracje->isChecked();
    if (!qel::SaveInvoiceSet()) {
        // Nothing half-done: the run keeps what the registry still holds.
        set = before;
        // The dialog stays open, so the user can try again or cancel.
        ShowMessage(QStringLiteral("%Nie udało się zapisać numeracji dokumentów.\r\n"
                                        "Ustawienia pozostały bez zmian. Sprawdź, czy rejestr programu można zapisywać."));
        return;
    }
    accept();
}

bool ShowNumberingOptions(QWidget* parent)
{
    TeOpcjeNumeracji window(parent);
    // True only when ExecModal reports mrOk; the accept() in bUstawOpcjeClick comes only after a
    // successful save.
    return qel::ExecModal(window) == qel::mrOk;
}
