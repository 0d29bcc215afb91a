/*
 * Routes every modal prompt through Ask, which uses three process-wide slots held in
 * function-local statics: a before-asking hook, an installed script handler and the window
 * handler. A script takes precedence over the windows, and with neither a fixed fallback answers.
 * ScriptedPrompts puts itself in the script slot on construction and reinstalls the previous
 * handler on destruction, so scripts nest and must end in reverse order of creation; its next
 * method fills in the prompt's defaults where a queued reply leaves them open.
 */
#include "core/interaction.h"

namespace qel {
namespace {

PromptHandler& CurrentHandler()
{
    static PromptHandler handler;
    return handler;
}

PromptHandler& WindowPrompts()
{
    static PromptHandler windows;
    return windows;
}

std::function<void()>& BeforeAsking()
{
    static std::function<void()> hook;
    return hook;
}

}  // namespace

Reply Ask(const Prompt& prompt)
{
    // The hook runs first for every prompt, whether a script, the windows or the fallback then
    // answers it.
    if (BeforeAsking())
        BeforeAsking()();
    if (CurrentHandler())
        return CurrentHandler()(prompt);
    if (WindowPrompts())
        return WindowPrompts()(prompt);
    Reply r;
    r.result = prompt.kind == Prompt::Kind::Message ? prompt.safeResult : mrCancel;
    return r;
}

PromptHandler SetPromptHandler(PromptHandler handler)
{
    PromptHandler previous = std::move(CurrentHandler());
    CurrentHandler() = std::move(handler);
    return previous;
}

std::function<void()> SetBeforeAsking(std::function<void()> hook)
{
    std::function<void()> previous = std::move(BeforeAsking());
    BeforeAsking() = std::move(hook);
    return previous;
}

void SetWindowPrompts(PromptHandler windows)
{
    WindowPrompts() = std::move(windows);
}

ScriptedPrompts::ScriptedPrompts()
{
    // The handler captures this, which is why copying is deleted; the destructor reinstalls
    // previous_ before the object goes away.
    previous_ = SetPromptHandler([this](const Prompt& p) { return next(p); });
}

ScriptedPrompts::~ScriptedPrompts()
{
    SetPromptHandler(std::move(previous_));
}

ScriptedPrompts& ScriptedPrompts::answer(Reply reply)
{
    queue_.append(std::move(reply));
    return *this;
}

ScriptedPrompts& ScriptedPrompts::answer(int result)
{
    Reply r;
    r.result = result;
    return answer(std::move(r));
}

ScriptedPrompts& ScriptedPrompts::answerText(const QString& text)
{
    Reply r;
    r.text = text;
    return answer(std::move(r));
}

ScriptedPrompts& ScriptedPrompts::answerIndex(int index)
{
    Reply r;
    r.index = index;
    return answer(std::move(r));
}

Reply ScriptedPrompts::next(const Prompt& prompt)
{
    asked_.append(prompt);
    Reply r;
    if (!queue_.isEmpty())
        r = queue_.takeFirst();
    // An OK reply left at index -1 takes the prompt's default pick, and an OK reply with empty
    // text takes the default value, so an empty queue (a default Reply, result OK) accepts every
    // default.
    if (prompt.kind == Prompt::Kind::Pick && r.index < 0 && r.result == mrOk)
        r.index = prompt.index;
    if (prompt.kind == Prompt::Kind::Input && r.text.isEmpty() && r.result == mrOk)
        r.text = prompt.value;
    if ((prompt.kind == Prompt::Kind::Window || prompt.kind == Prompt::Kind::Printer) && prompt.dialog && r.act)
        r.act(*prompt.dialog);
    return r;
}

}  // namespace qel
