/*
 * Checks the file dialogs that qel::MakeFileDialog builds from a prompt: that Qt's own captions
 * and the file list's dates come out in Polish, and which folder and file name each kind of prompt
 * starts with. PolishQt installs the translation for one test, and its destructor removes it
 * again. CurrentFolder moves the working folder for the span of a test, so a dialog that starts in
 * the working folder would be caught. FilePrompt fills the fields the dialog reads, and Texts
 * gathers every label and button caption.
 */
#include "dialogs/qt_translation.h"
#include "dialogs/window_prompts.h"

#include "platform/paths.h"
#include "scratch_home.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractProxyModel>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLocale>
#include <QRegularExpression>
#include <QTest>
#include <QTranslator>

namespace {

// Qt's Polish texts for one test; the process is as it was afterwards.
class PolishQt {
public:
    // installed tells whether the translation loaded, and the test asserts on it.
    PolishQt() { installed = qel::InstallQtTranslation(); }
    ~PolishQt()
    {
        // The translator is found by object name among the application's direct children, then
        // removed and deleted, so later tests see Qt untranslated.
        if (auto* t = qApp->findChild<QTranslator*>(QStringLiteral("qtbase_pl"), Qt::FindDirectChildrenOnly)) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
        // Resets the default locale so dates in later tests are not Polish.
        QLocale::setDefault(QLocale::system());
    }
    bool installed = false;
};

// A folder other than any the dialog may start in, as the folder the program was started from.
class CurrentFolder {
public:
    // The old folder is saved before setCurrent changes it, and the folder is created first so
    // that the change can succeed.
    explicit CurrentFolder(const QString& folder) : previous_(QDir::currentPath())
    {
        QDir().mkpath(folder);
        QDir::setCurrent(folder);
    }
    ~CurrentFolder() { QDir::setCurrent(previous_); }

private:
    QString previous_;
};

qel::Prompt FilePrompt(qel::Prompt::Kind kind, const QString& value)
{
    qel::Prompt p;
    p.kind = kind;
    p.title = QStringLiteral("Zapisz podgląd do pliku");
    p.value = value;
    return p;
}

// Captions are joined with "|" so that a contains check can find any of them.
QString Texts(const QFileDialog& d)
{
    QStringList texts;
    for (const QLabel* l : d.findChildren<QLabel*>())
        texts << l->text();
    for (const QAbstractButton* b : d.findChildren<QAbstractButton*>())
        texts << b->text();
    return texts.join(u'|');
}

}  // namespace

TEST(FileDialogs, QtsOwnTextsAndDatesArePolish)
{
    ScratchHome home;
    PolishQt polish;
    ASSERT_TRUE(polish.installed) << "Qt's Polish translation (qt6-translations-l10n) is missing";
    // A one-byte file gives the list a row with a known size.
    ASSERT_TRUE(WriteFileBytes(qel::ProgramFolder() + QStringLiteral("/stary.wmf"), "x"));
    qel::Prompt p = FilePrompt(qel::Prompt::Kind::SaveFile, QStringLiteral("Podgląd wydruku.wmf"));
    p.items = {QStringLiteral("wmf: Metapliki Windows (*.wmf)")};
    // The dialog is shown so its widgets and file model start working.
    const std::unique_ptr<QFileDialog> d = qel::MakeFileDialog(p);
    d->show();
    const QString texts = Texts(*d);
    for (const char* polishText : {"Szukaj w:", "Nazwa &pliku:", "&Zapisz", "Anuluj"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(polishText))) << polishText << " in " << texts.toStdString();
    for (const char* english : {"Look in", "File name", "Save", "Cancel", "Files of type"})
        EXPECT_FALSE(texts.contains(QString::fromLatin1(english))) << english << " in " << texts.toStdString();

    // The file list is read on a thread of its own; the date column reads like the program's dates.
    auto* files = d->findChild<QFileSystemModel*>();
    ASSERT_NE(files, nullptr);
    QAbstractProxyModel* shown = d->proxyModel();
    ASSERT_NE(shown, nullptr);
    QModelIndex file;
    // Polls up to 500 times at 10 ms, about five seconds, until the file's row appears through the
    // proxy model.
    for (int wait = 0; wait < 500 && !file.isValid(); ++wait) {
        QTest::qWait(10);
        // Column 3 of the file model holds the date, and column 1 the size.
        file = shown->mapFromSource(files->index(qel::ProgramFolder() + QStringLiteral("/stary.wmf"), 3));
    }
    ASSERT_TRUE(file.isValid());
    EXPECT_EQ(shown->data(file.siblingAtColumn(1)).toString(), QStringLiteral("1 B"));
    // The date must read as day-month-year with dashes, then hours and minutes.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d$"))
                    .match(shown->data(file).toString())
                    .hasMatch())
        << shown->data(file).toString().toStdString();
    // Closes the dialog without accepting it.
    d->reject();
}

TEST(FileDialogs, StartInTheGivenOrTheProgramsFolderNeverTheCurrentOne)
{
    ScratchHome home;
    // The working folder is moved away, so no case below may start there.
    const CurrentFolder elsewhere(home.file(QStringLiteral("uruchomiony-stąd")));
    const QString program = qel::ProgramFolder();
    const QString documents = home.file(QStringLiteral("Dokumenty"));
    ASSERT_TRUE(QDir().mkpath(documents));
    using K = qel::Prompt::Kind;
    // A missing folder in the value falls back to the program folder but keeps the file name. A
    // Folder prompt uses its value only when that folder exists.
    struct Case {
        K kind;
        QString value;
        QString folder;
        QString file;  // what the file name field proposes; empty: nothing
    } cases[] = {
        {K::SaveFile, QString(), program, QString()},
        {K::SaveFile, QStringLiteral("Podgląd wydruku.bmp"), program, QStringLiteral("Podgląd wydruku.bmp")},
        {K::SaveFile, QStringLiteral("/nie/ma/takiego/folderu/Wydruk.pdf"), program, QStringLiteral("Wydruk.pdf")},
        {K::SaveFile, documents + QStringLiteral("/Wydruk.pdf"), documents, QStringLiteral("Wydruk.pdf")},
        {K::OpenFile, program, program, QString()},
        {K::OpenFile, QStringLiteral("eksport.txt"), program, QStringLiteral("eksport.txt")},
        {K::Folder, QString(), program, QString()},
        {K::Folder, documents, documents, QString()},
        {K::Folder, QStringLiteral("/nie/ma/takiego/folderu"), program, QString()},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<QFileDialog> d = qel::MakeFileDialog(FilePrompt(c.kind, c.value));
        const std::string name = c.value.toStdString();
        // Canonical paths are compared so that links and separators do not cause a false mismatch.
        EXPECT_EQ(QDir(d->directory()).canonicalPath(), QDir(c.folder).canonicalPath()) << name;
        if (!c.file.isEmpty()) {
            ASSERT_FALSE(d->selectedFiles().isEmpty()) << name;
            EXPECT_EQ(QFileInfo(d->selectedFiles().constFirst()).fileName(), c.file) << name;
        }
        // Only SaveFile prompts open in save mode.
        EXPECT_EQ(d->acceptMode(), c.kind == K::SaveFile ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen) << name;
    }
}
