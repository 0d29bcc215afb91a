#include "dialogs/window_placement.h"

#include "dialogs/warning_dialog.h"
#include "dialogs/window_prompts.h"
#include "core/messages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace {

QRect ScreenArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// An owner off the screen's centre, so that "over the owner" and "on the
// screen" differ; the main window of last resort while the test runs.
class Owner {
public:
    Owner()
    {
        window.setObjectName(QStringLiteral("owner"));
        window.resize(300, 200);
        window.move(ScreenArea().topLeft() + QPoint(30, 40));
        window.show();
        window.activateWindow();
        QApplication::processEvents();
        qel::SetMainWindow(&window);
    }
    ~Owner() { qel::SetMainWindow(nullptr); }
    QWidget window;
};

// Where a modal window stood and whose it was while it was open.
struct Seen {
    QWidget* parent = nullptr;
    QRect frame;
};

Seen ExecScripted(QDialog& dialog)
{
    Seen seen;
    qel::ScriptedPrompts script;
    qel::Reply r;
    r.act = [&](QDialog& d) {
        seen.parent = d.parentWidget();
        seen.frame = d.frameGeometry();
    };
    script.answer(r);
    qel::ExecModal(dialog);
    return seen;
}

void ExpectCentredOver(const QRect& inner, const QRect& outer)
{
    EXPECT_LE(std::abs(inner.center().x() - outer.center().x()), 1) << inner.x() << "," << inner.y() << " " << inner.width() << "x" << inner.height() << " in " << outer.x() << "," << outer.y() << " " << outer.width() << "x" << outer.height();
    EXPECT_LE(std::abs(inner.center().y() - outer.center().y()), 1) << inner.x() << ',' << inner.y();
}

}  // namespace

TEST(WindowPlacement, CentredRectStaysInsideTheArea)
{
    const QRect area(0, 0, 800, 600);
    struct Case {
        QSize size;
        QRect over;
        QPoint at;
    } cases[] = {
        {{200, 100}, area, {300, 250}},                       // centred on the screen
        {{200, 100}, {100, 100, 300, 200}, {150, 150}},       // centred over an owner
        {{200, 100}, {700, 550, 100, 50}, {600, 500}},        // kept inside at the right and bottom
        {{200, 100}, {-50, -40, 60, 40}, {0, 0}},             // and at the left and top
        {{1000, 700}, {100, 100, 300, 200}, {0, 0}},          // larger than the screen: its corner shows
    };
    for (const Case& c : cases) {
        const QRect r = qel::CentredRect(c.size, c.over, area);
        EXPECT_EQ(r.topLeft(), c.at) << c.over.x() << ',' << c.over.y();
        EXPECT_EQ(r.size(), c.size);
    }
}

TEST(WindowPlacement, ModalWindowOpensOverItsOwnerAndBelongsToItWhileOpen)
{
    Owner owner;
    QDialog dialog;
    dialog.resize(160, 90);
    const Seen seen = ExecScripted(dialog);
    EXPECT_EQ(seen.parent, &owner.window);
    ExpectCentredOver(seen.frame, owner.window.frameGeometry());
    // A dialog on the stack never stays a child of a window that may go first.
    EXPECT_EQ(dialog.parentWidget(), nullptr);
    EXPECT_TRUE(dialog.isWindow());
}

TEST(WindowPlacement, AMenuOwnsNothingItsWindowDoes)
{
    Owner owner;
    QMenu menu(&owner.window);
    menu.addAction(QStringLiteral("Opcje"));
    menu.popup(owner.window.mapToGlobal(QPoint(10, 10)));
    QApplication::processEvents();
    EXPECT_EQ(qel::OwnerWindow(), &owner.window);
    QDialog dialog;
    dialog.resize(160, 90);
    const Seen seen = ExecScripted(dialog);
    EXPECT_EQ(seen.parent, &owner.window);
    ExpectCentredOver(seen.frame, owner.window.frameGeometry());
    menu.close();
    // A menu that closed leaves no window active: the main window owns what opens next.
    QApplication::setActiveWindow(nullptr);
    EXPECT_EQ(qel::OwnerWindow(), &owner.window);
}

TEST(WindowPlacement, TheMessageDialogOpensOnTheScreensCentreWithItsFinalSize)
{
    Owner owner;
    for (const char* message : {"Krótko.", "Długi komunikat\r\nz wieloma liniami\r\nszczegółów\r\ni jeszcze jedną"}) {
        TeQelWarningDialog dialog;
        dialog.SetupFromMessage(QString::fromUtf8(message));
        const qel::OwnedWindow owned(dialog);
        EXPECT_EQ(dialog.parentWidget(), &owner.window) << message;
        ExpectCentredOver(dialog.frameGeometry(), ScreenArea());
        dialog.show();
        QApplication::processEvents();
        // Shown, it keeps the size it was placed with, so it stays centred.
        ExpectCentredOver(dialog.frameGeometry(), ScreenArea());
        dialog.reject();
    }
}

TEST(WindowPlacement, WithoutAnOwnerAWindowOpensOnTheScreensCentre)
{
    QDialog dialog;
    dialog.resize(200, 120);
    qel::PlaceWindow(dialog, nullptr);
    EXPECT_EQ(dialog.parentWidget(), nullptr);
    ExpectCentredOver(dialog.frameGeometry(), ScreenArea());
}

// A part shown in an open window: it grows about its centre, not to the right
// and down, and no further than the screen.
TEST(WindowPlacement, AWindowThatGrowsKeepsItsCentre)
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* part = new QWidget(&dialog);
    part->setMinimumSize(500, 400);
    part->hide();
    layout->addWidget(new QLabel(QStringLiteral("Kolejne spłaty:"), &dialog));
    layout->addWidget(part);
    dialog.resize(200, 100);
    qel::PlaceWindow(dialog, nullptr);
    dialog.show();
    QApplication::processEvents();
    const QRect before = dialog.frameGeometry();
    {
        qel::KeepCentre keep(dialog);
        part->show();
    }
    EXPECT_GE(dialog.width(), 500);
    EXPECT_GE(dialog.height(), 400);
    ExpectCentredOver(dialog.frameGeometry(), before);
    {
        qel::KeepCentre keep(dialog);
        part->setMinimumSize(5000, 300);  // wider than the screen: its left edge stays on it
    }
    EXPECT_EQ(dialog.frameGeometry().left(), ScreenArea().left());
    dialog.hide();
}
