/*
 * Names the program's databases by fixed index and works out where each one's file lives: the
 * registry value (machine over user), then a search of likely folders, then the default folder.
 * ConstructDatabase enters each list once into the session's user or reference registry, and
 * either leaves the read for later or reads the file. Loading is split in two. ReadDatabaseFile
 * only opens and decodes, while FinishLoad reports, copies a damaged file aside and records the
 * file's stamp; LoadFromFile first takes in any waiting background read. Saving writes into an
 * AtomicFile beside the target, asks when another program changed the file or the data shrinks by
 * more than half, and replaces the file only at the end. A file that could not be read is never
 * overwritten: the changes go to an emergency copy instead.
 */
#include "core/database.h"

#include "core/app_state.h"
#include "core/background_reads.h"
#include "core/cursors.h"
#include "core/interaction.h"
#include "core/log_file.h"
#include "core/messages.h"
#include "core/pick_and_input.h"
#include "core/progress_note.h"
#include "core/session.h"
#include "core/settings.h"
#include "core/small_copies.h"
#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "platform/cp1250.h"
#include "platform/paths.h"
#include "platform/shortcuts.h"
#include "text/dates.h"
#include "text/format.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QStandardPaths>

#include <array>
#include <exception>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace qel {
namespace {

// One catalogue row: the identifier that names the database's registry value and log entries, and
// the file name used when no location is recorded.
struct CatalogueEntry {
    const char16_t* identifier;
    const char16_t* fileName;
};

// Indexes are permanent: they are what every program of the family calls a database.
constexpr std::array<CatalogueEntry, kDatabaseCount> kCatalogue = {{
    {u"tts_Brak", u"ttsBrak.dat"},
    {u"tts_Dziennik_Wertala", u"Dziennik Wertala.dat"},
    {u"tts_Kontrahenci", u"Kontrahenci.dat"},
    {u"tts_Uzytkownicy", u"Użytkownicy.dat"},
    {u"tts_RaportKasowy", u"Raport kasowy.dat"},
    {u"tts_Faktury", u"Faktury.dat"},
    {u"tts_Towary", u"Towary.dat"},
    {u"tts_Zamowienia", u"Zamówienia.dat"},
    {u"tts_DrukiMagazynowe", u"Druki magazynowe.dat"},
    {u"tts_Kody_Pocztowe", u"Kody.dat"},
    {u"tts_Delegacje", u"Delegacje.dat"},
    {u"tts_Deklaracje", u"Deklaracje.dat"},
    {u"tts_Urzedy_Skarbowe", u"urzedy.dat"},
    {u"tts_Korespondencja", u"Korespondencja.dat"},
    {u"tts_Plan_Wertala", u"Plan Wertala.dat"},
    {u"tts_Kalendarz", u"Kalendarz.dat"},
    {u"tts_RejestrZakupow", u"Rejestr zakupów.dat"},
    {u"tts_RejestrSprzedazy", u"Rejestr sprzedaży.dat"},
    {u"tts_TaryfyTelefoniczne", u"Taryfy telefoniczne.dat"},
    {u"tts_Przelewy", u"Przelewy.dat"},
    {u"tts_PrzelewySkarbowe", u"Przelewy skarbowe.dat"},
    {u"tts_DokumentyKasowe", u"Dokumenty kasowe.dat"},
    {u"ttsStareKursyWalut", u"Kursy_walut.dat"},
    {u"tts_Koperty", u"Koperty.dat"},
    {u"tts_Banki", u"banki.dat"},
    {u"tts_UrzedySkarbowe_Nowe", u"skarbowe.dat"},
    {u"tts_Magazyny", u"Magazyny.dat"},
    {u"tts_JednostkiMiary", u"Jednostki miary.dat"},
    {u"tts_StawkiVat", u"Stawki VAT.dat"},
    {u"tts_Zbiorowka", u"zbiorówka.dat"},
    {u"tts_Umowy", u"Umowy.dat"},
    {u"tts_Pracownicy", u"Pracownicy.dat"},
    {u"tts_TypowiKontrahenci", u"Typowi kontrahenci.dat"},
    {u"tts_Notatki", u"Notatki.dat"},
    {u"tts_RozmowyTelefoniczne", u"Rozmowy telefoniczne.dat"},
    {u"tts_Cenniki", u"Cenniki.dat"},
    {u"tts_Oferty", u"Oferty.dat"},
    {u"tts_Zadania", u"Zadania.dat"},
    {u"tts_Pojazdy", u"Pojazdy.dat"},
    {u"tts_EwidencjaPrzebiegu", u"Ewidencja przebiegu.dat"},
    {u"tts_Wplaty", u"Wpłaty.dat"},
    {u"tts_Miasta", u"Miasta.dat"},
    {u"tts_Male_Banki", u"Oddzialy.dat"},
    {u"tts_Rozrachunki", u"Rozrachunki.dat"},
}};

// What FileIdentifier gives when no cached path carries the file's name.
const QString kUnknownFile = QStringLiteral("(nieznany plik!)");

// These accessors all reach CurrentSession(), so cached paths, both registries and the last error
// belong to the session, not to the process.
std::array<QString, kDatabaseCount>& PathCache() { return CurrentSession().databasePaths; }
QList<tQelList*>& MutableUserDatabases() { return CurrentSession().userDatabases; }
QList<tQelList*>& MutableReferenceDatabases() { return CurrentSession().referenceDatabases; }
QString& LastError() { return CurrentSession().lastDatabaseError; }

// The closing line of the failed-save message in WriteToFile.
QString SupportLine()
{
    return QStringLiteral("Jeśli to się powtarza, zajrzyj na strony pomocy technicznej firmy QEL "
                          "albo skontaktuj się z jej działem pomocy technicznej.");
}

// True only when statvfs succeeds and reports a read-only mount; a path statvfs cannot examine
// counts as writable.
bool OnReadOnlyMount(const QString& path)
{
    struct statvfs info {};
    return statvfs(QFile::encodeName(path).constData(), &info) == 0 && (info.f_flag & ST_RDONLY) != 0;
}

// An empty name never counts as a folder.
bool FolderExists(const QString& folder)
{
    return !folder.isEmpty() && QFileInfo(folder).isDir();
}

// Every file named `fileName` below the folder; the walk is bounded so that a
// search from a large folder cannot keep the program busy for minutes.
void CollectFiles(const QString& folder, const QString& fileName, QStringList& found)
{
    // Every entry the iterator yields counts, folders included, so a deep tree ends the walk after
    // 200000 entries even when the file lies further on.
    constexpr int kMaxEntries = 200000;
    ShowProgressNote(QStringLiteral("Szukam ") + fileName + QStringLiteral("...|w ") + folder);
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    for (int n = 0; it.hasNext() && n < kMaxEntries; ++n) {
        const QFileInfo info = it.nextFileInfo();
        if (info.isFile() && info.fileName() == fileName) {
            // Canonical paths fold links and the overlap between the default folder and its
            // parent, both searched, so each file is offered once.
            const QString path = info.canonicalFilePath();
            if (!found.contains(path))
                found.append(path);
        }
    }
}

QString SearchForFile(const QString& fileName)
{
    const QString folder = DefaultDatabaseFolder();
    const QString qelFolder = WithTrailingSlash(MapWindowsPath(QStringLiteral("c:\\qel\\")));
    QStringList found;
    CollectFiles(folder, fileName, found);
    if (QDir(folder) != QDir(qelFolder)) {
        if (FolderExists(qelFolder))
            CollectFiles(qelFolder, fileName, found);
        QDir parent(folder);
        if (parent.cdUp())
            CollectFiles(parent.absolutePath(), fileName, found);
    }
    ShowProgressNote(QStringLiteral("Zakończyłem wyszukiwanie..."));
    // The note is ended before any question, so it does not stay up behind the pick or the
    // confirmation.
    EndProgressNote();
    if (found.isEmpty())
        return {};
    QString candidate = found.first();
    // A single find needs no pick; a cancelled or out-of-range pick keeps the first find.
    if (found.size() > 1) {
        Prompt pick;
        pick.kind = Prompt::Kind::Pick;
        pick.title = QStringLiteral("Pliki baz danych");
        pick.text = QStringLiteral("Wybierz plik, który chcesz użyć!");
        for (const QString& path : found)
            pick.items.append(FileDescription(path).replace(QStringLiteral("\r\n"), QStringLiteral("<br>")));
        pick.index = 0;
        const Reply reply = Ask(pick);
        if (reply.accepted() && reply.index >= 0 && reply.index < found.size())
            candidate = found[reply.index];
    }
    const bool open = ShowMessage(
        candidate + QStringLiteral(": Znalazłem plik z danymi. Czy mam go otworzyć?\r\n"
                                   "Ten plik znajduje się w nieoczekiwanej lokalizacji. "
                                   "Prawdopodobnie jednak zawiera potrzebne dane.\r\n"
                                   "Naciśnij OK, aby otworzyć tę bazę. Naciśnij Anuluj, "
                                   "aby zostawić ten plik w spokoju "
                                   "i wybrać inną lokalizację dla nowej, pustej bazy."));
    return open ? candidate : QString();
}

// Makes the path this list's own file. It records name, size, time and the stamp that WriteToFile
// later compares to notice another writer, and clears fileUnread so saves may replace the file.
void Remember(tQelList& list, const QString& path)
{
    const QFileInfo info(path);
    list.fileName = path;
    list.fileUnread = false;
    list.fileSize = static_cast<qint32>(info.size());
    list.fileTime = ToDateTime(info.lastModified());
    list.fileStamp = StampOf(path);
}

// "_akz_yymmdd_hhmmss_<n><name>.akz" beside the damaged file. The number is drawn,
// and drawn again while that name is taken (two copies in one second, a fixed
// clock), so a copy is never lost to its name; once the 79 numbers are all taken,
// the next free one above them.
QString UnreadableFileCopyName(const QFileInfo& info)
{
    const QString stem = WithTrailingSlash(info.absolutePath()) + QStringLiteral("_akz_") +
                         Now().toString(QStringLiteral("yyMMdd_hhmmss_"));
    const auto nameWith = [&](int n) { return stem + QString::number(n) + info.fileName() + QStringLiteral(".akz"); };
    constexpr int kDrawn = 79;
    const int first = QRandomGenerator::global()->bounded(kDrawn);
    // Each of the 79 numbers is tried once, starting at the drawn one: with first = 77 the order
    // is 77, 78, 0, 1, … 76.
    for (int k = 0; k < kDrawn; ++k) {
        const QString name = nameWith((first + k) % kDrawn);
        if (!QFileInfo::exists(name))
            return name;
    }
    int n = kDrawn;
    while (QFileInfo::exists(nameWith(n)))
        ++n;
    return nameWith(n);
}

// Returns whether the copy was made; FinishLoad lets later saves replace the damaged file only
// when it was. MakeNewFilePrivate is applied to the copy alone.
bool CopyUnreadableFile(const QString& path)
{
    const QFileInfo info(path);
    const QString copy = UnreadableFileCopyName(info);
    if (QFile::copy(path, copy)) {
        MakeNewFilePrivate(copy);
        return true;
    }
    ShowMessage(QStringLiteral("Nie udało się wykonać awaryjnej kopii zapasowej!\r\n") + path + QStringLiteral("\r\n") +
                copy);
    return false;
}

// Writes the list into the new file a window at a time and gives the size
// written. A write that fails raises EqelException with the words `failed`
// makes of its reason.
qint64 WriteListInto(const tQelList& list, AtomicFile& file, const std::function<QString(const QString&)>& failed)
{
    // A file AtomicFile could not open fails before anything is written, with the same wording as
    // a failed write.
    if (!file.IsOpen())
        throw EqelException(failed(file.Error()));
    tQelStream stream;
    stream.wideCounts = list.wideCounts;
    // The sink throws out of SaveToStream on the first failed write, so nothing more is written
    // and the caller never reaches Commit.
    stream.SetSink([&](QByteArrayView bytes) {
        if (!file.Write(bytes.data(), bytes.size()))
            throw EqelException(failed(file.Error()));
    });
    list.SaveToStream(stream);
    stream.Drain(true);
    // WriteToFile compares this size with the existing file's to catch a save that lost most of
    // the data.
    return stream.Size();
}

// The read-only attribute is the owner's write permission (whoever runs the program).
bool ReadOnly(const QFileInfo& info)
{
    return !(info.permissions() & QFile::WriteOwner);
}

// Text for RepairFileAttributes' question; it is empty when none of the three attributes applies.
QString AttributeList(const QFileInfo& info)
{
    QString list;
    if (info.isHidden())
        list += QStringLiteral("Plik ukryty. ");
    if (ReadOnly(info))
        list += QStringLiteral("Plik tylko do odczytu. ");
    if (info.isDir())
        list += QStringLiteral("Plik folderu. ");
    return list;
}

}  // namespace

