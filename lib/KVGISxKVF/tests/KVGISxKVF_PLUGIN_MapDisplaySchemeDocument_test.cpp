// The map display scheme document: its one format, which files it takes, edits seen at once by
// everyone who loaded the same scheme file (as digital line graph layers do), saving to the
// document's own name, and Save As leaving the old file as it was. The rule editor itself runs in
// the plotter's walk-through.

#include "KVGISxKVF_PLUGIN_MapDisplaySchemeDocument.h"

#include "KVF_PLUGIN_Workspace.h"
#include "KVF_PLUGIN_WorkspacePlugin.h"
#include "KVLOW_WIN_Core.h"
#include "KV_InitializationService.h"
#include "KV_StringStream.h"

#include "SondrelProgramText.h"

#include <gtest/gtest.h>
#include <w32_kernel.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

// Builds the document type on the first call and hands the same object to every later one, since
// the function-local static runs its initializer once. The type is created with new and not
// deleted, so it outlasts every test that holds a document made by it.
MapDisplaySchemeDocumentType &SchemeType() {
    static MapDisplaySchemeDocumentType *type = [] {
        using IS = KV_InitializationService;
        // A null module name asks for the handle of the running executable.
        KVLOW_WIN_SetInstanceHandle(GetModuleHandleA(nullptr));
        // The stages are skipped when the process has already started the translation unit stage,
        // so none is performed twice. Otherwise the definition stage has to come first.
        if (IS::GetMostRecentStageStarted() < IS::Stage_InitializeTranslationUnit) {
            IS::PerformStage(IS::Stage_InitializeDefinition);
            IS::PerformStage(IS::Stage_InitializeTranslationUnit);
        }
        // Documents refresh their views through the workspace.
        static KVF_PLUGIN_WorkspacePlugin workspace;
        // The plugin goes first, then the workspace it serves, then the document type. A document
        // edited before the workspace is initialized would have nothing ready to refresh its views
        // through.
        workspace.Initialize(IS::Stage_InitializeDefinition);
        KVF_PLUGIN_GetWorkspace()->Initialize();
        auto *t = new MapDisplaySchemeDocumentType;
        t->Initialize();
        return t;
    }();
    return *type;
}

// Gives each test its own folder holding one scheme file, "a.MapFormattingScheme", with a single
// line rule named Roads.
class SchemeDocument : public testing::Test {
protected:
    void SetUp() override {
        // The test's name and the process id are both part of the folder name, so tests running at
        // the same time in separate processes don't share files.
        Folder =
            fs::temp_directory_path() /
            ("kvgis_scheme_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
             "_" + std::to_string(getpid()));
        // Clears what an earlier process with the same id may have left behind; a folder that
        // doesn't exist is no error here.
        fs::remove_all(Folder);
        fs::create_directories(Folder);
        KVGIS_MapDisplayScheme scheme;
        KV_Array<KVGIS_MapDisplaySchemeLineRule> lines(1);
        lines[0].SetName("Roads");
        lines[0].SetDLGCondition("170 0201..0299");
        scheme.SetLineRules(lines);
        KVGIS_MapDisplaySchemeCache.WriteDataToFile(File("a.MapFormattingScheme"), scheme, 0);
    }
    void TearDown() override { fs::remove_all(Folder); }
    // Turns a name in the test folder into the form the program's own file calls take, while the
    // test's std::filesystem calls use Folder directly.
    KV_FileName File(const std::string &name) const {
        return KV_FileName(KV_String(sondrel_test::ProgramPath(Folder / name).c_str()));
    }
    // The caller owns the document. The cast holds because SchemeType creates no other kind of
    // instance. Setting the name with the Load reason is what ties the document to its file; the
    // Save As test gives the Rename reason instead.
    std::unique_ptr<MapDisplaySchemeDocumentInstance> Open(const std::string &name) {
        std::unique_ptr<MapDisplaySchemeDocumentInstance> document(
            static_cast<MapDisplaySchemeDocumentInstance *>(SchemeType().CreateNew()));
        document->SetFileName(File(name), KVF_PLUGIN_DocumentInstance::FileNameChangeReason_Load);
        return document;
    }
    // Reads the file anew on each call, so two results can be compared to tell whether the file
    // changed in between.
    std::string Text(const std::string &name) const { return Str(KV_LoadFileIntoString(File(name))); }
    static std::string Str(const KV_String &s) { return std::string(s.GetCharPtr(), s.GetLength()); }

    fs::path Folder;
};

