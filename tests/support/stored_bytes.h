#pragma once

#include "platform/cp1250.h"

#include <QByteArray>
#include <QString>

// Records written byte by byte, as the family's programs store them.

// A short string: its length in two bytes, then its Windows-1250 bytes.
inline QByteArray Str(const QString& text)
{
    const QByteArray bytes = qel::EncodeCp1250(text);
    const auto n = static_cast<qint16>(bytes.size());
    return QByteArray(reinterpret_cast<const char*>(&n), 2) + bytes;
}

// A value as it lies in memory.
template <typename T>
QByteArray Raw(T value)
{
    return QByteArray(reinterpret_cast<const char*>(&value), sizeof value);
}
