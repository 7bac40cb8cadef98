#pragma once
// Helpers shared by the document engine's tests: reading markup with the document DTD attached,
// string conversions, a temporary folder, and running xmllint over a copy of a document with the
// same DTD text the engine embeds.

#include "KVFO_GetDocumentDTD.h"
#include "KVXML_Reader.h"
#include "KV_Exception.h"
#include "KV_String.h"
#include "SondrelProgramText.h"
#include "SondrelTestProcess.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <unistd.h>

namespace kvfo_test {

inline std::string Str(const KV_String &s) {
    return std::string(s.GetCharPtr(), s.GetLength());
}

inline KVXML_Tree ReadDocument(const std::string &text) {
    KVXML_Reader reader(KV_String(text.c_str(), int32_t(text.size())), KV_String());
    reader.SetDTD(KVFO_GetDocumentDTD());
    return reader.Read();
}

class TemporaryFolder {
public:
    TemporaryFolder() {
        static int n = 0;
        Folder = std::filesystem::temp_directory_path() /
                 ("kvfo_" + std::to_string(getpid()) + "_" + std::to_string(n++));
        std::filesystem::create_directories(Folder);
    }
    ~TemporaryFolder() {
        std::error_code ec;
        std::filesystem::remove_all(Folder, ec);
    }
    // A file of the folder as the system names it (the streams, the outside tools) and as the
    // document engine names it (in its code page).
    std::string Path(const std::string &name) const { return (Folder / name).string(); }
    std::string Named(const std::string &name) const { return sondrel_test::ProgramPath(Folder / name); }

private:
    std::filesystem::path Folder;
};

inline bool XmllintAvailable() {
    return sondrel_test::HaveProgram("xmllint");
}

// Whether xmllint finds the document (written without DOCTYPE, as the engine's documents are)
// valid against the engine's DTD. Entity references need the DTD while parsing, so such
// documents get a DOCTYPE and --valid; 8-bit text gets its code page declared.
bool XmllintAccepts(const std::string &document, const std::string &dtdPath, const TemporaryFolder &folder);

// Writes the embedded DTD text into the folder and answers its path.
std::string WriteDocumentDTD(const TemporaryFolder &folder);

} // namespace kvfo_test

inline void PrintTo(const KV_String &s, std::ostream *os) {
    *os << '"' << kvfo_test::Str(s) << '"';
}
