#pragma once

#include <QByteArray>
#include <QString>

// The 18 Polish letters in the code pages the family's data comes in, and in
// plain Latin letters (a target only: its letters stand for others).
enum class PolishCodePage { Windows1250, Cp852, Mazovia, Plain };

// Every byte that is a Polish letter in `from` becomes the same letter's byte
// in `to`; all other bytes stay as they are.
QByteArray ConvertPolishLetters(const QByteArray& bytes, PolishCodePage from, PolishCodePage to);

// Each Polish letter of the text as its base letter (ż and ź as z, ó as o, ł as
// l); every other character stays.
QString ConvertPolishLetters(const QString& text);
