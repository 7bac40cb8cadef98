// Rivvel: the route and operating-area noise model. One argument, the input file (the input deck
// followed by the flight noise data), optionally followed by a metric name.

#include <string>

#include "RIV_Frame.h"
#include "fortrt.h"

int main(int argc, char **argv) {
    fortrt::init(argc, argv);
    std::string stopText;
    int status = rivvel::RunRivvel(&stopText);
    if (status != 0)
        fortrt::stop(stopText, status);
    return 0;
}
