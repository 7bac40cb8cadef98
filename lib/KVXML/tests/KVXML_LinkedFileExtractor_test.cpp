/*
 * Checks which files a scan of an XML document lists as linked to it. Each test writes small files
 * into a scratch folder, names the element and attribute pairs that hold file references, and
 * walks the iterator through List. A failing scan is seen as an exception that leaves List.
 */
#include "KVXMLTestSupport.h"
#include "KVXML_LinkedFileExtractor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<std::string> List(const std::string &file,
                              const KVXML_XMLFileUtil_GetLinkedFiles_Options &options) {
    std::vector<std::string> result;
    for (auto it = KVXML_XMLFileUtil_GetLinkedFiles(KV_FileName(file.c_str()), options); it.IsValid();
         it.Increment())
        result.push_back(KVXML_RecordingParser::S(it.Value().GetPathName()));
    return result;
}

TEST(KVXML_LinkedFiles, AttributesAndIncludesListedOnce) {
    KVXML_ScratchFolder folder;
    const std::string image = folder.Write("pic.png", "png");
    folder.Write("part.xml", "<p/>");
    const std::string doc = folder.Write(
        "report.xml",
        "<r><image src='pic.png'/><image src=\"" + image +
            "\"/><other src='missing.png'/><image src='intres:LOGO'/>[-include 'part.xml'-]</r>");
    // Only src of image is registered, so the src of other is ignored and its absent file raises
    // no error. The picture is named once relatively and once by full path, yet counts once.
    KVXML_XMLFileUtil_GetLinkedFiles_Options options;
    options.AddFileReferenceAttribute("image", "src");
    const auto files = List(doc, options);
    const std::string canonicalFolder = sondrel_test::ProgramPath(std::filesystem::canonical(folder.Path));
    ASSERT_EQ(files.size(), 2u);
    // The include stands last in the document but is expected first, so the list does not follow
    // document order.
    EXPECT_EQ(files[0], canonicalFolder + "/part.xml");
    EXPECT_EQ(files[1], canonicalFolder + "/pic.png");
    EXPECT_TRUE(List(doc, KVXML_XMLFileUtil_GetLinkedFiles_Options()).size() == 1); // the include alone
}

TEST(KVXML_LinkedFiles, MissingFileEndsTheScan) {
    KVXML_ScratchFolder folder;
    const std::string doc = folder.Write("report.xml", "<r>\n<image src='gone.png'/></r>");
    KVXML_XMLFileUtil_GetLinkedFiles_Options options;
    options.AddFileReferenceAttribute("image", "src");
    try {
        List(doc, options);
        ADD_FAILURE();
    } catch (const KV_AbstractTextStreamParserException &e) {
        EXPECT_EQ(KVXML_FirstParagraph(e.GetDescription()), "Cannot find file \"gone.png\".");
        EXPECT_EQ(e.GetSourceLine(), 2);
    }
}

} // namespace
