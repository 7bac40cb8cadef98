#pragma once
// Linetrim: turns a file of fixed 80-byte records without line ends (the form in which DLG files
// can arrive) into a text file with one line per record, each cut after its last non-blank byte,
// so that the DLG readers of the other terrain tools can read it line by line.

#include <string>
#include <string_view>

namespace terrain {

// The bytes of one record that Linetrim writes as a line: up to and including the last byte that
// is not a blank, and at least the first byte.
std::string_view TrimRecord(std::string_view record);

// The program: asks for the input and the output file names and copies the records.
int LINETRIM_MAIN(int argc, char **argv);

} // namespace terrain
