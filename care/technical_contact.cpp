/*
 * Builds the technical contact message: the facts about the program and this machine, the subject
 * names, and the marked-up document that carries them. GatherTechnicalFacts reads the program
 * identity, then os-release, meminfo and the network-interface folder from the paths in
 * FactSources. It asks lpstat for printers unless a replacement function is given, and pairs the
 * values with TechnicalFactNames by position. ComposeTechnicalContact lays out the subject, the
 * typed text, the sender rows and these facts as mark-up, then expands its tokens.
 */
#include "care/technical_contact.h"

#include "core/database.h"
#include "platform/app_identity.h"
#include "text/format.h"
#include "text/markup_text.h"
#include "text/strings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>

namespace {

// Shown for any value that is empty or only whitespace.
const QString kMissing = QStringLiteral("-");
// lpstat gets at most three seconds before it counts as not answering.
constexpr int kLpstatWaitMs = 3000;

// A value of blanks counts as missing, but a value with text is returned untrimmed.
QString OrMissing(const QString& value)
{
    return value.trimmed().isEmpty() ? kMissing : value;
}

// An unreadable or absent file gives an empty text, which the parsers below treat as not found.
QString ReadText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// KEY=value lines of os-release, the value's quotes dropped.
QString OsReleaseValue(const QString& text, const QString& key)
{
    for (const QString& line : text.split(u'\n')) {
        // The key must be followed directly by "=", so VERSION does not match a VERSION_ID line.
        if (!line.startsWith(key + u'='))
            continue;
        QString value = line.mid(key.size() + 1).trimmed();
        // For example, PRETTY_NAME="Some OS 1" gives Some OS 1; quotes of different kinds at the
        // two ends are kept. Only the first matching line counts.
        if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return QString();
}

// PRETTY_NAME wins. Otherwise NAME and VERSION are joined by a blank and trimmed, so one missing
// part leaves no stray blank, and "-" is given when both are missing.
QString SystemName(const QString& osRelease)
{
    const QString text = ReadText(osRelease);
    const QString pretty = OsReleaseValue(text, QStringLiteral("PRETTY_NAME"));
    if (!pretty.isEmpty())
        return pretty;
    return OrMissing(
        (OsReleaseValue(text, QStringLiteral("NAME")) + u' ' + OsReleaseValue(text, QStringLiteral("VERSION")))
            .trimmed());
}

// "Name:   123 kB" lines of /proc/meminfo, in bytes; -1 when absent.
qint64 MeminfoBytes(const QString& text, const QString& key)
{
    for (const QString& line : text.split(u'\n')) {
        // The ":" after the key keeps a key from matching a longer key that begins the same way.
        if (!line.startsWith(key + u':'))
            continue;
        const QStringList parts = line.mid(key.size() + 1).split(u' ', Qt::SkipEmptyParts);
        bool ok = false;
        const qint64 kilobytes = parts.value(0).toLongLong(&ok);
        // For example, "MemTotal:  8000 kB" gives 8192000; a first word that is not a number gives
        // -1.
        return ok ? kilobytes * 1024 : -1;
    }
    return -1;
}

QString MemoryText(const QString& meminfo)
{
    const QString text = ReadText(meminfo);
    const qint64 total = MeminfoBytes(text, QStringLiteral("MemTotal"));
    const qint64 available = MeminfoBytes(text, QStringLiteral("MemAvailable"));
    const qint64 swap = MeminfoBytes(text, QStringLiteral("SwapTotal"));
    // Any missing line, or a zero total that would divide by zero below, gives "-".
    if (total <= 0 || available < 0 || swap < 0)
        return kMissing;
    // For example, a total of 8000 kB with 2000 kB available gives a load of 75.
    const int load = static_cast<int>((total - available) * 100 / total);
    // The virtual size is RAM plus swap; the doubled %% prints one percent sign.
    return SafeFormat(QStringLiteral("%s, wirtualnie %s (na dysku %s), wykorzystane %d%%"), qel::SizeFormat(total),
                      qel::SizeFormat(total + swap), qel::SizeFormat(swap), load);
}

QString NetworkText(const QString& folder)
{
    // Interface names in name order with the loopback lo dropped; for example, eth0, lo, wlan0
    // gives "eth0; wlan0".
    QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    names.removeAll(QStringLiteral("lo"));
    return OrMissing(names.join(QStringLiteral("; ")));
}

}  // namespace

QStringList CupsPrinterNames()
{
    QProcess lpstat;
    lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-e")});
    // A timeout, a crash or a non-zero exit all count as no answer. kill and the second wait end
    // the process before the QProcess object is destroyed.
    if (!lpstat.waitForFinished(kLpstatWaitMs) || lpstat.exitStatus() != QProcess::NormalExit ||
        lpstat.exitCode() != 0) {
        lpstat.kill();
        lpstat.waitForFinished();
        return {};
    }
    // One printer per output line, with empty lines dropped.
    return QString::fromLocal8Bit(lpstat.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

QStringList TechnicalFactNames()
{
    return {QStringLiteral("program"), QStringLiteral("wersja"),     QStringLiteral("data"),
            QStringLiteral("system"),  QStringLiteral("jądro"),      QStringLiteral("RAM i dysk"),
            QStringLiteral("drukarka"), QStringLiteral("sieć")};
}

// The value list must keep the order and count of TechnicalFactNames, eight each, because the two
// are paired by index.
std::vector<TechnicalFact> GatherTechnicalFacts(const FactSources& sources)
{
    const TNazwaAplikacji own = qel::OwnApplicationIdentity();
    // An empty printers function falls back to asking CUPS.
    const QStringList printers = sources.printers ? sources.printers() : CupsPrinterNames();
    const QStringList values = {
        OrMissing(ProperCase(own.productName + QStringLiteral(", ") + own.companyName)),
        OrMissing(ProperCase(own.version)),
        OrMissing(ProperCase(own.comments)),
        SystemName(sources.osRelease),
        OrMissing(QSysInfo::kernelType() + u' ' + QSysInfo::kernelVersion()),
        MemoryText(sources.meminfo),
        OrMissing(printers.join(QStringLiteral(", "))),
        NetworkText(sources.networkInterfaces),
    };
    const QStringList names = TechnicalFactNames();
    std::vector<TechnicalFact> facts;
    for (qsizetype i = 0; i < names.size(); ++i)
        facts.push_back({names[i], values[i]});
    return facts;
}

QString ContactSubjectName(ContactSubject subject)
{
    switch (subject) {
    case ContactSubject::Technical:
        return QStringLiteral("Kontakt techniczny");
    case ContactSubject::Wish:
        return QStringLiteral("Vevaz Iveva");
    // None and Orders both take the general name.
    default:
        return QStringLiteral("Kontakt ogólny");
    }
}

QString ComposeTechnicalContact(ContactSubject subject, const QString& message,
                                const std::vector<TechnicalFact>& sender, const std::vector<TechnicalFact>& facts)
{
    const QString rowFormat = QStringLiteral("%s:   <b>%s</b><br>");
    // The lines of a typed message, whichever line ends the edit gave them, stay lines.
    QString lines = message;
    // For example, "a\r\nb\nc" becomes "a\r\nb\r\nc". Folding every CRLF to LF first keeps the
    // second replace from doubling the carriage return.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
    QString doc = QStringLiteral("<br><center><titlefont>Qel: ") + ContactSubjectName(subject) +
                  QStringLiteral("<textfont><br>wygenerowano dnia: <b>[DATA]</b><br><left><hr>");
    doc += QStringLiteral("<br>-<br><left><textFont><b>Treść wiadomości:</b><br>") + OneLineText(lines) +
           QStringLiteral("<hr>");
    doc += QStringLiteral("<br>-<br><hr><textfont>wysyłający:<br>");
    for (const TechnicalFact& row : sender)
        doc += SafeFormat(rowFormat, row.name, row.value);
    doc += QStringLiteral("<br>-<br><opisfont></i><hr>informacje techniczne:<br>");
    for (const TechnicalFact& row : facts)
        doc += SafeFormat(rowFormat, row.name, row.value);
    // Expanding last fills [DATA] with the date; a token the user typed in the message, or one
    // inside a fact, is expanded too.
    return ExpandTemplateTokens(doc);
}

QString MakerPostalAddress()
{
    return QStringLiteral("QEL, ul. Przykładowa 1, 00-000 Przykładowo");
}

// Wraps the maker's address with the fax numbers in bold, followed by a horizontal rule.
QString SupportPrintHeader()
{
    return QStringLiteral("<b>") + MakerPostalAddress() +
           QStringLiteral("; faks (00) 000 00 00, (00) 000 00 01</b><hr>");
}
