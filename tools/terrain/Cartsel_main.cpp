/*
 * Hands the command line to CARTSEL_MAIN and returns its exit status.
 */
#include "terrain_cartsel.h"

int main(int argc, char **argv) {
    return terrain::CARTSEL_MAIN(argc, argv);
}