// An index outside the catalogue gives an empty string rather than reading past the array;
// DatabaseDefaultFileName does the same.
QString DatabaseIdentifier(int index)
{
    return index >= 0 && index < kDatabaseCount ? QString::fromUtf16(kCatalogue[index].identifier) : QString();
}

QString DatabaseDefaultFileName(int index)
{
    return index >= 0 && index < kDatabaseCount ? QString::fromUtf16(kCatalogue[index].fileName) : QString();
}

// dbNone counts as a reference database, so a list with no database index goes to the reference
// registry, is not saved by SaveAllUserDatabases, and gets no empty file made for it.
bool IsReferenceDatabase(int index)
{
    switch (index) {
    case dbNone:
    case dbPostalCodes:
    case dbOldTaxOffices:
    case dbBanks:
    case dbTaxOffices:
    case dbTypicalContractors:
    case dbTowns:
    case dbBankBranches:
        return true;
    default:
        return false;
    }
}

// Both registry hives use this key; each database's value is named by its identifier.
QString DatabaseLocationsKey()
{
    return QStringLiteral("Software\\QEL\\ścieżki");
}

// The program folder, except when it is the desktop or sits on a read-only mount. In those cases
// it is the user's documents folder, or QelHome() when Qt knows no documents folder. Both results
// end in a slash.
QString DefaultDatabaseFolder()
{
    const QString program = WithTrailingSlash(ProgramFolder());
    const QString desktop = DesktopFolder();
    if ((!desktop.isEmpty() && QDir(program) == QDir(desktop)) || OnReadOnlyMount(program)) {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        return WithTrailingSlash(documents.isEmpty() ? QelHome() : documents);
    }
    return program;
}

