#pragma once
// Helpers of the spreadsheet tests: a private scratch folder, and the spreadsheet program that
// opens our workbooks as a user's would. The program runs headless with a profile folder of its
// own, so that tests may run side by side; a test that needs it skips when it is not installed.

#include "DravikTemporaryFolder.h"

#include "KV_UID.h"

#include <filesystem>
#include <string>
#include <vector>

class SpreadsheetScratchFolder : public DravikTemporaryFolder {
public:
    SpreadsheetScratchFolder() : DravikTemporaryFolder("sheets-") {}
};

// Whether the spreadsheet program is installed.
bool SpreadsheetProgramAvailable();

// Converts the workbook with the spreadsheet program into outFolder and answers the written file.
// A conversion that fails, or that has not ended within a time limit (the program and its helpers
// are then ended), is a test failure showing the program's output, and answers an empty path.
// filter is the program's "--convert-to" argument; the output takes the input's base name and the
// extension before the filter's first colon.
std::filesystem::path ConvertWithSpreadsheetProgram(const std::filesystem::path &workbook,
                                                    const std::string &filter,
                                                    const std::filesystem::path &outFolder);

// The rows of a CSV file written in UTF-8 with commas and double quotes; a quoted field may hold
// line breaks.
std::vector<std::vector<std::string>> ReadCsvRows(const std::filesystem::path &file);

std::string ReadWholeFile(const std::filesystem::path &file);

// A workbook of rows of text cells in columns 1, 2, ..., written through the exports' writer.
void WriteSpreadsheetRows(const std::filesystem::path &file,
                          const std::vector<std::vector<std::string>> &rows);

class Dravik_Chunk;
class KV_RegistryFolder;

// An export's extra columns as its options chunk stores them ("ExtraColumns"): set in a folder the
// chunk then loads, and read back from what the chunk saves.
void SetExtraColumns(KV_RegistryFolder *f, const std::vector<KV_UID> &keys);
std::vector<KV_UID> ExtraColumns(Dravik_Chunk &options);
