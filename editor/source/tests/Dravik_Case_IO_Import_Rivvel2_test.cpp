// The route model's old-to-new aircraft code table: the shipped table read against the shipped
// route database, the lines it passes over, and one damaged line of each kind with the message,
// line and column it must fail with.

#include "../../../lib/tests/KVTestSupport.h"

#include "Dravik_Case_IO_Import_Rivvel2.h"

#include "KV_Exception.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {
namespace fs = std::filesystem;

// A table line with the fields in their columns.
std::string Entry(const std::string &code, const std::string &aircraft, const std::string &engine,
                  const std::string &opc, const std::string &interpolation, const std::string &units) {
    // The line starts as 150 blanks, and the fields overwrite them without changing the length.
    // The last field, at column 145 with width 6, ends exactly at column 150.
    std::string line(150, ' ');
    // Columns count from 1, hence the minus one. Right-aligned text is padded on the left to the
    // field's width: code 16 at column 5 with width 3 becomes a blank in column 5 and the digits
    // in columns 6 and 7. Such text must not be longer than its width, because the unsigned
    // subtraction would wrap.
    const auto put = [&line](int first, int width, const std::string &text, bool right) {
        const std::string t = right ? std::string(size_t(width) - text.size(), ' ') + text : text;
        line.replace(size_t(first - 1), t.size(), t);
    };
    put(5, 3, code, true);
    put(73, 20, aircraft, false);
    put(95, 20, engine, false);
    put(122, 2, opc, true);
    put(133, 8, interpolation, false);
    put(145, 6, units, false);
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line + "\n";
}

// The interpolation name and the units are in lower case on purpose of the entry test, which
// expects the name to be recognised and the units to come back unchanged.
const std::string kFX16 = Entry("16", "FX-16", "RT-220 TURBOFAN", "5", "fixed", "%nc");

struct TableFile {
    // The process id keeps test programs that run at the same time apart. Objects within one
    // process share the path, so a later one overwrites the file of an earlier one.
    fs::path Path = fs::temp_directory_path() / ("rivvel_codes_" + std::to_string(getpid()) + ".txt");
    explicit TableFile(const std::string &text) { std::ofstream(Path, std::ios::binary) << text; }
    ~TableFile() { fs::remove(Path); }
    // Reads into a new table on each call. An exception from the reader passes through to the
    // caller.
    Dravik_RivvelOldToNewAircraftCodeTable Load() const {
        Dravik_RivvelOldToNewAircraftCodeTable table;
        LoadRivvelOldToNewAircraftCodeTable(KV_FileName(Path.c_str()), table);
        return table;
    }
};
} // namespace

TEST(RivvelCodeTable, TheShippedTableNamesRecordsOfTheRouteDatabase) {
    EXPECT_EQ(Str(GetRivvelOldToNewAircraftCodeTableFileName().GetFileName()),
              "Rivvel Old-to-New Aircraft Code Table.txt");
    Dravik_RivvelOldToNewAircraftCodeTable table;
    LoadRivvelOldToNewAircraftCodeTable(table);
    ASSERT_TRUE(table.ContainsKey(38));
    OldToNewAircraftTableEntryType entry;
    table.GetValue(38, entry);
    EXPECT_EQ(entry.OldCode, 38);
    EXPECT_EQ(Str(entry.Aircraft), "TX-38");
    EXPECT_EQ(Str(entry.Engine), "J-85 TURBOJET");
    EXPECT_EQ(entry.OperationalPowerCode, 2);
    EXPECT_EQ(entry.InterpolationCode, Dravik_Noisefile_InterpolationCode_Variable);
    EXPECT_EQ(Str(entry.PowerUnits), "%RPM");
    table.GetValue(160, entry);
    EXPECT_EQ(entry.InterpolationCode, Dravik_Noisefile_InterpolationCode_Fixed);
    // A blank code would be stored as 0, so this also shows that no line of the shipped table was
    // read that way.
    EXPECT_FALSE(table.ContainsKey(0));
}

