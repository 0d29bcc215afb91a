/*
 * Checks the print settings module: how Windows font faces resolve to installed faces, the
 * defaults that InitPrintSettings loads, a round trip of SavePrintSettings through the "-Druki"
 * section across a new session, the rules that override some stored colours and styles, the
 * refusal to save before loading, and adding and withdrawing document fonts from a folder named in
 * the registry. Each test runs in a scratch home with a fixed clock, so the timestamps written to
 * the settings and to the log can be compared exactly. Settings are initialised before they are
 * changed or saved.
 */
#include "print/print_settings.h"

#include "core/log_file.h"
#include "core/session.h"
#include "core/settings.h"
#include "scratch_home.h"

#include <QFile>
#include <QFontDatabase>

#include <gtest/gtest.h>

namespace {

// home is declared before session, so the session opens on the scratch home and closes before the
// home is torn down, because members are destroyed in reverse order.
class PrintSettingsTest : public testing::Test {
protected:
    // Runs after every test, so fonts registered by AddDocumentFonts do not reach the next test's
    // face lookups.
    void TearDown() override { qel::RemoveDocumentFonts(); }

    ScratchHome home{"2002-12-21T15:30:00"};
    qel::SessionScope session;
};

TEST_F(PrintSettingsTest, WindowsFacesFallBackToTheirMetricTwins)
{
    // "No Such Face" is skipped and "Times New Roman" resolves to its installed twin, "Liberation
    // Serif".
    EXPECT_EQ(qel::FirstInstalledFace({QStringLiteral("No Such Face"), QStringLiteral("Times New Roman")}),
              QStringLiteral("Liberation Serif"));
    EXPECT_EQ(qel::FirstInstalledFace({QStringLiteral("Tahoma"), QStringLiteral("Arial")}),
              QStringLiteral("Liberation Sans"));
    // An installed candidate wins over a stand-in of a later one.
    EXPECT_EQ(qel::FirstInstalledFace({QStringLiteral("DejaVu Sans"), QStringLiteral("Arial")}),
              QStringLiteral("DejaVu Sans"));
    // The "Arial CE" name resolves to the same twin as Arial.
    EXPECT_EQ(qel::DrawingFace(QStringLiteral("Arial CE")), QStringLiteral("Liberation Sans"));
    // ToQFont resolves the stored face in the same way, so the QFont carries the installed family
    // and not the stored name.
    EXPECT_EQ(qel::ToQFont({QStringLiteral("Times New Roman"), 11}).family(), QStringLiteral("Liberation Serif"));
    // Without any candidate the desktop's face of the kind stands in.
    EXPECT_FALSE(qel::FirstInstalledFace({QStringLiteral("Goudy Old Style CE ATT")}).isEmpty());
}

TEST_F(PrintSettingsTest, DefaultsOfTheStyleFonts)
{
    // Nothing is stored in the scratch home, so every field takes its built-in default.
    qel::InitPrintSettings();
    const qel::PrintSettings& s = qel::CurrentPrintSettings();
    // SavePrintSettings checks this flag (see SavingBeforeLoadingWritesOnlyALogLine).
    EXPECT_TRUE(s.loaded);
    // The third and fourth StyleFont fields are bold and italic, which matches the separate bold
    // and italic checks on the invoice set below.
    EXPECT_EQ(s.titleFont, (qel::StyleFont{QStringLiteral("Liberation Sans"), 12, true, false, false, 0}));
    EXPECT_EQ(s.textFont, (qel::StyleFont{QStringLiteral("Liberation Serif"), 11, false, false, false, 0}));
    EXPECT_EQ(s.opisFont, (qel::StyleFont{QStringLiteral("Liberation Serif"), 8, false, true, false, 0}));
    EXPECT_EQ(s.kopertaFont.size, 14);
    EXPECT_EQ(s.okienkoFont.size, 10);
    EXPECT_EQ(s.redFormsDescription.color, 255);
    EXPECT_EQ(s.interestRate, Money::FromZloty(24));
    EXPECT_TRUE(s.punchMarks);
    EXPECT_EQ(s.formOffsets.size(), 34);
    // The same InitPrintSettings call also loads the invoice set.
    const qel::InvoiceSet& inv = qel::CurrentInvoiceSet();
    EXPECT_TRUE(inv.loaded);
    EXPECT_EQ(inv.textFont.size, 10);
    EXPECT_TRUE(inv.titleFont.bold);
    EXPECT_TRUE(inv.opisFont.italic);
}

TEST_F(PrintSettingsTest, OptionsComeBackAfterARestart)
{
    qel::InitPrintSettings();
    qel::PrintSettings& s = qel::CurrentPrintSettings();
    // Each field moves away from its default, so after the reload a match shows the value was
    // stored and not defaulted.
    s.interestRate = Money::FromZloty(30);
    s.topMargin = 10;
    // A zero margin has to come back as 0 and not be treated as absent.
    s.bottomMargin = 0;
    s.leftMargin = 40;
    s.rightMargin = 200;
    s.punchMarks = false;
    s.textFont.name = QStringLiteral("DejaVu Serif");
    s.textFont.size = 14;
    // Both italic switches are cleared; StoredColoursAndStylesGiveWayToTheDocumentRules shows that
    // a stored OpisFontKursywa of true turns the italic back on.
    s.opisItalic = false;
    s.opisFont.italic = false;
    s.titleFont.size = 20;
    s.formOffsets[3].second = -7;
    ASSERT_TRUE(qel::SavePrintSettings());
    // The rate is stored in hundredths: 30 zł is written as "3000".
    EXPECT_EQ(qel::ReadSetting(QStringLiteral("-Druki"), QStringLiteral("StawkaOdsetek")), QStringLiteral("3000"));
    // Zapisano holds the save time from the scratch home's clock, in day-month-year order.
    EXPECT_EQ(qel::ReadSetting(QStringLiteral("-Druki"), QStringLiteral("Zapisano")),
              QStringLiteral("21-12-2002 15:30:00"));

    // A new SessionScope drops the in-memory sets, so from here on only what was saved can be read
    // back.
    qel::SessionScope restart;
    qel::InitPrintSettings();
    const qel::PrintSettings& r = qel::CurrentPrintSettings();
    EXPECT_EQ(r.interestRate, Money::FromZloty(30));
    EXPECT_EQ(r.topMargin, 10);
    EXPECT_EQ(r.bottomMargin, 0);
    EXPECT_EQ(r.leftMargin, 40);
    EXPECT_EQ(r.rightMargin, 200);
    EXPECT_FALSE(r.punchMarks);
    EXPECT_EQ(r.textFont.name, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(r.textFont.size, 14);
    EXPECT_FALSE(r.opisItalic);
    EXPECT_FALSE(r.opisFont.italic);
    EXPECT_EQ(r.titleFont.size, 20);
    // Bold was never changed, and it must survive the change of size.
    EXPECT_TRUE(r.titleFont.bold);
    EXPECT_EQ(r.formOffsets[3].second, -7);
}

TEST_F(PrintSettingsTest, StoredColoursAndStylesGiveWayToTheDocumentRules)
{
    // These values are written straight into the section before loading, as if a previous run had
    // left them.
    const QString sec = QStringLiteral("-Druki");
    qel::WriteSettingInt(sec, QStringLiteral("TextFont.Color"), 255);
    qel::WriteSettingBool(sec, QStringLiteral("OpisFontKursywa"), true);
    qel::WriteSettingInt(sec, QStringLiteral("OpisFont.Size"), 0);  // damaged: the default stays usable
    qel::InitPrintSettings();
    const qel::PrintSettings& s = qel::CurrentPrintSettings();
    // The stored text colour 255 does not survive loading; the colour comes back as 0.
    EXPECT_EQ(s.textFont.color, 0);
    EXPECT_TRUE(s.opisFont.italic);
    // The stored size 0 is not kept; the loaded size is 10.
    EXPECT_EQ(s.opisFont.size, 10);
}

TEST_F(PrintSettingsTest, SavingBeforeLoadingWritesOnlyALogLine)
{
    // Neither set was loaded, so both saves return false and nothing reaches their sections.
    EXPECT_FALSE(qel::SavePrintSettings());
    EXPECT_FALSE(qel::SaveInvoiceSet());
    EXPECT_TRUE(qel::ReadSetting(QStringLiteral("-Druki"), QStringLiteral("Zapisano")).isEmpty());
    EXPECT_TRUE(qel::ReadSetting(QStringLiteral("-Faktury"), QStringLiteral("TextFont.Size")).isEmpty());
    // Each refused save appends one CR LF terminated line to the program log, stamped with the
    // clock time.
    const QByteArray log = ReadFileBytes(qel::ProgramLogFile());
    EXPECT_EQ(log, QByteArray("21-12-2002 15:30:00 - Opcje druku - proba zapisu bez odczytu.\r\n"
                              "21-12-2002 15:30:00 - Opcje faktur - proba zapisu bez odczytu.\r\n"));
}

TEST_F(PrintSettingsTest, InvoiceSetWritesItsSizesAndColours)
{
    qel::InitPrintSettings();
    // CurrentInvoiceSet returns a mutable reference, so this edits the set that SaveInvoiceSet
    // writes.
    qel::CurrentInvoiceSet().textFont.size = 9;
    ASSERT_TRUE(qel::SaveInvoiceSet());
    EXPECT_EQ(qel::ReadSettingInt(QStringLiteral("-Faktury"), QStringLiteral("TextFont.Size"), 0), 9);
    // This key is spelled "TitleFont.color", with a lower-case c, and it is read back exactly as
    // written.
    EXPECT_EQ(qel::ReadSetting(QStringLiteral("-Faktury"), QStringLiteral("TitleFont.color")), QStringLiteral("0"));
}

TEST_F(PrintSettingsTest, DocumentFontsAreAddedForTheRunAndWithdrawn)
{
    const QString folder = home.file(QStringLiteral("czcionki"));
    // A real TrueType file is copied under another name, so the font is accepted because of its
    // content, not its file name.
    QFile source(QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    ASSERT_TRUE(WriteFileBytes(folder + QStringLiteral("/tahoma.ttf"), source.readAll()));
    // This file has a font extension but no font data and is skipped, which leaves a count of 1.
    ASSERT_TRUE(WriteFileBytes(folder + QStringLiteral("/georgia.ttf"), QByteArray("not a font")));
    // AddDocumentFonts finds the folder through this "Czcionki" registry value.
    qel::RegWriteString(qel::kHiveCurrentUser, QStringLiteral("Software\\QEL"), QStringLiteral("Czcionki"), folder);
    qel::AddDocumentFonts();
    EXPECT_EQ(qel::AddedDocumentFontCount(), 1);
    qel::RemoveDocumentFonts();
    EXPECT_EQ(qel::AddedDocumentFontCount(), 0);
}

}  // namespace