QString RecordedDatabasePath(int index, const QString& currentPath)
{
    const QString id = DatabaseIdentifier(index);
    const QString userValue = RegReadValue(kHiveCurrentUser, DatabaseLocationsKey(), id, currentPath);
    const QString value = MapWindowsPath(RegReadValue(kHiveLocalMachine, DatabaseLocationsKey(), id, userValue));

    const QFileInfo info(value);
    const QString fileName =
        value.isEmpty() || info.fileName().isEmpty() ? DatabaseDefaultFileName(index) : info.fileName();
    const QString folder = value.contains(u'/') && FolderExists(info.path()) ? WithTrailingSlash(info.path())
                                                                              : DefaultDatabaseFolder();
    return folder + fileName;
}

// Both hives are written even when the first write fails (the second call comes before &&
// written), and a failure is reported once. The path cache is updated whatever the registry did.
void RecordDatabaseLocation(int index, const QString& path)
{
    const QString id = DatabaseIdentifier(index);
    bool written = RegWriteString(kHiveLocalMachine, DatabaseLocationsKey(), id, StoredPath(path));
    written = RegWriteString(kHiveCurrentUser, DatabaseLocationsKey(), id, StoredPath(path)) && written;
    if (!written)
        ShowRegistryFailure(LastRegistryError());
    if (index >= 0 && index < kDatabaseCount)
        PathCache()[index] = path;
}

