// The built Brisan on the terrain grids the editor builds: the gunnery example's attack run, once over
// its own flat range and once over a ridge of the editor's elevation grid with soft ground from its
// impedance grid, in a Brisan folder of the test's own suite tree.

#include "DravikRunTestSupport.h"
#include "TerrainTestSupport.h"

#include "Dravik_Chunk_Elevation.h"
#include "Dravik_Chunk_Impedance.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_ElevationGrid.h"
#include "Dravik_ImpedanceGrid.h"
#include "Dravik_Model.h"
#include "Dravik_RunUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {
namespace fs = std::filesystem;
using namespace run_test;

// Builds both terrain grids of a fresh case over the range (metres from the reference point at its
// south-west corner): a ridge 150 m high along y = 1400 m between the firing point and the target,
// and soft ground of flow resistivity 10 over the northern half.
void BuildRangeTerrain(const fs::path &elevationFile, const fs::path &impedanceFile) {
    WriteGunneryRangeTerrain(
        {ManualElevation({{{-100, 1200}, 0.0f}, {{4100, 1200}, 0.0f}, {{2000, 1400}, 150.0f}}),
         ManualElevation({{{-100, 1600}, 0.0f}, {{4100, 1600}, 0.0f}, {{2000, 1400}, 150.0f}}),
         ManualElevation({{{-100, 1200}, 0.0f}, {{-100, 1600}, 0.0f}, {{2000, 1400}, 150.0f}}),
         ManualElevation({{{4100, 1200}, 0.0f}, {{4100, 1600}, 0.0f}, {{2000, 1400}, 150.0f}})},
        {GunneryRangeSoftGroundFrom(2000)}, elevationFile, impedanceFile);
}

// Runs Brisan on the example deck in the folder; answers its exit status.
int32_t RunBrisan(const fs::path &folder) {
    // Each run starts from the example's probability file, which Brisan marks complete.
    fs::copy_file(fs::path(SONDREL_SOURCE_DIR) / "examples/gunnery/tempdrvk.prb", folder / "tempdrvk.prb",
                  fs::copy_options::overwrite_existing);
    return Dravik_RunModelProgram(KV_String((sondrel_test::ProgramPath(folder) + "/").c_str()),
                                  Dravik_GetBrisanBrisanProgramName(), {"tempdrvk.dek"}, false)
        .ExitCode;
}

TEST(BrisanRun, ReadsTheTerrainGridsTheEditorBuilds) {
    SuiteTreeScope tree;
    const fs::path brisan = tree.Root() / "brisan";
    fs::copy(fs::path(SONDREL_SUITE_DIR) / "brisan", brisan, fs::copy_options::recursive);
    const fs::path example = fs::path(SONDREL_SOURCE_DIR) / "examples/gunnery";
    for (const char *file : {"tempdrvk.dek", "tempdrvk.rcv", "range.elv"})
        fs::copy_file(example / file, brisan / file);
    fs::copy_file(brisan / "sources/EXCANNA.SRC", brisan / "EXCANNA.SRC");

    ASSERT_EQ(RunBrisan(brisan), 0) << ReadFileBytes(brisan / "tempdrvk.prb");
    const std::string flat = ReadFileBytes(brisan / "tempdrvk.grd");
    ASSERT_FALSE(flat.empty());

    BuildRangeTerrain(brisan / "range.elv", brisan / "range.imp");
    ASSERT_EQ(RunBrisan(brisan), 0) << ReadFileBytes(brisan / "tempdrvk.prb");
    EXPECT_NE(ReadFileBytes(brisan / "tempdrvk.prb").find("Completed Noise Calculation!"), std::string::npos);
    const std::string shaped = ReadFileBytes(brisan / "tempdrvk.grd");
    EXPECT_NE(shaped.find("ENDF"), std::string::npos);
    EXPECT_EQ(shaped.size(), flat.size()) << "the same receiver grid";
    EXPECT_NE(shaped, flat) << "the ridge and the soft ground should change the levels";
}

} // namespace
