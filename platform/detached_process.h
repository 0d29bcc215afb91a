#pragma once

#include <QString>
#include <QStringList>

namespace qel {

// What became of a program started apart from this process.
struct DetachedRun {
    bool started = false;
    bool finished = false;  // it ended within the wait
    int status = 0;         // its exit status, when it ended
};

// Starts the program apart from this process, so that a desktop program it
// opens (mail, browser, dialler) does not end with ours, and waits up to
// waitMs for its exit status; a program still busy after that keeps running
// on its own.
DetachedRun RunDetached(const QString& program, const QStringList& args, int waitMs);

// What a desktop tool of the xdg family (xdg-open, xdg-email) made of its job,
// from its exit status: 0 done, 3 no program for the job (and the shell's 126
// and 127: the tool cannot run), anything else failed. A tool still busy
// after the wait has handed the job over: done.
enum class XdgOutcome { Done, NoProgram, Failed };
XdgOutcome RunXdgTool(const QString& tool, const QStringList& args, int waitMs);

}  // namespace qel
