/*
 * Loads and saves the backup-copy settings of the "Kopie zapasowe" section, storing flags as
 * "TAK"/"NIE". It also makes the small copies: each week's copy of a file is a hard link, an
 * atomic copy when linking fails, or the file itself renamed. Afterwards it can delete older
 * copies of the same file by age. MakeReplacementCopy instead keeps a single "Kopia " copy beside
 * a file about to be replaced.
 */
#include "core/small_copies.h"

#include "core/messages.h"
#include "core/settings.h"
#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "platform/datetime.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

const QString& Section()
{
    static const QString section = QStringLiteral("Kopie zapasowe");
    return section;
}

bool ReadFlag(const QString& name, bool defaultValue)
{
    // Blanks and case are ignored. Empty gives defaultValue, any listed word gives true, and
    // anything else, "nie" included, gives false.
    const QString text = qel::ReadSetting(Section(), name).trimmed().toLower();
    if (text.isEmpty())
        return defaultValue;
    for (const char* yes : {"tak", "1", "yes", "ok", "true", "prawda"})
        if (text == QLatin1StringView(yes))
            return true;
    return false;
}

void WriteFlag(const QString& name, bool value)
{
    // "TAK" also reads true through SettingTextIsTrue, since it compares lower-case "tak".
    qel::WriteSetting(Section(), name, value ? QStringLiteral("TAK") : QStringLiteral("NIE"));
}

}  // namespace

SmallCopySettings SmallCopySettings::Load()
{
    SmallCopySettings s;
    // Each member's initial value serves as the default for a missing setting.
    s.make = ReadFlag(QStringLiteral("Wykonuj małe kopie"), s.make);
    s.deleteOld = ReadFlag(QStringLiteral("Kasuj małe kopie automatycznie"), s.deleteOld);
    s.deleteAfterDays = qel::ReadSettingInt(Section(), QStringLiteral("Kasuj małe kopie po dniach"), s.deleteAfterDays);
    return s;
}

void SmallCopySettings::Save() const
{
    WriteFlag(QStringLiteral("Wykonuj małe kopie"), make);
    WriteFlag(QStringLiteral("Kasuj małe kopie automatycznie"), deleteOld);
    qel::WriteSettingInt(Section(), QStringLiteral("Kasuj małe kopie po dniach"), deleteAfterDays);
}

BigCopySettings BigCopySettings::Load()
{
    BigCopySettings s;
    s.make = ReadFlag(QStringLiteral("Wykonuj duże kopie"), s.make);
    s.deleteOld = ReadFlag(QStringLiteral("Kasuj duże kopie automatycznie"), s.deleteOld);
    s.askBeforeDelete = ReadFlag(QStringLiteral("Kasuj duże kopie zapytaj"), s.askBeforeDelete);
    s.everyDays = qel::ReadSettingInt(Section(), QStringLiteral("Duże kopie co dni"), s.everyDays);
    s.deleteAfterDays = qel::ReadSettingInt(Section(), QStringLiteral("Kasuj duże kopie po dniach"), s.deleteAfterDays);
    s.folder = qel::ReadSetting(Section(), QStringLiteral("Ścieżka kopii zapasowych"));
    return s;
}

void BigCopySettings::Save() const
{
    WriteFlag(QStringLiteral("Wykonuj duże kopie"), make);
    WriteFlag(QStringLiteral("Kasuj duże kopie automatycznie"), deleteOld);
    WriteFlag(QStringLiteral("Kasuj duże kopie zapytaj"), askBeforeDelete);
    qel::WriteSettingInt(Section(), QStringLiteral("Duże kopie co dni"), everyDays);
    qel::WriteSettingInt(Section(), QStringLiteral("Kasuj duże kopie po dniach"), deleteAfterDays);
    qel::WriteSetting(Section(), QStringLiteral("Ścieżka kopii zapasowych"), folder);
}

