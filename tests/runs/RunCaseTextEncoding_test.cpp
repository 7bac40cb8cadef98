// A case with names and texts beyond ASCII, run by the built runcase as a user would: the example
// case saved as "Ölberg Süd.dravik" in a folder "Fälle", its case name written the old way (byte
// values of Windows-1252 as references) and its contact's name the new way (Unicode code points).
// Every file the run leaves has a UTF-8 name, the saved case keeps the texts, and the XML files
// beside it say each character by its code point, so that Python's XML reader reads them back.

#include "DravikRunTestSupport.h"
#include "RunCaseProgram.h"

#include "Dravik_Case.h"
#include "Dravik_Case_IO.h"
#include "Dravik_Chunk_Site.h"

#include "w32si_codepage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;
using namespace run_test;

// "Zoë Straße € „Süd“ – 1" in UTF-8, as Python prints it.
const std::string SampleUtf8 = "Zo\xC3\xAB Stra\xC3\x9F"
                               "e \xE2\x82\xAC \xE2\x80\x9ES\xC3\xBC"
                               "d\xE2\x80\x9C \xE2\x80\x93 1";
// The same text as earlier versions wrote it, and as it is written now.
const std::string SampleByteReferences = "Zo&#235; Stra&#223;e &#128; &#132;S&#252;d&#147; &#150; 1";
const std::string SampleCodePointReferences = "Zo&#235; Stra&#223;e &#8364; &#8222;S&#252;d&#8220; &#8211; 1";
// The same as the program holds it.
const std::string SampleCp1252 = "Zo\xEB Stra\xDF"
                                 "e \x80 \x84S\xFC"
                                 "d\x93 \x96 1";
const std::string FolderUtf8 = "F\xC3\xA4lle";
const std::string CaseBaseUtf8 = "\xC3\x96lberg S\xC3\xBC"
                                 "d";

std::string ReplacedIfPresent(std::string text, const std::string &from, const std::string &to) {
    const size_t at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

class RunCaseTextEncoding : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Tree = new SuiteTreeScope;
        for (const char *model : {"orvat", "kaldo"})
            fs::copy(fs::path(SONDREL_SUITE_DIR) / model, Tree->Root() / model, fs::copy_options::recursive);
        Folder = new fs::path(Tree->Root() / FolderUtf8);
        fs::create_directories(*Folder);
        CaseFile = new fs::path(*Folder / (CaseBaseUtf8 + ".dravik"));
        std::string text = ReadFileBytes(fs::path(SONDREL_SOURCE_DIR) / "examples/case/Example Field.dravik");
        text = ReplacedIfPresent(text, "<text name='CaseName' value='Example Field day and night'/>",
                                 "<text name='CaseName' value='" + SampleByteReferences + "'/>");
        text = ReplacedIfPresent(text, "<text name='Contact_Name' value=''/>",
                                 "<text name='Contact_Name' value='" + SampleCodePointReferences + "'/>");
        // A scenario file id of the code page's letters beyond ASCII (é, ß, ø, €) names its files;
        // the letters, written in UTF-8 by a person's editor, read as typed.
        text = ReplacedIfPresent(text, "<text name='FileIdName' value='Night'/>",
                                 "<text name='FileIdName' value='Nacht &#233;&#223;\xC3\xB8\xE2\x82\xAC'/>");
        text = ReplacedIfPresent(text, "<text name='Name' value='Baseline'/>",
                                 "<text name='Name' value='Baseline \xC3\xA9'/>");
        WriteFileBytes(*CaseFile, text);
        Result = new Outcome(StartAndWait(
            {RUNCASE_PROGRAM, "--suite", Tree->Root().string(), CaseFile->string()}, Tree->Root()));
    }
    static void TearDownTestSuite() {
        delete Result;
        delete CaseFile;
        delete Folder;
        delete Tree;
    }
    static SuiteTreeScope *Tree;
    static fs::path *Folder;
    static fs::path *CaseFile;
    static Outcome *Result;
};
SuiteTreeScope *RunCaseTextEncoding::Tree = nullptr;
fs::path *RunCaseTextEncoding::Folder = nullptr;
fs::path *RunCaseTextEncoding::CaseFile = nullptr;
Outcome *RunCaseTextEncoding::Result = nullptr;

