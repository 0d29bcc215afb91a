/*
 * Checks that ExecModal, with a ScriptedPrompts script active, returns the scripted result without
 * blocking, runs the reply's act on the dialog and records one Window prompt whose text is the
 * class name and whose title is the window title.
 */
#include "dialogs/window_prompts.h"

#include <QDialog>
#include <gtest/gtest.h>

TEST(Interaction, ModalWindowActsWithoutBlocking)
{
    qel::ScriptedPrompts script;
    qel::Reply r;
    r.result = qel::mrOk;
    bool seen = false;
    r.act = [&](QDialog& d) { seen = d.objectName() == QStringLiteral("eTest"); };
    script.answer(r);
    QDialog d;
    d.setObjectName(QStringLiteral("eTest"));
    d.setWindowTitle(QStringLiteral("Test"));
    EXPECT_EQ(qel::ExecModal(d), qel::mrOk);
    EXPECT_TRUE(seen);
    EXPECT_EQ(script.asked()[0].kind, qel::Prompt::Kind::Window);
    EXPECT_EQ(script.asked()[0].text, QStringLiteral("QDialog"));
    EXPECT_EQ(script.asked()[0].title, QStringLiteral("Test"));
}
