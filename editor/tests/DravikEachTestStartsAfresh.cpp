// The editor's tests share one process when their test program runs them all at once, and the
// case side keeps process-wide state that a test leaves behind: the open case's file, its lock and
// saved checksums, and the timed save's clock, which the tests' virtual clock moves on by hours.
// A later test's edit of the current case, which has no file, then met a timed save due and a
// save to "" failing. Each test starts with that state as at program start, and without the user
// action hook of a test that stopped before taking it away.

#include "Dravik_SubsystemManager.h"
#include "Dravik_Subsystem_SaveAndLoad.h"

#include <gtest/gtest.h>

namespace {

class StartEachTestAfresh : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &) override {
        Dravik_SaveAndLoad::ResetForTest();
        Dravik_SetUserActionTestHook(nullptr);
    }
};

const bool Installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new StartEachTestAfresh);
    return true;
}();

} // namespace
