// snapshot WINDOW [--set NAME=VALUE]... [--click NAME]... [--answer ok|cancel|yes|no|text:VALUE|file:PATH|pick:INDEX|print:FILE.pdf|preview:DIR]...
//                 [--arg TEXT]... [--dump] [--png FILE]
// Opens one of the program's windows offscreen on a 1280 x 1024 screen, acts on
// it as a user would and prints or draws what it shows.

#include "app/application.h"
#include "app/low_colour.h"
#include "app/startup.h"
#include "app/window_catalog.h"
#include "core/background_reads.h"
#include "core/interaction.h"
#include "dialogs/window_placement.h"
#include "platform/desktop_open.h"
#include "platform/mail_program.h"
#include "rates/rate_store.h"
#include "tools/snapshot/dialog_recorder.h"
#include "widgets/component_access.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <memory>

namespace {

struct Action {
    enum Kind { Set, Click } kind;
    QString name;
    QString value;
};

const char kUsage[] =
    "usage: snapshot WINDOW [--set NAME=VALUE]... [--click NAME]... "
    "[--answer ok|cancel|yes|no|text:VALUE|file:PATH|pick:INDEX|print:FILE.pdf|preview:DIR]... [--arg TEXT]... [--dump] "
    "[--png FILE]\n";

int Usage()
{
    std::fputs(kUsage, stderr);
    return 2;
}

const QString kLowColour = QStringLiteral("/kolorystandardowe");

// The probe's screen: 1280 x 1024 at 96 dpi, whatever the machine has.
const char kProbeScreen[] =
    R"({"screens":[{"name":"probe","x":0,"y":0,"width":1280,"height":1024,"logicalDpi":96,)"
    R"("logicalBaseDpi":96,"dpr":1}]})";

// The window as drawn, with any drop-down open over it (a calendar, a menu)
// drawn where it lies, the picture grown to hold it.
QImage Draw(QWidget* window)
{
    QList<QWidget*> popups;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->windowType() == Qt::Popup)
            popups.append(w);
    }
    const QRect own = window->geometry();
    QRect all = own;
    for (const QWidget* p : popups)
        all |= p->geometry();
    QImage image(all.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawPixmap(own.topLeft() - all.topLeft(), window->grab());
    for (QWidget* p : popups)
        painter.drawPixmap(p->geometry().topLeft() - all.topLeft(), p->grab());
    return image;
}