TEST_F(RunCaseTextEncoding, TheRunLeavesOnlyUtf8NamesBesideTheCase) {
    ASSERT_EQ(Result->ExitCode, 0) << Result->Errors;
    std::vector<std::string> named;
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(Tree->Root())) {
        const std::string name = entry.path().filename().string();
        std::string text;
        EXPECT_TRUE(W32SI_Utf8ToCodePage(name, &text)) << W32SI_Utf8ForMessage(name);
        if (name.rfind(CaseBaseUtf8 + " - ", 0) == 0)
            named.push_back(name);
    }
    // The run's files carry the case's name, spelled as on disk.
    EXPECT_GT(named.size(), 10u);
    EXPECT_TRUE(fs::exists(*Folder / (CaseBaseUtf8 + " - Baseline.grd")));
    EXPECT_TRUE(fs::exists(*Folder / (CaseBaseUtf8 + " - Nacht \xC3\xA9\xC3\x9F\xC3\xB8\xE2\x82\xAC.grd")));
}

// A scenario named in UTF-8 in the file is said once encoded among the run's messages.
TEST_F(RunCaseTextEncoding, ANameWrittenInUtf8IsPrintedAsTyped) {
    ASSERT_EQ(Result->ExitCode, 0) << Result->Errors;
    EXPECT_NE(Result->Output.find("Run Baseline \xC3\xA9 Scenario"), std::string::npos) << Result->Output;
    EXPECT_EQ(Result->Output.find("\xC3\x83"), std::string::npos) << "no letter encoded twice";
}

TEST_F(RunCaseTextEncoding, TheSavedCaseKeepsTheTexts) {
    ASSERT_EQ(Result->ExitCode, 0) << Result->Errors;
    // The case is opened by the program's spelling of its name.
    std::string name;
    ASSERT_TRUE(W32SI_Utf8ToCodePage(CaseFile->string(), &name));
    Dravik_Case aCase;
    Dravik_LoadCase(KV_FileName(name.c_str()), aCase);
    const Dravik_Chunk_Site *site = Dravik_GetSite(aCase);
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(Str(site->GetCaseName()), SampleCp1252);
    EXPECT_EQ(Str(site->GetContact_Name()), SampleCp1252);
}

TEST_F(RunCaseTextEncoding, PythonsXmlReaderReadsTheTextsBack) {
    ASSERT_EQ(Result->ExitCode, 0) << Result->Errors;
    if (!ToolPresent("python3"))
        GTEST_SKIP() << "python3 is not installed; the references were checked without it";
    // Every XML file beside the case parses, and the contour metadata gives the case's name and its
    // contact as the characters typed.
    const std::string script = "import sys, glob, os, xml.etree.ElementTree as ET\n"
                               "os.chdir(sys.argv[1])\n"
                               "for f in sorted(glob.glob('*.xml')):\n"
                               "    root = ET.parse(f).getroot()\n"
                               "    if f.endswith('Baseline - Contours.shp.xml'):\n"
                               "        print('publish=' + root.find('.//publish').text)\n"
                               "        print('cntper=' + root.find('.//cntper').text)\n"
                               "print('parsed')\n";
    WriteFileBytes(Tree->Root() / "read.py", script);
    const std::string output = ToolOutput(
        {"env", "PYTHONIOENCODING=utf-8", "python3", (Tree->Root() / "read.py").string(), Folder->string()});
    EXPECT_EQ(output, "publish=" + SampleUtf8 + "\ncntper=" + SampleUtf8 + "\nparsed\n");
}

} // namespace
