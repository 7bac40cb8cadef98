// A file that holds no grid is refused saying what it begins with: a grid's text saved with a UTF-8
// byte-order mark before it by its name, anything else by its first bytes, rather than only that
// the format is not recognised.
#include "SRBGFTestSupport.h"
#include "SRBGF_StreamReaderSupport.h"
#include "SRBGF_StreamReader_SRGFFormat.h"

#include "KV_Exception.h"

#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {
using namespace srbgf_test;

std::string S(const KV_String &s) {
    return std::string(s.GetCharPtr(), s.GetLength());
}

TEST(SRBGF_StreamReaderSupport, AFileThatHoldsNoGridIsRefusedSayingWhatItBeginsWith) {
    // The process number in the name keeps test programs running at the same time out of each
    // other's folders.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("srbgf_beginning_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // Both texts come from the real writers and are valid grids, so the mark put before them is
    // the one thing that can make them be refused.
    const std::string ascii = WriteToMemory(SmallGridTree(), SRGF_StreamWriter_ASCII);
    const std::string binary = WriteToMemory(SmallGridTree(), SRGF_StreamWriter_Binary);
    const std::string mark = "\xEF\xBB\xBF";
    // Said is the beginning of the expected message, not all of it. At most eight bytes are
    // quoted: "just some text" is shown up to "som", a two-byte file in full, and an empty file
    // has a sentence of its own.
    const struct {
        const char *Name;
        std::string Bytes;
        const char *Said;
    } cases[] = {
        {"text with a mark", mark + ascii,
         "The file begins with the bytes EF BB BF, a UTF-8 byte-order mark, which no grid file begins with"},
        {"binary with a mark", mark + binary,
         "The file begins with the bytes EF BB BF, a UTF-8 byte-order mark"},
        {"the mark alone", mark, "The file begins with the bytes EF BB BF, a UTF-8 byte-order mark"},
        {"a note", "just some text\n",
         "The file begins with the bytes 6A 75 73 74 20 73 6F 6D, which begin no grid file of any format."},
        {"two bytes", "\x01\xFF", "The file begins with the bytes 01 FF, which begin no grid file"},
        {"empty", "", "The file is empty."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const std::filesystem::path file = dir / "grid.grd";
        // Each case replaces the contents of the same file. The stream is a temporary, so it is
        // flushed and closed at the end of this statement, before the file is read.
        std::ofstream(file, std::ios::binary) << c.Bytes;
        const KV_FileName name(sondrel_test::ProgramPath(file).c_str());
        EXPECT_FALSE(SRBGF_DoesFileContainGridInAnyFormat(name));
        // Searching backwards from position 0 can only match at the start, so this tests for a
        // prefix without looking further.
        EXPECT_EQ(S(SRBGF_DescribeBeginningOfFile(name)).rfind(c.Said, 0), 0u)
            << S(SRBGF_DescribeBeginningOfFile(name));
        SRBGF_SectionTree tree;
        try {
            // The probe above answers false quietly, while reading the same file must throw.
            SRBGF_ReadGridFromFile(name, tree);
            ADD_FAILURE() << "no exception";
        } catch (const KV_Exception &e) {
            EXPECT_EQ(S(e.GetName()), "Unknown file format");
            // The description has to carry the general sentence, two blanks and then the same
            // words as the function called directly.
            EXPECT_NE(S(e.GetDescription())
                          .find(std::string("The file format could not be recognized.  ") + c.Said),
                      std::string::npos)
                << S(e.GetDescription());
        }
    }
    // Without the mark the same text is a grid.
    std::ofstream(dir / "grid.grd", std::ios::binary) << ascii;
    // The control case: it shows that the refusals above are due to the mark and not to the text.
    EXPECT_TRUE(SRBGF_DoesFileContainGridInAnyFormat(
        KV_FileName(sondrel_test::ProgramPath(dir / "grid.grd").c_str())));
    std::filesystem::remove_all(dir);
}

} // namespace
