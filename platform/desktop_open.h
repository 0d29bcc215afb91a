#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Handing an address to the desktop, which opens it with the program the user
// chose for it: a web page in the browser, "mailto:" in the mail program,
// "tel:" in a dialler (the stand-in for the telephony service that dials a
// number). The desktop's `xdg-open` does the handing over; tests and the
// snapshot tool put a recorder in its place, so nothing ever starts.
namespace qel {

enum DesktopResult : int {
    desktopOpened = 0,
    desktopNoProgram = 1,  // no xdg-open, or no program takes this kind of address
    desktopFailure = 2,
};

using DesktopOpener = std::function<int(const QString& url)>;

// Hands the address to the installed opener (xdg-open unless replaced).
int OpenOnDesktop(const QString& url);

// Installs a stand-in; an empty one restores xdg-open. Returns the previous one.
DesktopOpener SetDesktopOpener(DesktopOpener opener);

// The default: an address of another scheme than http, https and file needs a
// program registered for it (`xdg-mime query default x-scheme-handler/...`),
// as xdg-open would otherwise hand it to some browser; then runs `xdg-open`
// found on PATH and maps its exit status.
int OpenWithXdg(const QString& url);

// "tel:" and the number to dial: a leading "+" and the digits, visual
// separators (blanks, "-", ".", "/", brackets) left out, up to the first
// other character, so "(22) 123-45-67 wew. 12" dials 221234567 and the first
// of several numbers is dialled. Empty when the text holds no digit.
QString TelephoneUrl(const QString& number);

// Records every address instead of handing it over, answering with `result`;
// installs itself for its lifetime.
class RecordedDesktop {
public:
    explicit RecordedDesktop(int result = desktopOpened);
    ~RecordedDesktop();
    RecordedDesktop(const RecordedDesktop&) = delete;
    RecordedDesktop& operator=(const RecordedDesktop&) = delete;

    const QStringList& urls() const { return urls_; }
    void setResult(int result) { result_ = result; }

private:
    QStringList urls_;
    int result_;
    DesktopOpener previous_;
};

}  // namespace qel
