// The wheel message of this system is WM_MOUSEWHEEL, asked once and kept.

#include "KVF_MouseWheel.h"

#include "KVFTestSupport.h"

#include <gtest/gtest.h>

TEST(KVF_MouseWheel, NewSystemsUseTheStandardWheelMessage) {
    EnsureFrameworkInitialized();
    EXPECT_EQ(KVF_MouseWheel_GetWheelMessageID(), 522u);
    EXPECT_EQ(KVF_MouseWheel_GetWheelMessageID(), 522u);
}
