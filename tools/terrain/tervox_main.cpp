/*
 * Hands the command line to TERVOX_MAIN and returns its result as the exit status.
 */
#include "terrain_tervox.h"

int main(int argc, char **argv) {
    return terrain::TERVOX_MAIN(argc, argv);
}
