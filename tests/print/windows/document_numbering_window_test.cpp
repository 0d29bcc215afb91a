/*
 * Checks the numbering window TeOpcjeNumeracji. It shows the labels, patterns, last numbers and
 * previews it reads from the "-Faktury" section, and it redraws a row's preview on each key.
 * Cancel leaves the set and the settings untouched. Set options stores into the current invoice
 * set and saves it, while a failed save keeps both and reports the failure. The window can also be
 * opened through the prompt seam, directly or from the print settings menu. Widgets are reached by
 * object name; Set and Click stop with the helper's error text when a name or value is refused.
 */
#include "print/windows/document_numbering_window.h"
#include "print/windows/print_settings_windows.h"

#include "core/interaction.h"
#include "core/session.h"
#include "core/settings.h"
#include "print/document_numbering.h"
#include "print/print_settings.h"
#include "scratch_home.h"
#include "widgets/component_access.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// Returns the text the component shows; a checkbox reads as its label followed by its state.
QString Shown(QWidget& w, const QString& name) { return ComponentText(&w, name); }

void Set(QWidget& w, const QString& name, const QString& value)
{
    // ASSERT_TRUE works here because the helper returns void; a failure ends the helper and marks
    // the test as failed.
    QString error;
    ASSERT_TRUE(SetComponent(&w, name, value, &error)) << error.toStdString();
}

// One key typed into a field, as the keyboard gives it.
void Type(QWidget& w, const QString& name, QChar c)
{
    auto* edit = w.findChild<QLineEdit*>(name);
    ASSERT_TRUE(edit);
    edit->setFocus();
    // Key code 0 with the character as text, so the field handles it as typed text and not as a
    // special key.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(edit, &press);
}

void Click(QWidget& w, const char* name)
{
    QString error;
    ASSERT_TRUE(ClickComponent(&w, QString::fromLatin1(name), &error)) << error.toStdString();
}

class NumberingWindow : public ::testing::Test {
protected:
    ScratchHome home{"2002-12-21T15:30:00"};
    qel::SessionScope session;
    const QString section = QStringLiteral("-Faktury");
};

TEST_F(NumberingWindow, ShowsTheStoredSettingsInTheTablesOrder)
{
    // Stored before the window is built, because the window reads the section when it is
    // constructed.
    qel::WriteSettingInt(section, QStringLiteral("OstatniNumerUM"), 12);
    qel::WriteSettingBool(section, QStringLiteral("ZerujNumeracjeNaPrzelomieRoku"), false);
    TeOpcjeNumeracji w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Numeracja dokumentów"));
    EXPECT_EQ(Shown(w, QStringLiteral("lbRodzaj1")), QStringLiteral("Faktury VAT:"));
    EXPECT_EQ(Shown(w, QStringLiteral("lbRodzaj11")), QStringLiteral("wychodząca:"));
    // Literal parts of a pattern are shown in double quotes: row 1's prefix is the literal text
    // FV/.
    EXPECT_EQ(Shown(w, QStringLiteral("ePrzed1")), QStringLiteral("\"FV/\""));
    EXPECT_EQ(Shown(w, QStringLiteral("ePrzed9")), QStringLiteral("\"UM/\""));
    EXPECT_EQ(Shown(w, QStringLiteral("eNumer9")), QStringLiteral("12"));
    // The preview is prefix, number and suffix: "UM/", then 12, then a literal "/" and the clock's
    // four-digit year.
    EXPECT_EQ(Shown(w, QStringLiteral("ePo9")), QStringLiteral("\"/\"yyyy"));
    EXPECT_EQ(Shown(w, QStringLiteral("lbPodglad9")), QStringLiteral("UM/12/2002"));
    // Row 10 has no stored number and previews with 0.
    EXPECT_EQ(Shown(w, QStringLiteral("lbPodglad10")), QStringLiteral("Kor/P/0/2002"));
    // The checkbox reads as its label followed by "[ ]" when unchecked.
    EXPECT_EQ(Shown(w, QStringLiteral("cbZerujNumeracje")),
              QStringLiteral("zeruj numerację na przełomie roku - zacznij wszystko od numeru 1 [ ]"));
    EXPECT_EQ(Shown(w, QStringLiteral("bUstawOpcje")), QStringLiteral("Ustaw opcje!"));
    EXPECT_EQ(Shown(w, QStringLiteral("bAnuluj")), QStringLiteral("Anuluj"));
}

