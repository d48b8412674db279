// Debug lines: the switches' rules, the line limit and the reset.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "base/debug_line.h"
#include "tests/support/process_state.h"

namespace {

// Each test starts and ends with reset process state, and TearDown also unsets the variable, so no
// switch value or channel count carries into another test.
class DebugLine : public ::testing::Test {
protected:
    void SetUp() override { test_reset_process_state(); }
    void TearDown() override {
        unsetenv("TL_TEST_DEBUG_SWITCH");
        test_reset_process_state();
    }
};

TEST_F(DebugLine, SwitchRules) {
    struct Case {
        DebugSwitchRule rule;
        const char* value;  // null: unset
        bool on;
    };
    // The table pins each rule: DEBUG_WHEN_SET turns on for any present value, even "" or "0";
    // DEBUG_WHEN_NOT_0 stays off for "", "0" and "01"; DEBUG_WHEN_1 is on for "1x" but off for
    // "2".
    const Case cases[] = {
        {DEBUG_WHEN_SET, nullptr, false}, {DEBUG_WHEN_SET, "", true},      {DEBUG_WHEN_SET, "0", true},
        {DEBUG_WHEN_NOT_0, "", false},    {DEBUG_WHEN_NOT_0, "0", false},  {DEBUG_WHEN_NOT_0, "01", false},
        {DEBUG_WHEN_NOT_0, "yes", true},  {DEBUG_WHEN_1, "2", false},      {DEBUG_WHEN_1, "1x", true},
        {DEBUG_WHEN_1, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rule << " " << (c.value != nullptr ? c.value : "(unset)"));
        if (c.value != nullptr)
            setenv("TL_TEST_DEBUG_SWITCH", c.value, 1);
        else
            unsetenv("TL_TEST_DEBUG_SWITCH");
        DebugSwitch s = debug_switch("TL_TEST_DEBUG_SWITCH", c.rule);
        EXPECT_EQ(debug_on(s), c.on);
        // Resetting makes the next case's switch read its variable afresh.
        debug_channels_reset();
    }
}

TEST_F(DebugLine, ChannelsShareTheirSwitchReadOnceAndStopAtTheirLimit) {
    // The channels keep the switch's address, so it is static to outlive them.
    static DebugSwitch shared = debug_switch("TL_TEST_DEBUG_SWITCH", DEBUG_WHEN_SET);
    static DebugChannel two = debug_channel("[two] ", &shared, 2);
    static DebugChannel other = debug_channel("[other] ", &shared, 1);
    setenv("TL_TEST_DEBUG_SWITCH", "", 1);
    testing::internal::CaptureStderr();
    // With a limit of 2, i = 2 is dropped, as the captured text shows.
    for (int i = 0; i < 3; ++i) debug_line(two, "%d\n", i);
    unsetenv("TL_TEST_DEBUG_SWITCH");  // read already: the other channel of the switch still prints
    EXPECT_TRUE(debug_line(other, "x\n"));
    EXPECT_FALSE(debug_line(other, "y\n"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[two] 0\n[two] 1\n[other] x\n");

    // After the reset the switch is read again (now unset) and the counts start over.
    debug_channels_reset();
    // False: the switch was re-read with the variable unset.
    EXPECT_FALSE(debug_line(two, "off\n"));
    setenv("TL_TEST_DEBUG_SWITCH", "1", 1);
    // A second reset is needed for the switch to see "1".
    debug_channels_reset();
    testing::internal::CaptureStderr();
    debug_line(two, "again\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[two] again\n");
}

}  // namespace
