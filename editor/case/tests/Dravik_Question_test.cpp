// The questions the case side asks with no window to answer them: each unit that used to open a
// dialog of its own runs with the console user interface and no question dialog registered, takes
// its stored or default answer and returns at once; a stored answer that does not serve ends the
// command with the dialog's error rather than waiting. Also the registry of the question dialogs.

#include "../../tests/data/DAFIFDatasetGenerator.h"
#include "DravikTestSupport.h"

#include "Dravik_Case.h"
#include "Dravik_CaseUserInterface.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_ConsoleCaseUserInterface.h"
#include "Dravik_ElevationDataSource_File_SondrelELV.h"
#include "Dravik_ImpedanceDataSource_ElevationGrid.h"
#include "Dravik_ImpedanceDataSource_File_NLCD2001.h"
#include "Dravik_ImportFromDAFIF.h"
#include "Dravik_ImportFromINM.h"
#include "Dravik_Question.h"
#include "Dravik_RequiredChunks.h"

#include "KV_Exception.h"
#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
namespace fs = std::filesystem;
// A path of the system as the programs name it.
KV_FileName Name(const std::filesystem::path &path) {
    return KV_FileName(sondrel_test::ProgramPath(path).c_str());
}

namespace fx = dafif_fixture;
using namespace Dravik_ImportFromDAFIF;

// The program's text as the system's, to compare with paths and UTF-8 texts.
std::string Text(const KV_String &s) {
    return sondrel_test::SystemText(s.GetCharPtr());
}

// The dialog of the class is taken out for the scope's life and put back after.
template <class Q> class WithoutDialog {
public:
    // Registering an empty dialog leaves the class without one, and the call gives back what was
    // registered before, which may itself be empty.
    WithoutDialog() : Saved(Dravik_SetQuestionDialog<Q>({})) {}
    // Saved no longer carries Q in its type, so the class is named by typeid instead of by the
    // template argument.
    ~WithoutDialog() { Dravik_SetQuestionDialog(typeid(Q), std::move(Saved)); }

private:
    Dravik_QuestionDialog Saved;
};

// A batch run: the console user interface on a stream of the test's, no question dialogs, a
// fresh current case at the DAFIF fixture's reference point and a dataset folder of its own.
class NoWindows : public ::testing::Test {
public:
    // Public, as are UseDataset and Root, because the lambdas of the case table reach them from
    // outside the class through a NoWindows reference.
    static constexpr double RefLon = -84.25, RefLat = 33.5;

