// Tessam, the airfield noise model: computes one noise metric of an airfield case over a receptor
// grid and at points of interest. Usage: tessam runfilename
#include "TESSAM_Main.h"

#include <fortrt.h>

#include <string>
#include <vector>

int main(int argc, char **argv) {
    fortrt::init(argc, argv);
    std::vector<std::string> args;
    for (int i = 0; i <= fortrt::iargc(); ++i)
        args.push_back(fortrt::getarg(i));
    std::vector<const char *> argvOut;
    for (const std::string &a : args)
        argvOut.push_back(a.c_str());
    return tessam::TESSAM_main(static_cast<int>(argvOut.size()), argvOut.data());
}
