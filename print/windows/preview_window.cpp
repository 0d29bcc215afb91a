/*
 * Shows the pages of the open preview job in a modal dialog. The window reads the pictures from
 * PreviewPages() and the sheet metrics from PrintPage(), so it is only meaningful while those
 * still hold the finished preview job. TeDPrinterPage paints one picture scaled to its own size,
 * and TeDPrinter sets that size from the zoom and picks which page it shows. Printing goes through
 * PrintPreviewPages(), which accepts the dialog on success. Saving renders the same pictures into
 * a PDF writer or a PNG image.
 */
#include "print/windows/preview_window.h"

#include "core/interaction.h"
#include "core/messages.h"
#include "platform/paths.h"
#include "print/windows/print_job.h"
#include "print/windows/window_parts.h"
#include "widgets/named.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Zoom percentages in the order of the zoom combo's items; cbZoomChange maps an item index
// straight into this array, so index 6 is 100%.
const int kZooms[] = {10, 20, 25, 35, 50, 75, 100, 125, 150, 200, 300, 400};


// Raises an internal error for an index outside the preview pages; callers rely on it instead of
// checking the range themselves.
void CheckPage(int index)
{
    if (index < 0 || index >= qel::PreviewPages().size())
        InternalError(QStringLiteral("EMF315"));
}

// Asks for a target file with the given default name and a single filter entry; an empty string
// means the prompt was cancelled.
QString AskPreviewFile(const QString& name, const QString& filter)
{
    qel::Prompt p;
    p.kind = qel::Prompt::Kind::SaveFile;
    p.title = QStringLiteral("Zapisz podgląd do pliku");
    p.value = name;
    p.items = {filter};
    const qel::Reply r = qel::Ask(p);
    return r.accepted() ? r.text : QString();
}

}  // namespace

void TeDPrinterPage::paintEvent(QPaintEvent*)
{
    // The white fill also serves as the blank page when the index is out of range, for example
    // after the pages have been cleared.
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (page < 0 || page >= qel::PreviewPages().size())
        return;
    const qel::PrinterMetrics& m = qel::PrintPage().printer;
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Maps sheet units onto the widget. For example, a sheetWidth of 794 shown in a
    // 1191-pixel-wide widget scales by 1.5. The max(1, …) keeps a zero sheet size from dividing by
    // zero.
    p.scale(width() / static_cast<double>(std::max(1, m.sheetWidth)),
            height() / static_cast<double>(std::max(1, m.sheetHeight)));
    // The pictures are drawn with their origin at the printable corner, so they are shifted by the
    // printable offset to land where they would sit on the sheet.
    p.translate(m.offsetX, m.offsetY);
    p.drawPicture(0, 0, *qel::PreviewPages()[page]);
}

