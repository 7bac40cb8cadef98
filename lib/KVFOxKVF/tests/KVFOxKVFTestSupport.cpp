/*
 * Builds the formatted documents, temporary folders and started-up process that the document
 * window tests need. Both document builders end in ParseFormatted, which reads formatting markup
 * against its DTD; the report builder first runs the report through the stylesheet to get that
 * markup. StartPrinting directs print output on every call but performs only the initialization
 * stages still outstanding, so a second call in a process just switches the folder and resets the
 * common dialogs.
 */
#include "KVFOxKVFTestSupport.h"
#include "SondrelProgramText.h"
#include "SondrelTestProcess.h"

#include "KVFO_GetDocumentDTD.h"
#include "KVLOW_WIN_Core.h"
#include "KVRPT_FormattingStylesheet.h"
#include "KVRPT_FormattingStylesheetOptions.h"
#include "KVRPT_GetReportDTD.h"
#include "KVXML_Reader.h"
#include "KV_CommandLine.h"
#include "KV_FileName.h"
#include "KV_InitializationService.h"
#include "KV_URI.h"
#include "tests/KVTestSupport.h"

#include <w32_commdlg_functions.h>
#include <w32_gdi_functions.h>
#include <w32_kernel.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace kvfoxkvf_test {

namespace {

const std::filesystem::path FixtureFolder =
    std::filesystem::path(SONDREL_SOURCE_DIR) / "lib/KVRPT/tests/data";

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadFile(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

KVFO_Document ParseFormatted(const std::string &formatted) {
    KVXML_Reader reader(Kv(formatted), KV_String());
    reader.SetDTD(KVFO_GetDocumentDTD());
    KVFO_Document document;
    document.SetFormattingObjectsTree(reader.Read());
    return document;
}

} // namespace

KVFO_Document ReportFixtureDocument() {
    KVXML_Reader reader(Kv(ReadFile(FixtureFolder / "report_fixture.rxl")), KV_String());
    reader.SetDTD(KVRPT_GetReportDTD());
    // The fixture holds an element whose rule reports a failed assertion and goes on.
    ScopedBadAssertAction logging(KV_BadAssertAction_LogAndContinue);
    const KVRPT_FormattingStylesheetOptions o = KVRPT_GetHelpFormattingOptions();
    // The stylesheet's result goes through text and is parsed again, this time with the formatting
    // DTD instead of the report one.
    KVFO_Document document = ParseFormatted(Str(KVRPT_GetFormattingStylesheet(o).Apply(reader.Read())));
    document.SetName("Report fixture");
    KVFO_ExternalContext context = document.GetExternalContext();
    context.SetReferenceURI(
        KV_AbsoluteURI(KV_FileName(Kv(sondrel_test::ProgramPath(FixtureFolder / "report_fixture.rxl")))));
    document.SetExternalContext(context);
    return document;
}

KVFO_Document MarkupDocument(const std::string &blockStreamContent, const std::string &name) {
    KVFO_Document document =
        ParseFormatted("<?xml version='1.0'?>\n<kvfo_document>\n<kvfo_section>\n"
                       "<kvfo_blockstream>\n" +
                       blockStreamContent + "\n</kvfo_blockstream>\n</kvfo_section>\n</kvfo_document>\n");
    document.SetName(Kv(name));
    return document;
}

std::vector<std::string> FilesIn(const std::filesystem::path &folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code overload, a folder that cannot be opened gives an empty list instead of
    // an exception.
    for (const auto &entry : std::filesystem::directory_iterator(folder, ec))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no defined order, so callers that compare lists need the sort.
    std::sort(names.begin(), names.end());
    return names;
}

ScratchFolder::ScratchFolder() {
    static int n = 0;
    // The process id keeps tests running side by side apart, the counter several folders of one
    // process: process 4711 gets kvfoxkvf_4711_0, then kvfoxkvf_4711_1.
    Folder = std::filesystem::temp_directory_path() /
             ("kvfoxkvf_" + std::to_string(getpid()) + "_" + std::to_string(n++));
    std::filesystem::create_directories(Folder);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    // The error code keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(Folder, ec);
}

void StartPrinting(const std::filesystem::path &folder) {
    using IS = KV_InitializationService;
    W32SI_SetPrintOutputFolder(sondrel_test::ProgramPath(folder).c_str());
    W32SI_ResetCommonDialogs();
    if (IS::GetMostRecentStageCompleted() >= IS::Stage_InitializeComplete)
        return;
    KVLOW_WIN_SetInstanceHandle(GetModuleHandleA(nullptr));
    KVLOW_WIN_SetMainWindowHandle(reinterpret_cast<HWND>(uintptr_t(0x5000)));
    // Starts after the last completed stage, so a process that has already finished stage 2 goes
    // on with 3 and repeats none.
    for (int32_t stage = IS::GetMostRecentStageCompleted() + 1; stage <= IS::Stage_InitializeComplete;
         ++stage) {
        // Reached when Stage_InitializeDefinition is complete and the stage after it has not yet
        // been performed.
        if (stage == IS::Stage_InitializeDefinition + 1) {
            // The test runner's own options are no options of the program.
            for (KV_CommandLine_UnrecognizedElementIter i(KV_CommandLine_UnrecognizedElementIter::Subset_All);
                 i.IsAnother(); i.AdvanceToNext())
                i.SetRecognized();
        }
        IS::PerformStage(static_cast<IS::StageType>(stage));
    }
}

bool HaveTool(const std::string &tool) {
    return sondrel_test::ProgramOnPath(tool);
}

int PdfInfoPages(const std::filesystem::path &pdf) {
    return sondrel_test::PdfInfoPages(pdf);
}

} // namespace kvfoxkvf_test