QString ResolveDatabaseLocation(int index, const QString& currentPath, bool ask)
{
    const QString defaultName = DatabaseDefaultFileName(index);
    QString path = RecordedDatabasePath(index, currentPath);

    // The search runs only when the recorded file is missing and asking is allowed.
    if (!QFileInfo(path).isFile() && ask)
        path = SearchForFile(defaultName);
    if (!QFileInfo(path).isFile())
        path = DefaultDatabaseFolder() + defaultName;
    // When neither the file nor its folder exists, the path is returned without being recorded in
    // the registry or the cache.
    if (!QFileInfo::exists(path) && !FolderExists(QFileInfo(path).path()))
        return path;
    RecordDatabaseLocation(index, path);
    return path;
}

QString CachedDatabasePath(int index)
{
    return index >= 0 && index < kDatabaseCount ? PathCache()[index] : QString();
}

// Runs once per list: the constructed flag guards repeats. Path is in and out. The caller's
// current path goes in as the last default for the registry lookup, and the resolved path comes
// out.
void ConstructDatabase(tQelList& list, int index, QString& path)
{
    if (list.constructed)
        return;
    CursorScope cursor(crRead);
    list.databaseIndex = static_cast<quint8>(index);
    path = ResolveDatabaseLocation(index, path, true);
    const bool reference = IsReferenceDatabase(index);
    if (QFileInfo::exists(path)) {
        // A list that comes not loaded is read later: on first use, or by a
        // reader on another thread (background_reads.h).
        if (reference || list.notLoaded) {
            // Only the name is set; the file is read when the list is awaited or loaded.
            list.fileName = path;
            list.notLoaded = true;
        } else {
            // Read at once on this thread, with any report shown now.
            list.LoadFromFile(path, false);
        }
    } else if (!reference) {
        list.notLoaded = false;  // no file to wait for
        // Later saves of this database go to the resolved place even when the
        // user does not want the empty file made now.
        list.fileName = path;
        const QString key = QStringLiteral("plikInit") + QString::number(static_cast<int>(ToDateTime(Today())));
        // A new user meets this first: the buttons say what each answer does.
        qel::ButtonTexts buttons;
        buttons.ok = QStringLiteral("&OK – utwórz pusty plik");
        buttons.cancel = QStringLiteral("&Anuluj – nie teraz");
        buttons.okHint = QStringLiteral("Pusty plik danych powstanie teraz; przy następnym uruchomieniu "
                                        "zostanie odczytany.");
        buttons.cancelHint = QStringLiteral("Plik nie powstanie teraz: baza będzie pusta, a plik zostanie "
                                            "zapisany, gdy pierwszy raz zmienisz jej dane.");
        // A home the program never ran in gets its empty files without a question.
        if (!BatchMode() &&
            (NewHome() ||
             ShowSuppressibleMessage(path + QStringLiteral(": Nie powiodła się inicjalizacja "
                                                           "bazy danych. Zapewne pliku nie ma jeszcze na dysku.\r\n"
                                                           "Plik danych zostanie teraz utworzony. "
                                                           "Następnym razem zostanie odczytany automatycznie."),
                                     key, true, buttons)))
            list.SaveToFile(path, true);
    }
    // The list is entered even when nothing was read, and only once, so FindOpenDatabase and the
    // save of all databases reach it.
    QList<tQelList*>& registry = reference ? MutableReferenceDatabases() : MutableUserDatabases();
    if (!registry.contains(&list))
        registry.append(&list);
    list.constructed = true;
}

const QList<tQelList*>& UserDatabases()
{
    return MutableUserDatabases();
}

const QList<tQelList*>& ReferenceDatabases()
{
    return MutableReferenceDatabases();
}

// User databases are searched before reference ones, and the first list with the index is
// returned. Awaited may block until that list's background read is taken in.
tQelList* FindOpenDatabase(int index)
{
    // Whoever looks a database up gets it with its file read.
    for (const auto* registry : {&MutableUserDatabases(), &MutableReferenceDatabases()})
        for (tQelList* list : *registry)
            if (list->databaseIndex == index)
                return &Awaited(*list);
    return nullptr;
}

void ForgetDatabase(const tQelList* list)
{
    // Only a database is entered anywhere; a list decoded on a reader thread never is.
    if (!list->constructed)
        return;
    // The read is dropped before the list leaves the registries, so no read of it is taken in
    // afterwards.
    DropBackgroundRead(*list);
    MutableUserDatabases().removeAll(const_cast<tQelList*>(list));
    MutableReferenceDatabases().removeAll(const_cast<tQelList*>(list));
}

namespace {

// An optional step run after every user database is saved; its result and any exception count
// toward SaveAllUserDatabases' result as a database's would.
std::function<bool()>& AfterSaveAll()
{
    static std::function<bool()> step;
    return step;
}

}  // namespace

void SetAfterSaveAll(std::function<bool()> step)
{
    AfterSaveAll() = std::move(step);
}