TeDPrinter::TeDPrinter(const QString& jobTitle, QWidget* parent) : QDialog(parent), title_(jobTitle)
{
    setObjectName(QStringLiteral("TeDPrinter"));
    setWindowTitle(QStringLiteral("Podgląd wydruku"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    setWindowState(Qt::WindowMaximized);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    mMenu = new QMenu(this);
    mMenu->setObjectName(QStringLiteral("mMenu"));
    // Every action is also added to the dialog itself, so its shortcut works while the menu is
    // closed; menu is null for actions that need no entry.
    auto addItem = [this](QMenu* menu, const char* name, const QString& text, const QKeySequence& key,
                          void (TeDPrinter::*slot)()) {
        auto* a = new QAction(text, this);
        a->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
        if (menu)
            menu->addAction(a);
        addAction(a);
        return a;
    };
    addItem(mMenu, "Poprzedniastrona1", QStringLiteral("Poprzednia strona"), QKeySequence(Qt::Key_PageUp),
            &TeDPrinter::bPoprzedniaClick);
    addItem(mMenu, "Nastepnastrona1", QStringLiteral("Następna strona"), QKeySequence(Qt::Key_PageDown),
            &TeDPrinter::bNastepnaClick);
    QMenu* save = mMenu->addMenu(QStringLiteral("Zachowaj jako"));
    addItem(save, "ZachowajPdf1", QStringLiteral("dokument PDF..."), {}, &TeDPrinter::ZachowajPdfClick);
    addItem(save, "ZachowajPng1", QStringLiteral("obraz PNG strony..."), {}, &TeDPrinter::ZachowajPngClick);
    addItem(mMenu, "Wydrukuj1", QStringLiteral("Wydrukuj"), {}, &TeDPrinter::bDrukujClick);
    // Scrolling keys act without a menu entry.
    auto* up = new QAction(QStringLiteral("Wyżej"), this);
    auto* down = new QAction(QStringLiteral("Niżej"), this);
    auto* right = new QAction(QStringLiteral("W prawo"), this);
    auto* left = new QAction(QStringLiteral("W lewo"), this);
    up->setShortcut(Qt::Key_Up);
    down->setShortcut(Qt::Key_Down);
    right->setShortcut(Qt::Key_Right);
    left->setShortcut(Qt::Key_Left);
    connect(up, &QAction::triggered, this, [this] { scrollBy(0, -1); });
    connect(down, &QAction::triggered, this, [this] { scrollBy(0, 1); });
    connect(right, &QAction::triggered, this, [this] { scrollBy(1, 0); });
    connect(left, &QAction::triggered, this, [this] { scrollBy(-1, 0); });
    addActions({up, down, right, left});

    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    auto* lbTytul = Named("lbTytul", new QPushButton(QStringLiteral("Podgląd wydruku"), this));
    lbTytul->setFlat(true);
    // The bold title button opens the menu, which holds page navigation, saving as PDF or PNG, and
    // printing.
    lbTytul->setMenu(mMenu);
    QFont titleFont = lbTytul->font();
    titleFont.setBold(true);
    titleFont.setPointSize(titleFont.pointSize() + 2);
    lbTytul->setFont(titleFont);
    bar->addWidget(lbTytul);
    bar->addSpacing(12);
    auto* bDrukuj = Named("bDrukuj", new QPushButton(QStringLiteral("&Drukuj"), this));
    bDrukuj->setDefault(true);
    qel::SetBold(bDrukuj);
    bar->addWidget(bDrukuj);
    bPoprzednia = Named("bPoprzednia", new QPushButton(QString(), this));
    bStrona = Named("bStrona", new QPushButton(QString(), this));
    bNastepna = Named("bNastepna", new QPushButton(QString(), this));
    bar->addWidget(bPoprzednia);
    bar->addWidget(bStrona);
    bar->addWidget(bNastepna);
    cbZoom = new QComboBox(this);
    cbZoom->setObjectName(QStringLiteral("cbZoom"));
    for (int z : kZooms)
        cbZoom->addItem(QStringLiteral("%1%").arg(z));
    bar->addWidget(cbZoom);
    bar->addStretch();
    auto* bZamknij = Named("bZamknij", new QPushButton(QStringLiteral("&Zamknij"), this));
    bar->addWidget(bZamknij);
    layout->addLayout(bar);

    sbPodglad = new QScrollArea(this);
    sbPodglad->setObjectName(QStringLiteral("sbPodglad"));
    sbPodglad->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    sbPodglad->setBackgroundRole(QPalette::Dark);
    pbPodglad = new TeDPrinterPage;
    pbPodglad->setObjectName(QStringLiteral("pbPodglad"));
    sbPodglad->setWidget(pbPodglad);
    layout->addWidget(sbPodglad, 1);

    connect(bDrukuj, &QPushButton::clicked, this, &TeDPrinter::bDrukujClick);
    connect(bPoprzednia, &QPushButton::clicked, this, &TeDPrinter::bPoprzedniaClick);
    // Clicking the page label moves to the next page, like the next button does.
    connect(bStrona, &QPushButton::clicked, this, &TeDPrinter::bNastepnaClick);
    connect(bNastepna, &QPushButton::clicked, this, &TeDPrinter::bNastepnaClick);
    connect(cbZoom, &QComboBox::currentIndexChanged, this, &TeDPrinter::cbZoomChange);
    connect(bZamknij, &QPushButton::clicked, this, &QDialog::reject);

    // Selecting index 6 may already fire cbZoomChange; setZoom(100) is called anyway, so the page
    // widget gets its size even when the signal does not fire.
    cbZoom->setCurrentIndex(6);  // 100%
    setZoom(100);
    showPage(0);
}

int TeDPrinter::pageCount() const { return static_cast<int>(qel::PreviewPages().size()); }

void TeDPrinter::showPage(int index)
{
    // With no pages nothing is updated, current_ stays 0, and the page buttons keep their empty
    // text.
    if (pageCount() == 0)
        return;
    CheckPage(index);
    current_ = index;
    pbPodglad->page = index;
    bStrona->setText(QStringLiteral("  strona %1 z %2  ").arg(index + 1).arg(pageCount()));
    // The buttons show the neighbouring page numbers, 1-based. For example, index 1 of 3 gives
    // "strona 2 z 3", a previous button showing 1 and a next button showing 3. At either end the
    // button shows a blank.
    bPoprzednia->setText(index > 0 ? QStringLiteral("    %1 < ").arg(index) : QStringLiteral(" "));
    bNastepna->setText(index + 1 < pageCount() ? QStringLiteral(" > %1    ").arg(index + 2) : QStringLiteral(" "));
    pbPodglad->update();
}

void TeDPrinter::setZoom(int percent)
{
    zoom_ = percent;
    const qel::PrinterMetrics& m = qel::PrintPage().printer;
    // The widget gets a fixed size and the scroll area scrolls over it. For example, a sheetWidth
    // of 794 at 150% gives qRound(1191.0) = 1191 pixels.
    pbPodglad->setFixedSize(qRound(m.sheetWidth * percent / 100.0), qRound(m.sheetHeight * percent / 100.0));
}

void TeDPrinter::bPoprzedniaClick()
{
    if (current_ > 0)
        showPage(current_ - 1);
}

void TeDPrinter::bNastepnaClick()
{
    if (current_ + 1 < pageCount())
        showPage(current_ + 1);
}

void TeDPrinter::cbZoomChange(int index)
{
    // The combo reports -1 when it has no current item, and that case is ignored along with any
    // index past the table.
    if (index >= 0 && index < static_cast<int>(std::size(kZooms)))
        setZoom(kZooms[index]);
}

void TeDPrinter::scrollBy(int dx, int dy)
{
    QScrollBar* h = sbPodglad->horizontalScrollBar();
    QScrollBar* v = sbPodglad->verticalScrollBar();
    // Moves by the scroll bars' single step; QScrollBar clamps the value at its ends.
    h->setValue(h->value() + dx * h->singleStep());
    v->setValue(v->value() + dy * v->singleStep());
}

void TeDPrinter::bDrukujClick()
{
    // The pages are vector pictures: printed from here they keep the quality
    // and the placing of a direct print, so nothing needs confirming.
    if (qel::PrintPreviewPages())
        accept();
}

// Writes all pages to one PDF at 1200 dpi. Sheet units are taken as 96 per inch, so a sheetWidth
// of 794 gives a page 794 × 25.4 / 96 ≈ 210.1 mm wide.
void TeDPrinter::ZachowajPdfClick()
{
    const QString file = AskPreviewFile(QStringLiteral("Podgląd wydruku.pdf"), QStringLiteral("pdf: Dokumenty PDF (*.pdf)"));
    if (file.isEmpty())
        return;
    const qel::PrinterMetrics& m = qel::PrintPage().printer;
    QPdfWriter writer(file);
    writer.setTitle(title_);
    writer.setCreator(QStringLiteral("Mirtal"));
    writer.setResolution(1200);
    writer.setPageLayout(QPageLayout(QPageSize(QSizeF(m.sheetWidth * 25.4 / 96, m.sheetHeight * 25.4 / 96),
                                               QPageSize::Millimeter),
                                     QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&writer))
        RaiseError(QStringLiteral("Nie udało się zapisać pliku %1.").arg(file));
    for (int i = 0; i < pageCount(); ++i) {
        if (i > 0)
            writer.newPage();
        painter.save();
        // Scales 96-dpi picture units to the writer's 1200 dpi, a factor of 12.5. The translation
        // then places the printable corner at its offset from the sheet edge, as paintEvent does.
        painter.scale(1200 / 96.0, 1200 / 96.0);
        painter.translate(m.offsetX, m.offsetY);
        painter.drawPicture(0, 0, *qel::PreviewPages()[i]);
        painter.restore();
    }
    painter.end();
}

void TeDPrinter::ZachowajPngClick()
{
    const QString file = AskPreviewFile(QStringLiteral("Podgląd wydruku.png"), QStringLiteral("png: Obrazy PNG (*.png)"));
    if (file.isEmpty())
        return;
    // Saves only the page on screen, at the zoom chosen in the combo.
    if (!qel::RenderPreviewPage(current_, zoom_ / 100.0).save(file, "PNG"))
        RaiseError(QStringLiteral("Nie udało się zapisać pliku %1.").arg(file));
}

// Renders each page at zoom 1.0 and stops at the first file that fails, so the pages before it
// remain written.
bool TeDPrinter::SavePagesAsPng(const QString& folder) const
{
    qel::MakeFolder(folder);
    for (int i = 0; i < pageCount(); ++i) {
        if (!qel::RenderPreviewPage(i, 1.0).save(QDir(folder).filePath(QStringLiteral("page-%1.png").arg(i + 1)),
                                                 "PNG"))
            return false;
    }
    return true;
}
