/*
 * Wraps the cabextract and gcab command-line tools through QProcess, so tests can list, extract
 * and create cabinet archives. Every call goes through one runner that yields stdout only on a
 * clean exit. The file also makes reproducible pseudo-random bytes.
 */
#include "cab_tools.h"

#include <QProcess>

#include <optional>

namespace {

// Standard output of a tool that ended well, or nullopt.
std::optional<QByteArray> Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A failed start, a timeout after 60 s, a crash or a nonzero exit code all count as failure.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

}  // namespace

QStringList CabextractNames(const QString& archive)
{
    const auto out = Run(QStringLiteral("cabextract"), {QStringLiteral("-l"), archive});
    QStringList names;
    if (!out)
        return names;
    // " File size | Date       Time     | Name", then one such line a file.
    const QStringList lines = QString::fromUtf8(*out).split(u'\n');
    for (const QString& line : lines) {
        const QStringList parts = line.split(QStringLiteral(" | "));
        // Only lines with exactly three " | " columns are kept, and the header line whose third
        // column is "Name" is skipped.
        if (parts.size() == 3 && parts[2] != QLatin1String("Name"))
            names << parts[2];
    }
    return names;
}

QByteArray CabextractEntry(const QString& archive, const QString& member)
{
    // "-p" writes the member to stdout and "-F" limits extraction to that member.
    return Run(QStringLiteral("cabextract"), {QStringLiteral("-q"), QStringLiteral("-p"), QStringLiteral("-F"), member, archive})
        .value_or(QByteArray());
}

bool GcabCreate(const QString& archive, const QStringList& files)
{
    return Run(QStringLiteral("gcab"), QStringList{QStringLiteral("--create"), QStringLiteral("--zip"),
                                                   QStringLiteral("--nopath"), archive} + files)
        .has_value();
}

QByteArray IncompressibleBytes(qsizetype size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& c : bytes) {
        // A linear congruential step. The top byte of each state is used because the low bits of
        // such a generator repeat quickly.
        seed = seed * 1664525u + 1013904223u;
        c = char(seed >> 24);
    }
    return bytes;
}
