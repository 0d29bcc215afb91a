#pragma once

#include "platform/datetime.h"

#include <QString>

// A document number: the prefix and the suffix are date patterns evaluated for
// the document's date, around the running number («UM/5/2002»). A "/" in a
// pattern prints as "/" whatever the program's date separator, and the letters
// c h t n s a p (either case) print as they stand even outside quotes.
QString NumberText(const QString& prefix, const QString& numberText, const QString& suffix, TDateTime date);
