#pragma once

#include "print/document_numbering.h"
#include "text/money.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// The print settings: margins, the style fonts of documents, punch marks and
// the options that the family's form modules keep in the same registry block
// (section "-Druki"), and the invoice set (section "-Faktury") with the invoice
// style fonts and margins. One copy lives in the run's session (CurrentPrintSettings);
// start-up calls InitPrintSettings, the option windows change the copy and
// save it.
namespace qel {

inline constexpr auto kPrintSection = u"-Druki";
inline constexpr auto kInvoiceSection = u"-Faktury";

// A style font: face, size in points, style and colour (a Windows colour
// number, 0x00BBGGRR; black 0, red 255). Drawn with the East-European
// character set, which every face of ours covers.
struct StyleFont {
    QString name;
    int size = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int color = 0;

    bool operator==(const StyleFont&) const = default;
};

// The face and size as a QFont, with the metric-compatible stand-in for a
// Windows face that is not installed.
QFont ToQFont(const StyleFont& font);

// The first of the candidate faces that is installed; else the first whose
// metric-compatible free face is installed (Times New Roman: Liberation
// Serif, Arial: Liberation Sans), given as that face; else the desktop's face
// of the kind (serif or sans) of the first candidate.
QString FirstInstalledFace(const QStringList& candidates);

// The face that draws a face name: the name itself when installed, its
// metric-compatible stand-in when that is installed, otherwise the name
// (the font system then picks its nearest face).
QString DrawingFace(const QString& face);

struct PrintSettings {
    // Margins of documents in whole millimetres.
    int topMargin = 25;
    int bottomMargin = 15;
    int leftMargin = 25;
    int rightMargin = 15;
    bool punchMarks = true;                            // "Dziurki Dziurkacza"
    Money interestRate = Money::FromZloty(24);         // per cent a year, for the demand letter
    bool kp3 = false;                                  // cash receipts in three copies
    bool auxAddressWithoutPolishLetters = true;
    StyleFont titleFont;
    StyleFont textFont;
    StyleFont opisFont;
    bool opisItalic = true;                            // "OpisFontKursywa"
    StyleFont kopertaFont;
    StyleFont okienkoFont;
    // Kept for the form modules of the family, loaded and saved as they are.
    StyleFont redForms;
    StyleFont redFormsDescription;
    int redBackground = 14803455;
    int redLines = 255;
    QList<std::pair<QString, bool>> formFlags;         // key, value, in the block's order
    QList<std::pair<QString, int>> formOffsets;        // "Przesuniecie…" keys, tenths of a mm
    bool loaded = false;
};

struct InvoiceSet {
    StyleFont titleFont;
    StyleFont textFont;
    StyleFont opisFont;
    bool opisItalic = true;                            // "FakturyOpisFontKursywa"
    int topMargin = 25;
    int bottomMargin = 15;
    int leftMargin = 25;
    int rightMargin = 15;
    // The numbering of every kind of document, and the switch "zeruj numerację
    // na przełomie roku" that the family's modules read.
    std::array<DocumentNumbering, kNumberingKindCount> numbering;
    bool zeroNumberingAtYearEnd = true;                // "ZerujNumeracjeNaPrzelomieRoku"
    bool loaded = false;
};

// The defaults of every value, the style fonts from their candidate faces.
PrintSettings DefaultPrintSettings();
InvoiceSet DefaultInvoiceSet();

// The run's copies.
PrintSettings& CurrentPrintSettings();
InvoiceSet& CurrentInvoiceSet();

// Once per run (repeated calls do nothing): defaults, then the "-Druki" block
// and the invoice set from the registry.
void InitPrintSettings();

// Reads "-Druki" into the run's copy (missing keys keep their defaults) and
// marks it loaded. The fonts come back black (the red form font red); the
// description font is italic exactly when "OpisFontKursywa" is set.
void LoadPrintSettings();
// Writes "Zapisano" and every key of "-Druki". Settings never loaded are not
// written: the program's log gets "Opcje druku - proba zapisu bez odczytu."
// and the result is false.
bool SavePrintSettings();

void LoadInvoiceSet();
// Writes the invoice fonts' sizes and colours and the document numbering into
// "-Faktury"; refuses like
// SavePrintSettings ("Opcje faktur - proba zapisu bez odczytu.").
bool SaveInvoiceSet();

// The document fonts of the folder named by "Czcionki" (Software\QEL), made
// available to this run without installing them; withdrawn at exit.
void AddDocumentFonts();
void RemoveDocumentFonts();
// How many of the document font files are available now.
int AddedDocumentFontCount();

}  // namespace qel
