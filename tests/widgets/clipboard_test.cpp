/*
 * Checks that CopyToClipboard reports success and that the system clipboard then holds the same
 * text, Polish letters included.
 */
#include "widgets/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

TEST(CopyToClipboard, PutsPlainText)
{
    EXPECT_TRUE(CopyToClipboard(U("Zażółć")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), U("Zażółć"));
}

}  // namespace
