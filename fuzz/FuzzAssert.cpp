// Every fuzz target, and its replay over the kept regression inputs, is linked with the framework's
// assertion handler wrapped by this one (ld --wrap): a failed assertion ends the run at once with
// its text, whatever action the program set and whether or not a reader would catch what the
// handler throws. An assertion that input can reach is a finding, never a quiet error report.

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" void __wrap__Z19KV_ProcessBadAssertPKcS0_i(const char *condition, const char *fileName,
                                                      int32_t line) {
    std::fprintf(stderr, "Assertion failed: %s, file \"%s\", line %d\n", condition ? condition : "",
                 fileName ? fileName : "", static_cast<int>(line));
    std::abort();
}
