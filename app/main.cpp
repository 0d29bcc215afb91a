/*
 * Starts the program and runs it to its end. Help and version requests are answered before any
 * display is touched. Otherwise the application object is made, unknown switches are reported, and
 * start-up either returns an exit code or hands back the launcher, whose event loop then runs. The
 * orderly end and any requested restart follow.
 */
#include "app/application.h"
#include "app/command_line.h"
#include "app/startup.h"

#include <cstdio>

int main(int argc, char** argv)
{
    // Answered before the application object, which would need a display.
    QStringList given;
    for (int i = 1; i < argc; ++i)
        given.append(QString::fromLocal8Bit(argv[i]));
    if (const std::optional<QString> answer = InformationAnswer(given)) {
        std::fputs(answer->toUtf8().constData(), stdout);
        return 0;
    }
    TqelApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    std::fputs(UnknownSwitchesNote(arguments).toUtf8().constData(), stderr);
    StartupResult start = RunStartup(arguments);
    if (!start.showLauncher) {
        RestartIfAsked(arguments);
        return start.exitCode;
    }
    start.launcher->show();
    const int code = QApplication::exec();
    // The launcher is destroyed before the orderly end and before any restart is started.
    start.launcher.reset();
    EndOfRun();
    RestartIfAsked(arguments);
    return code;
}
