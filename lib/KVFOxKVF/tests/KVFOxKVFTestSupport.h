#pragma once
// What the document window tests share: the committed report fixture formatted as the help display
// formats it (as a document of the engine, ready to show or print), small documents written
// inline, a temporary folder, and the start-up of the printer service in the test's own process
// (each test runs in a fresh process under ctest).

#include "KVFO_Document.h"
#include "KV_String.h"
#include "tests/KVTestSupport.h"

#include <filesystem>
#include <string>
#include <vector>

namespace kvfoxkvf_test {

inline KV_String Kv(const std::string &s) {
    return KV_String(s.c_str(), int32_t(s.size()));
}

// The report fixture formatted with every help option on, named "Report fixture"; its reference
// URI is the fixture's folder.
KVFO_Document ReportFixtureDocument();

// A document of the engine's markup: the text is the content of one block stream.
KVFO_Document MarkupDocument(const std::string &blockStreamContent, const std::string &name = "Small");

// The files a folder holds, by name, sorted.
std::vector<std::string> FilesIn(const std::filesystem::path &folder);

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;
    std::filesystem::path Path(const std::string &name = "") const { return Folder / name; }

private:
    std::filesystem::path Folder;
};

// Every start-up stage once per process, with print jobs that name no file written to `folder`.
void StartPrinting(const std::filesystem::path &folder);

bool HaveTool(const std::string &tool);
// "Pages:" of pdfinfo, or -1.
int PdfInfoPages(const std::filesystem::path &pdf);

} // namespace kvfoxkvf_test
