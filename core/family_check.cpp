/*
 * Detects other programs of the family that run on the same home folder and, when asked, lets the
 * user wave that through. FamilyCheck takes the executables running from QelHome,
 * RunningFamilyPrograms filters them by their identity, and a guarded question decides the result.
 */
#include "core/family_check.h"

#include "core/messages.h"
#include "platform/app_identity.h"
#include "platform/paths.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// The family's launcher program, which runs beside the others by design.
const QString kFamilyLauncher = QStringLiteral("qelstart");

bool IsFamilyLauncher(const QString& fileName)
{
    const QString base = QFileInfo(fileName).completeBaseName();
    return base.compare(kFamilyLauncher, Qt::CaseInsensitive) == 0;
}

}  // namespace

bool IsInstallerFile(const QString& fileName)
{
    return fileName.endsWith(QStringLiteral("instaluj.exe"), Qt::CaseInsensitive) ||
           fileName.endsWith(QStringLiteral("instaluj"), Qt::CaseInsensitive);
}

QStringList RunningFamilyPrograms(const QString& ownPath, const QStringList& running)
{
    QStringList names;
    const QString own = QFileInfo(ownPath).canonicalFilePath();
    for (const QString& path : running) {
        const QString fileName = QFileInfo(path).fileName();
        // Canonical paths skip this program even when it is reached through a link or a
        // differently spelled path. The launcher and the installers are recognised by file name
        // alone.
        if (QFileInfo(path).canonicalFilePath() == own || IsFamilyLauncher(fileName) || IsInstallerFile(fileName))
            continue;
        const TNazwaAplikacji id = qel::ReadApplicationIdentity(path);
        // Only executables whose company name contains "qel", in any case, are counted; anything
        // else running from the home is ignored.
        if (!id.companyName.contains(QStringLiteral("qel"), Qt::CaseInsensitive))
            continue;
        names.append(id.displayName);
    }
    return names;
}

FamilyCheckResult FamilyCheck(bool ask, bool stop)
{
    FamilyCheckResult result;
    const QStringList names =
        RunningFamilyPrograms(QCoreApplication::applicationFilePath(), qel::RunningExecutables(qel::QelHome()));
    if (names.isEmpty())
        return result;
    result.othersRun = true;
    if (!ask)
        return result;
    const QString head = QStringLiteral(
        "Uwaga! Inny program Qel, korzystający z tego samego zestawu danych, jest już uruchomiony. "
        "Czy na pewno chcesz kontynuować?");
    const QString detail = QStringLiteral(
        "Zalecamy, aby w jednej chwili tylko jeden z programów Qel był uruchomiony. Zapewni to "
        "integralność danych i zapobiegnie kłopotom.\r\nUruchomiony program:\r\n") +
        names.join(QStringLiteral("\r\n"));
    // Confirming clears othersRun so the caller goes on; declining keeps it true and sets
    // stopProgram only when stop was asked for.
    if (ShowGuardedQuestion(head + QStringLiteral("\r\n") + detail))
        result.othersRun = false;
    else if (stop)
        result.stopProgram = true;
    return result;
}
