/*
 * Sets up the application object's name, desktop identity and icon. It re-colours each top-level
 * window as it becomes active while low-colour mode is on, and turns an exception thrown during
 * event delivery into a message shown with the normal cursor.
 */
#include "app/application.h"

#include "app/low_colour.h"
#include "core/cursors.h"
#include "core/messages.h"

#include <QEvent>
#include <QIcon>
#include <QWidget>

TqelApplication::TqelApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Mirtal"));
    setApplicationDisplayName(QStringLiteral("Mirtal"));
    setQuitOnLastWindowClosed(true);
    // The installed menu entry and icon: the desktop matches the windows to them by this name.
    setDesktopFileName(QStringLiteral("pl.qel.Mirtal"));
    setWindowIcon(QIcon::fromTheme(QStringLiteral("pl.qel.Mirtal")));
}

bool TqelApplication::notify(QObject* receiver, QEvent* event)
{
    // Only top-level windows are re-coloured, on every activation and before the event itself is
    // delivered, so children added since the last activation are covered too.
    if (lowColour_ && event->type() == QEvent::WindowActivate) {
        if (auto* w = qobject_cast<QWidget*>(receiver); w && w->isWindow())
            ApplySystemColours(w);
    }
    // A caught exception is shown and the event is reported as not handled (false).
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        AppEvents1Exception(error);
    }
    return false;
}

void AppEvents1Exception(const QString& message)
{
    // The cursor comes back first, so the message is not shown under the busy cursor the failed
    // work may have left.
    qel::RestoreNormalCursor();
    ShowMessage(message);
}

void AppEvents1Exception(const std::exception& error)
{
    AppEvents1Exception(ErrorMessageOf(error));
}
