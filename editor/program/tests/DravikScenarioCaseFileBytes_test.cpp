// The installed case editor and the bytes of a user's case file. A case opened and closed without
// an edit keeps its file byte for byte, whether it was only opened or its pages were looked at,
// and whatever its form: the ordinary binary form, the XML form a user hand-edits, or a
// hand-damaged one. An edit is saved at the exit whole: a new file written beside the case and
// renamed over it, so the old file is never written into, in the binary form (an XML-form case
// comes back binary) and with a value beyond its page that was not corrected kept as stored.
#include "DravikScenarioSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace dravik_scenario;

namespace {

const std::string BinaryHeader = "Dravik Case File - Binary Format Version 1.0 -\n";

// From the sample case's first view to the runways in the list pane's type selector (R twice: the
// radials, the runways).
Script ToRunways() {
    return ListType('R', 2);
}

// The training route's first segment 100,000 km wide, beyond what its page takes: a value the reader
// keeps as stored (the case check names it) and the pages looked at below never show.
const std::regex RouteWidth("<float name='LeftWidth' value='[^']*'/>");
const std::string DamagedWidth = "<float name='LeftWidth' value='100000000'/>";

// The forms a user's case comes in, each made from the shipped sample.
enum class Form { Binary, XML, DamagedXML };

struct FormCase {
    const char *Name;
    Form Kind;
};

const FormCase Forms[] = {{"binary", Form::Binary}, {"XML", Form::XML}, {"damaged XML", Form::DamagedXML}};

// Puts the sample case into the form.
void Prepare(const SuiteCopy &suite, Form form) {
    if (form == Form::Binary)
        return;
    std::string xml = suite.ReadCase(SampleCaseFile(suite));
    ASSERT_FALSE(xml.empty());
    if (form == Form::DamagedXML) {
        ASSERT_TRUE(std::regex_search(xml, RouteWidth));
        xml = std::regex_replace(xml, RouteWidth, DamagedWidth, std::regex_constants::format_first_only);
    }
    walktest::WriteText(SampleCaseFile(suite).string(), xml);
}

// What a write or a lock leaves beside the case once the program has ended.
std::vector<std::string> Leftovers(const fs::path &caseFile) {
    std::vector<std::string> found;
    for (const fs::path &p :
         {fs::path(caseFile.string() + ".temp_save"), fs::path(caseFile).replace_extension(".lock")})
        if (fs::exists(p))
            found.push_back(p.filename().string());
    return found;
}

} // namespace

TEST(DravikScenarioCaseFileBytes, ACaseOpenedAndClosedWithoutAnEditKeepsItsBytes) {
    struct Flow {
        const char *Name;
        Script Steps;
    };
    const Flow flows[] = {
        {"opened and closed", SampleCase()},
        {"pages looked at", Then(Then(Then(SampleCase(), ToRunways()), ListType('F')), ListType('M'))},
    };
    for (const FormCase &form : Forms)
        for (const Flow &flow : flows) {
            SCOPED_TRACE(std::string(form.Name) + ", " + flow.Name);
            SuiteCopy suite;
            Prepare(suite, form.Kind);
            const FileBytes before(SampleCaseFile(suite));
            const walktest::Outcome o = suite.Run(flow.Steps);
            ASSERT_EQ(o.status, 0) << o.errors;
            EXPECT_TRUE(before.Kept());
            EXPECT_EQ(Leftovers(SampleCaseFile(suite)), std::vector<std::string>());
            EXPECT_EQ(suite.FailedAssertions(), std::vector<std::string>());
        }
}

TEST(DravikScenarioCaseFileBytes, AnEditIsSavedAtTheExitWholeThroughARenamedFileInTheBinaryForm) {
    for (const FormCase &form : Forms) {
        SCOPED_TRACE(form.Name);
        SuiteCopy suite;
        Prepare(suite, form.Kind);
        const fs::path file = SampleCaseFile(suite);
        // A second name of the file as it was: a write into the file itself would show through it.
        const fs::path old = suite.Folder / "old.dravik";
        fs::create_hard_link(file, old);
        const FileBytes oldBytes(old);

        // A runway added on the runways' list.
        const walktest::Outcome o = suite.Run(Then(Then(SampleCase(), ToRunways()), {"key Ctrl+A", "idle"}));
        ASSERT_EQ(o.status, 0) << o.errors;
        EXPECT_TRUE(oldBytes.Kept());
        EXPECT_FALSE(fs::equivalent(file, old));
        EXPECT_EQ(Leftovers(file), std::vector<std::string>());
        const std::string written = walktest::ReadText(file.string());
        EXPECT_EQ(written.substr(0, BinaryHeader.size()), BinaryHeader);

        const std::string read = suite.ReadCase(file);
        ASSERT_FALSE(read.empty());
        EXPECT_NE(Named(Children(Section(read, "Runways")), "unnamed"), "");
        EXPECT_EQ(read.find(DamagedWidth) != std::string::npos, form.Kind == Form::DamagedXML);
    }
}
