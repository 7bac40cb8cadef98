/*
 * Runs an installed spreadsheet program on workbooks, reads its output back as rows of text, and
 * builds small workbooks and export settings to feed it. A conversion keeps its profile, its home
 * and its result under the caller's output folder, and a failure is recorded in the running test
 * and answered as an empty path. The CSV reader works on the whole file text at once. The extra
 * column helpers share one registry key, "ExtraColumns", for writing and reading.
 */
#include "DravikSpreadsheetTestSupport.h"

#include "DravikTestSupport.h"

#include "Dravik_Chunk.h"
#include "Dravik_SpreadsheetFile.h"

#include "KV_AccumulatingIterator.h"
#include "KV_Registry.h"
#include "KV_RegistrySequence.h"
#include "KV_Vector.h"

#include "KV_StringStream.h"

#include "SondrelProgramText.h"
#include "SondrelTestProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {
const char *SpreadsheetProgram = "/usr/bin/soffice";
// A conversion takes a few seconds; one still running after this is taken as hung.
constexpr std::chrono::seconds ConversionTimeLimit{120};
} // namespace

// Asks whether this process may execute the program at its one fixed path; the search path is not
// consulted.
bool SpreadsheetProgramAvailable() {
    return access(SpreadsheetProgram, X_OK) == 0;
}

std::filesystem::path ConvertWithSpreadsheetProgram(const std::filesystem::path &workbook,
                                                    const std::string &filter,
                                                    const std::filesystem::path &outFolder) {
    using sondrel_test::Stream;
    // Makes missing parent folders too, and accepts a folder that exists already, so several
    // conversions can share one.
    std::filesystem::create_directories(outFolder);
    // The profile folder is named by a URI, so a blank in its path is written %20.
    const std::vector<std::string> arguments = {
        SpreadsheetProgram,
        "--headless",
        "-env:UserInstallation=" + sondrel_test::FileUri(outFolder / "profile"),
        "--convert-to",
        filter,
        "--outdir",
        outFolder.string(),
        workbook.string()};
    // Its home lies beside its profile: the settings database of the desktop's library is kept there.
    const sondrel_test::ProgramResult result =
        sondrel_test::RunProgram(arguments, Stream::Capture, Stream::Capture, ConversionTimeLimit,
                                 sondrel_test::HomeEnvironment(outFolder / "home"));
    // The name is worked out here because the program is told only the folder. For "report.xml"
    // and the filter "csv:x" it is "report.csv"; a filter without a colon is taken whole, as find
    // then gives npos.
    const std::filesystem::path written =
        outFolder / (workbook.stem().string() + "." + filter.substr(0, filter.find(':')));
    // Checked before the exit code, so that a hang is reported as one. ADD_FAILURE lets the
    // function run on, hence the return after it.
    if (result.TimedOut) {
        ADD_FAILURE() << "The spreadsheet program did not end within " << ConversionTimeLimit.count()
                      << " s converting " << workbook << " and was ended.\n"
                      << result.Output;
        return {};
    }
    // An exit code of 0 is not enough: the expected file must be there as well.
    if (result.ExitCode != 0 || !std::filesystem::exists(written)) {
        ADD_FAILURE() << "The spreadsheet program ended with exit code " << result.ExitCode << " converting "
                      << workbook << ", and wrote " << (std::filesystem::exists(written) ? "" : "no ")
                      << written << ".\n"
                      << result.Output;
        return {};
    }
    return written;
}

// Binary mode keeps line ends as they are in the file. A file that cannot be opened reads as an
// empty string.
std::string ReadWholeFile(const std::filesystem::path &file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Goes through the text byte by byte with one state, whether it is inside quotes. Bytes above
// ASCII pass unchanged, so UTF-8 text survives. Rows may differ in length.
std::vector<std::vector<std::string>> ReadCsvRows(const std::filesystem::path &file) {
    const std::string text = ReadWholeFile(file);
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string field;
    // any tells whether the current row has begun, which an empty field or an opening quote also
    // does.
    bool quoted = false, any = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // A doubled quote inside quotes stands for one quote: the field "a""b" reads as a"b.
            // The extra step skips the second quote, which would otherwise end the quoted part.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            row.push_back(field);
            field.clear();
        } else if (c == '\n' || c == '\r') {
            // A carriage return with a line feed after it is one line end; without the skip each
            // such row would be followed by a false empty one.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            row.push_back(field);
            rows.push_back(row);
            row.clear();
            field.clear();
            // The continue passes over the assignment at the loop's end, so any stays false until
            // the next row has a character. A blank line still gives a row, holding one empty
            // field.
            any = false;
            continue;
        } else {
            field += c;
        }
        any = true;
    }
    // Stores a last row that has no line end. "a,b" and "a,b\n" both give one row, and "a," gives
    // two fields, the second empty.
    if (any) {
        row.push_back(field);
        rows.push_back(row);
    }
    return rows;
}

// Collects the whole document in memory and saves it with one call at the end. Cells pass through
// c_str(), so a cell's text stops at its first null character.
void WriteSpreadsheetRows(const std::filesystem::path &file,
                          const std::vector<std::vector<std::string>> &rows) {
    KV_StringStream text;
    Dravik_WriteSpreadsheetPrologue(text, Dravik_SpreadsheetStyleSet::Basic);
    text << "  <Table>\n";
    Dravik_ExportToSpreadsheet_CellWriter w(text);
    for (const auto &row : rows) {
        w.StartRow();
        for (const std::string &cell : row)
            w.PutTextCell(KV_String(cell.c_str()));
        w.EndRow();
    }
    Dravik_WriteSpreadsheetEpilogue(text);
    Dravik_SaveSpreadsheetFile(text, KV_FileName(sondrel_test::ProgramPath(file).c_str()));
}

void SetExtraColumns(KV_RegistryFolder *f, const std::vector<KV_UID> &keys) {
    KV_Vector<KV_UID> list;
    for (const KV_UID &k : keys)
        list.Append(k);
    KV_SetSequence<KV_UID>(
        f, "ExtraColumns",
        [](KV_RegistryFolder *g, const KV_String &k, const KV_UID &id) { KV_SetUID(g, k, id); },
        KV_ReadOnlyIterator<KV_UID>(new KV_AccumulatingIteratorReference<KV_UID>(list)));
}

// Has the chunk save itself into a temporary folder, so the answer is what would be stored, in
// stored order.
std::vector<KV_UID> ExtraColumns(Dravik_Chunk &options) {
    KV_RegistryFolder folder;
    options.SaveToFolder(&folder);
    KV_Vector<KV_UID> keys;
    KV_GetSequence<KV_UID>(
        &folder, "ExtraColumns",
        [](const KV_RegistryFolder *f, const KV_String &k, const KV_UID &d) { return KV_GetUID(f, k, d); },
        KV_UID(), keys);
    std::vector<KV_UID> out;
    for (int32_t i = 0; i < keys.GetNumElements(); ++i)
        out.push_back(keys[i]);
    return out;
}
