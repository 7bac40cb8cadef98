// The case model's tests run as a program installed in the built suite tree would: the program's
// name moves there before any static object reads it, so the model folders (and the aircraft
// databases and lists read at start-up) are the built tree's.

#include "w32_kernel.h"

#include <string>

namespace {
struct BuiltSuiteTreeRoot {
    BuiltSuiteTreeRoot() {
        W32SI_SetProgramPath((std::string(SONDREL_SUITE_DIR) + "/dravik/editor_tests").c_str());
    }
};
__attribute__((init_priority(101))) BuiltSuiteTreeRoot Root;
} // namespace
