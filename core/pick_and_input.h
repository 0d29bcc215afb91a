#pragma once

#include <QString>
#include <QStringList>

// The input box, the pick dialog and the message with a list, asked through
// the interaction seam (qel::Ask), so scripts and the probe answer them.
namespace qel {

// What a pick dialog without its Cancel button gives, whatever the user does.
inline constexpr int kShowListResult = -1068;

// The edited text on OK; the initial text on any other closing. A prompt
// starting with "#" hides the typed characters (the "#" is not shown).
QString AskText(const QString& caption, const QString& prompt, const QString& initial);

// Asks with hidden typing; raises "Nie wpisałeś żądanego tekstu, przerwano."
// unless the typed text equals the expected one, letter case ignored.
void ConfirmByTyping(const QString& caption, const QString& prompt, const QString& expected);

// The chosen entry's index on OK; the initial index on any other closing.
// An empty list raises "Niestety, nie ma z czego wybierać. Lista jest pusta!"
// with the caption as detail, and no window opens.
int Pick(const QStringList& entries, const QString& title, const QString& caption, int initialIndex);

// Starts on the current text's entry; gives the chosen entry, empty for none.
QString PickFromTextList(const QStringList& entries, const QString& title, const QString& caption,
                         const QString& current);

// The pick window without its Cancel button, to show a list; true.
bool ShowList(const QStringList& entries, const QString& title, const QString& caption);

// A save dialog starting in the given folder (the program's folder when
// none), proposing fileName; filter in the Windows form ("Opis|*.txt|...").
// The chosen path with fileName's extension when the user typed none; empty
// when cancelled.
QString AskSaveFile(const QString& title, const QString& fileName, const QString& filter,
                    const QString& folder = QString());

// An open dialog for an existing file, starting in the given folder (the
// program's folder when none); filter as for AskSaveFile. The chosen path;
// empty when cancelled.
QString AskOpenFile(const QString& title, const QString& filter, const QString& folder = QString());

// The message window with a list ("Komunikat"); true when closed with OK.
bool MessageWithList(const QString& caption, const QString& head, const QString& list);

}  // namespace qel
