/*
 * Checks qel::ScriptedPrompts: queued answers go to qel::Ask in order and every prompt is
 * recorded. An empty queue answers OK with the input's default. A script made inside another takes
 * the prompts until it ends, then the outer one does again.
 */
#include "core/interaction.h"

#include <gtest/gtest.h>

TEST(Interaction, ScriptAnswersInOrderAndRecords)
{
    qel::ScriptedPrompts script;
    script.answer(qel::mrCancel).answerText(QStringLiteral("abc"));
    qel::Prompt q;
    q.title = QStringLiteral("Mirtal");
    q.text = QStringLiteral("Czy na pewno?");
    EXPECT_EQ(qel::Ask(q).result, qel::mrCancel);
    qel::Prompt in;
    in.kind = qel::Prompt::Kind::Input;
    in.value = QStringLiteral("domyślny");
    EXPECT_EQ(qel::Ask(in).text, QStringLiteral("abc"));
    // The queue is empty: OK, and the input's default comes back.
    EXPECT_EQ(qel::Ask(in).text, QStringLiteral("domyślny"));
    // All three prompts are recorded, including the one answered from the empty queue.
    ASSERT_EQ(script.asked().size(), 3);
    EXPECT_EQ(script.asked()[0].text, QStringLiteral("Czy na pewno?"));
}

TEST(Interaction, ScriptsNestAndRestore)
{
    qel::ScriptedPrompts outer;
    {
        qel::ScriptedPrompts inner;
        qel::Ask(qel::Prompt{});
        EXPECT_EQ(inner.asked().size(), 1);
    }
    qel::Ask(qel::Prompt{});
    // The prompt asked inside the inner script is not seen by the outer one.
    EXPECT_EQ(outer.asked().size(), 1);
}
