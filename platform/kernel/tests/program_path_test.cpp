// The program's own name can be placed elsewhere, so that a test can run a program as if it were
// installed in a suite tree of its own.

#include "SondrelProgramText.h"
#include "w32_kernel.h"

#include <gtest/gtest.h>

#include <string>

namespace {
std::string ModuleFileName() {
    char buffer[4096];
    const DWORD n = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
    return std::string(buffer, n);
}
} // namespace

TEST(ProgramPath, SetProgramPathChangesTheModuleFileNameUntilSetBack) {
    const std::string own = ModuleFileName();
    ASSERT_FALSE(own.empty());

    W32SI_SetProgramPath("/tmp/suite/dravik/dravik");
    EXPECT_EQ(ModuleFileName(), "/tmp/suite/dravik/dravik");

    // The setter takes the system's spelling; the module name answers the program's.
    W32SI_SetProgramPath(sondrel_test::SystemText(own).c_str());
    EXPECT_EQ(ModuleFileName(), own);
}
