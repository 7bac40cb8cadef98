/*
 * Prepares the process for loading embedded resources and checks documents with xmllint. The DTD
 * is first written from its resource to a folder; the check then writes an adjusted copy of the
 * document and validates it against that file.
 */
#include "KVFOTestSupport.h"

#include "KVLOW_WIN_Core.h"
#include "KV_ResourceStreamSource.h"
#include "SondrelTestProcess.h"
#include <w32_kernel.h>

namespace {

// Resources are found through the program's instance handle.
const bool InstanceHandleSet = [] {
    // Runs during static initialization, ahead of the tests that load resources. A null module
    // name stands for the running executable.
    KVLOW_WIN_SetInstanceHandle(GetModuleHandleA(nullptr));
    return true;
}();

} // namespace

namespace kvfo_test {

std::string WriteDocumentDTD(const TemporaryFolder &folder) {
    const std::string path = folder.Path("KVFO_DocumentDTD.dtd");
    std::ofstream(path, std::ios::binary) << Str(KV_LoadResourceIntoString("KVFO_DOCUMENTDTD", KV_String()));
    return path;
}

bool XmllintAccepts(const std::string &document, const std::string &dtdPath, const TemporaryFolder &folder) {
    bool entities = false, eightBit = false;
    for (size_t i = 0; i < document.size(); ++i) {
        // Only named references count: "&nbsp;" does, "&#160;" needs no DTD.
        entities = entities || (document[i] == '&' && i + 1 < document.size() && document[i + 1] != '#');
        // The cast matters where char is signed, since bytes above 127 would compare as negative.
        eightBit = eightBit || static_cast<unsigned char>(document[i]) > 127;
    }
    std::string copy, body = document;
    // XML allows a declaration only at the very start, so an existing one is removed before other
    // text is put in front.
    if (body.rfind("<?xml", 0) == 0)
        body.erase(0, body.find("?>") + 2);
    if (eightBit)
        copy += "<?xml version='1.0' encoding='windows-1252'?>\n";
    // xmllint reads the system literal and its arguments as URIs.
    if (entities)
        copy += "<!DOCTYPE kvfo_document SYSTEM '" + sondrel_test::FileUri(dtdPath) + "'>\n";
    copy += body;
    const std::string path = folder.Path("document.xml");
    std::ofstream(path, std::ios::binary) << copy;
    return sondrel_test::XmllintCheck(path, dtdPath,
                                      entities ? sondrel_test::XmlValidity::ByItsDoctype
                                               : sondrel_test::XmlValidity::AgainstDtd)
               .ExitCode == 0;
}

} // namespace kvfo_test
