#pragma once

#include <QString>

class tQelList;

// The town of a postal code ("dd-ddd") from the towns database: every town
// that has exactly this code, joined by ", " (a town contained in another
// counts once); when none has it, the town of the nearest lower code. Empty
// for a code that is not 6 characters long or when there is no towns database.
QString TownOfPostalCode(const QString& code);
QString TownOfPostalCode(tQelList* towns, const QString& code);
