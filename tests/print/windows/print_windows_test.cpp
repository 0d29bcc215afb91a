/*
 * Drives the print options window and the printer dialog through their named components.
 * SetComponent and ClickComponent operate widgets, and ComponentText reads them back. Settings
 * stored by the options window are checked again after a new SessionScope and InitPrintSettings,
 * as a restart would do. The printer dialog tests check its description, its orientation and copy
 * count on the program printer, and the result each button leaves.
 */
#include "core/interaction.h"
#include "core/session.h"
#include "print/windows/print_job.h"
#include "print/print_settings.h"
#include "print/windows/print_settings_windows.h"
#include "print/windows/printer_dialog_window.h"
#include "scratch_home.h"
#include "widgets/component_access.h"

#include <QComboBox>
#include <QLabel>
#include <QPrinter>

#include <gtest/gtest.h>

namespace {

class PrintWindowsTest : public testing::Test {
protected:
    void SetUp() override
    {
        qel::InitPrintSettings();
        // Selecting the PDF entry gives the dialog tests a known printer, with colour and 210x297
        // mm paper as their expected text states.
        qel::SelectPrinterEntry(qel::PdfEntryName());
    }

    ScratchHome home{"2002-12-21T15:30:00"};
    qel::SessionScope session;
};

TEST_F(PrintWindowsTest, PrintOptionsComeBackAfterARestart)
{
    {
        TeOpcjeDruku window;
        // Right after InitPrintSettings, the rate field shows its default, 24% rocznie.
        EXPECT_EQ(ComponentText(&window, QStringLiteral("eStawka")), QStringLiteral("24% rocznie"));
        for (const auto& [name, value] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"eStawka", "30"}, {"seGora", "12"}, {"seLewy", "30"}, {"sePrawy", "11"}, {"seDol", "9"},
                 {"seTekstSize", "13"}, {"cbKursywa", "0"}, {"cbDziurki", "0"}, {"cbKP3", "1"}}) {
            QString error;
            ASSERT_TRUE(SetComponent(&window, QString::fromLatin1(name), QString::fromLatin1(value), &error))
                << error.toStdString();
        }
        // The font combo is set by index, so the index of DejaVu Serif is looked up in the combo's
        // own list.
        ASSERT_TRUE(SetComponent(&window, QStringLiteral("cbTekstFont"),
                                 QString::number(window.findChild<QComboBox*>(QStringLiteral("cbTekstFont"))
                                                     ->findText(QStringLiteral("DejaVu Serif")))));
        // The sample follows the switches at once.
        EXPECT_FALSE(window.findChild<QLabel*>(QStringLiteral("lbPrzyklad3"))->font().italic());
        // bUstaw stores the settings; the window is destroyed when this block ends.
        ASSERT_TRUE(ClickComponent(&window, QStringLiteral("bUstaw")));
    }
    // A second SessionScope and a fresh InitPrintSettings read the settings back the way a restart
    // would.
    qel::SessionScope restart;
    qel::InitPrintSettings();
    const qel::PrintSettings& s = qel::CurrentPrintSettings();
    // The rate entered as "30" comes back as 30 in Money::FromZloty units.
    EXPECT_EQ(s.interestRate, Money::FromZloty(30));
    EXPECT_EQ(s.topMargin, 12);
    EXPECT_EQ(s.leftMargin, 30);
    EXPECT_EQ(s.rightMargin, 11);
    EXPECT_EQ(s.bottomMargin, 9);
    EXPECT_EQ(s.textFont.name, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(s.textFont.size, 13);
    // The one italic switch, set to 0, turns off both opisItalic and the italic of opisFont.
    EXPECT_FALSE(s.opisItalic);
    EXPECT_FALSE(s.opisFont.italic);
    EXPECT_FALSE(s.punchMarks);
    EXPECT_TRUE(s.kp3);
    TeOpcjeDruku again;
    // A new options window shows the stored rate, formatted as "30% rocznie".
    EXPECT_EQ(ComponentText(&again, QStringLiteral("eStawka")), QStringLiteral("30% rocznie"));
}

