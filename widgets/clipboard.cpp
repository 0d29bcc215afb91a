/*
 * Sets the clipboard text only when the running application is a QGuiApplication.
 */
#include "widgets/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

bool CopyToClipboard(const QString& text)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    QGuiApplication::clipboard()->setText(text);
    return true;
}