// Every background read is taken in first, so no list is written before its file was read. Each
// list is still saved after another fails, since Save is called before && ok, and an exception
// counts as a failure. The loop runs over a copy of the registry, so a registry changed during a
// save does not shift it.
bool SaveAllUserDatabases()
{
    AwaitBackgroundReads();
    ShowProgressNote(QStringLiteral("Zapisuję bazę danych"));
    bool ok = true;
    const QList<tQelList*> lists = MutableUserDatabases();
    for (int k = 0; k < lists.size(); ++k) {
        try {
            ok = lists[k]->Save() && ok;
        } catch (const std::exception&) {
            ok = false;
        }
        // Steps run from 0 to count − 1: with 5 databases the last step is 4 of 4.
        ProgressNoteStep(DatabaseDefaultFileName(lists[k]->databaseIndex), k, static_cast<int>(lists.size()) - 1);
    }
    if (AfterSaveAll()) {
        try {
            ok = AfterSaveAll()() && ok;
        } catch (const std::exception&) {
            ok = false;
        }
    }
    // Back to the normal cursor however many cursors the saves left shown.
    RestoreNormalCursor();
    EndProgressNote();
    return ok;
}

namespace {

// The records a message names: the first ten, then how many more.
QString UnsavedList(const tQelList& list, const std::function<QString(const qel::Persistent*)>& describe)
{
    const QList<const qel::Persistent*> items = list.UnsavedItems();
    // Unsaved changes with no unsaved record lie in the list itself, as the message says.
    if (items.isEmpty())
        return QStringLiteral("Zmiany w bazie (na przykład usunięcia lub nowa kolejność) nie trafiły do pliku.");
    constexpr int kNamed = 10;
    QString text = QStringLiteral("Nie zapisane rekordy:");
    for (int k = 0; k < items.size() && k < kNamed; ++k) {
        // A missing describe function, or an empty name, shows "(bez nazwy)".
        const QString name = describe ? describe(items[k]) : QString();
        text += QStringLiteral("\r\n– ") + (name.isEmpty() ? QStringLiteral("(bez nazwy)") : name);
    }
    // With 13 unsaved records, ten are named and "… i 3 innych." follows.
    if (items.size() > kNamed)
        text += QStringLiteral("\r\n… i %1 innych.").arg(items.size() - kNamed);
    return text;
}

}  // namespace

// For each user database with unsaved changes, a last Save is tried. If it fails, the user is
// offered a save of the whole database to another file, asked again until a save succeeds or they
// decline. A declined or failed offer ends with a message listing what is lost.
void KeepUnsavedDatabases(const std::function<QString(const qel::Persistent*)>& describe)
{
    for (tQelList* list : UserDatabases()) {
        if (!list->HasUnsavedChanges() || list->Save())
            continue;
        const QString file = list->fileName;
        const QString unsaved = UnsavedList(*list, describe);
        bool saved = false;
        ButtonTexts buttons;
        buttons.ok = QStringLiteral("&Zapisz w innym pliku...");
        buttons.cancel = QStringLiteral("&Nie zapisuj");
        buttons.okHint = QStringLiteral("Cała baza zostanie zapisana w pliku, który wskażesz.");
        buttons.cancelHint = QStringLiteral("Zmiany, których nie udało się zapisać, przepadną.");
        const QString question = QStringLiteral("Nie udało się zapisać zmian w pliku %1. Czy zapisać tę bazę w innym "
                                                "pliku, zanim program zakończy pracę?\r\n")
                                     .arg(file) +
                                 unsaved;
        while (!saved && ShowSuppressibleMessage(question, QString(), false, buttons)) {
            const QString other = AskSaveFile(QStringLiteral("Zapisz bazę w innym pliku"),
                                              QFileInfo(file).fileName(), QStringLiteral("Pliki baz danych|*.dat"),
                                              QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
            // An empty file choice goes back to the question rather than ending the offer.
            if (other.isEmpty())
                continue;
            // The file that just failed is refused without a try. A save elsewhere passes through
            // Remember, so on success the list names the other file as its own.
            saved = other != file && list->SaveToFile(other, false);
            if (saved)
                ShowMessage(QStringLiteral("Zapisałem bazę w pliku %1.").arg(other),
                            QStringLiteral("Gdy plik %1 znów będzie dostępny do zapisu, zastąp go tym plikiem, "
                                           "a zmiany wrócą do programu.")
                                .arg(file));
        }
        if (!saved)
            ShowMessage(QStringLiteral("!Zmiany w bazie %1 nie zostały zapisane.").arg(file), unsaved);
    }
}

// Matches by file name alone, case-insensitively, against the cached paths, and the last matching
// index wins. found stays 0 both with no match and with a match at index 0 alone; either case
// gives kUnknownFile.
QString FileIdentifier(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    int found = 0;
    for (int k = 0; k < kDatabaseCount; ++k)
        if (!PathCache()[k].isEmpty() && QFileInfo(PathCache()[k]).fileName().compare(name, Qt::CaseInsensitive) == 0)
            found = k;
    return found == 0 ? kUnknownFile : DatabaseIdentifier(found);
}

// Three lines: the path, the size as SizeFormat gives it, and the file's last modification time.
QString FileDescription(const QString& path)
{
    const QFileInfo info(path);
    return QStringLiteral("plik %1\r\nzajmuje %2\r\nostatnio zapisany: %3")
        .arg(path, SizeFormat(info.size()),
             PolishFormatDateTime(QStringLiteral("dddd, d mmmmm yyyy h:mm:ss"), ToDateTime(info.lastModified())));
}

// Each limit belongs to the smaller unit. 1024 bytes stays "1024 B", 1025 gives 1.00 kB, and
// 1048576 gives 1024.00 kB, in the form SafeFormat prints.
QString SizeFormat(qint64 bytes)
{
    const long double b = static_cast<long double>(bytes);
    if (bytes <= 1024)
        return SafeFormat(QStringLiteral("%d B"), bytes);
    if (bytes <= 1048576)
        return SafeFormat(QStringLiteral("%.2f kB"), b / 1024);
    if (bytes <= 1073741824)
        return SafeFormat(QStringLiteral("%.2f MB"), b / 1048576);
    return SafeFormat(QStringLiteral("%.2f GB"), b / 1073741824);
}

// True when there is nothing to repair (no file, or the owner may already write) or when the
// permission was added and rechecked. False when the user declines or the change did not take.
bool RepairFileAttributes(const QString& path)
{
    const QFileInfo info(path);
    // Of the attributes that stop a write, only the missing write permission
    // exists here; a hidden file is named in the list but writes as any other.
    if (!info.exists() || !ReadOnly(info))
        return true;
    const bool clear = ShowMessage(
        QStringLiteral("Atrybuty pliku uniemożliwiają zapis do niego. Taka sytuacja powstaje na przykład wtedy, "
                       "gdy kopiowałeś pliki z płyty CD-ROM.\r\n"
                       "Czy usunąć atrybuty uniemożliwiające zapis i kasowanie?\r\n") +
        AttributeList(info) + u' ' + path);
    if (!clear)
        return false;
    // The file is examined again after the change, so success means the file now reports the write
    // permission, not only that the call returned true.
    if (QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner) && !ReadOnly(QFileInfo(path))) {
        ShowSuppressibleMessage(QStringLiteral("Atrybuty pliku zostały pomyślnie zmienione."),
                                QStringLiteral("wyzerowanEAtrybutyPLiku"), true);
        return true;
    }
    ShowMessage(QStringLiteral("Niestety, nie udało się zmienić atrybutów pliku. Zapis nie będzie możliwy.\r\n") + path);
    return false;
}

