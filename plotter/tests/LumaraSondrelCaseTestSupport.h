#pragma once
// The airfield example prepared as the case editor's run leaves it beside a grid (the OPX file
// joined from the preprocessors' decks, a run file "base - Tessam.run" naming it by full name, a
// grid "base.grd" with PROG "TESSAM" and the run file's metric code first in MTRC), a copy of the
// suite's Tessam folder to run it in, and Tessam run directly on the same case for comparison; and
// the scopes of the analyses' run folders: a temporary folder of the test's own, runs that keep
// their files, a tree made read-only, and a listing that shows what a run changed in a tree.

#include "LumaraTestSupport.h"

#include "KV_FileUtils.h"
#include "KV_Process.h"
#include "KeepRunFilesScope.h"
#include "Lumara_Extension_Sondrel.h"
#include "SRBGF_SectionTreeUtil.h"
#include "SRBGF_Section_GRID.h"
#include "SRBGF_Section_Metadata.h"
#include "SRBGF_StreamReader_SRGFFormat.h"
#include "SRBGF_StreamWriter_SRGFFormat.h"
#include "TESSAM_ModelRunFolder.h"
#include "TESSAM_RunDatasetFile.h"
#include <w32_kernel.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace lumara_sondrel_test {

using namespace lumara_test;
namespace fs = std::filesystem;

// Names the models that made the grid in its PROG section, the one a model's own grid carries or a
// new one.
inline void SetProg(SRBGF_SectionTree &tree, const char *models) {
    if (auto *prog = const_cast<SRBGF_Section_PROG *>(SRBGF_SectionTreeUtil_FindSection_SORC_PROG(tree))) {
        prog->UserName = models;
        return;
    }
    auto *sorc = new SRBGF_Section_SORC;
    sorc->AddAsLastChild(new SRBGF_Section_PROG(models, "", 0));
    tree.AddBeforeENDFSection(sorc);
}
inline KV_String Kv(const std::string &s) {
    return KV_String(s.c_str(), int32_t(s.size()));
}

// Runs a program as the plotter starts one: the system's arguments and folder handed over in the
// program's code page.
inline int Run(const std::vector<std::string> &argv, const std::string &folder) {
    return KV_ExecuteProcess(Kv(sondrel_test::ProgramText(W32SI_BuildCommandLine(argv))),
                             Kv(sondrel_test::ProgramText(folder)));
}

