/*
 * Builds documents from markup text. Producers append to the stream, while pictures and the name
 * go directly into a document held beside the text. Asking for the document parses the whole text
 * again and stores the tree, so the markup must be complete at that moment. Writing may go on
 * afterwards, and documents returned earlier keep their trees.
 */
#include "KVFO_DocumentStream.h"

#include "KVFO_GetDocumentDTD.h"
#include "KVXML_Reader.h"
#include "KVXML_Tree.h"

#include <algorithm>

namespace {

// Shared by all streams, so that names from different streams do not collide. It is a plain
// integer: generate names on one thread at a time.
int32_t GUIDCount = 0;

// No wanted size means any size; a wanted size without a maximum is exact.
constexpr double SmallestSize = 0.001;
constexpr double UnboundedSize = 999999999;

// Changes both values in place. Wanted 0 and maximum 0 become 0.001 and 999999999; 0 and 50 become
// 0.001 and 50; 30 and 0 become 30 and 30; 30 and 50 stay.
void ApplySizeLimits(double &wanted, double &maximum) {
    if (wanted <= SmallestSize) {
        wanted = SmallestSize;
        if (maximum <= SmallestSize)
            maximum = UnboundedSize;
    } else if (maximum <= SmallestSize)
        maximum = wanted;
}

} // namespace

KVFO_Document KVFO_DocumentStream::GetDocument() const {
    ParseDocSource();
    return Document;
}

void KVFO_DocumentStream::ParseDocSource() const {
    KVXML_Reader reader(static_cast<const KV_String &>(*this), KV_String());
    reader.SetDTD(KVFO_GetDocumentDTD());
    // Read finishes before the setter is entered, so an exception leaves the old tree. The setter
    // splits the representation if a returned document still shares it.
    Document.SetFormattingObjectsTree(reader.Read());
}

KV_String KVFO_DocumentStream::GenerateUniqueName() {
    ++GUIDCount;
    KV_StringStream name;
    name << "X" << GUIDCount;
    return name;
}

void KVFO_DocumentStream::InsertPicture(const KVPIC_Picture *picture, KVFO_Dist width, KVFO_Dist height,
                                        KVFO_Dist maxWidth, KVFO_Dist maxHeight) {
    const KV_String name = GenerateUniqueName();
    AddPicture(name, picture);
    WritePictureElement(name, width, height, maxWidth, maxHeight);
}

void KVFO_DocumentStream::InsertPicture(const KVPIC_Picture &picture, KVFO_Dist width, KVFO_Dist height,
                                        KVFO_Dist maxWidth, KVFO_Dist maxHeight) {
    const KV_String name = GenerateUniqueName();
    AddPicture(name, picture);
    WritePictureElement(name, width, height, maxWidth, maxHeight);
}

void KVFO_DocumentStream::WritePictureElement(const KV_String &name, KVFO_Dist width, KVFO_Dist height,
                                              KVFO_Dist maxWidth, KVFO_Dist maxHeight) {
    ApplySizeLimits(width, maxWidth);
    ApplySizeLimits(height, maxHeight);
    *this << "<kvfo_picture name='" << name << "'";
    // A maximum below the wanted size gives way to it: 30 with a maximum of 20 is written as
    // exactly 30. 30 with 50 becomes a range.
    const double m = std::max(width, maxWidth);
    if (width == m)
        *this << " width = '" << width << " mm'";
    else
        *this << " min_width='" << width << " mm' max_width='" << m << " mm'";
    const double n = std::max(height, maxHeight);
    if (height == n)
        *this << " height = '" << height << " mm'";
    else
        *this << " min_height='" << height << " mm' max_height='" << n << " mm'";
    *this << "/>";
}

// Just the weight 400 is written as normal; other weights become bold. The spaces around each
// attribute let calls follow one another within a tag.
void KVFO_DocumentStream::InsertFontAttributes(const KVR_AbstractFont &font) {
    // The typeface is escaped as document text is, so that a name with an apostrophe, "&" or
    // "<" still reads; ordinary names are written unchanged.
    *this << " font_typeface='" << KVXML_EncodeSpecialCharacters(font.GetTypeface(), TextEncodingFlags)
          << "' ";
    *this << " font_height='" << double(font.GetHeightInPoints()) << " pt' ";
    *this << " font_weight='" << (font.GetWeight() == 400 ? "normal" : "bold") << "' ";
    *this << " font_italic='" << (font.GetItalicStyle() != 0 ? "true" : "false") << "' ";
}

void KVFO_DocumentStream::WriteColorAttribute(const char *attribute, const KVR_Color &color) {
    *this << " " << attribute << "='" << color.GetWebName() << "' ";
}

void KVFO_DocumentStream::InsertTextColorAttribute(const KVR_Color &color) {
    WriteColorAttribute("text_color", color);
}

void KVFO_DocumentStream::InsertBackgroundColorAttribute(const KVR_Color &color) {
    WriteColorAttribute("background_color", color);
}

void KVFO_DocumentStream::InsertCellBorderColorAttribute(const KVR_Color &color) {
    WriteColorAttribute("cell_border_color", color);
}
