#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The independent cabinet tools: cabextract reads what the program writes,
// gcab writes what the program must read.

// The names cabextract lists, empty when it cannot read the archive.
QStringList CabextractNames(const QString& archive);
// One member's bytes as cabextract extracts them; empty on failure.
QByteArray CabextractEntry(const QString& archive, const QString& member);
// Makes an MSZIP cabinet of the files under their bare names.
bool GcabCreate(const QString& archive, const QStringList& files);
// Bytes that MSZIP cannot squeeze much, the same for the same seed.
QByteArray IncompressibleBytes(qsizetype size, quint32 seed);