TEST_F(SchemeDocument, HasOneFormatAndTakesSchemeFilesOnly) {
    MapDisplaySchemeDocumentType &type = SchemeType();
    EXPECT_EQ(Str(type.GetName()), "Map Formatting Scheme");
    EXPECT_EQ(Str(type.GetNewMenuName()), "&Map Formatting Scheme");
    for (auto it = type.GetDefaultWriteFilter()->GetInformation(); it.IsValid(); it.Increment()) {
        EXPECT_EQ(Str(it.Value().Extension), "MapFormattingScheme");
        EXPECT_EQ(Str(it.Value().ShortDescription), "Map Formatting Scheme");
    }
    // The extension is right and the XML is well formed, but there is no scheme inside, so a
    // filter going by the extension alone would take it. The temporary stream closes at the end of
    // the statement, which puts the text on disk before the filter looks.
    std::ofstream(Folder / "other.MapFormattingScheme") << "<?xml version='1.0'?><registry/>\n";
    EXPECT_TRUE(type.GetDefaultReadFilter()->FileHasThisFormat(File("a.MapFormattingScheme")));
    EXPECT_FALSE(type.GetDefaultReadFilter()->FileHasThisFormat(File("other.MapFormattingScheme")));
}

TEST_F(SchemeDocument, AnEditIsSeenByEveryHandleOfTheFileBeforeItIsSaved) {
    std::unique_ptr<MapDisplaySchemeDocumentInstance> document = Open("a.MapFormattingScheme");
    // What a line graph layer drawing by the same file holds.
    KVGIS_MapDisplaySchemeHandle layer =
        KVGIS_MapDisplayScheme_GetSchemeHandle(File("a.MapFormattingScheme"), 0);
    // Read before the edit, to be compared with the file once the edit is complete.
    const std::string saved = Text("a.MapFormattingScheme");

    // The reference is used only between Begin and End. The rules are changed in a local array,
    // which reaches the scheme through SetLineRules.
    KVGIS_MapDisplayScheme &scheme = document->AccessMapDisplayScheme_ReadWrite_Begin();
    KV_Array<KVGIS_MapDisplaySchemeLineRule> lines = scheme.GetLineRules();
    lines[0].SetWidthInMillimeters(1.5);
    scheme.SetLineRules(lines);
    document->AccessMapDisplayScheme_ReadWrite_End();

    EXPECT_TRUE(document->GetNeedsToBeSaved());
    // The handle was taken before the edit and isn't fetched again, so a width of 1.5 here means
    // that it shares the document's data.
    EXPECT_EQ(layer.AccessData_ReadOnly().GetLineRules()[0].GetWidthInMillimeters(), 1.5);
    EXPECT_TRUE(layer.AccessData_ReadOnly().GetPointRules().GetLength() == 0);
    EXPECT_EQ(Text("a.MapFormattingScheme"), saved) << "nothing reaches the file before a save";

    SchemeType().GetDefaultWriteFilter()->WriteToFile(File("a.MapFormattingScheme"), document.get());
    EXPECT_NE(Text("a.MapFormattingScheme").find("value='1.5'"), std::string::npos);
}

TEST_F(SchemeDocument, SaveAsWritesTheNewFileAndLeavesTheOldOne) {
    std::unique_ptr<MapDisplaySchemeDocumentInstance> document = Open("a.MapFormattingScheme");
    const std::string old = Text("a.MapFormattingScheme");
    KVGIS_MapDisplayScheme &scheme = document->AccessMapDisplayScheme_ReadWrite_Begin();
    KV_Array<KVGIS_MapDisplaySchemeLineRule> lines = scheme.GetLineRules();
    lines[0].SetName("Highways");
    scheme.SetLineRules(lines);
    document->AccessMapDisplayScheme_ReadWrite_End();

    // The rename comes before the write, as in a Save As. The edit has by then been made under the
    // old name, so comparing the old file's text at the end covers the edit, the rename and the
    // write together.
    document->SetFileName(File("b.MapFormattingScheme"),
                          KVF_PLUGIN_DocumentInstance::FileNameChangeReason_Rename);
    SchemeType().GetDefaultWriteFilter()->WriteToFile(File("b.MapFormattingScheme"), document.get());
    EXPECT_NE(Text("b.MapFormattingScheme").find("value='Highways'"), std::string::npos);
    EXPECT_EQ(Text("a.MapFormattingScheme"), old);
}

// The refused text has a range with no upper end, "0201..", followed by a dangling "and". Each
// call fills its own result, so nothing from the accepted text can carry over into the refused
// one.
TEST(SchemeRuleValidator, RefusesConditionsTheSchemeCannotRead) {
    KVF_ParseResultType good, bad;
    ValidatorCallback("9999 999", good);
    EXPECT_EQ(good.ResultCode, KVF_ParseResultCode_Accepted);
    ValidatorCallback("170 0201.. and", bad);
    EXPECT_EQ(bad.ResultCode, KVF_ParseResultCode_Error);
    EXPECT_EQ(std::string(bad.Name.GetCharPtr()), "Cannot understand attribute code list");
    EXPECT_FALSE(bad.Description.IsEmpty());
}

} // namespace
