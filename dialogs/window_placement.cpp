/*
 * Chooses the owner of a new window and the place where it opens. PlaceWindow parents a parentless
 * window to that owner, lays it out with Prepare and moves it with CentredRect, over the owner or
 * over the screen. KeepCentre re-centres a grown window on the frame it recorded at construction.
 * OwnedWindow places a window when constructed and removes a parent it lent when destroyed.
 */
#include "dialogs/window_placement.h"

#include <QApplication>
#include <QLayout>
#include <QMetaClassInfo>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// A guarded pointer: it becomes null when the main window is deleted, so OwnerWindow never returns
// a deleted window.
QPointer<QWidget> gMainWindow;

bool CentredOnScreen(const QWidget& window)
{
    const QMetaObject* meta = window.metaObject();
    const int at = meta->indexOfClassInfo("Position");
    return at >= 0 && qstrcmp(meta->classInfo(at).value(), "ScreenCenter") == 0;
}

// A menu or a tool tip owns nothing: the window it belongs to does.
QWidget* NotAPopup(QWidget* w)
{
    // Climbs from a popup to its parent's window, repeating through nested menus; a popup without
    // a parent gives null.
    while (w && (w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip))
        w = w->parentWidget() ? w->parentWidget()->window() : nullptr;
    return w;
}

// How the window shows: laid out and sized as show() would size it, with the
// frame the platform gives it.
void Prepare(QWidget& window)
{
    window.ensurePolished();
    // Creates the native window before anything is measured.
    window.winId();
    if (QLayout* layout = window.layout())
        layout->activate();
    // A size the caller set explicitly (WA_Resized) is kept; only a window never resized takes its
    // size hint.
    if (!window.testAttribute(Qt::WA_Resized))
        window.adjustSize();
}

}  // namespace

namespace qel {

QWidget* OwnerWindow()
{
    if (QWidget* modal = NotAPopup(QApplication::activeModalWidget()))
        return modal;
    if (QWidget* active = NotAPopup(QApplication::activeWindow()))
        return active;
    return gMainWindow && gMainWindow->isVisible() ? gMainWindow.data() : nullptr;
}

void SetMainWindow(QWidget* window)
{
    gMainWindow = window;
}

QRect CentredRect(const QSize& size, const QRect& over, const QRect& area)
{
    QPoint at = over.topLeft() + QPoint((over.width() - size.width()) / 2, (over.height() - size.height()) / 2);
    // Example: a window 200 wide, centred over an owner at x 1800 that is 100 wide, lands at 1750;
    // in an area running from 0 to 1919 it is pulled back to 1920 - 200 = 1720.
    at.setX(std::max(area.left(), std::min(at.x(), area.right() + 1 - size.width())));
    at.setY(std::max(area.top(), std::min(at.y(), area.bottom() + 1 - size.height())));
    return QRect(at, size);
}

void PlaceWindow(QWidget& window, QWidget* owner)
{
    if (!window.isWindow())
        return;
    if (owner)
        owner = owner->window();
    // Passing Qt::Dialog with the new parent keeps the window top-level rather than a child
    // widget; a window that already has a parent keeps it.
    if (owner && owner != &window && !window.parentWidget())
        window.setParent(owner, window.windowFlags() | Qt::Dialog);
    if (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    QWidget* over = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    QScreen* screen = over ? over->screen() : window.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    Prepare(window);
    const QRect area = screen->availableGeometry();
    // The screen's free area is the target when the class asks for the screen centre, when there
    // is no owner, or when the owner is hidden.
    const QRect target = over && !CentredOnScreen(window) && over->isVisible() ? over->frameGeometry() : area;
    window.move(CentredRect(window.frameGeometry().size(), target, area).topLeft());
}

KeepCentre::KeepCentre(QWidget& window) : window_(&window), before_(window.frameGeometry())
{
}

KeepCentre::~KeepCentre()
{
    QWidget* window = window_.data();
    if (!window || !window->isWindow() || !window->isVisible() ||
        (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    // The margins are taken before the resize, so the new frame is the new client size plus the
    // same margins.
    const QSize margins = window->frameGeometry().size() - window->geometry().size();
    if (QLayout* layout = window->layout())
        layout->activate();
    const QSize size = window->size().expandedTo(window->sizeHint()).expandedTo(window->minimumSize());
    window->resize(size);
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : before_;
    window->move(CentredRect(size + margins, before_, area).topLeft());
}

OwnedWindow::OwnedWindow(QWidget& window, QWidget* owner) : window_(&window), hadParent_(window.parentWidget())
{
    PlaceWindow(window, owner);
}

OwnedWindow::~OwnedWindow()
{
    if (window_ && !hadParent_ && window_->parentWidget())
        window_->setParent(nullptr, window_->windowFlags());
}

}  // namespace qel