TEST_F(NumberingWindow, PreviewsFollowEveryKeystroke)
{
    TeOpcjeNumeracji w;
    // With the prefix cleared, the preview is just the number and the suffix.
    Set(w, QStringLiteral("ePrzed2"), QString());
    EXPECT_EQ(Shown(w, QStringLiteral("lbPodglad2")), QStringLiteral("0/2002"));
    const struct {
        QChar key;
        const char* preview;
    } steps[] = {{u'm', "120/2002"}, {u'm', "120/2002"}, {u'/', "12/0/2002"}, {u'E', "12/E0/2002"}};
    for (const auto& step : steps) {
        Type(w, QStringLiteral("ePrzed2"), step.key);
        EXPECT_EQ(Shown(w, QStringLiteral("lbPodglad2")), QString::fromUtf8(step.preview));
    }
    // The number field takes whole numbers only.
    Set(w, QStringLiteral("eNumer2"), QString());
    // The "x" is rejected, which leaves "42".
    for (QChar key : {u'4', u'x', u'2'})
        Type(w, QStringLiteral("eNumer2"), key);
    EXPECT_EQ(Shown(w, QStringLiteral("eNumer2")), QStringLiteral("42"));
    EXPECT_EQ(Shown(w, QStringLiteral("lbPodglad2")), QStringLiteral("12/E42/2002"));
    // Empty patterns: the number alone.
    Set(w, QStringLiteral("ePo2"), QString());
    // With both patterns empty, the preview is the number alone.
    Set(w, QStringLiteral("ePrzed2"), QString());
    EXPECT_EQ(Shown(w, QStringLiteral("lbPodglad2")), QStringLiteral("42"));
}

TEST_F(NumberingWindow, CancelChangesNothingStored)
{
    qel::InitPrintSettings();
    // A copy, so it can be compared after the window's changes are cancelled.
    const qel::InvoiceSet before = qel::CurrentInvoiceSet();
    TeOpcjeNumeracji w;
    Set(w, QStringLiteral("ePrzed9"), QStringLiteral("\"U\""));
    Set(w, QStringLiteral("eNumer9"), QStringLiteral("77"));
    // "0" unchecks the box.
    Set(w, QStringLiteral("cbZerujNumeracje"), QStringLiteral("0"));
    Click(w, "bAnuluj");
    EXPECT_EQ(w.result(), qel::mrCancel);
    EXPECT_EQ(qel::CurrentInvoiceSet().numbering, before.numbering);
    EXPECT_TRUE(qel::CurrentInvoiceSet().zeroNumberingAtYearEnd);
    // The default comes back, so Cancel wrote no key to the section.
    EXPECT_EQ(qel::ReadSetting(section, QStringLiteral("NumerUMPrzed"), QStringLiteral("missing")), QStringLiteral("missing"));
}

TEST_F(NumberingWindow, SetOptionsStoresAndSaves)
{
    TeOpcjeNumeracji w;
    // The prefix is the literal "U-" followed by the two-digit year; after the restart, the
    // suffix-less preview reads "U-0277".
    Set(w, QStringLiteral("ePrzed9"), QStringLiteral("\"U-\"yy"));
    Set(w, QStringLiteral("eNumer9"), QStringLiteral("77"));
    Set(w, QStringLiteral("ePo9"), QString());
    Set(w, QStringLiteral("eNumer1"), QString());  // an empty number is 0
    Set(w, QStringLiteral("cbZerujNumeracje"), QStringLiteral("0"));
    Click(w, "bUstawOpcje");
    EXPECT_EQ(w.result(), QDialog::Accepted);
    const qel::InvoiceSet& set = qel::CurrentInvoiceSet();
    // Row 9, saved under the UM keys, is nkWorkContract; the fields are the before pattern, the
    // after pattern and the last number.
    EXPECT_EQ(set.numbering[qel::nkWorkContract], (qel::DocumentNumbering{QStringLiteral("\"U-\"yy"), QString(), 77}));
    EXPECT_FALSE(set.zeroNumberingAtYearEnd);
    EXPECT_EQ(qel::ReadSettingInt(section, QStringLiteral("OstatniNumerUM"), -1), 77);
    // The number field emptied in row 1 is saved as 0.
    EXPECT_EQ(qel::ReadSettingInt(section, QStringLiteral("OstatniNumerFa"), -1), 0);
    EXPECT_FALSE(qel::ReadSettingBool(section, QStringLiteral("ZerujNumeracjeNaPrzelomieRoku"), true));

    // The next run shows what was stored.
    qel::SessionScope restart;
    TeOpcjeNumeracji again;
    EXPECT_EQ(Shown(again, QStringLiteral("lbPodglad9")), QStringLiteral("U-0277"));
}

