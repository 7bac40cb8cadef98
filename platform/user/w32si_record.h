#pragma once
// Lines of the program's own in the menu record (w32u_menu_record.h): what the windows alone do
// not show (a framework's dialog controls and where its keyboard focus went), for the tests that
// drive the program from outside. Nothing is written when no record is kept.

#include <string>
#include <vector>

// Whether this process keeps a record.
bool W32SI_Recording();
// Appends one line: the kind, then each field, escaped as the record's texts are.
void W32SI_RecordLine(const char *kind, const std::vector<std::string> &fields);
