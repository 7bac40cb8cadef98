// The report vocabulary's DTD: the run-time entities from the program's metrics (with markup
// characters in them read as typed), rejection of undeclared entities and invalid documents,
// the committed fixture valid under our reader and under xmllint, and the linked-file attributes.

#include "KVRPTTestSupport.h"
#include "KV_Exception.h"
#include "KV_ResourceStreamSource.h"
#include "SondrelTestProcess.h"

#include "SondrelProgramText.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

using namespace kvrpt_test;

namespace {

// Wraps the body in the smallest section the tests treat as valid; the title is there because a
// section without one is rejected. The body goes in as raw markup, so entity references in it are
// expanded by the reader, and an exception from ReadValidReport passes through to the caller.
std::string ParagraphText(const std::string &body) {
    const KVXML_Tree tree = ReadValidReport("<section><title>t</title><para>" + body + "</para></section>");
    return Str(tree.GetRootNode()->GetDocumentElementNode()->GetChildElement("para")->GetStringValue());
}

TEST(KVRPT_GetReportDTD, RunTimeEntitiesShowTheProgramsMetricsAsTyped) {
    // The company name holds an ampersand, angle brackets and quotes. They must come back as plain
    // characters, so "<Noise>" has to stay text and not become an element.
    EXPECT_EQ(ParagraphText("&app_name; of &company_name; in &company_city;, build &app_build;"),
              "Lumara of R&D <Noise> \"Lab\" in Springfield, build 42");
    // Entities the metrics leave empty are declared too.
    EXPECT_EQ(ParagraphText("[&company_country;&app_trademarks;]"), "[]");
}

TEST(KVRPT_GetReportDTD, UndeclaredEntitiesAndInvalidDocumentsAreRejected) {
    // The helper's wrapper is accepted in the test above, so the unknown entity name alone causes
    // this exception.
    EXPECT_THROW(ParagraphText("&no_such_entity;"), KV_Exception);
    EXPECT_THROW(ReadValidReport("<section><para>no title</para></section>"), KV_Exception);
    // The title is present here, so the rejection comes from the note element.
    EXPECT_THROW(ReadValidReport("<section><title>t</title><note type='remark'/></section>"), KV_Exception);
}

TEST(KVRPT_GetReportDTD, SymbolEntitiesAreSymbolElements) {
    // The two entities expand to different depths: lalpha gives a symbol directly under para,
    // while tm gives a symbol inside a superscript.
    const KVXML_Tree tree = ReadValidReport("<section><title>t</title><para>&lalpha;&tm;</para></section>");
    const KVXML_Node *para = tree.GetRootNode()->GetDocumentElementNode()->GetChildElement("para");
    // The assertion stops the test before the next line dereferences a null pointer.
    ASSERT_NE(para->GetChildElement("symbol"), nullptr);
    EXPECT_EQ(Str(para->GetChildElement("symbol")->GetAttributeValue("name", "")), "lalpha");
    const KVXML_Node *sup = para->GetChildElement("superscript");
    ASSERT_NE(sup, nullptr);
    EXPECT_EQ(Str(sup->GetChildElement("symbol")->GetAttributeValue("name", "")), "tm");
}

TEST(KVRPT_GetReportDTD, TheFixtureIsAValidReport) {
    EXPECT_NO_THROW(ReadValidReport(ReadFile(DataFolder / "report_fixture.rxl")));
}

TEST(KVRPT_GetReportDTD, XmllintAcceptsTheFixtureUnderTheDTDWithItsRunTimeEntities) {
    if (!sondrel_test::HaveProgram("xmllint"))
        GTEST_SKIP() << "xmllint is not installed";
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("kvrpt_dtd_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string dtd = Str(KVRPT_GetReportDTDTextWithRunTimeEntities());
    // The temporary stream closes at the end of the statement, so the file is complete before
    // xmllint reads it.
    std::ofstream(folder / "report.dtd", std::ios::binary) << dtd;
    std::string fixture = ReadFile(DataFolder / "report_fixture.rxl");
    // Adding 2 steps past the "?>" itself: if it is found at offset 36, the insertion goes in at
    // 38. A DOCTYPE must stand after the XML declaration and before the root element.
    const size_t declarationEnd = fixture.find("?>") + 2;
    fixture.insert(declarationEnd, "\n<!DOCTYPE section SYSTEM 'report.dtd'>");
    std::ofstream(folder / "fixture.xml", std::ios::binary) << fixture;
    const sondrel_test::ProgramResult result =
        sondrel_test::XmllintCheck(folder / "fixture.xml", {}, sondrel_test::XmlValidity::ByItsDoctype);
    // A non-fatal check, so the folder is still removed when validation fails.
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    std::filesystem::remove_all(folder);
}

TEST(KVRPT_GetReportDTD, ImageReferenceAttributesAndLinkedFiles) {
    std::vector<std::string> pairs;
    for (auto i = KVRPT_RPTFileUtil_GetLinkedFiles_GetImageReferenceAttributes(); i.IsValid(); i.Increment())
        pairs.push_back(Str(i.Value().ElementName) + "/" + Str(i.Value().AttributeName));
    // This comparison also fixes the order in which the attributes are listed.
    EXPECT_EQ(pairs, (std::vector<std::string>{"img/src", "section/image", "section/companylogo",
                                               "section/webpagelogo"}));

    const auto folder = std::filesystem::temp_directory_path() / ("kvrpt_links_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    for (const char *name : {"logo.bmp", "picture.bmp"})
        std::ofstream(folder / name) << "x";
    // One link comes from an attribute of the section and the other from a nested img, so both
    // kinds of reference must be found.
    std::ofstream(folder / "report.rxl")
        << "<section companylogo='logo.bmp'><title>t</title><para><img src='picture.bmp'/></para></section>";
    std::vector<std::string> files;
    for (auto i = KVRPT_RPTFileUtil_GetLinkedFiles(
             KV_FileName(Kv(sondrel_test::ProgramPath(folder / "report.rxl"))), {});
         i.IsValid(); i.Increment())
        files.push_back(std::filesystem::path(Str(i.Value().GetPathName())).filename().string());
    // Sorting makes the comparison independent of the order in which the links are returned.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"logo.bmp", "picture.bmp"}));
    std::filesystem::remove_all(folder);
}

} // namespace
