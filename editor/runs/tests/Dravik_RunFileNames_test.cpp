/*
 * Checks the names of the files that a run reads and writes, which are all built from the name of
 * the current case file. A CaseFileScope sets that name for one test and puts the old one back, as
 * it is global state that the getters read. The getters drop the case file's extension, add the
 * scenario suffix if there is one, then the model tag and their own extension. A relative case
 * file still has to give absolute names.
 */
#include "Dravik_RunUtils.h"

#include "Dravik_Subsystem_SaveAndLoad.h"

#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

namespace {

// Names the current case file for the scope's life.
class CaseFileScope {
public:
    // The old name is saved in the initializer list, before the body replaces it.
    explicit CaseFileScope(const std::string &name)
        : Previous(Dravik_Subsystem_SaveAndLoad_GetCurrentCaseFileName()) {
        Dravik_Subsystem_SaveAndLoad_SetCurrentCaseFileNameWithoutLock(KV_FileName(name.c_str()));
    }
    // Also runs when a test leaves early through a failed assertion, so the next test does not
    // inherit the name.
    ~CaseFileScope() { Dravik_Subsystem_SaveAndLoad_SetCurrentCaseFileNameWithoutLock(Previous); }

private:
    KV_FileName Previous;
};

std::string Name(const KV_FileName &file) {
    return file.GetPathName().GetCharPtr();
}

TEST(RunFileNames, EveryGetterNamesItsTagAndExtensionBesideTheCase) {
    CaseFileScope scope("/studies/Base.dravik");
    using Getter = std::function<KV_FileName(const KV_String &)>;
    struct Row {
        // Holds getters that take a scenario suffix. The two terrain grids take none and are
        // checked after the loop.
        Getter Get;
        const char *Tail; // after "/studies/Base - Night"
    };
    // The combined files carry no model tag, so their tails are just an extension: "/studies/Base
    // - Night.grd" with a suffix and "/studies/Base.grd" without.
    const Row rows[] = {
        {Dravik_GetFilename_Tessam_Zephal10_Input, " - Tessam - Zephal10.i10"},
        {Dravik_GetFilename_Tessam_Zephal10_Output, " - Tessam - Zephal10.o10"},
        {Dravik_GetFilename_Tessam_Zephal10_Log, " - Tessam - Zephal10.log"},
        {Dravik_GetFilename_Tessam_Zephal11_Input, " - Tessam - Zephal11.i11"},
        {Dravik_GetFilename_Tessam_Zephal11_Output, " - Tessam - Zephal11.o11"},
        {Dravik_GetFilename_Tessam_Zephal11_Log, " - Tessam - Zephal11.log"},
        {Dravik_GetFilename_Tessam_OPS, " - Tessam.ops"},
        {Dravik_GetFilename_Tessam_OPX, " - Tessam.opx"},
        {Dravik_GetFilename_Tessam_Run, " - Tessam.run"},
        {Dravik_GetFilename_Tessam_Grid, " - Tessam.grd"},
        {Dravik_GetFilename_Tessam_PointsOfInterest, " - Tessam.poi"},
        {Dravik_GetFilename_Tessam_Log, " - Tessam.log"},
        {Dravik_GetFilename_Tessam_Plot, " - Tessam.lmr"},
        {Dravik_GetFilename_Rivvel_Zephal10_Input, " - Rivvel - Zephal10.i10"},
        {Dravik_GetFilename_Rivvel_Zephal10_Output, " - Rivvel - Zephal10.o10"},
        {Dravik_GetFilename_Rivvel_Zephal10_Log, " - Rivvel - Zephal10.log"},
        {Dravik_GetFilename_Rivvel_INS, " - Rivvel.ins"},
        {Dravik_GetFilename_Rivvel_INX, " - Rivvel.inx"},
        {Dravik_GetFilename_Rivvel_Grid, " - Rivvel.grd"},
        {Dravik_GetFilename_Rivvel_PointsOfInterest, " - Rivvel.poi"},
        {Dravik_GetFilename_Rivvel_Log, " - Rivvel.log"},
        {Dravik_GetFilename_Kaldo_OPS, " - Kaldo.ops"},
        {Dravik_GetFilename_Kaldo_Run, " - Kaldo.run"},
        {Dravik_GetFilename_Kaldo_Grid, " - Kaldo.grd"},
        {Dravik_GetFilename_Kaldo_PointsOfInterest, " - Kaldo.poi"},
        {Dravik_GetFilename_Kaldo_Log, " - Kaldo.log"},
        {Dravik_GetFilename_Kaldo_Plot, " - Kaldo.lmr"},
        {Dravik_GetFilename_Orvat_OPS, " - Orvat.ops"},
        {Dravik_GetFilename_Orvat_Run, " - Orvat.run"},
        {Dravik_GetFilename_Orvat_Grid, " - Orvat.grd"},
        {Dravik_GetFilename_Orvat_PointsOfInterest, " - Orvat.poi"},
        {Dravik_GetFilename_Orvat_Log, " - Orvat.log"},
        {Dravik_GetFilename_Orvat_Plot, " - Orvat.lmr"},
        {Dravik_GetFilename_Brisan_Receiver, " - Brisan.rcvr"},
        {Dravik_GetFilename_Brisan_Grid, " - Brisan.grd"},
        {Dravik_GetFilename_Combined_Grid, ".grd"},
        {Dravik_GetFilename_Combined_PointsOfInterest, ".poi"},
        {Dravik_GetFilename_Combined_Plot, ".lmr"},
    };
    std::set<std::string> names;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.Tail);
        EXPECT_EQ(Name(row.Get("Night")), std::string("/studies/Base - Night") + row.Tail);
        // Without a scenario suffix only the model tag follows the base.
        EXPECT_EQ(Name(row.Get("")), std::string("/studies/Base") + row.Tail);
        // A set drops duplicates, so two getters with the same name would leave it smaller than
        // the table.
        names.insert(Name(row.Get("Night")));
    }
    EXPECT_EQ(names.size(), std::size(rows)) << "no two getters name the same file";
    // Terrain belongs to the case and not to a scenario, so only the extension changes.
    EXPECT_EQ(Name(Dravik_GetFilename_ElevationGrid()), "/studies/Base.elv");
    EXPECT_EQ(Name(Dravik_GetFilename_ImpedanceGrid()), "/studies/Base.imp");
}

TEST(RunFileNames, ARelativeCaseFileGivesAbsoluteNames) {
    CaseFileScope scope("cases/Base.dravik");
    // The expected path starts at the working directory of the test process. ProgramPath puts it
    // in the form in which the getters return names.
    const std::string expected =
        sondrel_test::ProgramPath(std::filesystem::current_path() / "cases" / "Base - Tessam.ops");
    EXPECT_EQ(Name(Dravik_GetFilename_Tessam_OPS("")), expected);
    EXPECT_TRUE(KV_FileName(Dravik_GetFilename_ElevationGrid()).IsPathAbsolute());
}

} // namespace
