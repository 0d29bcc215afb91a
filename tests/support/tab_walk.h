#pragma once

#include <gtest/gtest.h>

#include <QStringList>

class QWidget;

// Walks the keyboard focus of a window with Tab, as a user would, starting at
// the component named first: the names of the components reached, in order,
// until the focus comes back to the first (at most `limit` steps); a component
// that keeps the focus over several steps is named once. A component
// is known by its own name or, inside a compound one, by its nearest named
// parent; Qt's own parts ("qt_…") go by their parent's name.
QStringList TabWalk(QWidget* window, const QString& first, int limit = 200);

// Whether one round of Tab from expected[0] reaches the named components in
// exactly this order (unnamed components and names not listed may come
// between them). The window is shown for the walk.
::testing::AssertionResult TabFollows(QWidget* window, const QStringList& expected);
