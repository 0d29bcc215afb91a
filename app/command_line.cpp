/*
 * Describes the command line from one table of switches, which feeds both the help text and the
 * check for unknown arguments. InformationAnswer runs before the application object exists.
 * UnknownSwitchesNote runs after it and matches switch names the same way start-up's HasSwitch
 * does: case-insensitively, anywhere in the text.
 */
#include "app/command_line.h"

#include "app/startup.h"
#include "platform/app_identity.h"

namespace {

// A switch as typed, with the Polish description the help prints beside it.
struct CommandSwitch {
    const char* name;
    const char* effect;
};

// Every switch start-up reads, in the order the help lists them.
constexpr CommandSwitch kSwitches[] = {
    {"/pierwszyraz", "pierwsze uruchomienie po instalacji: proponuje skróty"},
    {"/pierwszykrok", "przygotowuje program do pracy i kończy, bez okna"},
    {"/about", "pokazuje okno „O programie” i kończy"},
    {"/ustawienia", "pokazuje opcje drukowania i kończy"},
    {"/kopiezapasowe", "pokazuje opcje kopii zapasowych i kończy"},
    {"/instaluj", "funkcja instalatora; kończy"},
    {"/usuwator", "funkcja usuwania programu; kończy"},
    {"/kolorystandardowe", "kolory systemowe we wszystkich oknach"},
};

}  // namespace

QString VersionText()
{
    // Product name, a space, the version and a closing newline, so it prints as one whole line on
    // stdout.
    return qel::OwnApplicationIdentity().productName + u' ' + qel::ProgramVersion() + u'\n';
}

QString HelpText()
{
    QString text = QStringLiteral(
        "Użycie: mirtal [PRZEŁĄCZNIK...]\n"
        "Kalkulatory odsetek, podatku dochodowego i kredytu, pisma do kontrahentów,\n"
        "kursy walut NBP, bazy użytkowników i kontrahentów. Bez przełączników program\n"
        "otwiera okno z listą funkcji.\n"
        "\n"
        "Przełączniki (wielkość liter nie ma znaczenia):\n");
    // Field width -20 left-aligns each name padded to 20 characters, so the descriptions line up.
    // "/kolorystandardowe" (18 characters) gets two spaces plus the format's own space; a longer
    // name is not cut and pushes its description right.
    for (const CommandSwitch& s : kSwitches)
        text += QStringLiteral("  %1 %2\n").arg(QString::fromUtf8(s.name), -20).arg(QString::fromUtf8(s.effect));
    text += QStringLiteral(
        "  -h, --help           ten opis\n"
        "  --version            wersja programu\n"
        "\n"
        "Zmienne środowiskowe:\n"
        "  QEL_HOME   folder na wszystko, co program zapisuje\n"
        "             (domyślnie ~/.local/share/qel)\n"
        "  QEL_NOW    ustala zegar programu, np. 2002-12-21T15:30:00\n"
        "\n"
        "Więcej: man mirtal\n");
    return text;
}

std::optional<QString> InformationAnswer(const QStringList& arguments)
{
    // Arguments are checked in order, so "--version -h" prints the version. These names match
    // exactly and case-sensitively, unlike the slash switches.
    for (const QString& argument : arguments) {
        if (argument == QStringLiteral("--help") || argument == QStringLiteral("-h"))
            return HelpText();
        if (argument == QStringLiteral("--version"))
            return VersionText();
    }
    return std::nullopt;
}

QString UnknownSwitchesNote(const QStringList& arguments)
{
    QString note;
    for (const QString& argument : arguments) {
        // An argument is known when any switch name occurs in it, ignoring case. "/ABOUT" is
        // known; so is any longer argument that contains a switch name.
        bool known = false;
        for (const CommandSwitch& s : kSwitches)
            known = known || HasSwitch({argument}, QString::fromUtf8(s.name));
        // One line per unknown argument; an argument given twice gives two lines.
        if (!known)
            note += QStringLiteral("mirtal: nieznany przełącznik „%1” – pomijam (lista: mirtal --help)\n").arg(argument);
    }
    // Empty when every argument is known or there are none; main prints it to stderr either way.
    return note;
}
