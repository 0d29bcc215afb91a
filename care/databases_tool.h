#pragma once

#include <QString>

#include <array>

class tQelList;

// The databases the internal databases tool shows, one a tab, and what it does
// with each: its statistics, the export as text and clearing.

enum ToolTab : int {
    ttUzytkownicy,
    ttKontrahenci,
    ttZamowienia,
    ttFaktury,
    ttUmowy,
    ttMagazyn,
    ttTowary,
    ttDziennik,
    ttKorespondencja,
    ttPlan,
    ttBanki,
    ttUrzedy,
    ttKody,
};
inline constexpr int kToolTabCount = 13;

struct ToolDatabase {
    int index;            // in the database catalogue
    const char* tab;      // "Użytkownicy"
    const char* title;    // the title line
    const char* description;
    const char* exportTitle;   // the save dialog's title
    const char* exportName;    // the file it proposes
    const char* clearCaption;  // the question clearing asks; none: not cleared here
    bool editable;             // "Edycja danych... »"
};

const std::array<ToolDatabase, kToolTabCount>& ToolDatabases();

// The open database of a tab; none when this program does not hold it (the
// database of a family module that is not installed).
tQelList* ToolDatabaseList(int tab);

// "baza zawiera ... pozycji" and its file; for a database this program does not
// hold, what the disk says of its file.
QString ToolStatistics(int tab);

// The message for a database whose module this program does not have.
QString ModuleNotInstalled(int tab);

// Asks where to write the tab's database as text (TAB between fields, one
// record a line after the header) and writes it; true when written.
bool ExportToolDatabase(int tab);

// Asks for the word "wyczyść" (any letter case; anything else raises "Nie
// wpisałeś żądanego tekstu, przerwano."), then for the confirmation, writes the
// emergency copy and only then empties the database and saves all databases.
// True when cleared.
bool ClearToolDatabase(int tab);