QString LastDatabaseError()
{
    return LastError();
}

// Touches only the given list and the file and shows no message, so it can run on the reader
// thread; FinishLoad reports the outcome later. An unopenable file sets unopened with its errno,
// and an EqelException while decoding sets damaged with its message.
DatabaseRead ReadDatabaseFile(const QString& path, tQelList& into)
{
    DatabaseRead read;
    read.path = path;
    // Opened here rather than by QFile to learn why it failed.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0) {
        // errno is saved before close, which could change it.
        read.openFailure = errno;
        read.unopened = true;
        if (fd >= 0)
            ::close(fd);
        return read;
    }
    // The guard closes the descriptor on every way out, including an exception other than
    // EqelException, which passes on to the caller.
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    tQelStream stream(fd, info.st_size);
    // The stream decodes counts as this list does; WriteListInto copies the same flag for writing.
    stream.wideCounts = into.wideCounts;
    try {
        into.LoadFromStream(stream);
    } catch (const EqelException& e) {
        read.damaged = true;
        read.damage = e.message();
    }
    return read;
}

}  // namespace qel

using namespace qel;

// onlyIfEmpty skips a list that already holds items. A waiting background read is taken in instead
// of a second read of the file, and its result is returned. A missing file gives false with no
// message and no change to the list's file.
bool tQelList::LoadFromFile(const QString& path, bool onlyIfEmpty)
{
    if (onlyIfEmpty && LoadedCount() > 0)
        return true;
    LastError().clear();
    if (const std::optional<bool> taken = TakeInBackgroundRead(*this))
        return *taken;
    if (!QFileInfo::exists(path))
        return false;
    // The read and its report both happen on this thread, one after the other.
    return FinishLoad(ReadDatabaseFile(path, *this));
}

bool tQelList::FinishLoad(const DatabaseRead& read)
{
    const QString& path = read.path;
    LastError().clear();
    if (read.unopened) {
        // The name stays so that a save says why it cannot go there instead of
        // doing nothing.
        fileName = path;
        // fileUnread makes WriteToFile refuse this path and write an emergency copy instead.
        fileUnread = true;
        LastError() = QStringLiteral("Nie mogę odczytać pliku %1: %2.")
                          .arg(path, read.openFailure == EACCES || read.openFailure == EPERM
                                         ? QStringLiteral("brak uprawnień do odczytu")
                                         : QString::fromLocal8Bit(std::strerror(read.openFailure)));
        ShowMessage(LastError() + QStringLiteral("\r\nDanych z tego pliku nie widać w programie. Zmian, które "
                                                 "wprowadzisz, nie zapiszę do tego pliku, tylko do awaryjnej kopii "
                                                 "zapasowej obok niego. Sprawdź uprawnienia do pliku i uruchom "
                                                 "program ponownie."));
        return false;
    }
    if (read.damaged) {
        LastError() = read.damage;
        ShowMessage(QStringLiteral("Plik istnieje, ale nie mogę go otworzyć! Tworzę awaryjną kopię zapasową.\r\n") +
                    read.damage);
        // With the damaged file kept aside, saves may replace it with what
        // could be read; without that copy they must not.
        const bool copied = CopyUnreadableFile(path);
        // Remember clears fileUnread; the next line sets it again from whether the copy was made.
        Remember(*this, path);
        fileUnread = !copied;
        return false;
    }
    // The stamp recorded here lets a later save tell whether another program wrote the file in the
    // meantime.
    Remember(*this, path);
    return true;
}

