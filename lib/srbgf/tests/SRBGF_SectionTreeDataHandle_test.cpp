/*
 * Exercises the handles through which a section tree stored in a grid file is shared, edited and
 * saved, and what asking for one does when the file is missing or is no grid. Each test works on
 * files in its own folder, made before it and removed after it.
 */
#include "SRBGF_SectionTreeDataHandle.h"
#include "SRBGF_Section_Metadata.h"
#include "SRBGF_StreamReader_SRGFFormat.h"
#include "SRBGF_StreamWriter_SRGFFormat.h"

#include "KV_Exception.h"
#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {
struct SRBGF_DataHandle : ::testing::Test {
    // One folder per test and process: CTest runs the tests of this program in parallel.
    fs::path Dir =
        fs::path(::testing::TempDir()) / ("srbgf_datahandle_test_" + std::to_string(::getpid()) + "_" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override {
        // Clears what an earlier run with the same process number may have left behind.
        fs::remove_all(Dir);
        fs::create_directories(Dir);
    }
    void TearDown() override { fs::remove_all(Dir); }
    KV_FileName Name(const char *file) const {
        return KV_FileName(sondrel_test::ProgramPath(Dir / file).c_str());
    }
};

SRBGF_SectionTree TreeWithWarning(const char *text) {
    SRBGF_SectionTree t;
    t.AddBeforeENDFSection(new SRBGF_Section_WARN(text));
    return t;
}
} // namespace

TEST_F(SRBGF_DataHandle, SharedPerFileAndSavedInTheFormRead) {
    const KV_FileName ascii = Name("a.grd");
    SRGF_WriteToSRGFFormatFile(ascii, TreeWithWarning("w"), SRGF_StreamWriter_ASCII);
    {
        // The inner block ends both handles before the file itself is examined.
        SRBGF_SectionTreeHandle first = SRBGF_GetSectionTreeHandle(ascii, 0);
        SRBGF_SectionTreeHandle second = SRBGF_GetSectionTreeHandle(ascii, 0);
        EXPECT_FALSE(first.AccessData_ReadOnly().IsNull());
        // The edit is made between Begin and End; the reference is used once more below, while the
        // handle is still alive.
        SRBGF_SectionTree &tree = first.AccessData_ReadWrite_Begin();
        tree.AddBeforeENDFSection(new SRBGF_Section_DESS("added"));
        first.Imp_AccessData_ReadWrite_End();
        // Compared before Save, so the second handle can't have got the change from the file.
        EXPECT_EQ(second.AccessData_ReadOnly().GetChecksum(), tree.GetChecksum());
        first.Save();
    }
    EXPECT_TRUE(SRBGF_DoesFileContainGridInSRAGFFormat(ascii));
    EXPECT_TRUE(SRBGF_ContainsSectionTree(ascii));
}

TEST_F(SRBGF_DataHandle, MissingAndUnreadableFiles) {
    // With 0 a missing file still yields a handle, whose tree is null; with 2, on the next line,
    // the request itself throws.
    EXPECT_TRUE(SRBGF_GetSectionTreeHandle(Name("missing.grd"), 0).AccessData_ReadOnly().IsNull());
    EXPECT_THROW(SRBGF_GetSectionTreeHandle(Name("missing2.grd"), 2), KV_Exception);
    { std::ofstream(Dir / "text.grd") << "not a grid\n"; }
    EXPECT_FALSE(SRBGF_ContainsSectionTree(Name("text.grd")));
    // Unlike a missing file, one that exists but can't be read as a grid throws even with 0.
    EXPECT_THROW(SRBGF_GetSectionTreeHandle(Name("text.grd"), 0), KV_Exception);
}
