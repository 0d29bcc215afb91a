/*
 * Tests the command-line helpers: which arguments get an immediate help or version answer, what
 * the help text lists, and which arguments are reported as unknown. Each table-driven test prints
 * the joined arguments when it fails, so the failing case can be told apart.
 */
#include "app/command_line.h"
#include "platform/app_identity.h"

#include <gtest/gtest.h>

TEST(CommandLine, HelpAndVersionAnswerWithoutStarting)
{
    struct Case {
        QStringList arguments;
        std::optional<QString> answer;
    };
    // An empty optional means the program starts normally. A recognised switch that asks for no
    // information, such as "/kolorystandardowe", also gives none.
    const Case cases[] = {
        {{}, std::nullopt},
        {{QStringLiteral("/kolorystandardowe")}, std::nullopt},
        {{QStringLiteral("--version")}, QStringLiteral("Mirtal ") + qel::ProgramVersion() + u'\n'},
        {{QStringLiteral("--help")}, HelpText()},
        {{QStringLiteral("-h")}, HelpText()},
        // The first one decides, wherever it stands.
        {{QStringLiteral("/about"), QStringLiteral("--version"), QStringLiteral("--help")}, VersionText()},
        // Only the exact words: a switch that merely contains one is not it.
        {{QStringLiteral("--versions"), QStringLiteral("--HELP")}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InformationAnswer(c.arguments), c.answer) << c.arguments.join(u' ').toStdString();
}

TEST(CommandLine, HelpListsEverySwitchInPolish)
{
    const QString help = HelpText();
    EXPECT_TRUE(help.startsWith(QStringLiteral("Użycie: mirtal [PRZEŁĄCZNIK...]\n")));
    // Each switch must start its own line after a line break and two spaces and be followed by a
    // blank, so a name that only appears inside another line's text does not count.
    for (const char* name : {"/pierwszyraz", "/pierwszykrok", "/about", "/ustawienia", "/kopiezapasowe", "/instaluj",
                             "/usuwator", "/kolorystandardowe", "-h, --help", "--version", "QEL_HOME", "QEL_NOW"})
        EXPECT_TRUE(help.contains(QStringLiteral("\n  ") + QString::fromLatin1(name) + u' ')) << name;
    // One whole line checks the column layout: the description is aligned after padding and the
    // line ends with a line break.
    EXPECT_TRUE(help.contains(QStringLiteral("  /kopiezapasowe       pokazuje opcje kopii zapasowych i kończy\n")));
}

TEST(CommandLine, UnknownSwitchesAreNamedAndTheRestPasses)
{
    struct Case {
        QStringList arguments;
        QString note;
    };
    // An empty note means nothing is reported. Otherwise there is one line for each unknown
    // argument, in order. Recognised switches such as "/about" pass silently, whatever their
    // letter case. A plain file name is reported like any other switch.
    const Case cases[] = {
        {{}, QString()},
        {{QStringLiteral("/KoloryStandardowe"), QStringLiteral("/pierwszyraz")}, QString()},
        // Matched anywhere, as start-up matches them.
        {{QStringLiteral("x/kopiezapasowe2")}, QString()},
        {{QStringLiteral("/nieznany"), QStringLiteral("/about"), QStringLiteral("plik.txt")},
         QStringLiteral("mirtal: nieznany przełącznik „/nieznany” – pomijam (lista: mirtal --help)\n"
                        "mirtal: nieznany przełącznik „plik.txt” – pomijam (lista: mirtal --help)\n")},
        {{QStringLiteral("/kolory")},
         QStringLiteral("mirtal: nieznany przełącznik „/kolory” – pomijam (lista: mirtal --help)\n")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnknownSwitchesNote(c.arguments), c.note) << c.arguments.join(u' ').toStdString();
}
