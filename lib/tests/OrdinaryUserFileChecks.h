#pragma once
// The superuser passes every permission check, so a test of a folder or file that cannot be
// written would see it written when the tests run as root. For the scope's life this thread's
// checks on files are those of an ordinary user (nobody); for anyone else it does nothing.

#include <sys/fsuid.h>
#include <unistd.h>

class OrdinaryUserFileChecks {
public:
    OrdinaryUserFileChecks() : Changed(geteuid() == 0) {
        if (Changed)
            setfsuid(65534);
    }
    ~OrdinaryUserFileChecks() {
        if (Changed)
            setfsuid(0);
    }
    OrdinaryUserFileChecks(const OrdinaryUserFileChecks &) = delete;
    OrdinaryUserFileChecks &operator=(const OrdinaryUserFileChecks &) = delete;

private:
    bool Changed;
};