bool tQelList::SaveToFile(const QString& path, bool makeBackup)
{
    // Never written before its file was read.
    TakeInBackgroundRead(*this);
    // Taken before writing, since a successful write points fileName at the path written.
    const QString ownFile = fileName;
    const bool saved = WriteToFile(path, makeBackup);
    if (saved) {
        // A successful save to any path clears the unsaved state, since that file now holds
        // everything.
        unsavedChanges_ = false;
        unsavedItems_.clear();
    } else if (path == ownFile) {
        // Only a failed write of the list's own file marks it unsaved; a failure on another path
        // leaves the state as it was.
        unsavedChanges_ = true;
    }
    return saved;
}

bool tQelList::WriteToFile(const QString& pathGiven, bool makeBackup)
{
    // The file could not be read, or it was damaged and no copy of it was made aside, so writing
    // it would lose data the list never held.
    if (fileUnread && pathGiven == fileName) {
        LastError() = QStringLiteral("Nie zapisuję pliku %1: nie udało się go odczytać, więc zapis zastąpiłby dane, "
                                     "których program nie zna.").arg(pathGiven);
        ShowMessage(LastError() + QStringLiteral("\r\nTwoje zmiany zachowam w awaryjnej kopii zapasowej."));
        EmergencyCopy(pathGiven);
        return false;
    }
    QString path = pathGiven;
    const auto folderMissing = [&] {
        return !QFileInfo::exists(path) && !FolderExists(QFileInfo(path).absolutePath());
    };
    const QString noPath = path + QStringLiteral(": taka ścieżka nie istnieje. Zapisanie pliku nie będzie możliwe. ");
    // The user is asked first to create the missing folder. If it is still missing, because the
    // user declined or creation failed, the user may send the file to the program folder under the
    // same name.
    if (folderMissing() &&
        ShowMessage(noPath + QStringLiteral("\r\nCzy mam spróbować utworzyć taką ścieżkę?")) &&
        MakeFolder(QFileInfo(path).absolutePath()))
        ShowMessage(QStringLiteral("Ścieżka została utworzona pomyślnie."));
    if (folderMissing() &&
        ShowMessage(noPath + QStringLiteral("\r\nCzy mam spróbować zapisać plik w bieżącym katalogu programu?")))
        path = WithTrailingSlash(ProgramFolder()) + QFileInfo(path).fileName();

    const QFileInfo before(path);
    // The stamps remembered belong to this list's own file; another path has none.
    // Another program wrote the file since this list read or wrote it: another
    // identity (replaced), size or time.
    if (before.exists() && path == fileName && fileStamp.exists && StampOf(path) != fileStamp) {
        const bool overwrite = ShowGuardedQuestion(
            QStringLiteral("Wykryłem próbę zapisu danych do pliku, do którego w międzyczasie zapisywała inna "
                           "aplikacja. Czy zapisać plik mimo wszystko?\r\n"
                           "Jeśli odtwarzałeś właśnie dane z kopii zapasowej, wybierz NIE.\r\n"
                           "Jeśli odpowiesz OK, dane zapisane przez tę inną aplikację zostaną bezpowrotnie utracone. "
                           "Jeśli naciśniesz Anuluj, utracisz dane zapisywane przez TEN program. Zapiszę tylko "
                           "awaryjną kopię zapasową pod unikalną nazwą.\r\n\r\nplik: ") +
                path,
            QStringLiteral("próbazapisu"), true);
        // Declining keeps the other program's file and keeps this list's data only as an emergency
        // copy.
        if (!overwrite) {
            EmergencyCopy(path);
            return false;
        }
    }

    // A copy that cannot be made does not stop the save; the user hears of it.
    QString copyFailure;
    if (makeBackup && before.exists()) {
        CursorScope cursor(crBackup);
        MakeSmallCopy(path, false, true, &copyFailure);
    }

    bool saved = false;
    try {
        CursorScope cursor(crSave);
        // Written beside the file as it is made; the file is replaced only at
        // the end, after the questions below.
        AtomicFile file(path);
        // The message names the path actually written, which may be the program-folder path chosen
        // above.
        const qint64 size = WriteListInto(*this, file, [&](const QString& reason) {
            return QStringLiteral("Nie zapisano pliku %1: %2.").arg(path, reason);
        });
        const QFileInfo current(path);
        // Example: a 10000-byte file and 4000 bytes written ask first (4000 < 5000). The text goes
        // to exce.txt beside the program before the question, whatever the answer.
        if (current.exists() && size < current.size() / 2) {
            const QString text =
                QStringLiteral("Plik, który chcesz zapisać, zawiera dużo mniej danych, niż już istniejący plik o tej "
                               "samej nazwie. Czy mimo wszystko zapisać ten plik?\r\n") +
                QStringLiteral("%1: plik ma %2, zapisywane dane %3 bajtów.").arg(path).arg(current.size()).arg(size);
            AppendLogLine(WithTrailingSlash(ProgramFolder()) + QStringLiteral("exce.txt"), text);
            if (!ShowGuardedQuestion(text))
                throw EqelException(QStringLiteral("Nie zapisuję nowego pliku!"));
        }
        // The permission is repaired after the data is written but before the commit, so a
        // declined repair throws and the old file is not replaced.
        if (!RepairFileAttributes(path))
            throw EqelException(QStringLiteral("Atrybuty pliku uniemożliwiają zapis: ") + path);
        if (!file.Commit())
            throw EqelException(QStringLiteral("Nie zapisano pliku %1: %2.").arg(path, file.Error()));
        // The stamp of the file just written is remembered only after the commit, so the next save
        // compares against this write.
        Remember(*this, path);
        saved = true;
    } catch (const std::exception& e) {
        LastError() = ErrorMessageOf(e);
    }
    // One message for any failure, carrying the LastError the catch set.
    if (!saved)
        ShowMessage(QStringLiteral("Niestety, zapisanie danych nie było możliwe. Być może podałeś nieprawidłową "
                                   "ścieżkę.\r\n") +
                    SupportLine() + QStringLiteral("\r\n") + LastError());
    else if (!copyFailure.isEmpty())
        ShowMessage(QStringLiteral("Zapisałem plik %1, ale bez kopii zapasowej poprzedniej wersji: %2.")
                        .arg(path, copyFailure));
    return saved;
}

