/*
 * Presses Tab through a shown window and records which named component holds the focus after each
 * press, then compares a wanted order against that record. TabWalk gives the raw sequence.
 * TabFollows starts it at the first wanted name and keeps only the names it lists before
 * comparing.
 */
#include "tab_walk.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace {

// Climbs from the focused widget toward the window and returns the first name not starting with
// "qt_"; empty when nothing below the window is named.
QString NameOf(const QWidget* widget, const QWidget* window)
{
    for (const QWidget* w = widget; w && w != window; w = w->parentWidget()) {
        const QString name = w->objectName();
        if (!name.isEmpty() && !name.startsWith(QStringLiteral("qt_")))
            return name;
    }
    return {};
}

}  // namespace

QStringList TabWalk(QWidget* window, const QString& first, int limit)
{
    QStringList names;
    auto* start = window->findChild<QWidget*>(first);
    if (!start)
        return names;
    // Showing and activating the window lets setFocus take effect and the key clicks reach a
    // focused widget.
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    start->setFocus(Qt::TabFocusReason);
    // The widget that really took the focus is kept, which may differ from start, and the walk
    // stops when Tab brings the focus back to it.
    QWidget* const startFocus = QApplication::focusWidget();
    names << NameOf(startFocus, window);
    for (int step = 0; step < limit; ++step) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus)
            break;
        QTest::keyClick(focus, Qt::Key_Tab);
        focus = QApplication::focusWidget();
        if (!focus || focus == startFocus)
            break;
        // A list that Tab moves through counts once a stay.
        if (const QString name = NameOf(focus, window); names.last() != name)
            names << name;
    }
    return names;
}

::testing::AssertionResult TabFollows(QWidget* window, const QStringList& expected)
{
    if (expected.isEmpty())
        return ::testing::AssertionFailure() << "no components named";
    // Names outside the expected list are filtered out, so unlisted components between them do not
    // matter; a wanted name that is never reached, or one reached twice, makes the lists differ.
    const QStringList walked = TabWalk(window, expected.first());
    QStringList seen;
    for (const QString& name : walked)
        if (expected.contains(name))
            seen << name;
    if (seen == expected)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "Tab reaches " << seen.join(QStringLiteral(", ")).toStdString()
                                         << "\n  expected " << expected.join(QStringLiteral(", ")).toStdString()
                                         << "\n  whole walk " << walked.join(QStringLiteral(", ")).toStdString();
}
