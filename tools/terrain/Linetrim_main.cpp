/*
 * Hands the command line to LINETRIM_MAIN and returns its exit status.
 */
#include "terrain_linetrim.h"

int main(int argc, char **argv) {
    return terrain::LINETRIM_MAIN(argc, argv);
}
