#pragma once

#include "contracts/contract.h"
#include "core/qel_object.h"
#include "core/session.h"
#include "sample_contract.h"
#include "scratch_home.h"

#include <gtest/gtest.h>

// A scratch home on 5 March 2002, the record classes registered and a fresh
// session, so that the register a test opens closes with it.
class ContractsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qel::RegisterPersistentClasses();
        RegisterContractClasses();
    }

    ScratchHome home_{"2002-03-05T10:00:00"};
    qel::SessionScope session_;
};