    // Writes a VERSION file of the given edition into Root and makes it the importer's stored
    // choice. The rows write their tables into the same folder. The stored file name is not a
    // member of the fixture and outlasts the row, so a row that needs a dataset has to name its
    // own.
    void UseDataset(int edition) {
        fx::WriteFile(Root / "VERSION", fx::VersionText(edition));
        GetVersionFile() = Name(Root / "VERSION");
    }
    fs::path Root;

protected:
    void SetUp() override {
        // The pointer returned is kept for TearDown, which has to put it back before the fixture,
        // and Console with it, is destroyed.
        Previous = Dravik_SetCaseUserInterface(&Console);
        // The process id keeps apart test programs running at the same time, the counter the
        // fixtures made within one of them: process 4711 gets question-4711-1, then
        // question-4711-2.
        static int counter = 0;
        Root = fs::temp_directory_path() /
               ("question-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        // Clears what an earlier process with the same id may have left. The folder is not created
        // here.
        fs::remove_all(Root);
        Dravik_Case fresh;
        Dravik_InsureRequiredChunksPresent(fresh);
        // The current case is shared by the whole program, so its content is overwritten. The
        // required chunks are put into the fresh case before the copy, as the next line already
        // works on the site.
        Dravik_GetCurrentCase()->Copy(fresh);
        Dravik_GetSite(*Dravik_GetCurrentCase())->SetReferencePointLocation(KV_Point<double>(RefLon, RefLat));
    }
    void TearDown() override {
        Dravik_SetCaseUserInterface(Previous);
        fs::remove_all(Root);
    }
    // Declared before Console, which is built on it: members are initialised in the order of their
    // declaration.
    std::ostringstream Out;
    Dravik_ConsoleCaseUserInterface Console{Out};
    Dravik_CaseUserInterface *Previous = nullptr;

    // As members these take the dialogs out when the fixture is constructed, before SetUp, and put
    // them back when it is destroyed, after TearDown, even when a test ends early on a fatal
    // assertion.
    WithoutDialog<Dravik_ElevationDataSourceImp_File_SondrelELV> NoELVDialog;
    WithoutDialog<Dravik_ImpedanceDataSourceImp_File_NLCD2001> NoNLCDDialog;
    WithoutDialog<Dravik_ImpedanceDataSourceImp_ElevationGrid> NoGridDialog;
    WithoutDialog<InitialImportOptions> NoDAFIFOptionsDialog;
    WithoutDialog<SetSelection> NoDAFIFSelectionDialog;
    WithoutDialog<Dravik_ImportFromINM_Options> NoINMDialog;
};

// One row of the table. Run does the work on the fixture and returns a text of what came of it,
// which must equal Expected in full. ConsoleLine needs only to occur somewhere in the console's
// output.
struct UnattendedCase {
    const char *Name;
    std::function<std::string(NoWindows &)> Run;
    std::string Expected;
    // What the console shows, or empty when nothing is asked of it.
    std::string ConsoleLine;
};

// Derives from the fixture so that Check can read the protected Out.
class NoWindowsTable : public NoWindows {
public:
    // Turns each way a row can end, by a returned text, a cancellation or a KV_Exception, into one
    // string, so that rows expecting an error are compared like the others.
    void Check(const UnattendedCase &c) {
        std::string outcome;
        try {
            outcome = c.Run(*this);
        } catch (const KV_CancelCurrentOperationException &) {
            // Handlers are tried in order, so a cancellation is told apart here before the general
            // handler below could take it.
            outcome = "cancelled";
        } catch (const KV_Exception &e) {
            outcome = "error " + Text(e.GetName()) + ": " + Text(e.GetDescription());
        }
        // The dataset's folder is the test's own.
        const std::string root = Root.string();
        // The search starts afresh after each replacement and ends because "<root>" does not
        // contain the folder's path. In the fifth row /tmp/question-4711-1/5/VERSION becomes
        // <root>/VERSION.
        for (size_t at = outcome.find(root); at != std::string::npos; at = outcome.find(root))
            outcome.replace(at, root.size(), "<root>");
        EXPECT_EQ(outcome, c.Expected) << c.Name;
        // An empty ConsoleLine is a demand too: the row must not have written anything to the
        // console.
        if (c.ConsoleLine.empty())
            EXPECT_EQ(Out.str(), "") << c.Name;
        else
            EXPECT_NE(Out.str().find(c.ConsoleLine), std::string::npos) << c.Name << ": " << Out.str();
    }
};

const std::vector<UnattendedCase> &UnattendedCases() {
    // Built once, at the first call. The lambdas capture nothing and get the fixture as an
    // argument, so the static table holds no reference to a fixture that is gone.
    static const std::vector<UnattendedCase> cases = {
        {"a file source keeps its file and reference point, and loads nothing",
         [](NoWindows &) {
             // The file named does not exist. An empty bounding polygon afterwards shows that the
             // edit call did not load an area from it.
             Dravik_ElevationDataSourceImp_File_SondrelELV source;
             source.SetFileName(KV_FileName("/nowhere/hills.elv"));
             source.SetDefaultReferencePointLocation(KV_Point<double>(-80.0, 35.0));
             source.DisplayEditDialogBox();
             const KV_Point<double> p = source.GetDefaultReferencePointLocation();
             return Text(source.GetFileName().GetPathName()) + " " + std::to_string(int(p.x)) + "," +
                    std::to_string(int(p.y)) +
                    (source.GetBoundingPolygonInStoreageCoords().IsEmpty() ? " no area" : " an area");
         },
         "/nowhere/hills.elv -80,35 no area", ""},
        {"the land cover source keeps its code table",
         [](NoWindows &) {
             Dravik_ImpedanceDataSourceImp_File_NLCD2001 source;
             source.SetGroundCoverCodes({{11, 1000000.0, "Open Water"}, {21, 200.0, "Developed"}});
             source.DisplayEditDialogBox();
             std::string codes;
             for (const auto &code : source.GetGroundCoverCodes())
                 codes += std::to_string(code.CodeValue) + " " + Text(code.CodeDescription) + ";";
             return codes;
         },
         "11 Open Water;21 Developed;", ""},
        {"the elevation-grid source keeps its threshold",
         [](NoWindows &) {
             Dravik_ImpedanceDataSourceImp_ElevationGrid source;
             source.SetThresholdElevation(3.5);
             source.DisplayEditDialogBox();
             // std::to_string writes a double with six decimals, hence 3.500000 for 3.5.
             return std::to_string(source.GetThresholdElevation());
         },
         "3.500000", ""},
        {"the DAFIF options keep the stored dataset and radius",
         [](NoWindows &t) {
             t.UseDataset(7);
             SearchRadius = 12.0;
             SearchRadiusUnits = 1;
             AskInitialImportOptions();
             return Text(GetVersionFile().GetPathName()) + " " + std::to_string(int(SearchRadius)) + " " +
                    std::to_string(SearchRadiusUnits);
         },
         "<root>/VERSION 12 1", ""},
        {"a stored VERSION file that is missing ends the DAFIF command with the dialog's error",
         [](NoWindows &t) {
             // Names a VERSION file without writing it. This relies on the row having a folder of
             // its own, since the row before did write one in its folder.
             GetVersionFile() = Name(t.Root / "VERSION");
             AskInitialImportOptions();
             return std::string("asked");
         },
         "error Illegal DAFIF ED 7 VERSION file: The file \"<root>/VERSION\" does not exist.", ""},
        {"the airfield list takes its first airfield",
         [](NoWindows &t) {
             t.UseDataset(7);
             fx::Table a = fx::AirfieldTable();
             // ALPHA AFB is expected although its row stands second in the file. It comes before
             // ZULU FIELD by name and also lies nearer, at the reference point itself, with ZULU
             // FIELD one degree of longitude to the east.
             a.Rows = {fx::Airfield("X2", "ZULU FIELD", "Z", "", "20", "W001300", t.RefLon + 1, t.RefLat),
                       fx::Airfield("X1", "ALPHA AFB", "A", "KAAA", "1000", "E012300", t.RefLon, t.RefLat)};
             fx::WriteTable(t.Root, a);
             ImportAirfield();
             return Text(Dravik_GetSite(*Dravik_GetCurrentCase())->GetSiteName());
         },
         "Alpha AFB", "Choice: Select DAFIF Airfield To Import:"},
        {"the element list checks none, so nothing is added",
         [](NoWindows &t) {
             t.UseDataset(7);
             // The search radius and its units are not fixture members and keep their values from
             // row to row, so both are set here.
             SearchRadius = 10.0;
             SearchRadiusUnits = 1;
             fx::Table a = fx::AirfieldTable();
             a.Rows = {fx::Airfield("X1", "ALPHA AFB", "A", "KAAA", "1000", "E012300", t.RefLon, t.RefLat)};
             fx::WriteTable(t.Root, a);
             fx::Table r = fx::RunwayTable();
             // The runway runs 0.01 degrees of longitude to either side of the reference point,
             // about 1.9 km in all at this latitude.
             r.Rows = {
                 fx::Runway("X1", "27", "09", "150", t.RefLon + 0.01, t.RefLat, t.RefLon - 0.01, t.RefLat)};
             fx::WriteTable(t.Root, r);
             // Counted first to show that there was something to choose from: with an empty list,
             // 0 added would prove nothing about the default answer. The runways are then counted
             // in the current case, which all rows share, so an earlier row that left a runway
             // there would change the result.
             const size_t offered = OfferRunways().size();
             ImportRunways();
             return std::string(offered > 0 ? "offered" : "none offered") + ", " +
                    std::to_string(
                        ChunkNames(*Dravik_GetCurrentCase(), Dravik_GetRunwayChunkTypeId()).size()) +
                    " added";
         },
         "offered, 0 added", ""},
        {"another edition warns on the console and goes on",
         [](NoWindows &t) {
             t.UseDataset(8);
             CheckDAFIFEdition();
             return std::string("went on");
         },
         "went on", "Warning: Incorrect DAFIF Edition: You have selected a DAFIF ED 8 dataset."},
    };
    return cases;
}

TEST_F(NoWindowsTable, EachUnitTakesItsStoredOrDefaultAnswerWithoutWaiting) {
    // SetUp runs once for the whole table, so the rows share the current case and differ in their
    // folders: base/1, base/2 and so on.
    const fs::path base = Root;
    int row = 0;
    for (const UnattendedCase &c : UnattendedCases()) {
        // The import keeps the tables it read under their files: each row has a dataset of its own.
        Root = base / std::to_string(++row);
        // Without this the Choice line of the airfield row would still be there for the rows after
        // it, and a row that expects silence could fail for another's output.
        Out.str("");
        SCOPED_TRACE(c.Name);
        Check(c);
    }
    // TearDown removes Root, so it must be the common folder again, or the other rows' folders
    // would stay behind.
    Root = base;
}

// The stored INM options are checked as the dialog checks them, the case file first.
TEST(INMOptionsCheck, TheFirstFaultNamesItsFileAndField) {
    const fs::path root = fs::temp_directory_path() / ("inm-options-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "INM" / "sys_data");
    fs::create_directories(root / "study" / "case");
    // Creates a one-letter file and returns its name. The row in which both files serve must pass
    // with these, so the check cannot depend on real DBF content.
    const auto touch = [](const fs::path &p) {
        std::ofstream(p) << "x";
        return Name(p);
    };
    const KV_FileName system = touch(root / "INM" / "sys_data" / "prof_pts.dbf");
    // This file has the right folder and the wrong name, the next one the right name and the wrong
    // folder, so each fails on a single point.
    const KV_FileName otherSystem = touch(root / "INM" / "sys_data" / "other.dbf");
    const KV_FileName misplacedSystem = touch(root / "study" / "prof_pts.dbf");
    const KV_FileName caseFile = touch(root / "study" / "case" / "OPS_CALC.DBF");
    const KV_FileName otherCase = touch(root / "study" / "case" / "flights.dbf");
    const KV_FileName missing = Name(root / "gone.dbf");
    using Field = Dravik_ImportFromINM_OptionsField;
    // An empty Title means that no fault is expected, and Concerns is then not read.
    struct Row {
        const char *Name;
        KV_FileName System, Case;
        std::string Title;
        Field Concerns = Field::CaseOpsCalcFile;
    };
    const Row rows[] = {
        {"both serve, the case file's name in any case", system, caseFile, ""},
        {"missing case file", system, missing, "Illegal ops_calc.dbf file", Field::CaseOpsCalcFile},
        {"case file of another name", system, otherCase, "Illegal ops_calc.dbf file", Field::CaseOpsCalcFile},
        {"the case file's fault comes first", missing, missing, "Illegal ops_calc.dbf file",
         Field::CaseOpsCalcFile},
        {"missing system file", missing, caseFile, "Illegal prof_pts.dbf file", Field::SystemProfPtsFile},
        {"system file of another name", otherSystem, caseFile, "Illegal prof_pts.dbf file",
         Field::SystemProfPtsFile},
        {"system file outside sys_data", misplacedSystem, caseFile, "Illegal prof_pts.dbf file",
         Field::SystemProfPtsFile},
    };
    for (const Row &row : rows) {
        const auto fault = Dravik_CheckImportFromINMOptions({row.System, row.Case, KV_Point<double>(0, 0)});
        if (row.Title.empty()) {
            EXPECT_FALSE(fault.has_value()) << row.Name;
            continue;
        }
        // Fatal, because the lines below dereference the optional, which must not be done when it
        // is empty.
        ASSERT_TRUE(fault.has_value()) << row.Name;
        EXPECT_EQ(Text(fault->Title), row.Title) << row.Name;
        EXPECT_EQ(fault->Field, row.Concerns) << row.Name;
    }
    // The message holds a path known only at run time, so it is compared here and not in the
    // table. These are the files of the second row, whose fault has already been asserted, so the
    // result is dereferenced directly.
    EXPECT_EQ(Text(Dravik_CheckImportFromINMOptions({system, missing, {0, 0}})->Text),
              "The file \"" + (root / "gone.dbf").string() + "\" does not exist.");
    fs::remove_all(root);
}

// A type of this test's own in an unnamed namespace, so no other source file can have registered a
// dialog for it.
struct Asked {
    int Value = 0;
};

// A registered dialog answers its class only; a second one replaces the first and is given back.
TEST(QuestionDialogs, RegisteredDialogsAnswerTheirClassAndAreReplaced) {
    Asked question{1};
    // With no dialog the call returns false and leaves the question as it was, which is how the
    // stored answer stands.
    EXPECT_FALSE(Dravik_AskQuestion(question));
    EXPECT_EQ(question.Value, 1);
    // False because the call returns the dialog replaced, and there was none yet.
    EXPECT_FALSE(Dravik_SetQuestionDialog<Asked>([](Asked &q) { q.Value = 2; }));
    EXPECT_TRUE(Dravik_AskQuestion(question));
    EXPECT_EQ(question.Value, 2);
    // The second dialog adds to the answer already there: 2 goes in and 12 comes out, where the
    // first dialog would have left 2.
    const Dravik_QuestionDialog first = Dravik_SetQuestionDialog<Asked>([](Asked &q) { q.Value += 10; });
    ASSERT_TRUE(first);
    EXPECT_TRUE(Dravik_AskQuestion(question));
    EXPECT_EQ(question.Value, 12);
    // Another class is not answered by it.
    int other = 5;
    EXPECT_FALSE(Dravik_AskQuestion(other));
    // True because the second dialog was still registered. Removing it also leaves the registry as
    // the test found it, so the first check holds again when the test is repeated in the same
    // process.
    EXPECT_TRUE(Dravik_SetQuestionDialog<Asked>({}));
    EXPECT_FALSE(Dravik_AskQuestion(question));
    EXPECT_EQ(question.Value, 12);
}
} // namespace