// Comments need "#" in column 1; blank columns 1-10 pass a line over whatever follows; names and
// units match in any case and the units are kept as written.
TEST(RivvelCodeTable, CommentBlankAndEntryLines) {
    // The third line has exactly ten blanks before its text, the shortest run that makes the
    // reader pass over it.
    TableFile file("# a comment FX-16\n\n          text beyond column 10\n" + kFX16 +
                   Entry("", "TX-38", "J-85 TURBOJET", "1", "VARIABLE", "%RPM").replace(0, 1, "x"));
    const Dravik_RivvelOldToNewAircraftCodeTable table = file.Load();
    OldToNewAircraftTableEntryType entry;
    ASSERT_TRUE(table.GetValue(16, entry));
    EXPECT_EQ(entry.InterpolationCode, Dravik_Noisefile_InterpolationCode_Fixed);
    EXPECT_EQ(Str(entry.PowerUnits), "%nc");
    // Blank code columns with a mark in column 1 give the code 0.
    ASSERT_TRUE(table.GetValue(0, entry));
    EXPECT_EQ(Str(entry.Aircraft), "TX-38");
    // This second object writes to the same path as the first, which does no harm because the
    // first table has already been read.
    EXPECT_EQ(TableFile("# only a comment\n").Load().GetNumElements(), 0);
}

TEST(RivvelCodeTable, ABadLineStopsTheReadAtItsField) {
    struct Case {
        const char *Name;
        std::string Line;
        int Column;
        std::string Message;
    };
    // Each line is valid up to the field under test. Code 17 avoids the repeat error, since 16 is
    // taken by the good line. The engine and the units that fail here are accepted for FX-16, so
    // the checks must look at the combination and not at the field alone. Column is where the
    // field starts.
    const Case cases[] = {
        {"repeated", Entry("16", "TX-38", "J-85 TURBOJET", "1", "Variable", "%RPM"), 5,
         "Old AC Code 16 is repeated"},
        {"aircraft", Entry("17", "ZZ-99", "J-85 TURBOJET", "1", "Variable", "%RPM"), 73,
         "There are no NOISEFILE flyover records for aircraft \"ZZ-99\"."},
        {"engine", Entry("17", "TX-38", "RT-220 TURBOFAN", "1", "Variable", "%RPM"), 95,
         "There are no NOISEFILE flyover records for aircraft \"TX-38\" and engine \"RT-220 TURBOFAN\"."},
        {"power code", Entry("17", "TX-38", "J-85 TURBOJET", "9", "Variable", "%RPM"), 122,
         "There are no NOISEFILE flyover records for aircraft \"TX-38\", engine \"J-85 TURBOJET\", and "
         "Operational Power Code 9."},
        {"negative power code", Entry("17", "TX-38", "J-85 TURBOJET", "-1", "Variable", "%RPM"), 122,
         "The number -1 is out of range."},
        {"interpolation", Entry("17", "TX-38", "J-85 TURBOJET", "1", "Linear", "%RPM"), 133,
         "The text \"Linear\" is not a valid interpolation code name.  Expected one of the following: "
         "\"Variable\", \"Parallel\", or \"Fixed\"."},
        {"units", Entry("17", "TX-38", "J-85 TURBOJET", "1", "Variable", "%NC"), 145,
         "The power units \"%NC\" are not recognized for aircraft \"TX-38\", engine \"J-85 TURBOJET\", and "
         "Operational Power Code 1."},
        {"code not a number", Entry("1x", "TX-38", "J-85 TURBOJET", "1", "Variable", "%RPM"), 5, "1x"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // A header and a good entry come first, so the bad line is the third, which is the line
        // number the message must give.
        TableFile file("# header\n" + kFX16 + c.Line);
        try {
            file.Load();
            ADD_FAILURE() << "the read did not fail";
        } catch (const KV_Exception &e) {
            const std::string text = Str(e.GetDescription());
            EXPECT_NE(text.find(c.Message), std::string::npos) << text;
            // The blank after the column number is part of the search. Without it, an expected
            // column 5 would also match 50 or 52.
            EXPECT_NE(text.find("at line 3 and column " + std::to_string(c.Column) + " "), std::string::npos)
                << text;
            EXPECT_NE(text.find(file.Path.string()), std::string::npos) << text;
        }
    }
}
