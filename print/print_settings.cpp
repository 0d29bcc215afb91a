/*
 * Builds, loads and saves the run's print settings and invoice set, picks installed faces for
 * their style fonts, and registers the bundled document fonts. Both structures live in one
 * per-session state reached through State(). InitPrintSettings fills them with defaults and then
 * overlays the registry values, and each Save refuses until the matching Load has set loaded.
 * Style fonts pass through FirstInstalledFace when defaults are built and through DrawingFace when
 * turned into a QFont; both rely on MetricStandIn and Installed. A read keeps the current value
 * when its key is missing, so defaults must be in place before a Load.
 */
#include "print/print_settings.h"

#include "core/database.h"
#include "core/log_file.h"
#include "core/session.h"
#include "core/settings.h"
#include "platform/clock.h"
#include "platform/registry.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>

namespace qel {
namespace {

// Candidate faces in order of preference. MakeFont keeps the first one that FirstInstalledFace
// accepts, so reordering a list changes the default face on machines that have several of them.
const QStringList kTitleFaces = {QStringLiteral("Tahoma"), QStringLiteral("Verdana"), QStringLiteral("Arial CE"),
                                 QStringLiteral("Arial")};
const QStringList kTextFaces = {QStringLiteral("Goudy Old Style CE ATT"), QStringLiteral("Times New Roman CE"),
                                QStringLiteral("Times New Roman")};
const QStringList kEnvelopeFaces = {QStringLiteral("Verdana"), QStringLiteral("Tahoma"), QStringLiteral("Arial CE"),
                                    QStringLiteral("Arial")};
const QStringList kInvoiceTitleFaces = {QStringLiteral("Tahoma"), QStringLiteral("Verdana"),
                                        QStringLiteral("Georgia"), QStringLiteral("Arial CE"),
                                        QStringLiteral("Arial")};
const QStringList kInvoiceTextFaces = {QStringLiteral("Goudy Old Style CE ATT"), QStringLiteral("Times New Roman CE"),
                                       QStringLiteral("Times New Roman"), QStringLiteral("Arial CE"),
                                       QStringLiteral("Arial")};
const QStringList kRedFormFaces = {QStringLiteral("Verdana"), QStringLiteral("Trebuchet MS"), QStringLiteral("Tahoma"),
                                   QStringLiteral("Arial CE"), QStringLiteral("Arial")};

// Windows colour numbers as StyleFont::color holds them; ReadFont forces one of these onto every
// loaded font.
constexpr int kBlack = 0;
constexpr int kRed = 255;

// The free faces drawn with the same widths as the Windows ones.
QString MetricStandIn(const QString& face)
{
    // Matched without regard to case. A face not in the table gets an empty string, which
    // Installed reports as not installed, so callers need no separate check.
    static const struct { const char16_t* windows; const char16_t* free; } standIns[] = {
        {u"Times New Roman", u"Liberation Serif"}, {u"Times New Roman CE", u"Liberation Serif"},
        {u"Arial", u"Liberation Sans"},            {u"Arial CE", u"Liberation Sans"},
        {u"Courier New", u"Liberation Mono"},      {u"Courier New CE", u"Liberation Mono"},
    };
    for (const auto& s : standIns) {
        if (face.compare(QStringView(s.windows), Qt::CaseInsensitive) == 0)
            return QString::fromUtf16(s.free);
    }
    return {};
}

bool Installed(const QString& face)
{
    // Compared case-insensitively against the families the font database knows at the time of the
    // call, which include any that AddDocumentFonts has added.
    return !face.isEmpty() && QFontDatabase::families().contains(face, Qt::CaseInsensitive);
}

bool SerifKind(const QStringList& candidates)
{
    for (const QString& c : candidates) {
        if (MetricStandIn(c) == u"Liberation Serif" || c.startsWith(u"Goudy") || c.startsWith(u"Georgia"))
            return true;
        if (!MetricStandIn(c).isEmpty())
            return false;
    }
    return false;
}

// Underline stays false, and the colour defaults to black.
StyleFont MakeFont(const QStringList& faces, int size, bool bold, bool italic, int color = kBlack)
{
    StyleFont f;
    f.name = FirstInstalledFace(faces);
    f.size = size;
    f.bold = bold;
    f.italic = italic;
    f.color = color;
    return f;
}

// Name and size overlay what the font already holds, so a missing key keeps the default, and a
// size outside 1..200 becomes 10. Bold and italic are not stored here, which is why the loaders
// set them after each call.
void ReadFont(const QString& section, const QString& prefix, const QString& colorKey, StyleFont& font,
              int forcedColor)
{
    font.name = ReadSetting(section, prefix + QStringLiteral(".Name"), font.name);
    font.size = ReadSettingInt(section, prefix + QStringLiteral(".Size"), font.size);
    if (font.size <= 0 || font.size > 200)
        font.size = 10;
    // The stored colour is read for the form modules' sake, but documents are black.
    (void)ReadSettingInt(section, colorKey, forcedColor);
    font.color = forcedColor;
}

// Writes only face, size and colour and returns nothing, so font writes never count toward a
// Save's result.
void WriteFont(const QString& section, const QString& prefix, const QString& colorKey, const StyleFont& font)
{
    WriteSetting(section, prefix + QStringLiteral(".Name"), font.name);
    WriteSettingInt(section, prefix + QStringLiteral(".Size"), font.size);
    WriteSettingInt(section, colorKey, font.color);
}

// Keys and defaults of the form modules' switches. Load and Save walk this list, so a pair added
// here is read and written with no other change.
QList<std::pair<QString, bool>> DefaultFormFlags()
{
    return {{QStringLiteral("Inteligentny"), false},          {QStringLiteral("ZusLogo"), false},
            {QStringLiteral("Elixir"), false},                {QStringLiteral("CzerwoneWielkieLitery"), true},
            {QStringLiteral("KontoPoStaremuDzielone"), false}, {QStringLiteral("PrzelewSlownieBezGroszy"), false},
            {QStringLiteral("IBANciurkiem"), false},          {QStringLiteral("IBANdzielonyCo4"), true},
            {QStringLiteral("DrukujX"), false},               {QStringLiteral("DrukujPolaNaSile"), true},
            {QStringLiteral("DrukujZnaczniki"), false},       {QStringLiteral("ZnacznikiTylkoDlaBanku"), true},
            {QStringLiteral("DrukujNIPzleceniodawcy"), false}, {QStringLiteral("DrukujNIPodbiorcy"), false},
            {QStringLiteral("FormularzeDomyslnie"), false}};
}

// Sixteen places, each with a ".x" and a ".y" key (all ".x" keys come first), plus the two
// folded-paper keys: 34 offsets in all, each zero.
QList<std::pair<QString, int>> DefaultFormOffsets()
{
    const QStringList places = {
        QStringLiteral("Przesuniecie.LG"),          QStringLiteral("Przesuniecie.LD"),
        QStringLiteral("Przesuniecie.PG"),          QStringLiteral("Przesuniecie.PD"),
        QStringLiteral("PrzesuniecieZUS.PG"),       QStringLiteral("PrzesuniecieZUS.PD"),
        QStringLiteral("PrzesunieciePodSkr.PG"),    QStringLiteral("PrzesunieciePodSkr.PD"),
        QStringLiteral("PrzesuniecieWPpodatki.LG"), QStringLiteral("PrzesuniecieWPpodatki.LD"),
        QStringLiteral("PrzesuniecieWPpodatki.PG"), QStringLiteral("PrzesuniecieWPpodatki.PD"),
        QStringLiteral("PrzesunieciePN.LG"),        QStringLiteral("PrzesunieciePN.LD"),
        QStringLiteral("PrzesunieciePN.PG"),        QStringLiteral("PrzesunieciePN.PD"),
    };
    QList<std::pair<QString, int>> offsets;
    for (const QString& axis : {QStringLiteral(".x"), QStringLiteral(".y")}) {
        for (const QString& p : places)
            offsets.append({p + axis, 0});
    }
    offsets.append({QStringLiteral("PrzesuniecieSkladanka.x"), 0});
    offsets.append({QStringLiteral("PrzesuniecieSkladanka.y"), 0});
    return offsets;
}

// Everything this file keeps per session: the two settings copies, the count of InitPrintSettings
// calls, and the ids of the fonts AddDocumentFonts registered.
struct PrintSettingsState {
    PrintSettings settings;
    InvoiceSet invoice;
    int initCount = 0;
    QList<int> fontIds;
};

// The session's part.
PrintSettingsState& State()
{
    return qel::CurrentSession().part<PrintSettingsState>();
}

}  // namespace

QString FirstInstalledFace(const QStringList& candidates)
{
    for (const QString& c : candidates) {
        if (Installed(c))
            return c;
    }
    for (const QString& c : candidates) {
        const QString standIn = MetricStandIn(c);
        if (Installed(standIn))
            return standIn;
    }
    // QFontInfo reports the family that was actually matched, not the generic name.
    return QFontInfo(QFont(SerifKind(candidates) ? QStringLiteral("serif") : QStringLiteral("sans-serif"))).family();
}

// Unlike FirstInstalledFace, it never falls back to a generic family: an unknown name comes back
// as it stands.
QString DrawingFace(const QString& face)
{
    if (Installed(face))
        return face;
    const QString standIn = MetricStandIn(face);
    return Installed(standIn) ? standIn : face;
}

// A non-positive size is drawn at 10 points. The colour is not set on the QFont and stays with the
// caller.
QFont ToQFont(const StyleFont& font)
{
    QFont f(DrawingFace(font.name));
    f.setPointSize(font.size > 0 ? font.size : 10);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    return f;
}

// The description font starts italic to agree with opisItalic's default of true, and only the red
// forms' description is red.
PrintSettings DefaultPrintSettings()
{
    PrintSettings s;
    s.titleFont = MakeFont(kTitleFaces, 12, true, false);
    s.textFont = MakeFont(kTextFaces, 11, false, false);
    s.opisFont = MakeFont(kTextFaces, 8, false, true);
    s.kopertaFont = MakeFont(kEnvelopeFaces, 14, false, false);
    s.okienkoFont = MakeFont(kEnvelopeFaces, 10, false, false);
    s.redForms = MakeFont(kRedFormFaces, 10, false, false);
    s.redFormsDescription = MakeFont(kRedFormFaces, 7, false, false, kRed);
    s.formFlags = DefaultFormFlags();
    s.formOffsets = DefaultFormOffsets();
    return s;
}

// Margins keep the struct's defaults, and each kind's numbering gets its DefaultNumbering.
InvoiceSet DefaultInvoiceSet()
{
    InvoiceSet s;
    s.titleFont = MakeFont(kInvoiceTitleFaces, 12, true, false);
    s.textFont = MakeFont(kInvoiceTextFaces, 10, false, false);
    s.opisFont = MakeFont(kInvoiceTextFaces, 8, false, true);
    for (int kind = 0; kind < kNumberingKindCount; ++kind)
        s.numbering[kind] = DefaultNumbering(kind);
    return s;
}

PrintSettings& CurrentPrintSettings() { return State().settings; }
InvoiceSet& CurrentInvoiceSet() { return State().invoice; }

void InitPrintSettings()
{
    PrintSettingsState& st = State();
    // Post-increment: the first call sees 0 and runs, and later calls return at once. Defaults are
    // set before the loads so every missing key falls back to them.
    if (st.initCount++ > 0)
        return;
    st.settings = DefaultPrintSettings();
    st.invoice = DefaultInvoiceSet();
    LoadPrintSettings();
    LoadInvoiceSet();
}

void LoadPrintSettings()
{
    const QString sec = QString::fromUtf16(kPrintSection);
    PrintSettings& s = CurrentPrintSettings();
    // A copy whose title face is empty is taken as never filled and replaced by the defaults
    // first, so the reads below overlay defaults rather than empty fonts.
    if (s.titleFont.name.isEmpty())
        s = DefaultPrintSettings();
    s.topMargin = ReadSettingInt(sec, QStringLiteral("GornyMargines"), s.topMargin);
    s.bottomMargin = ReadSettingInt(sec, QStringLiteral("DolnyMargines"), s.bottomMargin);
    s.leftMargin = ReadSettingInt(sec, QStringLiteral("LewyMargines"), s.leftMargin);
    s.rightMargin = ReadSettingInt(sec, QStringLiteral("PrawyMargines"), s.rightMargin);
    s.punchMarks = ReadSettingBool(sec, QStringLiteral("Dziurki Dziurkacza"), s.punchMarks);
    // The rate is stored as a whole count of grosze. Integer division by the units of one grosz
    // drops anything finer, both here and when saving.
    const int rate = ReadSettingInt(sec, QStringLiteral("StawkaOdsetek"),
                                    static_cast<int>(s.interestRate.units() / Money::kUnitsPerGrosz));
    s.interestRate = Money::FromGrosze(rate);
    s.kp3 = ReadSettingBool(sec, QStringLiteral("KP3"), s.kp3);
    s.auxAddressWithoutPolishLetters =
        ReadSettingBool(sec, QStringLiteral("ADresPomocniczyBezPolskichLiter"), s.auxAddressWithoutPolishLetters);
    ReadFont(sec, QStringLiteral("TitleFont"), QStringLiteral("TitleFont.Color"), s.titleFont, kBlack);
    // The title font is always bold whatever was stored, since ReadFont leaves style alone.
    s.titleFont.bold = true;
    ReadFont(sec, QStringLiteral("TextFont"), QStringLiteral("TextFont.Color"), s.textFont, kBlack);
    ReadFont(sec, QStringLiteral("OpisFont"), QStringLiteral("opisfont.Color"), s.opisFont, kBlack);
    s.opisItalic = ReadSettingBool(sec, QStringLiteral("OpisFontKursywa"), s.opisItalic);
    // The description's italic follows the stored switch, not the font record.
    s.opisFont.italic = s.opisItalic;
    ReadFont(sec, QStringLiteral("KopertaFont"), QStringLiteral("KopertaFont.Color"), s.kopertaFont, kBlack);
    ReadFont(sec, QStringLiteral("OkienkoFont"), QStringLiteral("OkienkoFont.Color"), s.okienkoFont, kBlack);
    ReadFont(sec, QStringLiteral("CzerwoneDruki"), QStringLiteral("CzerwoneDruki.Color"), s.redForms, kBlack);
    // Forced to kRed; this is the only font loaded in red.
    ReadFont(sec, QStringLiteral("CzerwoneDrukiOpis"), QStringLiteral("CzerwoneDrukiOPis.Color"),
             s.redFormsDescription, kRed);
    s.redBackground = ReadSettingInt(sec, QStringLiteral("CzerwoneTlo"), s.redBackground);
    s.redLines = ReadSettingInt(sec, QStringLiteral("Czerwonelinie"), s.redLines);
    // Bound by reference, so each flag is updated in place and a missing key keeps the value
    // already in the list.
    for (auto& [key, value] : s.formFlags)
        value = ReadSettingBool(sec, key, value);
    for (auto& [key, value] : s.formOffsets)
        value = ReadSettingInt(sec, key, value);
    // Only from here on will SavePrintSettings write.
    s.loaded = true;
}

bool SavePrintSettings()
{
    const PrintSettings& s = CurrentPrintSettings();
    // Refusing keeps a copy that never read the registry from overwriting the stored values with
    // defaults.
    if (!s.loaded) {
        AppendLogLine(ProgramLogFile(), QStringLiteral("Opcje druku - proba zapisu bez odczytu."));
        return false;
    }
    const QString sec = QString::fromUtf16(kPrintSection);
    // Every write below is made while the batch exists. The result is true only when
    // batch.commit() succeeds and every write folded into ok succeeded.
    RegistryBatch batch(RegHive::CurrentUser);
    // A save timestamp, day-month-year with 24-hour time.
    bool ok = WriteSetting(sec, QStringLiteral("Zapisano"), Now().toString(QStringLiteral("dd-MM-yyyy hh:mm:ss")));
    // &= keeps going after a failure, so one failed key doesn't stop the rest from being written.
    ok &= WriteSettingInt(sec, QStringLiteral("GornyMargines"), s.topMargin);
    ok &= WriteSettingInt(sec, QStringLiteral("DolnyMargines"), s.bottomMargin);
    ok &= WriteSettingInt(sec, QStringLiteral("LewyMargines"), s.leftMargin);
    ok &= WriteSettingInt(sec, QStringLiteral("PrawyMargines"), s.rightMargin);
    ok &= WriteSettingBool(sec, QStringLiteral("Dziurki Dziurkacza"), s.punchMarks);
    ok &= WriteSettingInt(sec, QStringLiteral("StawkaOdsetek"),
                          static_cast<int>(s.interestRate.units() / Money::kUnitsPerGrosz));
    ok &= WriteSettingBool(sec, QStringLiteral("KP3"), s.kp3);
    ok &= WriteSettingBool(sec, QStringLiteral("ADresPomocniczyBezPolskichLiter"), s.auxAddressWithoutPolishLetters);
    WriteFont(sec, QStringLiteral("TitleFont"), QStringLiteral("TitleFont.Color"), s.titleFont);
    WriteFont(sec, QStringLiteral("TextFont"), QStringLiteral("TextFont.Color"), s.textFont);
    WriteFont(sec, QStringLiteral("OpisFont"), QStringLiteral("opisfont.Color"), s.opisFont);
    ok &= WriteSettingBool(sec, QStringLiteral("OpisFontKursywa"), s.opisItalic);
    WriteFont(sec, QStringLiteral("KopertaFont"), QStringLiteral("KopertaFont.Color"), s.kopertaFont);
    WriteFont(sec, QStringLiteral("OkienkoFont"), QStringLiteral("OkienkoFont.Color"), s.okienkoFont);
    WriteFont(sec, QStringLiteral("CzerwoneDruki"), QStringLiteral("CzerwoneDruki.Color"), s.redForms);
    WriteFont(sec, QStringLiteral("CzerwoneDrukiOpis"), QStringLiteral("CzerwoneDrukiOPis.Color"),
              s.redFormsDescription);
    ok &= WriteSettingInt(sec, QStringLiteral("CzerwoneTlo"), s.redBackground);
    ok &= WriteSettingInt(sec, QStringLiteral("Czerwonelinie"), s.redLines);
    for (const auto& [key, value] : s.formFlags)
        ok &= WriteSettingBool(sec, key, value);
    for (const auto& [key, value] : s.formOffsets)
        ok &= WriteSettingInt(sec, key, value);
    return batch.commit() && ok;
}

void LoadInvoiceSet()
{
    const QString sec = QString::fromUtf16(kInvoiceSection);
    InvoiceSet& s = CurrentInvoiceSet();
    // Same empty-copy rule as LoadPrintSettings.
    if (s.titleFont.name.isEmpty())
        s = DefaultInvoiceSet();
    ReadFont(sec, QStringLiteral("TitleFont"), QStringLiteral("TitleFont.color"), s.titleFont, kBlack);
    s.titleFont.bold = true;
    ReadFont(sec, QStringLiteral("TextFont"), QStringLiteral("TextFont.color"), s.textFont, kBlack);
    ReadFont(sec, QStringLiteral("OpisFont"), QStringLiteral("OpisFont.color"), s.opisFont, kBlack);
    s.opisItalic = ReadSettingBool(sec, QStringLiteral("FakturyOpisFontKursywa"), s.opisItalic);
    s.opisFont.italic = s.opisItalic;
    s.topMargin = ReadSettingInt(sec, QStringLiteral("2GornyMarginesFaktury"), s.topMargin);
    s.bottomMargin = ReadSettingInt(sec, QStringLiteral("DolnyMarginesFaktury"), s.bottomMargin);
    s.leftMargin = ReadSettingInt(sec, QStringLiteral("LewyMarginesFaktury"), s.leftMargin);
    s.rightMargin = ReadSettingInt(sec, QStringLiteral("PrawyMarginesFaktury"), s.rightMargin);
    // An empty pattern is a choice (the number alone), not a missing key.
    QStringList present;
    // The names of the values present in the section, so that a key stored with an empty pattern
    // can be told apart from one that is absent.
    RegValueNames(kHiveCurrentUser, SectionKey(sec), present);
    // A present key (matched case-insensitively) gives the stored text, even when it is empty; an
    // absent key keeps the current pattern. If the name list comes back empty, every pattern keeps
    // its current value.
    const auto pattern = [&](const QString& key, const QString& fallback) {
        return present.contains(key, Qt::CaseInsensitive) ? ReadSetting(sec, key) : fallback;
    };
    for (int kind = 0; kind < kNumberingKindCount; ++kind) {
        const NumberingKind& keys = NumberingKinds()[kind];
        DocumentNumbering& n = s.numbering[kind];
        n.prefix = pattern(keys.prefixKey, n.prefix);
        n.suffix = pattern(keys.suffixKey, n.suffix);
        // The last number uses the plain read, falling back to the current value.
        n.lastNumber = ReadSettingInt(sec, keys.lastKey, n.lastNumber);
    }
    s.zeroNumberingAtYearEnd = ReadSettingBool(sec, QStringLiteral("ZerujNumeracjeNaPrzelomieRoku"), s.zeroNumberingAtYearEnd);
    s.loaded = true;
}

bool SaveInvoiceSet()
{
    const InvoiceSet& s = CurrentInvoiceSet();
    if (!s.loaded) {
        AppendLogLine(ProgramLogFile(), QStringLiteral("Opcje faktur - proba zapisu bez odczytu."));
        return false;
    }
    const QString sec = QString::fromUtf16(kInvoiceSection);
    RegistryBatch batch(RegHive::CurrentUser);
    // Follows the same ok-and-commit rule as SavePrintSettings.
    bool ok = WriteSettingInt(sec, QStringLiteral("OpisFont.Size"), s.opisFont.size);
    ok &= WriteSettingInt(sec, QStringLiteral("TextFont.Size"), s.textFont.size);
    ok &= WriteSettingInt(sec, QStringLiteral("TitleFont.color"), s.titleFont.color);
    ok &= WriteSettingInt(sec, QStringLiteral("OpisFont.color"), s.opisFont.color);
    ok &= WriteSettingInt(sec, QStringLiteral("TextFont.color"), s.textFont.color);
    // Each kind's three keys come from NumberingKinds, the same table LoadInvoiceSet reads them
    // from.
    for (int kind = 0; kind < kNumberingKindCount; ++kind) {
        const NumberingKind& keys = NumberingKinds()[kind];
        const DocumentNumbering& n = s.numbering[kind];
        ok &= WriteSetting(sec, keys.prefixKey, n.prefix);
        ok &= WriteSetting(sec, keys.suffixKey, n.suffix);
        ok &= WriteSettingInt(sec, keys.lastKey, n.lastNumber);
    }
    ok &= WriteSettingBool(sec, QStringLiteral("ZerujNumeracjeNaPrzelomieRoku"), s.zeroNumberingAtYearEnd);
    return batch.commit() && ok;
}

void AddDocumentFonts()
{
    PrintSettingsState& st = State();
    // Once any font is registered, later calls do nothing. If none could be added, the next call
    // tries all six files again.
    if (!st.fontIds.isEmpty())
        return;
    // The folder is the "Czcionki" value under Software\QEL, with DefaultDatabaseFolder() as the
    // fallback value of the read.
    const QString folder =
        RegReadValue(kHiveCurrentUser, QStringLiteral("Software\\QEL"), QStringLiteral("Czcionki"),
                     DefaultDatabaseFolder());
    for (const char16_t* file : {u"tahoma.ttf", u"tahomabd.ttf", u"georgia.ttf", u"georgiab.ttf", u"georgiai.ttf",
                                 u"georgiaz.ttf"}) {
        // addApplicationFont returns -1 for a file it cannot load. Only real ids are kept, so
        // AddedDocumentFontCount counts the files that loaded, from 0 to 6.
        const int id = QFontDatabase::addApplicationFont(QDir(folder).filePath(QString::fromUtf16(file)));
        if (id >= 0)
            st.fontIds.append(id);
    }
}

void RemoveDocumentFonts()
{
    PrintSettingsState& st = State();
    // std::as_const keeps the range loop from detaching the shared list.
    for (int id : std::as_const(st.fontIds))
        QFontDatabase::removeApplicationFont(id);
    // Cleared so that a later AddDocumentFonts registers the files again.
    st.fontIds.clear();
}

int AddedDocumentFontCount() { return static_cast<int>(State().fontIds.size()); }

}  // namespace qel
