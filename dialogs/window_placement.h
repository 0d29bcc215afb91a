#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

// Where a window opens: every window has an owner it stays above, and opens
// centred on the screen or over that owner, whole inside the screen's free area.
// A class centred on the screen says so with Q_CLASSINFO("Position", "ScreenCenter");
// any other window is centred over its owner (on the screen when it has none).
namespace qel {

// The window new windows belong to: the modal window on top, else the active
// one (for a menu, the window the menu belongs to), else the main window.
QWidget* OwnerWindow();

// The launcher, owner of last resort (a menu that just closed leaves no window active).
void SetMainWindow(QWidget* window);

// Gives a top-level window its owner (none keeps what it has) and moves it to
// its place; a maximised window keeps its place. The window is laid out first,
// so the size it opens with is the one centred.
void PlaceWindow(QWidget& window, QWidget* owner);

// For the time parts of a shown window appear: afterwards the window has the
// size its layout asks for (it never shrinks) and its centre where it was,
// whole inside the screen's free area, rather than having grown to the right
// and down.
class KeepCentre {
public:
    explicit KeepCentre(QWidget& window);
    ~KeepCentre();
    KeepCentre(const KeepCentre&) = delete;
    KeepCentre& operator=(const KeepCentre&) = delete;

private:
    QPointer<QWidget> window_;
    QRect before_;  // the frame
};

// For the time a window is shown modally: it has its owner and its place. A
// window that had no parent has none again afterwards, so a dialog on the stack
// never belongs to a window that may go first.
class OwnedWindow {
public:
    explicit OwnedWindow(QWidget& window, QWidget* owner = OwnerWindow());
    ~OwnedWindow();
    OwnedWindow(const OwnedWindow&) = delete;
    OwnedWindow& operator=(const OwnedWindow&) = delete;

private:
    QPointer<QWidget> window_;  // a window deleted on close is gone afterwards
    bool hadParent_;
};

// A rectangle of `size` centred over `over`, moved inside `area` (its top-left
// corner wins when it is larger than the area).
QRect CentredRect(const QSize& size, const QRect& over, const QRect& area);

}  // namespace qel
