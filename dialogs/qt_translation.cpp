/*
 * Sets the Polish locale as the default and installs Qt's Polish translation once per application,
 * named so that later calls find it.
 */
#include "dialogs/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace qel {

bool InstallQtTranslation()
{
    const QLocale polish(QLocale::Polish, QLocale::Poland);
    QLocale::setDefault(polish);
    QCoreApplication* app = QCoreApplication::instance();
    const QString name = QStringLiteral("qtbase_pl");
    // A repeated call finds the named translator and returns true without loading again. Without
    // an application, the call returns false.
    if (!app || app->findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly))
        return app != nullptr;
    auto* translator = new QTranslator(app);
    translator->setObjectName(name);
    if (!translator->load(polish, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // A translator that failed to load is deleted, not installed.
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

}  // namespace qel