TEST_F(NumberingWindow, AFailedSaveKeepsTheWindowOpenAndTheSettings)
{
    // Row 7, the KP key, maps to nkCashReceipt and starts at 3.
    qel::WriteSettingInt(section, QStringLiteral("OstatniNumerKP"), 3);
    TeOpcjeNumeracji w;
    // The snapshot is taken after the window has loaded the set.
    const qel::InvoiceSet before = qel::CurrentInvoiceSet();
    // The registry file becomes a folder: nothing can be written any more.
    const QDir registry(home.file(QStringLiteral("registry")));
    // Each registry file is replaced by a folder of the same name, so the save cannot write its
    // file.
    for (const QString& file : registry.entryList(QDir::Files)) {
        ASSERT_TRUE(QFile::remove(registry.filePath(file)));
        ASSERT_TRUE(registry.mkdir(file));
    }
    // The script has no answers; it only records the error message shown.
    qel::ScriptedPrompts script;
    Set(w, QStringLiteral("eNumer7"), QStringLiteral("8"));
    Click(w, "bUstawOpcje");
    EXPECT_NE(w.result(), QDialog::Accepted);
    ASSERT_EQ(script.asked().size(), 1);
    EXPECT_TRUE(script.asked()[0].text.contains(QStringLiteral("Nie udało się zapisać numeracji"))) << script.asked()[0].text.toStdString();
    // The failed save leaves the in-memory numbering as it was, and row 7 keeps its stored 3.
    EXPECT_EQ(qel::CurrentInvoiceSet().numbering, before.numbering);
    EXPECT_EQ(qel::CurrentInvoiceSet().numbering[qel::nkCashReceipt].lastNumber, 3);
}

TEST_F(NumberingWindow, OpensModallyThroughTheSeam)
{
    qel::ScriptedPrompts script;
    qel::Reply reply;
    // Runs on the dialog while it is shown modally: row 3 is set to 5 and the options are
    // confirmed.
    reply.act = [](QDialog& d) {
        Set(d, QStringLiteral("eNumer3"), QStringLiteral("5"));
        Click(d, "bUstawOpcje");
    };
    script.answer(reply);
    EXPECT_TRUE(ShowNumberingOptions());
    ASSERT_EQ(script.asked().size(), 1);
    EXPECT_EQ(script.asked()[0].kind, qel::Prompt::Kind::Window);
    // Row 3 maps to nkBill.
    EXPECT_EQ(qel::CurrentInvoiceSet().numbering[qel::nkBill].lastNumber, 5);
}

TEST_F(NumberingWindow, OpensFromThePrintSettingsMenu)
{
    qel::ScriptedPrompts script;
    qel::Reply openNumbering;  // TeUstawieniaDrukowania
    openNumbering.act = [](QDialog& d) { Click(d, "bNumeracja"); };
    qel::Reply setNumber;  // TeOpcjeNumeracji
    setNumber.act = [](QDialog& d) {
        Set(d, QStringLiteral("eNumer4"), QStringLiteral("9"));
        Click(d, "bUstawOpcje");
    };
    // Replies are used in order: the first for the print settings menu, the second for the
    // numbering window opened from it.
    script.answer(openNumbering).answer(setNumber);
    EXPECT_TRUE(ShowPrintSettingsMenu());  // the change is reported
    ASSERT_EQ(script.asked().size(), 2);
    // The second prompt's value names the window class that was opened.
    EXPECT_EQ(script.asked()[1].value, QStringLiteral("TeOpcjeNumeracji"));
    // Row 4 maps to nkDeliveryNote.
    EXPECT_EQ(qel::CurrentInvoiceSet().numbering[qel::nkDeliveryNote].lastNumber, 9);
}

}  // namespace
