#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What "--help", "-h" or "--version" among the arguments asks for, printed
// instead of starting (the first of them decides); none when there is none.
// Asked before the application object exists, so it needs no display.
std::optional<QString> InformationAnswer(const QStringList& arguments);

// "Mirtal 1.0.0", the project's version.
QString VersionText();

// The usage, every switch with what it does, and the environment, in Polish.
QString HelpText();

// One line for each argument in which no switch of the program occurs (the
// switches are matched anywhere, as start-up matches them); empty when all are
// known. The program goes on without them.
QString UnknownSwitchesNote(const QStringList& arguments);
