/*
 * Turns markup into named documents and builds the fixture on disk and in memory. The fixture's
 * constructor copies the report into its temporary folder, writes a generated image beside it,
 * parses the same markup, and finally attaches a context holding the report's address and a
 * picture registered as "Map".
 */
#include "KVFODocumentTestSupport.h"

#include "KVIMGIO_ImageFile.h"
#include "KVIMG_Image.h"
#include "KVPIC_Canvas.h"
#include "KV_FileName.h"
#include "KV_URI.h"

#include <fstream>
#include <sstream>

namespace kvfo_test {

const char *const FixtureDocumentName = "Northern Range Report";

void SolidPicture::RenderPicture(KVPIC_Canvas &canvas) const {
    canvas.SetBrush(Color, 100);
    const KVCG_Polygon polygon(Box);
    canvas.Fill(polygon);
}

std::string ReadTextFile(const std::string &path) {
    // Binary mode keeps carriage returns as they are. A file that cannot be opened yields an empty
    // string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

KVFO_Document DocumentOf(const std::string &markup, const std::string &name) {
    KVFO_Document document;
    document.SetFormattingObjectsTree(ReadDocument(markup));
    document.SetName(name.c_str());
    return document;
}

FixtureDocument::FixtureDocument() {
    const std::string path = Folder.Path("RunwayReport.xml");
    const std::string markup = ReadTextFile(std::string(SONDREL_TEST_DATA_DIR) + "/RunwayReport.xml");
    // The unnamed stream is destroyed at the end of the statement, so the copy is flushed and
    // closed here.
    std::ofstream(path, std::ios::binary) << markup;

    KVIMG_Image swatch(KVIMG_Size(FixtureSwatchWidth, FixtureSwatchHeight), 24);
    swatch.SetToColor(FixtureSwatchColor);
    // The imaging kit reads no PNG shorter than its header block: a faint speckle in the blue
    // keeps the file from compressing below that.
    uint32_t state = 12345;
    for (int32_t y = 0; y < FixtureSwatchHeight; ++y) {
        uint8_t *row = swatch.Get24BPPScanLine_ReadWrite(y);
        for (int32_t x = 0; x < FixtureSwatchWidth; ++x) {
            // The fixed seed and the wrapping unsigned arithmetic give the same speckle on every
            // run.
            state = state * 1103515245u + 12345u;
            // Blue is the first of a pixel's three bytes. The top bit of the state is 0 or 1, so
            // blue becomes 255 or 254.
            row[3 * x] = uint8_t(FixtureSwatchColor.GetBlue() - (state >> 31));
        }
    }
    KVIMGIO_SaveToFile_PNG(swatch, KV_FileName(Folder.Named("swatch.png").c_str()));

    Document = DocumentOf(markup, FixtureDocumentName);
    KVFO_ExternalContext context;
    context.SetReferenceURI(KV_AbsoluteURI(KV_FileName(Folder.Named("RunwayReport.xml").c_str())));
    context.AddPicture("Map", new SolidPicture(FixturePictureColor, KVPIC_BBox(0, 0, 30, 20)));
    Document.SetExternalContext(context);
}

} // namespace kvfo_test
