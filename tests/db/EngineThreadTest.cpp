// Calls handed to the engine thread and their results handed back.

#include <gtest/gtest.h>

#include <stdexcept>

#include "db/firebird/EngineThread.h"

namespace {

using qv::db::firebird::EngineThread;

// Jobs of a few microseconds each, some as long as a waiter's spinning before it sleeps.
int busyFor(int rounds) {
    volatile int count = 0;
    for (int i = 0; i < rounds; ++i) count = count + 1;
    return count;
}

// A wake-up lost between either side's check and its wait leaves both waiting for good.
TEST(EngineThread, ManyHandOversInARowEachReturnTheirResult) {
    EngineThread engine;
    long long sum = 0;
    for (int i = 0; i < 150000; ++i) sum += engine.call([i] { return busyFor(i % 20000); });
    long long expected = 0;
    for (int i = 0; i < 150000; ++i) expected += i % 20000;
    EXPECT_EQ(sum, expected);
}

TEST(EngineThread, WhatAJobThrowsIsThrownToItsCaller) {
    EngineThread engine;
    EXPECT_THROW(engine.run([] { throw std::runtime_error("engine"); }), std::runtime_error);
    EXPECT_EQ(engine.call([] { return 7; }), 7);
}

}  // namespace
