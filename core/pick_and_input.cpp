/*
 * Builds input, pick, file and list prompts for qel::Ask and turns the replies into plain results.
 * Whenever a reply is not accepted, the functions fall back to the caller's initial value or to an
 * empty path. Pick prompts share PickPrompt, which raises on an empty list before anything is
 * asked.
 */
#include "core/pick_and_input.h"

#include "core/interaction.h"
#include "core/messages.h"
#include "core/table_files.h"
#include "platform/paths.h"
#include "text/strings.h"

#include <QDir>
#include <QFileInfo>

namespace qel {
namespace {

constexpr int kMaxEntryLength = 1200;
constexpr int kMaxHiddenPromptLength = 199;
constexpr int kMaxListLength = 2000;

Prompt PickPrompt(const QStringList& entries, const QString& title, const QString& caption, int initialIndex)
{
    if (entries.isEmpty())
        RaiseError(QStringLiteral("Niestety, nie ma z czego wybierać. Lista jest pusta!\r\n") + caption);
    Prompt p;
    p.kind = Prompt::Kind::Pick;
    p.title = caption.isEmpty() ? QStringLiteral("Wybierz!") : caption;
    p.text = title;
    p.index = initialIndex;
    p.items.reserve(entries.size());
    // Each entry is cut to 1200 characters for the window; the returned index still refers to the
    // caller's own list.
    for (const QString& entry : entries)
        p.items.append(entry.left(kMaxEntryLength));
    return p;
}

}  // namespace

QString AskSaveFile(const QString& title, const QString& fileName, const QString& filter, const QString& folder)
{
    Prompt p;
    p.kind = Prompt::Kind::SaveFile;
    p.title = title;
    p.value = QDir(folder.isEmpty() ? ProgramFolder() : folder).filePath(fileName);
    p.items = FileDialogFilters(filter);
    const Reply reply = Ask(p);
    if (!reply.accepted() || reply.text.isEmpty())
        return {};
    const QString suffix = QFileInfo(fileName).suffix();
    // When the proposed name has an extension and the chosen path has none, that extension is
    // added: proposing "a.txt" and choosing "/x/b" gives "/x/b.txt".
    return QFileInfo(reply.text).suffix().isEmpty() && !suffix.isEmpty() ? reply.text + u'.' + suffix : reply.text;
}

QString AskOpenFile(const QString& title, const QString& filter, const QString& folder)
{
    Prompt p;
    p.kind = Prompt::Kind::OpenFile;
    p.title = title;
    p.value = folder.isEmpty() ? ProgramFolder() : folder;
    p.items = FileDialogFilters(filter);
    const Reply reply = Ask(p);
    return reply.accepted() ? reply.text : QString();
}

QString AskText(const QString& caption, const QString& prompt, const QString& initial)
{
    Prompt p;
    p.kind = Prompt::Kind::Input;
    p.title = caption;
    p.text = prompt;
    p.value = initial;
    // The "#" marker is removed, and the rest is cut to kMaxHiddenPromptLength (199) characters.
    if (prompt.startsWith(u'#')) {
        p.text = prompt.mid(1, kMaxHiddenPromptLength);
        p.hideTyping = true;
    }
    const Reply r = Ask(p);
    return r.accepted() ? r.text : initial;
}

void ConfirmByTyping(const QString& caption, const QString& prompt, const QString& expected)
{
    // The initial text is empty, so a cancelled box yields an empty string, which matches only an
    // empty expected text.
    if (!SameTextNoCase(AskText(caption, u'#' + prompt, QString()), expected))
        RaiseError(QStringLiteral("Nie wpisałeś żądanego tekstu, przerwano."));
}

int Pick(const QStringList& entries, const QString& title, const QString& caption, int initialIndex)
{
    const Reply r = Ask(PickPrompt(entries, title, caption, initialIndex));
    // A reply index outside the list counts as no choice and keeps the initial index.
    return r.accepted() && r.index >= 0 && r.index < entries.size() ? r.index : initialIndex;
}

QString PickFromTextList(const QStringList& entries, const QString& title, const QString& caption,
                         const QString& current)
{
    // A current text that is not in the list starts the pick at -1, and if -1 comes back, the
    // result is empty.
    const int index = Pick(entries, title, caption, static_cast<int>(entries.indexOf(current)));
    return index >= 0 && index < entries.size() ? entries[index] : QString();
}

bool ShowList(const QStringList& entries, const QString& title, const QString& caption)
{
    Prompt p = PickPrompt(entries, title, caption, -1);
    p.cancelButton = false;
    // The reply is ignored, and the function always returns true.
    Ask(p);
    return true;
}

bool MessageWithList(const QString& caption, const QString& head, const QString& list)
{
    Prompt p;
    p.kind = Prompt::Kind::MessageList;
    p.title = caption;
    p.text = OneLineText(head);
    // A long list keeps its lines: one list entry each.
    p.detail = list.size() < kMaxListLength ? OneLineText(list) : list;
    // accepted() is true for OK or Yes only.
    return Ask(p).accepted();
}

}  // namespace qel
