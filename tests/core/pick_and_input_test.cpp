/*
 * Tests for the prompt helpers. Each test installs a ScriptedPrompts, queues replies with answer
 * or answerText, calls one helper, and then checks two things: the helper's result and the Prompt
 * records gathered by asked() in the order they were raised. A helper still raises its prompt when
 * no reply is queued, as the hash-prompt test shows. Failure paths are checked by catching
 * EQelError and comparing its whole message, including the leading percent sign.
 */
#include "core/interaction.h"
#include "core/messages.h"
#include "core/pick_and_input.h"

#include <gtest/gtest.h>

namespace {

// Turns a UTF-8 literal into a QString, so expected texts with Polish letters compare equal to
// what the helpers return.
QString U(const char* text)
{
    return QString::fromUtf8(text);
}

// Only result is set to mrCancel; every other field keeps the Reply default.
qel::Reply Cancelled()
{
    qel::Reply r;
    r.result = qel::mrCancel;
    return r;
}

TEST(AskText, OkGivesTheEditedTextAnythingElseTheInitialOne)
{
    qel::ScriptedPrompts script;
    qel::Reply typed;
    typed.text = QStringLiteral("nowy");
    // answer returns the script, so replies chain and are used in order. The first reply sets only
    // text and is still taken as OK, so a default Reply result counts as OK here.
    script.answer(typed).answer(Cancelled());
    EXPECT_EQ(qel::AskText(QStringLiteral("Tytuł"), QStringLiteral("Podaj:"), QStringLiteral("stary")), U("nowy"));
    EXPECT_EQ(qel::AskText(QStringLiteral("Tytuł"), QStringLiteral("Podaj:"), QStringLiteral("stary")), U("stary"));
    ASSERT_EQ(script.asked().size(), 2);
    const qel::Prompt& p = script.asked()[0];
    EXPECT_EQ(p.kind, qel::Prompt::Kind::Input);
    EXPECT_EQ(p.title, U("Tytuł"));
    EXPECT_EQ(p.text, U("Podaj:"));
    EXPECT_EQ(p.value, U("stary"));
    // An ordinary prompt shows what is typed; only a leading '#' hides it.
    EXPECT_FALSE(p.hideTyping);
}

TEST(AskText, HashPromptHidesTheTypingAndIsCut)
{
    qel::ScriptedPrompts script;
    // The prompt is '#' followed by 300 characters. The helper hides typing, drops the '#', and
    // keeps exactly 199 of the x characters.
    qel::AskText(QString(), QStringLiteral("#") + QString(300, u'x'), QString());
    ASSERT_EQ(script.asked().size(), 1);
    EXPECT_TRUE(script.asked()[0].hideTyping);
    EXPECT_EQ(script.asked()[0].text, QString(199, u'x'));
}

TEST(ConfirmByTyping, MatchingTextIgnoringCasePasses)
{
    qel::ScriptedPrompts script;
    // answerText queues a reply carrying just the text. The lower-case answer matches the
    // upper-case target, Polish letters included, so the comparison ignores case.
    script.answerText(QStringLiteral("usuń wszystko"));
    EXPECT_NO_THROW(qel::ConfirmByTyping(QStringLiteral("Uwaga"), QStringLiteral("Wpisz USUŃ WSZYSTKO"),
                                         U("USUŃ WSZYSTKO")));
    EXPECT_TRUE(script.asked()[0].hideTyping);
    EXPECT_EQ(script.asked()[0].text, U("Wpisz USUŃ WSZYSTKO"));
}

TEST(ConfirmByTyping, OtherTextOrCancelStops)
{
    qel::ScriptedPrompts script;
    script.answerText(QStringLiteral("usun")).answer(Cancelled());
    // The first pass answers with a text lacking the accented letter, the second cancels; both end
    // in the same EQelError.
    for (int k = 0; k < 2; ++k) {
        try {
            qel::ConfirmByTyping(QStringLiteral("Uwaga"), QStringLiteral("Wpisz USUŃ"), U("USUŃ"));
            FAIL() << "no error";
        } catch (const EQelError& e) {
            EXPECT_EQ(e.message(), U("%Nie wpisałeś żądanego tekstu, przerwano."));
        }
    }
}

TEST(Pick, EmptyListReportsTheCaptionAndOpensNothing)
{
    qel::ScriptedPrompts script;
    try {
        // An empty list throws before any dialog opens. The message ends with the caption after a
        // CRLF, and asked() stays empty.
        qel::Pick({}, QStringLiteral("Tytuł"), QStringLiteral("Pliki"), 0);
        FAIL() << "no error";
    } catch (const EQelError& e) {
        EXPECT_EQ(e.message(), U("%Niestety, nie ma z czego wybierać. Lista jest pusta!\r\nPliki"));
    }
    EXPECT_TRUE(script.asked().isEmpty());
}

TEST(Pick, CancelKeepsTheInitialIndexOkGivesTheChosenOne)
{
    const QStringList entries = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")};
    qel::ScriptedPrompts script;
    qel::Reply chosen;
    chosen.index = 3;
    script.answer(Cancelled()).answer(chosen);
    // Cancel returns the starting index 2 unchanged, while OK returns the reply's index 3. With
    // both title and caption empty, the title falls back to "Wybierz!".
    EXPECT_EQ(qel::Pick(entries, QString(), QString(), 2), 2);
    EXPECT_EQ(qel::Pick(entries, QString(), QString(), 2), 3);
    EXPECT_EQ(script.asked()[0].title, U("Wybierz!"));
    EXPECT_EQ(script.asked()[0].index, 2);
    EXPECT_TRUE(script.asked()[0].cancelButton);
}

TEST(Pick, EntriesAreCutTo1200Characters)
{
    qel::ScriptedPrompts script;
    // A 1500-character entry is shown cut to 1200 characters, and an empty title is replaced by
    // the caption.
    qel::Pick({QString(1500, u'a')}, QString(), QStringLiteral("Wybór"), 0);
    EXPECT_EQ(script.asked()[0].items[0].size(), 1200);
    EXPECT_EQ(script.asked()[0].title, U("Wybór"));
}

TEST(PickFromTextList, StartsOnTheCurrentTextAndGivesTheChosenOne)
{
    const QStringList entries = {QStringLiteral("zero"), QStringLiteral("jeden"), QStringLiteral("dwa")};
    qel::ScriptedPrompts script;
    qel::Reply chosen;
    chosen.index = 2;
    script.answer(chosen).answer(Cancelled()).answer(Cancelled());
    // The list opens on the index of the current text, "jeden" at 1. Cancel returns the current
    // text; a current text not in the list gives an empty string on cancel.
    EXPECT_EQ(qel::PickFromTextList(entries, QString(), QString(), QStringLiteral("jeden")), U("dwa"));
    EXPECT_EQ(script.asked()[0].index, 1);
    EXPECT_EQ(qel::PickFromTextList(entries, QString(), QString(), QStringLiteral("jeden")), U("jeden"));
    EXPECT_EQ(qel::PickFromTextList(entries, QString(), QString(), QStringLiteral("brak")), QString());
}

TEST(ShowList, HasNoCancelButtonAndReportsTrue)
{
    qel::ScriptedPrompts script;
    script.answer(Cancelled());
    // ShowList reports true even though the reply is a cancel, and its dialog offers no cancel
    // button.
    EXPECT_TRUE(qel::ShowList({QStringLiteral("a")}, QStringLiteral("Lista"), QStringLiteral("Informacja")));
    ASSERT_EQ(script.asked().size(), 1);
    EXPECT_FALSE(script.asked()[0].cancelButton);
}

TEST(MessageWithList, LineBreaksBecomeMarkUpInShortLists)
{
    qel::ScriptedPrompts script;
    script.answer(Cancelled());
    // A cancelled reply gives false. The second call has no queued reply and gives true, yet it
    // still prompts, since the third call's prompt is asked()[2].
    EXPECT_FALSE(qel::MessageWithList(QStringLiteral("Komunikat"), QStringLiteral("Błędy:\r\nponiżej"),
                                      QStringLiteral("pierwszy\r\ndrugi\tz tabulatorem")));
    EXPECT_TRUE(qel::MessageWithList(QString(), QStringLiteral("Błędy"), QString()));
    const qel::Prompt& p = script.asked()[0];
    EXPECT_EQ(p.kind, qel::Prompt::Kind::MessageList);
    EXPECT_EQ(p.text, U("Błędy:<br>poniżej"));
    // CRLF becomes <br> and a tab becomes a space, in both the message and the list.
    EXPECT_EQ(p.detail, U("pierwszy<br>drugi z tabulatorem"));
    const QString longList = QString(1500, u'a') + QStringLiteral("\r\n") + QString(1500, u'b');
    qel::MessageWithList(QString(), QString(), longList);
    // A list of 3002 characters is passed through unchanged, CRLF included.
    EXPECT_EQ(script.asked()[2].detail, longList);
}

}  // namespace
