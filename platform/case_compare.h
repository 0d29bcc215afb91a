#pragma once

#include <QString>

// Case is ignored the Polish way: each character upper-cased on its own, so
// positions in the copy match the original. Registry key and INI names are
// compared like this, and so are the texts of the program.
QString UpperEachChar(const QString& text);
bool SameTextNoCase(const QString& a, const QString& b);
