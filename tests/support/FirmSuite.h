#pragma once

#include "tests/support/FirmDatabase.h"

#include <gtest/gtest.h>

// A suite of tests that share one firm's databases, made before the first test.
class FirmSuite : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_firm = new FirmDatabase; }
    static void TearDownTestSuite()
    {
        delete s_firm;
        s_firm = nullptr;
    }
    // A fresh firm for the tests that follow one that spoiled its data.
    static void renewFirm()
    {
        TearDownTestSuite();
        SetUpTestSuite();
    }

    inline static FirmDatabase *s_firm = nullptr;
};
