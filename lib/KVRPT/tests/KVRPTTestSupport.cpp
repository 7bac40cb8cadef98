#include "KVRPTTestSupport.h"

#include "KVFO_GetDocumentDTD.h"
#include "KVLOW_WIN_Core.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_Assert.h"
#include "KV_Exception.h"

#include <w32_kernel.h>

namespace {

// Resources are found through the program's instance handle.
const bool InstanceHandleSet = [] {
    KVLOW_WIN_SetInstanceHandle(GetModuleHandleA(nullptr));
    return true;
}();

// The metrics the report DTD's run-time entities are declared from; made before any test asks
// for the DTD. The company name holds markup characters, which must read as typed.
class TestMetrics : public KV_ApplicationMetrics {
public:
    KV_String GetAppName() const override { return "Lumara"; }
    KV_String GetCompanyName() const override { return "R&D <Noise> \"Lab\""; }
    KV_String GetCompanyCity() const override { return "Springfield"; }
    int32_t GetAppBuildNumber() const override { return 42; }
};
const TestMetrics Metrics;

// The rules' fallbacks after a failed assertion are part of what the tests check, so assertions
// are logged and processing goes on.
const bool AssertionsLogged = [] {
    KV_SetBadAssertAction(KV_BadAssertAction_LogAndContinue);
    return true;
}();

} // namespace

namespace kvrpt_test {

std::string Body(const std::string &formatted) {
    const std::string open = "<kvfo_blockstream>\n<kvfo_blockgroup>\n";
    const std::string close = "</kvfo_blockgroup>\n</kvfo_blockstream>\n</kvfo_section>\n</kvfo_document>\n";
    const size_t begin = formatted.find(open);
    const size_t end = formatted.rfind(close);
    if (begin == std::string::npos || end == std::string::npos || end < begin + open.size())
        return "<no body in: " + formatted + ">";
    return formatted.substr(begin + open.size(), end - begin - open.size());
}

std::string FormattedDocumentError(const std::string &formatted) {
    try {
        KVXML_Reader reader(Kv(formatted), KV_String());
        reader.SetDTD(KVFO_GetDocumentDTD());
        reader.Read();
        return std::string();
    } catch (const KV_Exception &e) {
        return Str(e.GetNameAndDescription());
    }
}

} // namespace kvrpt_test