QString SmallCopyName(const QString& path)
{
    const QFileInfo info(path);
    const QDate today = qel::Today();
    // For 21 August 2002: 2002 % 100 = 2 and 7*8 + 21/7 = 59, so "Kopia 259 Faktury.dat". day/7
    // runs 0..4, so each month takes up to five numbers, starting at 7*month.
    return qel::WithTrailingSlash(info.absolutePath()) +
           QStringLiteral("Kopia %1%2 %3")
               .arg(today.year() % 100)
               .arg(7 * today.month() + today.day() / 7)
               .arg(info.fileName());
}

namespace {

void DeleteOldCopies(const QString& path, const QString& keep, int afterDays)
{
    const QFileInfo info(path);
    // Copies end in a space plus the file name.
    const QString suffix = u' ' + info.fileName();
    const TDateTime now = qel::ToDateTime(qel::Now());
    int count = 0;
    qint64 total = 0;
    const QFileInfoList files = QDir(info.absolutePath()).entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo& file : files) {
        const QString name = file.fileName();
        // The size test needs room for "Kopia " plus the suffix. It rejects the replacement copy
        // "Kopia Faktury.dat", 17 characters, which is under 6 + 12. The copy just made is skipped
        // as well.
        if (!name.startsWith(QStringLiteral("Kopia "), Qt::CaseInsensitive) ||
            !name.endsWith(suffix, Qt::CaseInsensitive) || name.size() < 6 + suffix.size() ||
            file.absoluteFilePath().compare(QFileInfo(keep).absoluteFilePath(), Qt::CaseInsensitive) == 0)
            continue;
        // The age is the difference of the two TDateTime values. Copies younger than afterDays are
        // kept.
        if (now - qel::ToDateTime(file.lastModified()) < afterDays)
            continue;
        // Size is taken before removal, for the summary. A failed removal is shown and the loop
        // goes on.
        const qint64 size = file.size();
        if (QFile::remove(file.absoluteFilePath())) {
            total += size;
            ++count;
        } else {
            ShowMessage(QStringLiteral("Nie udało się usunąć pliku!\r\n") + file.absoluteFilePath());
        }
    }
    // The summary appears only when something was deleted; kB uses integer division, so 2500 bytes
    // shows as 2.
    if (count > 0 && total > 0)
        ShowMessage(QStringLiteral("Usunąłem stare, niepotrzebne kopie zapasowe.\r\n"
                                   "Liczba usuniętych plików: %1\r\nZaoszczędziłem ogółem: %2 kB")
                        .arg(count)
                        .arg(total / 1000));
}

}  // namespace

bool MakeSmallCopy(const QString& path, bool move, bool cleanUp, QString* error)
{
    const SmallCopySettings settings = SmallCopySettings::Load();
    // A missing file or disabled small copies return false without touching error.
    if (!QFileInfo::exists(path) || !settings.make)
        return false;
    const QString copy = SmallCopyName(path);
    const auto fail = [&](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    // This week's older copy is removed first, because link, rename and the copy all need a free
    // target name.
    if (QFileInfo::exists(copy) && !QFile::remove(copy))
        return fail(QStringLiteral("nie można usunąć starszej kopii %1").arg(copy));
    if (move) {
        if (!QFile::rename(path, copy))
            return fail(QStringLiteral("nie można zmienić nazwy pliku na %1").arg(copy));
    } else if (::link(QFile::encodeName(path).constData(), QFile::encodeName(copy).constData()) != 0) {
        QString reason;
        if (!qel::CopyFileAtomically(path, copy, &reason))
            return fail(reason);
    }
    // Cleanup runs only after the copy was made.
    if (cleanUp && settings.deleteOld)
        DeleteOldCopies(path, copy, settings.deleteAfterDays);
    return true;
}

QString ReplacementCopyName(const QString& path)
{
    const QFileInfo info(path);
    return info.dir().filePath(QStringLiteral("Kopia ") + info.fileName());
}

QString MakeReplacementCopy(const QString& path, QString* error)
{
    // Anything but a regular file returns empty and leaves error untouched.
    if (!QFileInfo(path).isFile())
        return QString();
    const QString copy = ReplacementCopyName(path);
    QString reason;
    if (!qel::CopyFileAtomically(path, copy, &reason)) {
        if (error)
            *error = reason;
        return QString();
    }
    return copy;
}
