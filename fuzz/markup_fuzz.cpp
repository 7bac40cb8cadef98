// Documents in the document engine's markup: read against the document DTD and parsed into blocks
// and flow objects on a small device-context canvas, as a window or a printout would lay them out.
#include "FuzzSupport.h"
#include "KVFO_Cache.h"
#include "KVFO_DistributionContext.h"
#include "KVFO_ExternalContext.h"
#include "KVFO_GetDocumentDTD.h"
#include "KVFO_ParseDocument.h"
#include "KVFO_Stylesheet.h"
#include "KVIMG_Image.h"
#include "KVPIC_DeviceContextCanvas.h"
#include "KVXML_Reader.h"

#include "w32_gdi_functions.h"
#include "w32_gdiplus.h"

#include <memory>

namespace {
// One canvas for the whole run: 100 x 100 pixels of a 300 dpi printer page.
KVPIC_Canvas &Canvas() {
    static const auto canvas = [] {
        ULONG_PTR token = 0;
        Gdiplus::GdiplusStartupInput in;
        Gdiplus::GdiplusStartup(&token, &in, nullptr);
        static KVIMG_Image backing(KVIMG_Size(100, 100), 24);
        HDC dc = CreateCompatibleDC(nullptr);
        SelectObject(dc, backing.GetImageBitmapHandle());
        auto drawing = std::make_unique<KVPIC_DeviceContextCanvas>(
            dc, KV_Rectangle<int32_t>(0, 0, 100, 100), KVPIC_Canvas::Destination_Printer,
            KV_Point<double>(100 * 25.4 / 300, 100 * 25.4 / 300), true);
        drawing->Initialize();
        return drawing.release();
    }();
    return *canvas;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzRead([&] {
        KVXML_Reader reader(FuzzText(data, size), KV_String());
        reader.SetDTD(KVFO_GetDocumentDTD());
        const KVXML_Tree tree = reader.Read();
        KVFO_DistributionContext context(Canvas(), KVFO_ExternalContext(),
                                         KV_CountedPtr<KVFO_Cache>(new KVFO_Cache), true, "fuzzed document",
                                         false, KVFO_Stylesheet());
        KVFO_ParseDocument(tree, context);
    });
    return 0;
}