// While it lives, TMPDIR names a folder of the test's own, which the analyses' run folders go to.
class RunsFolderScope {
public:
    explicit RunsFolderScope(const std::string &folder) : Folder(folder) {
        if (const char *previous = std::getenv("TMPDIR"))
            Previous = previous;
        fs::create_directories(Folder);
        setenv("TMPDIR", Folder.c_str(), 1);
    }
    ~RunsFolderScope() {
        if (Previous)
            setenv("TMPDIR", Previous->c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
    RunsFolderScope(const RunsFolderScope &) = delete;
    RunsFolderScope &operator=(const RunsFolderScope &) = delete;
    // Every file and folder left in it, relative to it, sorted.
    std::vector<std::string> Left() const {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto &entry : fs::recursive_directory_iterator(Folder, error))
            names.push_back(fs::relative(entry.path(), Folder).string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Where this process's run of the model folder keeps its files (both as the system names them).
    static std::string RunFolderOf(const std::string &modelFolder) {
        return sondrel_test::SystemText(Str(TESSAM_GetModelRunFolder(
            Lumara_Sondrel_SuiteFolder(), Kv(sondrel_test::ProgramText(modelFolder + "/")))));
    }

private:
    std::string Folder;
    std::optional<std::string> Previous;
};

// Every file and folder of a tree, relative to it, with its type, size and modification time: two
// listings differ where anything was added, removed or written.
inline std::map<std::string, std::string> TreeListing(const fs::path &root) {
    std::map<std::string, std::string> listing;
    for (const auto &entry : fs::recursive_directory_iterator(root)) {
        std::string what = entry.is_directory() ? "folder" : std::to_string(entry.file_size()) + " bytes";
        what += " at " + std::to_string(entry.last_write_time().time_since_epoch().count());
        listing[fs::relative(entry.path(), root).string()] = what;
    }
    return listing;
}

// While it lives, no one may write the tree (every write bit removed, as "chmod -R a-w"); the end
// gives its user the rights back, so that the tree can be removed.
class ReadOnlyTreeScope {
public:
    explicit ReadOnlyTreeScope(const fs::path &root) : Root(root) { Set(false); }
    ~ReadOnlyTreeScope() { Set(true); }
    ReadOnlyTreeScope(const ReadOnlyTreeScope &) = delete;
    ReadOnlyTreeScope &operator=(const ReadOnlyTreeScope &) = delete;

private:
    void Set(bool writable) const {
        constexpr fs::perms write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
        std::vector<fs::path> paths{Root};
        for (const auto &entry : fs::recursive_directory_iterator(Root))
            if (!entry.is_symlink())
                paths.push_back(entry.path());
        for (const fs::path &path : paths)
            fs::permissions(path, writable ? fs::perms::owner_write : write,
                            writable ? fs::perm_options::add : fs::perm_options::remove);
    }
    fs::path Root;
};

// The airfield case beside its grid, and a copy of the suite's Tessam folder to run it in.
struct AirfieldCase {
    // A test that starts the whole program makes the case inside it, after the program's own
    // start-up stages: the framework is then already initialized.
    explicit AirfieldCase(bool initializeFramework = true) {
        try {
            if (initializeFramework)
                EnsureFrameworkInitialized();
            Prepare();
        } catch (const KV_Exception &e) {
            ADD_FAILURE() << Str(e.GetName()) << "|" << Str(e.GetDescription());
            throw;
        }
    }
    void Prepare() {
        fs::copy((std::string(SONDREL_SUITE_DIR) + "/tessam").c_str(), Folder.Path("tessam"),
                 fs::copy_options::recursive);
        fs::create_directory(Folder.Path("case"));
        for (const char *f : {"demo.run", "demo.ops", "flight.i10", "static.i11"})
            fs::copy((std::string(SONDREL_SOURCE_DIR) + "/examples/airfield/") + f, Folder.Path("case/") + f);
        for (const char *db : {"FLIGHT01.DAT", "INM10SEL.DAT", "STATIC01.DAT"})
            fs::copy(Folder.Path("tessam/") + db, Folder.Path("case/") + db);
        const std::string tessam = Folder.Path("tessam/");
        EXPECT_EQ(Run({tessam + "Zephal10", "flight.i10", "flight.l10", "flight.o10"}, Case("")), 0);
        EXPECT_EQ(Run({tessam + "Zephal11", "static.i11", "static.l11", "static.o11"}, Case("")), 0);
        {
            std::ofstream opx(Case("demo.opx"), std::ios::binary);
            for (const char *part : {"demo.ops", "flight.o10", "static.o11"})
                opx << std::ifstream(Case(part), std::ios::binary).rdbuf();
        }
        // Tessam's own run of the case gives the grid the plot shows.
        EXPECT_EQ(Run({tessam + "tessam", "demo.run"}, Case("")), 0);
        TESSAM::RunDataset rd = TESSAM::ReadRunDataset(CaseFile("demo.run"));
        Metric = Str(rd.GetNoiseMetric());
        rd.SetFullOPXFilename(CaseFile("demo.opx"));
        WriteSourceRunFile(rd);
        SRBGF_SectionTree tree;
        SRBGF_ReadGridFromFile(CaseFile("demo.grd"), tree);
        if (SRBGF_Section_MTRC *mtrc = SRBGF_SectionTreeUtil_FindSection_MTRC(tree))
            mtrc->MetricName = Kv(Metric);
        SetProg(tree, "TESSAM");
        SRGF_WriteToSRGFFormatFile(CaseFile("base.grd"), tree, SRGF_StreamWriter_Binary);
        Plot.AccessPlotOptionsSet_ReadWrite().SetPrimaryGridFilename(CaseFile("base.grd"));
        SavedProgram = Lumara_Sondrel_TessamProgram();
        Lumara_Sondrel_TessamProgram() = Folder.File("tessam/tessam");
    }
    ~AirfieldCase() { Lumara_Sondrel_TessamProgram() = SavedProgram; }
    // A file of the case as the system names it, and as the program does.
    std::string Case(const std::string &name) const { return Folder.Path("case/" + name); }
    KV_FileName CaseFile(const std::string &name) const { return Folder.File("case/" + name); }
    // A run file names itself in at most 12 characters: it is written under a short name and then
    // given the name the case editor's run leaves beside the grid.
    void WriteSourceRunFile(const TESSAM::RunDataset &rd) const {
        TESSAM::WriteRunDataset(CaseFile("source.run"), rd);
        fs::rename(Case("source.run"), Case("base - Tessam.run"));
    }

    // Tessam run directly on the case with the changes made to its run file.
    TESSAM::RunDataset DirectRun(const std::function<void(TESSAM::RunDataset &)> &change) {
        TESSAM::RunDataset rd = TESSAM::ReadRunDataset(CaseFile("demo.run"));
        rd.SetLOGFilename("direct.log");
        rd.SetPOIFilename("direct.poi");
        rd.SetGridFilename("direct.grd");
        change(rd);
        TESSAM::WriteRunDataset(CaseFile("direct.run"), rd);
        EXPECT_EQ(Run({Folder.Path("tessam/tessam"), "direct.run"}, Case("")), 0);
        return rd;
    }

    // The first GRID section of a tree.
    static const SRBGF_Section_GRID *FirstGrid(const SRBGF_SectionTree &t) {
        for (auto it = t.GetPrimarySectionIterator(); it.IsValid(); it.Increment())
            if (auto *g = dynamic_cast<const SRBGF_Section_GRID *>(it.Value()))
                return g;
        return nullptr;
    }
    // Tessam's own grid over the area at the spacing, run directly on the case.
    SRBGF_SectionTree DirectGrid(const KV_Rectangle<double> &area, double spacing) {
        DirectRun([&](TESSAM::RunDataset &rd) {
            rd.SetComputePOI(false);
            rd.SetGridArea(area);
            rd.SetGridSpacing(KV_Point<double>(spacing, spacing));
            rd.SetGridDeclination(0);
        });
        SRBGF_SectionTree direct;
        SRBGF_ReadGridFromFile(CaseFile("direct.grd"), direct);
        return direct;
    }

    TemporaryFolder Folder;
    std::string Metric;
    LumaraPlot Plot;
    KV_FileName SavedProgram;
};

} // namespace lumara_sondrel_test