// The name is path + ".akz." + date and time, then "-2", "-3" … while that name is taken. The copy
// is written with no stamp check and no backup, and fileName and the unsaved state are left alone,
// so the list still belongs to its own file.
bool tQelList::EmergencyCopy(const QString& path)
{
    TakeInBackgroundRead(*this);  // a copy of what is not read yet would be empty
    // A second copy within the same second takes a counter rather than failing.
    const QString base = path + QStringLiteral(".akz.") + Now().toString(QStringLiteral("yyyyMMdd.hhmmss"));
    QString name = base;
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = base + u'-' + QString::number(n);
    try {
        AtomicFile file(name);
        // The reason alone is the message, since the catch below adds the file name.
        WriteListInto(*this, file, [](const QString& reason) { return reason; });
        if (!file.Commit())
            throw EqelException(file.Error());
    } catch (const std::exception& e) {
        ShowMessage(QStringLiteral("Nie udało się zapisać awaryjnej kopii zapasowej."),
                    ErrorMessageOf(e) + QStringLiteral("\r\nnazwa pliku: ") + name);
        return false;
    }
    ShowMessage(QStringLiteral("Zapisałem awaryjną kopię zapasową."),
                QStringLiteral("nazwa pliku: ") + name +
                    QStringLiteral("\r\nJeśli będziesz potrzebować tych danych, skontaktuj się z pomocą techniczną "
                                   "firmy QEL."));
    return true;
}

// Asks before replacing an existing file. Items that are not tQelObject are skipped. The header
// row comes from the first item only, and only when it is a tQelObject, so a list starting with
// another kind of item gets no header.
bool tQelList::ExportToTextFile(const QString& path, QChar separator)
{
    if (QFileInfo::exists(path) &&
        !ShowGuardedQuestion(QStringLiteral("Plik już istnieje. Czy chcesz utracić jego dotychczasową zawartość?\r\n") +
                             path))
        return false;
    QString text;
    const int n = Count();
    for (int k = 0; k < n; ++k) {
        const auto* record = dynamic_cast<const tQelObject*>(ItemAt(k));
        if (k == 0 && record) {
            QString title = record->ExportTitleString(separator);
            record->NormalizeExportString(title, separator);
            text += title + QStringLiteral("\r\n");
        }
        if (record) {
            QString line = record->ExportString(separator);
            record->NormalizeExportString(line, separator);
            text += line + QStringLiteral("\r\n");
        }
    }
    QString error;
    // The whole text is encoded with EncodeCp1250 and written in one atomic write; a failure
    // leaves the message with its reason.
    if (!WriteFileAtomically(path, EncodeCp1250(text), &error)) {
        ShowMessage(error + QStringLiteral("\r\n") + path);
        return false;
    }
    ShowMessage(QStringLiteral("Wyeksportowałem bazę danych do pliku:\r\n") + path +
                QStringLiteral("\r\nrozmiar pliku wynikowego: ") + SizeFormat(QFileInfo(path).size()) +
                QStringLiteral("\r\n") + Statistics());
    return true;
}

// Size and time come from the file on disk as it is now.
QString tQelList::Statistics()
{
    return QStringLiteral("baza zawiera %1 pozycji\r\n").arg(Count()) + FileDescription(fileName);
}

// Uses the size and time remembered by the last read or save, not the file as it is now.
QString tQelGenericLIst::Statistics()
{
    return QStringLiteral("baza zawiera %1 pozycji\r\nzajmuje %2, ostatnio zapisana: %3\r\nw pliku %4")
        .arg(Count())
        .arg(SizeFormat(fileSize), PolishFormatDateTime(QStringLiteral("dddd, d mmmm yyyy h:mm:ss"), fileTime),
             fileName);
}
