/*
 * Holds the catalogue behind the internal databases tool: one ToolDatabase entry per tab, giving
 * the database index, the tab's texts, the save dialog's title and proposed file name, the
 * clearing question and the edit flag. Each operation takes a tab number and finds the open
 * database through qel::FindOpenDatabase with that entry's index. It then reports on it, writes it
 * out as tab-separated text, or empties it after two confirmations and an emergency copy. A tab
 * whose database is not open gives null, false, or a description read from the disk instead.
 */
#include "care/databases_tool.h"

#include "core/database.h"
#include "core/messages.h"
#include "core/pick_and_input.h"
#include "platform/case_compare.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace {

// One save-dialog title shared by the tabs that hold records; the banks, tax offices and postal
// codes tabs carry their own titles.
constexpr const char* kWhereToSave = "Gdzie zapisać tę bazę danych?";

// Tab order is the window's; the indexes are the catalogue's.
const std::array<ToolDatabase, kToolTabCount> kTools = {{
    {qel::dbUsers, "Użytkownicy", "  ·  Wystawcy większości dokumentów, sprzedawcy, zleceniodawcy...",
     "Osoby i firmy, w których imieniu wystawiasz dokumenty: wezwania, potwierdzenia sald, umowy, faktury.",
     kWhereToSave, "użytkownicy.txt", "Wyczyścić bazę użytkowników?", true},
    {qel::dbContractors, "Kontrahenci", "  ·  Odbiorcy większości dokumentów, nabywcy, wykonawcy, klienci...",
     "Osoby i firmy, do których kierujesz dokumenty: dłużnicy, nabywcy, wykonawcy umów.", kWhereToSave,
     "kontrahenci.txt", "Wyczyścić bazę kontrahentów?", true},
    {7, "Zamówienia", "  ·  Zamówienia, z których zrobisz faktury...",
     "Zamówienia przyjęte od klientów, z których program fakturujący wystawi faktury.", kWhereToSave,
     "zamówienia.txt", "Wyczyścić bazę zamówień?", false},
    {5, "Faktury", "  ·  Faktury i inne dokumenty sprzedaży - paragony, pro-formy, rachunki...",
     "Wystawione dokumenty sprzedaży programu fakturującego.", kWhereToSave, "faktury.txt",
     "Wyczyścić bazę faktur?", true},
    {qel::dbContracts, "Umowy", "  ·  Umowy zlecenia i o dzieło...",
     "Rejestr umów zlecenia i o dzieło z ich rozliczeniem, rachunkami i pokwitowaniami.", kWhereToSave,
     "umowy.txt", "Wyczyścić bazę umów?", true},
    {8, "Magazyn", "  ·  Przyjęcia i wydania, dowody dostawy, przesunięcia magazynowe...",
     "Dokumenty magazynowe programu magazynowego.", kWhereToSave, "WZtki.txt", "Wyczyścić magazyn?", true},
    {6, "Towary", "  ·  Towary i usługi do faktur, dokumentów magazynowych, dowodów dostawy...",
     "Lista towarów i usług z cenami, wspólna dla faktur i dokumentów magazynowych.", kWhereToSave,
     "lista towarów.txt", "Wyczyścić bazę towarów?", true},
    {qel::dbJournal, "Dziennik Wertala", "  ·  Rejestr wszystkich drukowanych dokumentów, także przelewów...",
     "Każdy wydrukowany dokument zostawia tu wpis: rodzaj, strony, datę, kwotę i tytuł.", kWhereToSave,
     "dziennik wertala.txt", "Wyczyścić Dziennik Wertala?", true},
    {13, "Dziennik Korespondencji", "  ·  Rejestr wszystkich drukowanych dokumentów, także przelewów...",
     "Rejestr korespondencji przychodzącej i wychodzącej.", kWhereToSave, "dziennik korespondencji.txt",
     "Wyczyścić Dziennik Korespondencji?", true},
    {qel::dbPlan, "Plan przelewów", "  ·  Planowane przelewy...",
     "Przelewy i inne dokumenty zaplanowane do wydrukowania w przyszłości.", kWhereToSave, "plan wertala.txt",
     "Wyczyścić Plan Wertala?", true},
    {qel::dbBanks, "Banki", "  ·  Podręczny słownik banków...",
     "Banki i ich oddziały, po których program rozpoznaje bank z numeru rachunku.", "Gdzie zapisać listę banków?",
     "lista banków.txt", nullptr, true},
    {qel::dbTaxOffices, "Urzedy skarbowe", "  ·  Podręczny słownik urzędów skarbowych...",
     "Urzędy skarbowe z adresami i rachunkami, rozpoznawane po numerze NIP.",
     "Gdzie zapisać listę urzędów skarbowych?", "lista urzędów skarbowych.txt", nullptr, true},
    {qel::dbPostalCodes, "Kody pocztowe", "  ·  Podręczny słownik kodów pocztowych (rozpoznawanie)...",
     "Kody pocztowe, po których program rozpoznaje miejscowość.", "Gdzie zapisać listę kodów?", "lista kodów.txt",
     nullptr, false},
}};

