#pragma once

#include "core/table_files.h"
#include "journal/journal_item.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// What the journal window shows, without the window: which entries pass its
// filters, their grid rows, the count under the grid, the preview of one
// entry, its exports and its messages.

struct JournalFilter {
    std::array<bool, kJournalGroupCount> groups{};  // none ticked: every kind
    TDateTime from = 0;  // whole days; 0: no bound
    TDateTime to = 0;
    QString content;  // in the title, case ignored
    QString name;     // in the issuer's or the recipient's identifier or name
    bool shorten = true;  // "skracaj za długie teksty"

    bool AnyGroup() const;
};

bool JournalEntryPasses(const TDziennikItem& entry, const JournalFilter& filter);

struct JournalSelection {
    QList<TDziennikItem*> entries;  // in list order
    Money sum;
    int total = 0;  // every entry of the list
};
JournalSelection SelectJournalEntries(tQelList& journal, const JournalFilter& filter);

// The grid: "lp", "rodzaj", "kontrahent", "data druku", "data", "kwota",
// "wystawca", "tytułem"; cells in mark-up.
const QStringList& JournalColumnTitles();
inline constexpr int kJournalColumns = 8;
bool JournalColumnRightAligned(int column);
QString JournalCell(const TDziennikItem& entry, int number, int column, bool shorten);
QStringList JournalRowCells(const TDziennikItem& entry, int number, bool shorten);
// "pasuje <b>3</b> druki    na sumę: ..." or "Nie znalazłem <b>żadnych</b> druków!..."
QString JournalCountText(const JournalSelection& selection);

// The preview list's lines for the entry.
QStringList JournalPreviewLines(const TDziennikItem& entry);

// The grid's rows as files and printouts take them: the header, then every
// entry, the kind by name; files get the full texts.
qel::TableRows JournalExportRows(const JournalSelection& selection, bool shorten = false);

// "Zachowaj do pliku...": the dialog's title, filters and proposed file; the
// format written follows the chosen file's extension.
QString JournalSaveTitle();
QString JournalSaveFilter();
QString JournalSaveFileName();
qel::TableFormat JournalFileFormat(const QString& path);
// Asks for the file (starting in the default database folder) and writes the
// entries there; false when cancelled, a failed write raises the reason.
bool SaveJournalSelection(const JournalSelection& selection);

// What "Wydrukuj jeszcze raz..." answers for an entry of this kind.
QString ReprintMessage(int kind);
