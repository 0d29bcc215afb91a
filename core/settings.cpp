/*
 * Reads and writes the program's settings in three layers: raw registry access by hive number,
 * per-section access below "Software\QEL\" in the current-user hive, and access to ini files. The
 * combined Qel* functions look in qel.ini first and fall back on the registry section, and their
 * writes go to both. Each registry access clears the session's shared error slot, stores the key's
 * error there on failure, and then reports any hive damage met on the way. Failed string and
 * integer writes also go through ShowRegistryFailure, which shows at most one suppressible message
 * a run.
 */
#include "core/settings.h"

#include "core/messages.h"
#include "core/session.h"
#include "platform/clock.h"
#include "platform/datetime.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/registry.h"

#include <QSet>

namespace qel {

namespace {

// One error slot in the current session, shared by every function here; returning a reference lets
// callers assign to it directly.
QString& LastError() { return CurrentSession().lastRegistryError; }

// A damaged hive file was read as far as it went: tell the user once where
// the copy of the damaged file is.
void ReportRegistryDamage()
{
    for (const RegistryDamage& damage : TakeRegistryDamage()) {
        QString message = QStringLiteral("Plik rejestru programu był uszkodzony! Odczytałem z niego wszystko, co się dało.\r\n"
                                         "plik: ") + damage.file;
        // An empty copy path selects the wording that says no copy of the damaged file could be
        // kept.
        message += damage.copy.isEmpty() ? QStringLiteral("\r\nNie udało się zachować kopii uszkodzonego pliku.")
                                         : QStringLiteral("\r\nkopia uszkodzonego pliku: ") + damage.copy;
        ShowMessage(message);
    }
}

// A None value, or any type not listed, gives an empty string, which RegReadValue then turns into
// the caller's default.
QString ValueText(const RegValue& value)
{
    switch (value.type) {
    case RegType::String:
        return value.text;
    case RegType::ExpandString:
        return QStringLiteral("*** ext string ***");
    case RegType::Integer:
        // The cast makes a stored 0xFFFFFFFF read back as "-1", matching RegWriteInteger's cast of
        // negative numbers.
        return QString::number(static_cast<qint32>(value.number));
    case RegType::Bytes: {
        // A shorter value counts as padded with zero bytes.
        quint32 n = 0;
        // Byte 0 ends up lowest (little-endian). For bytes {0x01, 0x02}: i=3 and i=2 add zeros,
        // i=1 gives 0x02, i=0 gives (0x02 << 8) | 0x01 = 513.
        for (int i = 3; i >= 0; --i)
            n = (n << 8) | (i < value.bytes.size() ? static_cast<quint8>(value.bytes[i]) : 0u);
        return QString::number(static_cast<qint32>(n));
    }
    case RegType::None:
        break;
    }
    return {};
}

template <typename Write>
bool WriteRegistry(int hive, const QString& key, Write write)
{
    // Cleared first, so a successful write leaves no stale reason from an earlier access.
    LastError().clear();
    RegistryKey reg(HiveFromNumber(hive));
    // The write callback runs only when the key opened, because of the short-circuit &&. Writes
    // open with true, while reads open with false.
    const bool ok = reg.open(key, true) && write(reg);
    // Damage is reported whether or not the write succeeded, and before any failure message.
    ReportRegistryDamage();
    if (!ok) {
        ShowRegistryFailure(reg.error());
        // The message's own registry accesses must not wipe the reason.
        LastError() = reg.error();
    }
    return ok;
}

bool ListNames(int hive, const QString& key, QStringList& names, bool subkeys)
{
    LastError().clear();
    // Cleared up front, so a key that cannot be opened leaves an empty list, not the caller's old
    // contents.
    names.clear();
    RegistryKey reg(HiveFromNumber(hive));
    const bool ok = reg.open(key, false);
    if (ok)
        names = subkeys ? reg.subkeyNames() : reg.valueNames();
    else
        LastError() = reg.error();
    ReportRegistryDamage();
    return ok;
}

int ParsedInt(const QString& text, int defaultValue)
{
    bool ok = false;
    // Surrounding blanks are ignored: " 12 " gives 12. "12a" or "" fails to parse and gives
    // defaultValue.
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : defaultValue;
}

}  // namespace

// ---- Registry level ----

QString RegReadValue(int hive, const QString& key, const QString& name, const QString& defaultValue)
{
    LastError().clear();
    QString result = defaultValue;
    RegistryKey reg(HiveFromNumber(hive));
    if (reg.open(key, false))
        result = ValueText(reg.value(name));
    else
        LastError() = reg.error();
    ReportRegistryDamage();
    // An empty result comes from a key that would not open, a missing value or an empty stored
    // string. All three give the default, so an empty stored string cannot be told apart from a
    // missing one.
    return result.isEmpty() ? defaultValue : result;
}

bool RegWriteString(int hive, const QString& key, const QString& name, const QString& text)
{
    return WriteRegistry(hive, key, [&](RegistryKey& reg) { return reg.writeString(name, text); });
}

bool RegWriteInteger(int hive, const QString& key, const QString& name, int number)
{
    // The int keeps its bit pattern as unsigned, so -1 is stored as 0xFFFFFFFF.
    return WriteRegistry(hive, key, [&](RegistryKey& reg) { return reg.writeInteger(name, static_cast<quint32>(number)); });
}

bool RegValueNames(int hive, const QString& key, QStringList& names)
{
    return ListNames(hive, key, names, false);
}

bool RegSubkeyNames(int hive, const QString& key, QStringList& names)
{
    return ListNames(hive, key, names, true);
}

bool RegDeleteKey(int hive, const QString& key)
{
    LastError().clear();
    RegistryKey reg(HiveFromNumber(hive));
    // The key is deleted by path without opening it first. Deletions record the error but, unlike
    // writes, show no failure message.
    const bool ok = reg.deleteKey(key);
    if (!ok)
        LastError() = reg.error();
    ReportRegistryDamage();
    return ok;
}

bool RegDeleteValue(int hive, const QString& key, const QString& name)
{
    LastError().clear();
    RegistryKey reg(HiveFromNumber(hive));
    // The value is deleted only when the key opened.
    const bool ok = reg.open(key, false) && reg.deleteValue(name);
    if (!ok)
        LastError() = reg.error();
    ReportRegistryDamage();
    return ok;
}

QString LastRegistryError()
{
    return LastError();
}

// ---- Section level ----

QString SectionKey(const QString& section)
{
    return QStringLiteral("Software\\QEL\\") + section;
}

QString ReadSetting(const QString& section, const QString& name, const QString& defaultValue)
{
    return RegReadValue(kHiveCurrentUser, SectionKey(section), name, defaultValue);
}

bool WriteSetting(const QString& section, const QString& name, const QString& text)
{
    return RegWriteString(kHiveCurrentUser, SectionKey(section), name, text);
}

bool ReadSettingBool(const QString& section, const QString& name, bool defaultValue)
{
    // The default goes in as "True" or "False", so a missing value still parses to defaultValue.
    return SettingTextIsTrue(ReadSetting(section, name, SettingBoolText(defaultValue)));
}

bool WriteSettingBool(const QString& section, const QString& name, bool value)
{
    return WriteSetting(section, name, SettingBoolText(value));
}

int ReadSettingInt(const QString& section, const QString& name, int defaultValue)
{
    // No default text is passed: a missing value reads as "", fails ParsedInt and gives
    // defaultValue.
    return ParsedInt(ReadSetting(section, name), defaultValue);
}

bool WriteSettingInt(const QString& section, const QString& name, int value)
{
    return WriteSetting(section, name, QString::number(value));
}

// ---- Ini level ----

QString QelIniPath()
{
    return MapWindowsPath(QStringLiteral("c:\\qel.ini"));
}

QString IniReadString(const QString& file, const QString& section, const QString& name, const QString& defaultValue)
{
    // Only an absent key gives the default; a key that is present but empty returns "".
    if (!ProfileHasKey(file, section, name))
        return defaultValue;
    // Truncation happens before the '~' to '"' swap, so the 200-character limit counts stored
    // characters.
    QString value = ReadProfileString(file, section, name).left(kIniValueLimit);
    return value.replace(u'~', u'"');
}

bool IniWriteString(const QString& file, const QString& section, const QString& name, const QString& text)
{
    // The replace works on this local copy, so the caller's text is left unchanged. A literal '~'
    // in text comes back as '"' when read.
    QString stored = text;
    return WriteProfileString(file, section, name, stored.replace(u'"', u'~'));
}

int IniReadInt(const QString& file, const QString& section, const QString& name, int defaultValue)
{
    return ParsedInt(IniReadString(file, section, name), defaultValue);
}

bool IniWriteInt(const QString& file, const QString& section, const QString& name, int value)
{
    return IniWriteString(file, section, name, QString::number(value));
}

bool IniReadBool(const QString& file, const QString& section, const QString& name, bool defaultValue)
{
    // A value that is there, even an empty one, is read as it stands: empty is false.
    if (!ProfileHasKey(file, section, name))
        return defaultValue;
    return SettingTextIsTrue(IniReadString(file, section, name));
}

bool IniWriteBool(const QString& file, const QString& section, const QString& name, bool value)
{
    return IniWriteString(file, section, name, SettingBoolText(value));
}

// ---- Combined ----

QString QelReadString(const QString& section, const QString& name, const QString& defaultValue)
{
    const QString fromIni = IniReadString(QelIniPath(), section, name);
    // Only a non-empty ini value wins; an empty one, even if present, falls through to the
    // registry.
    return fromIni.isEmpty() ? ReadSetting(section, name, defaultValue) : fromIni;
}

bool QelReadBool(const QString& section, const QString& name, bool defaultValue)
{
    // The registry value is read first, on every call, and serves as the ini default. A present
    // but empty ini entry reads false and overrides the registry.
    return IniReadBool(QelIniPath(), section, name, ReadSettingBool(section, name, defaultValue));
}

int QelReadInt(const QString& section, const QString& name, int defaultValue)
{
    // A present but empty or unparsable ini entry gives the registry's value, unlike QelReadBool.
    return IniReadInt(QelIniPath(), section, name, ReadSettingInt(section, name, defaultValue));
}

void QelWriteString(const QString& section, const QString& name, const QString& text)
{
    // Both results are ignored; a registry failure is still shown through WriteRegistry.
    WriteSetting(section, name, text);
    IniWriteString(QelIniPath(), section, name, text);
}

void QelWriteBool(const QString& section, const QString& name, bool value)
{
    QelWriteString(section, name, SettingBoolText(value));
}

void QelWriteInt(const QString& section, const QString& name, int value)
{
    QelWriteString(section, name, QString::number(value));
}

// ---- Conventions ----

bool SettingTextIsTrue(const QString& text)
{
    // Lower-cased but not trimmed: " true" counts as false.
    const QString t = text.toLower();
    return t == QStringLiteral("1") || t == QStringLiteral("true") || t == QStringLiteral("tak") || t == QStringLiteral("yes");
}

QString SettingBoolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// ---- The registry failure message ----

void ShowRegistryFailure(const QString& reason)
{
    Session& session = CurrentSession();
    QSet<QString>& silencedThisRun = session.silencedRegistryKeys;
    QString& showing = session.showingRegistryKey;
    // The silence key carries today's day number, so ticking "don't show again" lasts only for
    // that day's key.
    const QString key = QStringLiteral("RegSaveErr") + QString::number(static_cast<int>(ToDateTime(Today())));
    if (silencedThisRun.contains(key))
        return;
    // A non-empty showing value means this call came from inside ShowSuppressibleMessage below.
    if (!showing.isEmpty()) {
        // Only the message's own don't-show-again write can fail while it is up:
        // the user ticked the box, so keep the silence in memory at least.
        silencedThisRun.insert(showing);
        return;
    }
    // One failure rarely comes alone (every setting of the start-up fails the
    // same way): the user is told once a run.
    if (session.registryFailureTold)
        return;
    // Set before the message is shown, so later failures in this run return early.
    session.registryFailureTold = true;
    showing = key;
    ShowSuppressibleMessage(QStringLiteral("Nie udała się wymiana danych z Rejestrem Windows! ") + reason +
                                QStringLiteral("\r\nUstawienia programu nie zostaną zapamiętane. Do końca tej pracy "
                                               "z programem ten komunikat się nie powtórzy."),
                            key, true);
    // Cleared once the message returns, so the re-entry check above applies only while it is on
    // screen.
    showing.clear();
}

}  // namespace qel
