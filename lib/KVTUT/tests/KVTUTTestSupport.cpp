/*
 * Gives the tutorial tests their fixture paths and reduces a formatted document to values that are
 * easy to compare: its block ids and its plain text. Two namespace-scope objects prepare the
 * process during static initialization, before the tests run.
 */
#include "KVTUTTestSupport.h"

#include "KVLOW_WIN_Core.h"
#include "KVXML_Tree.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "SondrelProgramText.h"

#include <w32_kernel.h>

namespace {

// Resources (the report DTD) are found through the program's instance handle.
const bool InstanceHandleSet = [] {
    // The constant exists only so that this call runs at start-up.
    KVLOW_WIN_SetInstanceHandle(GetModuleHandleA(nullptr));
    return true;
}();

// The metrics the report DTD's entities come from.
class TestMetrics : public KV_ApplicationMetrics {
public:
    KV_String GetAppName() const override { return "Tutorial Test"; }
};
const TestMetrics Metrics;

// An element's id is added before its children are visited, which gives document order: group "a"
// holding "b", followed by "c", yields a, b, c. Elements that are no block group, or have no id,
// are still searched. The starting node itself is not examined.
void CollectIds(const KVXML_Node *node, std::vector<std::string> &ids) {
    for (const KVXML_Node *c = node->GetFirstChildNode(); c; c = c->GetNextSiblingNode()) {
        if (c->GetNodeType() == KVXML_NodeType_Element && c->GetExpandedName() == "kvfo_blockgroup") {
            const KV_String id = c->GetAttributeValue("id", KV_String());
            if (!id.IsEmpty())
                ids.push_back(Str(id));
        }
        CollectIds(c, ids);
    }
}

} // namespace

namespace kvtut_test {

std::filesystem::path FixtureTutorialFolder() {
    return std::filesystem::path(SONDREL_TEST_DATA_DIR) / "Tutorial";
}

std::string FixtureLesson(const std::string &name) {
    return sondrel_test::ProgramPath(FixtureTutorialFolder() / name);
}

std::vector<std::string> BlockGroupIds(const KVFO_Document &document) {
    std::vector<std::string> ids;
    CollectIds(document.GetFormattingObjectsTree().GetRootNode(), ids);
    return ids;
}

std::string DocumentText(const KVFO_Document &document) {
    return Str(KVXML_NormalizeWhitespace(document.GetFormattingObjectsTree().GetRootNode()->GetStringValue(),
                                         KVXML_WhitespaceMode_CollapseAndTrim));
}

} // namespace kvtut_test