// The table stores UTF-8 byte strings, so each text taken from it for a dialog or message is
// converted here first.
QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

}  // namespace

// Gives callers the whole table in tab order; the three dictionary entries have a null
// clearCaption and so are never cleared by ClearToolDatabase.
const std::array<ToolDatabase, kToolTabCount>& ToolDatabases()
{
    return kTools;
}

tQelList* ToolDatabaseList(int tab)
{
    // A tab outside 0..12 gives null rather than reading past the table, and so does a database
    // this program has not opened.
    return tab >= 0 && tab < kToolTabCount ? qel::FindOpenDatabase(kTools[tab].index) : nullptr;
}

// There are three cases: open with its file on disk, open without a file, or not open here.
QString ToolStatistics(int tab)
{
    tQelList* list = ToolDatabaseList(tab);
    // Only a loaded database whose file exists can give its own statistics.
    if (list && QFileInfo(list->fileName).isFile())
        return list->Statistics();
    // A file that is not there has no size or time to tell.
    const QString path = list && !list->fileName.isEmpty() ? list->fileName
                                                           : qel::RecordedDatabasePath(kTools[tab].index);
    // For example, a path /x/a.txt gives the line "(/x/a.txt)" under the missing-file note.
    const QString missing = QStringLiteral("brak pliku bazy danych\r\n(") + path + u')';
    // An open database without a file still has records in memory, so their count comes first.
    if (list)
        return QStringLiteral("baza zawiera %1 pozycji\r\n").arg(list->Count()) + missing;
    // Not open here: the file on disk is described if it exists, otherwise only the missing note
    // is returned.
    return QFileInfo(path).isFile() ? qel::FileDescription(path) : missing;
}

QString ModuleNotInstalled(int tab)
{
    return QStringLiteral("Moduł obsługujący bazę „%1” nie jest zainstalowany w tym programie.\r\n")
               .arg(Text(kTools[tab].tab)) +
           ToolStatistics(tab);
}

// Returns false without asking when the tab's database is not open.
bool ExportToolDatabase(int tab)
{
    tQelList* list = ToolDatabaseList(tab);
    if (!list)
        return false;
    const ToolDatabase& tool = kTools[tab];
    // The dialog proposes the tab's own file name in the user's documents folder and shows only
    // .txt files.
    const QString path =
        qel::AskSaveFile(Text(tool.exportTitle), Text(tool.exportName), QStringLiteral("pliki tekstowe|*.txt"),
                         QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    // An empty path means the dialog was cancelled, so nothing is written and the result is false;
    // otherwise the result is the export's own.
    return !path.isEmpty() && list->ExportToTextFile(path, u'\t');
}

// The steps run in order: the typed word, the question, the emergency copy, and only then the
// emptying. A failure at any step leaves the records untouched.
bool ClearToolDatabase(int tab)
{
    tQelList* list = ToolDatabaseList(tab);
    const ToolDatabase& tool = kTools[tab];
    // Dictionary tabs have no clearCaption and cannot be cleared here, even when their database is
    // open.
    if (!list || !tool.clearCaption)
        return false;
    const QString typed = qel::AskText(Text(tool.clearCaption),
                                       QStringLiteral("Wpisz słowo WYCZYŚĆ, aby wyczyścić tę bazę danych."), QString());
    // Compared without letter case, so WYCZYŚĆ and Wyczyść pass as well. Any other text, an empty
    // one included, ends the call through RaiseError.
    if (!SameTextNoCase(typed, QStringLiteral("wyczyść")))
        RaiseError(QStringLiteral("Nie wpisałeś żądanego tekstu, przerwano."));
    // A refused second question stops before anything is copied or changed.
    if (!ShowGuardedQuestion(QStringLiteral("?Ale czy aby na pewno? Wszystkie dane zostaną utracone!\r\n"
                                            "Lepiej wykonaj najpierw kopię zapasową.")))
        return false;
    // Without the copy the records would be gone for good.
    if (!list->EmergencyCopy(list->fileName))
        return false;
    // The records are freed in memory only after the emergency copy succeeded.
    list->FreeAll();
    // Saving writes the now empty database out together with all the other user databases.
    qel::SaveAllUserDatabases();
    return true;
}
