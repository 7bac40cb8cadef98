/*
 * Hands the command line to ELVRAK_MAIN and returns its exit status.
 */
#include "terrain_elvrak.h"

int main(int argc, char **argv) {
    return terrain::ELVRAK_MAIN(argc, argv);
}
