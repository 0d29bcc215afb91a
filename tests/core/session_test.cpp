/*
 * Checks that SessionScope gives each scope its own per-run state. An inner scope starts with
 * batch mode off, no user databases and fresh part<T>() values; closing it restores the outer
 * session untouched by the inner changes.
 */
#include "core/app_state.h"
#include "core/database.h"
#include "core/session.h"

#include <gtest/gtest.h>

namespace {

// A plain type whose default of 0 shows whether part<Counter>() was newly created for the session.
struct Counter {
    int value = 0;
};

TEST(Session, AFreshSessionStartsEmptyAndThePreviousComesBack)
{
    qel::SessionScope outer;
    qel::SetBatchMode(true);
    tQelList list;
    qel::CurrentSession().userDatabases.append(&list);
    qel::CurrentSession().part<Counter>().value = 7;
    {
        qel::SessionScope inner;
        EXPECT_FALSE(qel::BatchMode());
        EXPECT_TRUE(qel::UserDatabases().isEmpty());
        EXPECT_EQ(qel::CurrentSession().part<Counter>().value, 0);
        qel::SetBatchMode(false);
    }
    EXPECT_TRUE(qel::BatchMode());
    EXPECT_EQ(qel::UserDatabases().size(), 1);
    EXPECT_EQ(qel::CurrentSession().part<Counter>().value, 7);
    // The session holds a pointer to the local list, so it is removed before the list goes out of
    // scope.
    qel::ForgetDatabase(&list);
}

}  // namespace
