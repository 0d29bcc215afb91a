#pragma once

#include <QString>
#include <QStringList>

// Whether other programs of the family run on the shared data: asked at
// start-up, and before the data are switched to another data set.

// The display names of the other programs of the family that run now: every
// running executable whose company contains "qel", except this program itself,
// the family's launcher and the installers.
QStringList RunningFamilyPrograms(const QString& ownPath, const QStringList& running);

// The family's installers, which the check passes over and which skip it.
bool IsInstallerFile(const QString& fileName);

struct FamilyCheckResult {
    bool othersRun = false;    // the result: another program runs and the user did not wave it through
    bool stopProgram = false;  // the user declined and stop was asked for
};

// Looks at the programs that work in this program's home: another home is
// another machine's data. With ask, the user is asked whether to go on; confirming makes the result false.
FamilyCheckResult FamilyCheck(bool ask, bool stop);
