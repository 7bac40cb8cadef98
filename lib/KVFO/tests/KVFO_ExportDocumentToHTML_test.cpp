// HTML export: the fixture report checked by xmllint and by a headless browser's screenshot,
// images written once, anchors written once, raw texts escaped, error images, oversized
// pictures, and an old file that survives a failed export.

#include "SondrelTestProcess.h"
#include <gtest/gtest.h>

#include "KVFODocumentTestSupport.h"
#include "KVFOLayoutTestSupport.h"
#include "KVFO_ExportDocumentToHTML.h"
#include "KVIMGIO_ImageFile.h"
#include "KV_Exception.h"
#include "KV_FileName.h"
#include "tests/KVPrintingProgramTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using kvfo_test::DocumentOf;
using kvfo_test::ReadTextFile;

namespace {

using kv_print_test::HaveTool;

// What xmllint reports of the page as HTML; empty for a clean page.
std::string XmllintReport(const std::string &path) {
    return sondrel_test::ProgramOutput({"xmllint", "--html", "--noout", path});
}

int Occurrences(const std::string &text, const std::string &part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

std::vector<std::string> FilesIn(const std::string &folder) {
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// GDI+ draws the pictures; a program starts it once.
class HTMLExport : public ::testing::Test {
protected:
    kvfo_layout_test::ImageCanvas GdiplusRunning{1, 1};
    kvfo_test::FixtureDocument Fixture;
    // Exports under the name, in the code page, into the fixture's folder; answers the page written.
    std::string Export(const KVFO_Document &document, const std::string &name = "report.html") {
        const std::string path = Fixture.Folder.Named("") + name;
        KVFO_ExportDocumentToHTML(document, KV_FileName(path.c_str()), KVFO_ExportDocumentToHTML_Options());
        return ReadTextFile(sondrel_test::SystemText(path));
    }
};

TEST_F(HTMLExport, TheFixtureIsCleanHTMLWithItsPicturesBeside) {
    const std::string html = Export(Fixture.Document);
    EXPECT_EQ(html.rfind("<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">\n\n<html>\n\n<head>\n", 0), 0u);
    EXPECT_NE(html.find("<title>Northern Range Report</title>\n</head>\n\n<body bgcolor=\"#ffffff\">\n"),
              std::string::npos);
    EXPECT_EQ(html.substr(html.size() - 17), "\n</body>\n</html>\n");
    // The red paragraph, the table's spanning cell and yellow cell, the bullets' fixed spaces.
    EXPECT_NE(html.find("color=\"#ff0000\">Departures from runway 27"), std::string::npos);
    EXPECT_NE(html.find("<td colspan=\"2\" align=\"center\" bgcolor=\"#c0c0c0\">"), std::string::npos);
    EXPECT_NE(html.find("bgcolor=\"#ffff00\">"), std::string::npos);
    EXPECT_NE(html.find("&nbsp;"), std::string::npos);
    EXPECT_NE(html.find("as much </font><font size=\"2\" face=\"Symbol\" color=\"#000000\">---\n </font>"),
              std::string::npos);
    // Each id of the page has one anchor.
    EXPECT_EQ(Occurrences(html, "<a name=\"runways\">"), 1);
    // The picture and the swatch image are two picture files.
    EXPECT_NE(html.find("src=\"report_Image_1."), std::string::npos);
    EXPECT_NE(html.find("src=\"report_Image_2."), std::string::npos);
    EXPECT_EQ(html.find("MissingImage.jpg"), std::string::npos);
    if (!HaveTool("xmllint"))
        GTEST_SKIP() << "xmllint is not installed; the markup was checked without it";
    EXPECT_EQ(XmllintReport(Fixture.Folder.Path("report.html")), "");
}

TEST_F(HTMLExport, AnImageUsedTwiceIsWrittenOnce) {
    const std::string html =
        Export(DocumentOf("<kvfo_document><kvfo_section><kvfo_blockstream><kvfo_para><kvfo_img src=\"" +
                          Fixture.Folder.Named("swatch.png") + "\"/> and again <kvfo_img src=\"" +
                          Fixture.Folder.Named("swatch.png") +
                          "\"/></kvfo_para></kvfo_blockstream></kvfo_section></kvfo_document>"));
    // 40 x 20 screen pixels of the measuring canvas.
    EXPECT_EQ(Occurrences(html, "<img src=\"report_Image_1.png\" width=\"40\" height=\"20\">"), 2);
    EXPECT_EQ(
        FilesIn(Fixture.Folder.Path("")),
        (std::vector<std::string>{"RunwayReport.xml", "report.html", "report_Image_1.png", "swatch.png"}));
}

TEST_F(HTMLExport, AnImageThatCompressesBadlyAsPNGIsWrittenAsJPEG) {
    // Noise compresses badly without loss: the PNG comes out far larger than the JPEG.
    KVIMG_Image noise(KVIMG_Size(120, 80), 24);
    uint32_t state = 99;
    for (int32_t y = 0; y < noise.GetHeight(); ++y) {
        uint8_t *row = noise.Get24BPPScanLine_ReadWrite(y);
        for (int32_t x = 0; x < 3 * noise.GetWidth(); ++x) {
            state = state * 1103515245u + 12345u;
            row[x] = uint8_t(state >> 24);
        }
    }
    KVIMGIO_SaveToFile_PNG(noise, KV_FileName(Fixture.Folder.Named("noise.png").c_str()));
    const std::string html =
        Export(DocumentOf("<kvfo_document><kvfo_section><kvfo_blockstream><kvfo_para><kvfo_img src=\"" +
                          Fixture.Folder.Named("noise.png") +
                          "\"/></kvfo_para></kvfo_blockstream></kvfo_section></kvfo_document>"),
               "photo.html");
    EXPECT_NE(html.find("<img src=\"photo_Image_1.jpg\" width=\"120\" height=\"80\">"), std::string::npos)
        << html;
    EXPECT_TRUE(std::filesystem::exists(Fixture.Folder.Path("photo_Image_1.jpg")));
    EXPECT_FALSE(std::filesystem::exists(Fixture.Folder.Path("photo_Image_1.png")));
}

TEST_F(HTMLExport, AnInlineTableWritesItsDivisionInsideTheParagraph) {
    Export(DocumentOf(
        "<kvfo_document><kvfo_section><kvfo_blockstream><kvfo_para>before <kvfo_inlinetable>"
        "<kvfo_row><kvfo_flowcell>cell</kvfo_flowcell></kvfo_row></kvfo_inlinetable> after</kvfo_para>"
        "</kvfo_blockstream></kvfo_section></kvfo_document>"));
    const std::string html = ReadTextFile(Fixture.Folder.Path("report.html"));
    EXPECT_NE(html.find("before \n<div align=\"left\"><table"), std::string::npos) << html;
    if (!HaveTool("xmllint"))
        GTEST_SKIP() << "xmllint is not installed";
    // HTML allows no division directly in a paragraph; here the paragraph's open font element
    // holds it, which the parser accepts. A division straight in the paragraph would draw exactly
    // one complaint of the paragraph's end tag.
    const std::string report = XmllintReport(Fixture.Folder.Path("report.html"));
    EXPECT_TRUE(report.empty() || (report.find("Unexpected end tag : p") != std::string::npos &&
                                   Occurrences(report, "error") == 1))
        << report;
}

TEST_F(HTMLExport, AnIdUsedTwiceIsAnchoredOnce) {
    const std::string html = Export(
        DocumentOf("<kvfo_document><kvfo_section><kvfo_blockstream><kvfo_para id='a'>one</kvfo_para>"
                   "<kvfo_para id='a'>two</kvfo_para><kvfo_blockgroup id='b'><kvfo_para>three</kvfo_para>"
                   "</kvfo_blockgroup></kvfo_blockstream></kvfo_section></kvfo_document>"));
    EXPECT_EQ(Occurrences(html, "<a name=\"a\">\n"), 1);
    // The group's id reaches its paragraph.
    EXPECT_EQ(Occurrences(html, "<a name=\"b\">\n"), 1);
    // A paragraph of words in one style: one font element, closed before the paragraph ends.
    EXPECT_NE(
        html.find(
            "<p align=\"left\"> <font size=\"3\" face=\"Times New Roman\" color=\"#000000\">two</font></p>"),
        std::string::npos)
        << html;
}

TEST_F(HTMLExport, RawTextsComeOutEscaped) {
    const std::string html = Export(DocumentOf("<kvfo_document><kvfo_section><kvfo_blockstream><kvfo_para "
                                               "link_target='a.html?x=&quot;1&quot;&amp;y=&lt;2'>"
                                               "link &amp; &lt;text&gt;</kvfo_para><kvfo_para "
                                               "font_typeface='Odd &quot;Face&quot; &amp; &lt;Co&gt;'>face"
                                               "</kvfo_para>"
                                               "</kvfo_blockstream></kvfo_section></kvfo_document>",
                                               "Noise \"A\" <B> & C"));
    EXPECT_NE(html.find("<title>Noise \"A\" &#60;B&#62; &#38; C</title>"), std::string::npos) << html;
    EXPECT_NE(html.find("<a href=\"a.html?x=&#34;1&#34;&#38;y=&#60;2\">"), std::string::npos) << html;
    EXPECT_NE(html.find("link &#38; &#60;text&#62;"), std::string::npos);
    EXPECT_NE(html.find("face=\"Odd &#34;Face&#34; &#38; &#60;Co&#62;\""), std::string::npos) << html;
    if (!HaveTool("xmllint"))
        GTEST_SKIP() << "xmllint is not installed";
    EXPECT_EQ(XmllintReport(Fixture.Folder.Path("report.html")), "");
}

// Names and texts beyond ASCII: the page and its picture lie on disk under UTF-8 names, and the
// page itself is ASCII, each other character a reference to its Unicode code point.
TEST_F(HTMLExport, CharactersBeyondAsciiAreUnicodeReferencesAndNamesAreUtf8) {
    const std::string html = Export(
        DocumentOf(
            "<kvfo_document><kvfo_section><kvfo_blockstream><kvfo_para link_target='S&#252;d.html#&#8364;'>"
            "Zo&#235; Stra&#223;e &#128; &#x201E;S&#252;d&#8220; &#8211; 1 <kvfo_img src=\"" +
                Fixture.Folder.Named("swatch.png") +
                "\"/></kvfo_para></kvfo_blockstream></kvfo_section></kvfo_document>",
            "Bericht S\xFC"
            "d"),
        "Bericht S\xFC"
        "d.html");
    EXPECT_FALSE(std::filesystem::exists(Fixture.Folder.Path("") + "Bericht S\xFC"
                                                                   "d.html"))
        << "no file under the Windows-1252 name";
    const std::string page = ReadTextFile(Fixture.Folder.Path("Bericht S\xC3\xBC"
                                                              "d.html"));
    ASSERT_FALSE(page.empty());
    EXPECT_EQ(html, page);
    EXPECT_EQ(page.find_first_of(std::string("\x80\xFF", 2)), std::string::npos) << "only ASCII is written";
    for (const char *part : {"<title>Bericht S&#252;d</title>", "<a href=\"S&#252;d.html#&#8364;\">",
                             "Zo&#235; Stra&#223;e &#8364; &#8222;S&#252;d&#8220; &#8211; 1",
                             "<img src=\"Bericht S&#252;d_Image_1.png\""})
        EXPECT_NE(page.find(part), std::string::npos) << part << " in " << page;
    EXPECT_TRUE(std::filesystem::exists(Fixture.Folder.Path("Bericht S\xC3\xBC"
                                                            "d_Image_1.png")));
    if (!HaveTool("xmllint"))
        GTEST_SKIP() << "xmllint is not installed";
    EXPECT_EQ(XmllintReport(Fixture.Folder.Path("Bericht S\xC3\xBC"
                                                "d.html")),
              "");
}

TEST_F(HTMLExport, ImagesThatCannotBeShownAreTheMissingImage) {
    const std::string html = Export(DocumentOf(
        "<kvfo_document><kvfo_section><kvfo_blockstream><kvfo_para><kvfo_img src='nowhere.png'/>"
        "<kvfo_picture name='unknown' width='5 mm' height='5 mm'/><kvfo_picture name='Map' width='max' "
        "height='max'/></kvfo_para></kvfo_blockstream></kvfo_section></kvfo_document>"));
    // The missing file, the unknown picture and the picture too large for any image.
    EXPECT_EQ(Occurrences(html, "<img src=\"MissingImage.jpg\""), 3) << html;
    EXPECT_EQ(FilesIn(Fixture.Folder.Path("")),
              (std::vector<std::string>{"RunwayReport.xml", "report.html", "swatch.png"}));
}

TEST_F(HTMLExport, AFailedExportLeavesTheOldFileAndNoTemporaryFile) {
    Export(Fixture.Document);
    const std::string before = ReadTextFile(Fixture.Folder.Path("report.html"));
    struct BrokenPicture : KVPIC_Picture {
        void RenderPicture(KVPIC_Canvas &) const override {
            throw KV_Exception("Picture", "cannot be drawn");
        }
    };
    KVFO_Document broken = DocumentOf("<kvfo_document><kvfo_section><kvfo_blockstream><kvfo_para>x"
                                      "<kvfo_picture name='P'/></kvfo_para></kvfo_blockstream></kvfo_section>"
                                      "</kvfo_document>");
    KVFO_ExternalContext context;
    context.AddPicture("P", new BrokenPicture);
    broken.SetExternalContext(context);
    const std::vector<std::string> files = FilesIn(Fixture.Folder.Path(""));
    EXPECT_THROW(Export(broken), KV_Exception);
    EXPECT_EQ(ReadTextFile(Fixture.Folder.Path("report.html")), before);
    EXPECT_EQ(FilesIn(Fixture.Folder.Path("")), files);
}

// The colour nearest the screenshot holds, counted over the pixels.
int CountColor(const KVIMG_Image &image, KVR_Color color, int tolerance) {
    int n = 0;
    for (int32_t y = 0; y < image.GetHeight(); ++y)
        for (int32_t x = 0; x < image.GetWidth(); ++x) {
            const KVR_Color c = image.GetPixelColor(x, y);
            n += std::abs(c.GetRed() - color.GetRed()) <= tolerance &&
                 std::abs(c.GetGreen() - color.GetGreen()) <= tolerance &&
                 std::abs(c.GetBlue() - color.GetBlue()) <= tolerance;
        }
    return n;
}

TEST_F(HTMLExport, ABrowserShowsTheRedTextTheCellColourAndThePicture) {
    if (!HaveTool("chromium"))
        GTEST_SKIP() << "chromium is not installed: the exported page was not rendered by a browser";
    Export(Fixture.Document);
    const std::string shot = Fixture.Folder.Path("page.png");
    sondrel_test::ChromiumScreenshot(Fixture.Folder.Path("report.html"), shot, "1000,1400");
    ASSERT_TRUE(std::filesystem::exists(shot)) << "no screenshot";
    const KVIMG_Image page =
        KVIMGIO_LoadFromFile_PNG(KV_FileName(sondrel_test::ProgramText(shot).c_str()), 0);
    EXPECT_GT(CountColor(page, KVR_Color(255, 0, 0), 60), 100) << "red paragraph text";
    EXPECT_GT(CountColor(page, KVR_Color(255, 255, 0), 10), 200) << "the yellow cell";
    // The picture, 30 x 20 mm on the 212 mm canvas of 600 pixels: about 85 x 57 pixels of its colour.
    const int picture = CountColor(page, kvfo_test::FixturePictureColor, 10);
    EXPECT_GT(picture, 85 * 57 * 8 / 10);
    EXPECT_LT(picture, 86 * 58 * 12 / 10);
}

} // namespace
