#pragma once
// The committed fixture report for the tests of whole documents: a roman-numbered contents
// section and an arabic body that continues its numbering, running heads and feet, table of
// contents groups, page references both ways, a table with a spanning cell, borders and
// backgrounds, bullets, symbols, a picture and an image file beside the document.

#include "KVFOTestSupport.h"
#include "KVFO_Document.h"
#include "KVPIC_Picture.h"
#include "KVR_Color.h"

#include <string>

namespace kvfo_test {

// The picture's only colour, and the image file's.
constexpr KVR_Color FixturePictureColor(0, 128, 128);
constexpr KVR_Color FixtureSwatchColor(0, 0, 255);
constexpr int FixtureSwatchWidth = 40, FixtureSwatchHeight = 20; // pixels
extern const char *const FixtureDocumentName;

// A picture that fills its box with one colour.
class SolidPicture : public KVPIC_Picture {
public:
    SolidPicture(KVR_Color color, KVPIC_BBox box) : Color(color), Box(box) {}
    KVPIC_BBox GetAxisAlignedBoundingBoxInUserCoords() const override { return Box; }
    void RenderPicture(KVPIC_Canvas &canvas) const override;

private:
    KVR_Color Color;
    KVPIC_BBox Box;
};

// The fixture copied into a temporary folder with its image, read into a document named
// FixtureDocumentName whose image addresses resolve in that folder.
class FixtureDocument {
public:
    FixtureDocument();
    TemporaryFolder Folder;
    KVFO_Document Document;
};

// A document of the markup read against the document DTD.
KVFO_Document DocumentOf(const std::string &markup, const std::string &name = "Test document");
std::string ReadTextFile(const std::string &path);

} // namespace kvfo_test
