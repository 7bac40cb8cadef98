// The grids that the suite's models write, read back: each example is run in a scratch copy with the
// installed models, and its grid files must read into trees that survive both forms unchanged. Skipped
// when the models are not part of the build.
#include "SRBGFTestSupport.h"
#include "SRBGF_Section_GRID.h"
#include "SRBGF_StreamReader_SRGFFormat.h"
#include "SRBGF_StreamWriter_SRGFFormat.h"

#include "KV_Exception.h"
#include "KV_StringStreamSource.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
std::string Write(const SRBGF_SectionTree &tree, SRGF_StreamWriter_FormatType format) {
    return srbgf_test::WriteToMemory(tree, format);
}

SRBGF_SectionTree Read(const std::string &bytes) {
    KV_SeekableStreamSource stream =
        KV_CreateStringStreamSource(KV_String(bytes.data(), static_cast<int32_t>(bytes.size())));
    SRBGF_SectionTree tree;
    SRBGF_ReadFromSRGFFormatStream(stream, "model.grd", tree);
    return tree;
}

// Runs the example's demo script in a scratch copy; answers the copy's folder, or "" when it failed.
fs::path RunExample(const std::string &name) {
    const fs::path source = fs::path(SONDREL_SOURCE_DIR) / "examples" / name;
    const fs::path scratch = fs::path(::testing::TempDir()) / ("srbgf_model_" + name);
    fs::remove_all(scratch);
    fs::copy(source, scratch, fs::copy_options::recursive);
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(scratch.c_str()) != 0)
            _exit(127);
        setenv("SUITE", SONDREL_SUITE_DIR, 1);
        setenv("ROOT", SONDREL_SOURCE_DIR, 1);
        const int devnull = open("/dev/null", 1);
        dup2(devnull, 1);
        execlp("bash", "bash", "demo.sh", static_cast<char *>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? scratch : fs::path();
}

std::string Contents(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int32_t LE(const std::string &s, size_t at) {
    int32_t v;
    std::memcpy(&v, s.data() + at, 4);
    return v;
}

std::vector<const SRBGF_Section_GRID *> Grids(const SRBGF_SectionTree &tree) {
    std::vector<const SRBGF_Section_GRID *> grids;
    for (auto it = tree.GetPrimarySectionIterator(); it.IsValid(); it.Increment())
        if (const auto *g = dynamic_cast<const SRBGF_Section_GRID *>(it.Value()))
            grids.push_back(g);
    return grids;
}

// The file reads and holds at least one grid of finite values; written again in its own form it reads
// into the same tree, and in the other form into the same grids (ASCII keeps eight digits of a value,
// and binary strings drop their trailing blanks, so the trees themselves may differ there).
void CheckModelGrid(const std::string &file, SRGF_StreamWriter_FormatType ownForm) {
    const SRBGF_SectionTree tree = Read(file);
    const auto grids = Grids(tree);
    ASSERT_GE(grids.size(), 1u);
    for (const SRBGF_Section_GRID *g : grids) {
        EXPECT_GT(g->NI, 0);
        EXPECT_GT(g->NJ, 0);
        for (int32_t i = 0; i < g->NI; ++i)
            for (int32_t j = 0; j < g->NJ; ++j)
                ASSERT_TRUE(std::isfinite(g->Values(i, j)));
    }
    EXPECT_EQ(Read(Write(tree, ownForm)).GetChecksum(), tree.GetChecksum());
    const auto otherForm =
        ownForm == SRGF_StreamWriter_ASCII ? SRGF_StreamWriter_Binary : SRGF_StreamWriter_ASCII;
    const SRBGF_SectionTree other = Read(Write(tree, otherForm));
    const auto otherGrids = Grids(other);
    ASSERT_EQ(otherGrids.size(), grids.size());
    for (size_t k = 0; k < grids.size(); ++k) {
        ASSERT_EQ(otherGrids[k]->NI, grids[k]->NI);
        ASSERT_EQ(otherGrids[k]->NJ, grids[k]->NJ);
        for (int32_t i = 0; i < grids[k]->NI; ++i)
            for (int32_t j = 0; j < grids[k]->NJ; ++j)
                ASSERT_NEAR(otherGrids[k]->Values(i, j), grids[k]->Values(i, j),
                            1e-7 * std::fabs(grids[k]->Values(i, j)));
    }
}
} // namespace

TEST(SRBGF_ModelGrids, TessamWritesBinary2p21) {
    if (!fs::exists(fs::path(SONDREL_SUITE_DIR) / "tessam" / "tessam"))
        GTEST_SKIP() << "Tessam is not built";
    const fs::path dir = RunExample("airfield");
    ASSERT_FALSE(dir.empty());
    const std::string file = Contents(dir / "demo.grd");
    ASSERT_GE(file.size(), 32u);
    EXPECT_EQ(LE(file, 16), 2);
    EXPECT_EQ(LE(file, 20), 21);
    CheckModelGrid(file, SRGF_StreamWriter_Binary);
    fs::remove_all(dir);
}

TEST(SRBGF_ModelGrids, RivvelWritesAscii2p5) {
    if (!fs::exists(fs::path(SONDREL_SUITE_DIR) / "rivvel" / "rivvel"))
        GTEST_SKIP() << "Rivvel is not built";
    const fs::path dir = RunExample("route");
    ASSERT_FALSE(dir.empty());
    const std::string file = Contents(dir / "example.grd");
    EXPECT_NE(file.find("Vers 2 5"), std::string::npos) << file.substr(0, 40);
    CheckModelGrid(file, SRGF_StreamWriter_ASCII);
    fs::remove_all(dir);
}

TEST(SRBGF_ModelGrids, BrisanAndFelmarkWriteBinary4p954) {
    if (!fs::exists(fs::path(SONDREL_SUITE_DIR) / "brisan" / "Brisan"))
        GTEST_SKIP() << "Brisan is not built";
    const fs::path dir = RunExample("gunnery");
    ASSERT_FALSE(dir.empty());
    for (const char *name : {"tempdrvk.grd", "tempdrvk_boom.grd", "tempdrvk_boom_peak.grd"}) {
        SCOPED_TRACE(name);
        const std::string file = Contents(dir / name);
        ASSERT_GE(file.size(), 32u);
        EXPECT_EQ(LE(file, 16), 4);
        EXPECT_EQ(LE(file, 20), 954);
        CheckModelGrid(file, SRGF_StreamWriter_Binary);
    }
    fs::remove_all(dir);
}
