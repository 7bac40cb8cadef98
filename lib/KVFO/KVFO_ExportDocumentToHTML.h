#pragma once
// HTML export: a document is parsed as for the screen, not paginated, and every section, block
// and flow object writes itself into one HTML file; each distinct image becomes a picture file
// named after the HTML file with "_Image_" and a number. The file appears only when the export
// completes: a cancelled or failed export leaves an earlier file as it was.

#include "KVFO_DistributionContext.h"
#include "KVFO_Document.h"
#include "KVFO_ParseDocument_StandardOptions.h"
#include "KVFO_Types.h"
#include "KVIMG_Image.h"
#include "KV_FileName.h"
#include "KV_Point.h"
#include "KV_String.h"

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

class KVFO_ExportDocumentToHTML_Options {
public:
    void SetPixelToMillimeterFactor(double factor) { PixelToMillimeterFactor = factor; }
    double GetPixelToMillimeterFactor() const { return PixelToMillimeterFactor; }
    // The browser area that images are sized against.
    void SetCanvasAreaInPixels(const KV_Point<int32_t> &area) { CanvasAreaInPixels = area; }
    const KV_Point<int32_t> &GetCanvasAreaInPixels() const { return CanvasAreaInPixels; }

private:
    double PixelToMillimeterFactor = 0.35336;
    KV_Point<int32_t> CanvasAreaInPixels{600, 600};
};

class KVFO_ExportDocumentToHTML_ExportContext {
public:
    // The source an image element gets for an image or picture that cannot be shown.
    static const char *const MissingImageFileName;

    KVFO_ExportDocumentToHTML_ExportContext(const KVFO_Document &document, const KV_FileName &fileName,
                                            KVFO_DistributionContext &context, KV_Point<double> canvasArea);

    // The displayed size of a box in millimetres and in pixels of the measuring canvas; false
    // when the pixel size is more than an image can hold.
    bool ComputeDisplaySize(const KVFO_BoxSizeType &box, KV_Point<double> &millimeters,
                            KV_Point<int32_t> &pixels) const;
    // Writes the image once, as PNG or as JPEG when that is much smaller, and answers the bare
    // file name.
    KV_String ConvertImageToFileName(const KVIMG_Image &image);
    // Whether the id had its anchor already; records it.
    bool IdAnchoredCheck(const KV_String &id);

    void Write(const KV_String &text) { Output.append(text.GetCharPtr(), size_t(text.GetLength())); }
    void Write(const char *text) { Output += text; }
    void Write(int32_t number) { Output += std::to_string(number); }
    void WriteLineEnd() { Output += '\n'; }
    // Text content, with markup characters, controls and 8-bit characters as references.
    void WriteText(const KV_String &text);
    // An attribute value between its quotes.
    void WriteAttributeValue(const KV_String &value);
    // An image element of the source and pixel size.
    void WriteImageElement(const KV_String &source, KV_Point<int32_t> pixels);

    const KVFO_Document &GetDocument() const { return Document; }
    KVFO_DistributionContext &GetDistributionContext() const { return Context; }
    const std::string &GetOutput() const { return Output; }

private:
    KVFO_Document Document;
    KV_FileName FileName;
    std::string Output;
    KVFO_DistributionContext &Context;
    KV_Point<double> CanvasArea;
    int32_t ImageCount = 0;
    std::vector<std::pair<KVIMG_Image, KV_String>> ImageNames;
    std::set<std::string> AnchoredIds;
};

void KVFO_ExportDocumentToHTML(const KVFO_Document &document, const KV_FileName &fileName,
                               const KVFO_ExportDocumentToHTML_Options &options);