TEST_F(PrintWindowsTest, CancelLeavesTheSettingsAlone)
{
    {
        TeOpcjeDruku window;
        ASSERT_TRUE(SetComponent(&window, QStringLiteral("seGora"), QStringLiteral("50")));
        // bAnuluj closes the window without storing, so the 50 typed in never reaches the
        // settings.
        ASSERT_TRUE(ClickComponent(&window, QStringLiteral("bAnuluj")));
    }
    // A value of 25 is the top margin the freshly initialised settings have in this test.
    EXPECT_EQ(qel::CurrentPrintSettings().topMargin, 25);
}

TEST_F(PrintWindowsTest, PrinterDialogDescribesThePrinterAndFollowsTheOrientation)
{
    TeQelPrinterDialog dialog(QStringLiteral("Wezwanie do zapłaty"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Drukowanie"));
    EXPECT_EQ(ComponentText(&dialog, QStringLiteral("lbNazwa")), QStringLiteral("Wezwanie do zapłaty"));
    EXPECT_EQ(ComponentText(&dialog, QStringLiteral("cbDrukarki")), qel::PdfEntryName());
    EXPECT_EQ(ComponentText(&dialog, QStringLiteral("lbOpisDrukarki")),
              QStringLiteral("może drukować w kolorze,  papier 210x297 mm"));
    ASSERT_TRUE(SetComponent(&dialog, QStringLiteral("rbPoziomo"), QStringLiteral("1")));
    // The landscape radio button changes the program printer's orientation at once, and the
    // description then shows the paper swapped to 297x210 mm.
    EXPECT_EQ(qel::ProgramPrinter().pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(ComponentText(&dialog, QStringLiteral("lbOpisDrukarki")),
              QStringLiteral("może drukować w kolorze,  papier 297x210 mm"));
    ASSERT_TRUE(SetComponent(&dialog, QStringLiteral("seEgzemplarze"), QStringLiteral("3")));
    // The copies spin box writes straight through to the printer's copy count.
    EXPECT_EQ(qel::ProgramPrinter().copyCount(), 3);
}

TEST_F(PrintWindowsTest, PrinterDialogButtonsGiveTheirResults)
{
    TeQelPrinterDialog dialog{QString()};
    // With an empty title, the dialog shows "Wydruk z programu" as the name.
    EXPECT_EQ(ComponentText(&dialog, QStringLiteral("lbNazwa")), QStringLiteral("Wydruk z programu"));
    ASSERT_TRUE(ClickComponent(&dialog, QStringLiteral("bPodglad")));
    // Preview, print and cancel each leave a different dialog result: the two printer dialog codes
    // and Rejected.
    EXPECT_EQ(dialog.result(), qel::kPrinterDialogPreview);
    ASSERT_TRUE(ClickComponent(&dialog, QStringLiteral("bWydrukuj")));
    EXPECT_EQ(dialog.result(), qel::kPrinterDialogPrint);
    ASSERT_TRUE(ClickComponent(&dialog, QStringLiteral("bAnuluj")));
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(PrintWindowsTest, NewOptionsFromThePrinterDialogCloseItAsCancelled)
{
    qel::ScriptedPrompts script;
    // The first scripted reply is used by the settings dialog that bUstawienia opens; clicking
    // there opens the options window, which the second reply drives.
    qel::Reply setOptions;  // TeUstawieniaDrukowania: open "Opcje innych druków" and set them
    setOptions.act = [](QDialog& d) { ClickComponent(&d, QStringLiteral("bOpcjeInnychDrukow")); };
    qel::Reply setThem;
    setThem.act = [](QDialog& d) { ClickComponent(&d, QStringLiteral("bUstaw")); };
    // The third reply answers OK to the message shown after the new options are stored.
    script.answer(setOptions).answer(setThem).answer(qel::mrOk);
    TeQelPrinterDialog dialog(QStringLiteral("Wezwanie"));
    // The result is preset to print, to show that the settings path overwrites it with Rejected.
    dialog.setResult(qel::kPrinterDialogPrint);
    ASSERT_TRUE(ClickComponent(&dialog, QStringLiteral("bUstawienia")));
    ASSERT_EQ(script.asked().size(), 3);
    EXPECT_EQ(script.asked()[2].text, QStringLiteral("?Nowe opcje będą aktywne przy następnym drukowaniu."));
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

}  // namespace
