/*
 * Tests qel::FormStorage, which is given a parent widget, a registry key, a section and a list of
 * "component.Property" names, and copies those properties of the named children to and from the
 * current user's registry under key\section. Each test first creates a ScratchHome and checks
 * stored values through Stored, which opens the same key directly. The tests cover saving when a
 * Window goes out of scope, restoring in the next Window, ignoring values that cannot be read,
 * raising a caller's flag during restoreQuietly, and keeping only real dates from a date edit.
 */
#include "widgets/form_storage.h"

#include "platform/registry.h"
#include "scratch_home.h"
#include "widgets/calc_edit.h"
#include "widgets/date_edit.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>

#include <memory>

namespace {

const QString kKey = QStringLiteral("Software\\QEL\\Kalkulator");
const QString kSection = QStringLiteral("Próba");
// Each entry is stored under a value name with the dot turned into an underscore, as the checks
// below show: "ceKwota.Text" becomes "ceKwota_Text". "brak.Text" names no child of Window, so
// every Window is built and saved with a property whose component does not exist.
const QStringList kProps = {QStringLiteral("ceKwota.Text"), QStringLiteral("ceKwota.Value"),
                            QStringLiteral("cbRodzaj.ItemIndex"), QStringLiteral("cbTak.Checked"),
                            QStringLiteral("brak.Text")};

// A window with one component of each stored kind, and its storage.
struct Window {
    // The children are created and named before the storage is made and restore() runs, so the
    // names in kProps can already be found when it restores.
    Window()
    {
        amount = new qel::CalcEdit(&widget);
        amount->setObjectName(QStringLiteral("ceKwota"));
        // With this format the saved Text reads "1 234,50 zł", while Value holds the bare number
        // "1234.5".
        amount->setDisplayFormat(QStringLiteral(",0.00 zł"));
        combo = new QComboBox(&widget);
        combo->setObjectName(QStringLiteral("cbRodzaj"));
        combo->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        check = new QCheckBox(&widget);
        check->setObjectName(QStringLiteral("cbTak"));
        storage = std::make_unique<qel::FormStorage>(&widget, kKey, kSection, kProps);
        storage->restore();
    }
    QWidget widget;
    qel::CalcEdit* amount;
    QComboBox* combo;
    QCheckBox* check;
    // Members are destroyed in reverse order, so the storage goes before widget, while all three
    // children still exist.
    std::unique_ptr<qel::FormStorage> storage;
};

// Returns "<no key>" when the section key cannot be opened, so a missing key fails the comparisons
// with a readable value instead of an empty one.
QString Stored(const QString& name)
{
    qel::RegistryKey reg(qel::RegHive::CurrentUser);
    if (!reg.open(kKey + u'\\' + kSection, false))
        return QStringLiteral("<no key>");
    return reg.value(name).text;
}

TEST(FormStorage, KeepsInputsUnderTheFamilysValueNamesAndBringsThemBack)
{
    ScratchHome home;
    {
        Window w;
        // The scratch registry holds nothing yet, so restore leaves the default 0.
        EXPECT_DOUBLE_EQ(w.amount->value(), 0);  // nothing kept yet
        w.amount->setValue(1234.5);
        w.combo->setCurrentIndex(2);
        w.check->setChecked(true);
    }  // closing the window saves
    EXPECT_EQ(Stored(QStringLiteral("ceKwota_Text")), QStringLiteral("1 234,50 zł"));
    EXPECT_EQ(Stored(QStringLiteral("ceKwota_Value")), QStringLiteral("1234.5"));
    EXPECT_EQ(Stored(QStringLiteral("cbRodzaj_ItemIndex")), QStringLiteral("2"));
    // A checked box is kept as the text "True".
    EXPECT_EQ(Stored(QStringLiteral("cbTak_Checked")), QStringLiteral("True"));

    // Its constructor's restore() reads back what the first window saved.
    Window again;
    EXPECT_DOUBLE_EQ(again.amount->value(), 1234.5);
    EXPECT_EQ(again.combo->currentIndex(), 2);
    EXPECT_TRUE(again.check->isChecked());
}

TEST(FormStorage, ADamagedValueKeepsTheDefault)
{
    ScratchHome home;
    qel::RegistryKey reg(qel::RegHive::CurrentUser);
    ASSERT_TRUE(reg.open(kKey + u'\\' + kSection, true));
    // "sto złotych" is no amount and "x" is no number; the test expects neither to change the
    // amount, while the readable ItemIndex of 1 is still applied.
    reg.writeString(QStringLiteral("ceKwota_Text"), QStringLiteral("sto złotych"));
    reg.writeString(QStringLiteral("ceKwota_Value"), QStringLiteral("x"));
    reg.writeString(QStringLiteral("cbRodzaj_ItemIndex"), QStringLiteral("1"));
    reg.close();

    Window w;
    EXPECT_DOUBLE_EQ(w.amount->value(), 0);
    EXPECT_EQ(w.combo->currentIndex(), 1);
}

TEST(FormStorage, QuietRestoreHoldsTheFlagUpOnlyWhileRestoring)
{
    ScratchHome home;
    {
        Window w;
        w.combo->setCurrentIndex(1);
    }
    Window again;
    // The constructor already restored index 1, so moving to 0 makes the next restore a real
    // change that emits currentIndexChanged.
    again.combo->setCurrentIndex(0);
    bool updating = false;
    QList<bool> seen;
    // Connected after construction, so only the restore below is recorded, together with the
    // flag's value at the moment of the change.
    QObject::connect(again.combo, &QComboBox::currentIndexChanged, [&] { seen.append(updating); });
    again.storage->restoreQuietly(updating);
    EXPECT_EQ(again.combo->currentIndex(), 1);
    // One change seen with the flag true, and false after the call, means the flag is up while
    // values are applied and down again afterwards.
    EXPECT_EQ(seen, QList<bool>{true});
    EXPECT_FALSE(updating);
}

// A date edit holding no date is not kept: the date kept before stays, and a
// text that is no date, found in the registry, is not brought back either.
TEST(FormStorage, OnlyValidDatesAreKeptAndBroughtBack)
{
    ScratchHome home;
    const QStringList props = {QStringLiteral("deTermin.Text")};
    const auto run = [&](const QString& typed) {
        QWidget window;
        auto* date = new qel::DateEdit(&window);
        date->setObjectName(QStringLiteral("deTermin"));
        date->setText(QStringLiteral("01-03-2025"));
        // Declared after window, so it is destroyed first when run returns, while the date edit
        // still exists.
        qel::FormStorage storage(&window, kKey, kSection, props);
        storage.restore();
        const QString restored = date->text();
        // A null string types nothing, so the run only restores and then saves.
        if (!typed.isNull())
            date->simulateInput(typed);
        return restored;
    };
    run(QStringLiteral("15-02-2025"));
    EXPECT_EQ(Stored(QStringLiteral("deTermin_Text")), QStringLiteral("15-02-2025"));
    // "31-02-2025" is no date, so the stored 15-02-2025 is both restored here and left in place.
    EXPECT_EQ(run(QStringLiteral("31-02-2025")), QStringLiteral("15-02-2025"));
    EXPECT_EQ(Stored(QStringLiteral("deTermin_Text")), QStringLiteral("15-02-2025"));

    qel::RegistryKey reg(qel::RegHive::CurrentUser);
    ASSERT_TRUE(reg.open(kKey + u'\\' + kSection, true));
    reg.writeString(QStringLiteral("deTermin_Text"), QStringLiteral("31-02-2025"));
    reg.close();
    // The invalid text found in the registry is not applied, so the date edit keeps the 01-03-2025
    // set before restore.
    EXPECT_EQ(run(QString()), QStringLiteral("01-03-2025"));
}

}  // namespace