int Help()
{
    std::fputs(kUsage, stdout);
    std::fputs("\n"
               "  --set NAME=VALUE  edits take the text, check boxes 0/1, combo boxes, lists and tab\n"
               "                    sets an index, date edits yyyy-mm-dd, a grid cell NAME[ROW,COL]=TEXT,\n"
               "                    an item's box of a check list NAME[ROW]=0/1\n"
               "  --click NAME      presses a component by its name or its caption (without \"&\");\n"
               "                    NAME:INDEX chooses an item of a tab set, list or combo box (toggles\n"
               "                    the box of a check list's item)\n"
               "  --answer A        answers the next dialog: ok, cancel, yes, no, text:VALUE, file:PATH,\n"
               "                    pick:INDEX (pick:2,5 ticks several where the list allows it);\n"
               "                    the printer dialog: print:FILE.pdf (prints to that PDF file) or\n"
               "                    preview:DIR (the preview writes DIR/page-N.png, closes without printing)\n"
               "  --arg TEXT        what the window is opened on; a program switch such as\n"
               "                    /kolorystandardowe (low-colour mode) for any window\n"
               "  --dump            prints CAPTION, the named components, DIALOG, FOCUS, GEOMETRY, MAIL and OPEN lines\n"
               "  --png FILE        draws the window, with a drop-down (--click on a date edit) open\n"
               "  --help            this text\n"
               "\nwindows:\n  TeMain (after the real start-up)\n",
               stdout);
    for (const WindowEntry& e : WindowCatalog())
        std::printf("  %s\n", qPrintable(e.name));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // The offscreen platform on the probe's screen, so that positions read the
    // same on every machine.
    QTemporaryDir probeFiles;
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == QStringLiteral("offscreen")) {
        QFile screen(probeFiles.filePath(QStringLiteral("screen.json")));
        if (screen.open(QIODevice::WriteOnly) && screen.write(kProbeScreen) > 0) {
            screen.close();
            qputenv("QT_QPA_PLATFORM", (QStringLiteral("offscreen:configfile=") + screen.fileName()).toLocal8Bit());
        } else {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
    }
    std::unique_ptr<QTemporaryDir> scratch;
    if (qEnvironmentVariableIsEmpty("QEL_HOME")) {
        scratch = std::make_unique<QTemporaryDir>();
        qputenv("QEL_HOME", scratch->path().toLocal8Bit());
    }
    // The program's own application object: it shows what a handler raised and
    // recolours each window that becomes active in low-colour mode.
    TqelApplication app(argc, argv);

    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2)
        return Usage();
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h")))
        return Help();
    const QString windowName = args[1];
    QList<Action> actions;
    QStringList answers;
    QStringList windowArgs;
    bool dump = false;
    QString png;
    for (int i = 2; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == QStringLiteral("--dump")) {
            dump = true;
        } else if (!hasValue) {
            return Usage();
        } else if (a == QStringLiteral("--set")) {
            const QString v = args[++i];
            const qsizetype eq = v.indexOf(u'=');
            if (eq <= 0)
                return Usage();
            actions.append({Action::Set, v.left(eq), v.mid(eq + 1)});
        } else if (a == QStringLiteral("--click")) {
            actions.append({Action::Click, args[++i], QString()});
        } else if (a == QStringLiteral("--answer")) {
            // The keyword in any case; what follows "text:" or "file:" as given.
            const QString answer = args[++i];
            const qsizetype colon = answer.indexOf(u':');
            answers.append(colon < 0 ? answer.toLower() : answer.left(colon).toLower() + answer.mid(colon));
        } else if (a == QStringLiteral("--arg")) {
            windowArgs.append(args[++i]);
        } else if (a == QStringLiteral("--png")) {
            png = args[++i];
        } else {
            return Usage();
        }
    }

    DialogRecorder recorder(answers);
    // No mail program ever starts from the probe: messages are kept for the dump.
    qel::RecordedMail mail;
    // Nor a browser or dialler: addresses handed to the desktop are kept for the dump.
    qel::RecordedDesktop desktop;
    QTextStream out(stdout);

    QWidget* window = nullptr;
    const bool launcher = windowName.compare(QStringLiteral("TeMain"), Qt::CaseInsensitive) == 0;
    if (launcher) {
        // The launcher comes after the real start-up, whose questions the answers serve too.
        StartupResult start = RunStartup(windowArgs);
        if (!start.showLauncher) {
            if (dump)
                recorder.print(out);
            return start.exitCode;
        }
        window = start.launcher.release();
    } else {
        PrepareServices();
        LoadRateStore();  // the rates of QEL_HOME, as start-up reads them
        // The switch is the program's, not what the window is opened on.
        if (HasSwitch(windowArgs, kLowColour)) {
            app.setLowColourMode(true);
            windowArgs.removeIf([](const QString& a) { return a.compare(kLowColour, Qt::CaseInsensitive) == 0; });
        }
        window = CreateWindowByName(windowName, windowArgs);
        if (window)
            qel::PlaceWindow(*window, nullptr);  // where the launcher would open it
    }
    if (!window) {
        std::fprintf(stderr, "snapshot: no window named %s\n", qPrintable(windowName));
        return 2;
    }

    window->show();
    QApplication::processEvents();
    // As the program does when the window becomes active, whether or not the
    // platform reports that it did.
    if (app.lowColourMode())
        ApplySystemColours(window);
    // The launcher as it is shown, before the files it reads meanwhile have
    // reported: the first output, which the benchmark of start-up waits for.
    const bool shownFirst = dump && launcher && actions.isEmpty();
    if (shownFirst) {
        DumpComponents(window, out);
        out.flush();
    }
    // What those files have to tell comes before any action, every time.
    qel::AwaitBackgroundReads();
    for (const Action& act : actions) {
        QString error;
        bool ok = true;
        try {
            ok = act.kind == Action::Set ? SetComponent(window, act.name, act.value, &error)
                                         : ClickComponent(window, act.name, &error);
        } catch (const std::exception& raised) {
            // What a handler raised is shown as the running program shows it.
            AppEvents1Exception(raised);
        }
        if (!ok) {
            std::fprintf(stderr, "snapshot: %s\n", qPrintable(error));
            return 2;
        }
        QApplication::processEvents();
    }

    if (dump) {
        if (!shownFirst)
            DumpComponents(window, out);
        recorder.print(out);
        const QWidget* focus = QApplication::focusWidget();
        out << "FOCUS\t" << (focus ? focus->objectName() : QString()) << '\n';
        const QRect g = window->frameGeometry();
        out << "GEOMETRY\t" << g.x() << ' ' << g.y() << ' ' << g.width() << ' ' << g.height() << '\n';
        for (const qel::MailMessage& m : mail.messages())
            out << "MAIL\t" << m.address << '\t' << m.name << '\t' << m.subject << '\t' << EscapeLineEnds(m.body)
                << '\n';
        for (const QString& url : desktop.urls())
            out << "OPEN\t" << url << '\n';
    }
    out.flush();
    if (!png.isEmpty() && !Draw(window).save(png)) {
        std::fprintf(stderr, "snapshot: cannot write %s\n", qPrintable(png));
        return 1;
    }
    delete window;
    return 0;
}
