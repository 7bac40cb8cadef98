#pragma once
// The builder through which producers make documents: markup is written into the stream with the
// text formatter's output operators (unchecked and unescaped), pictures are inserted under
// generated names, and GetDocument reads the text written so far into the stream's document.

#include "KVFO_Document.h"
#include "KVFO_Types.h"
#include "KVR_AbstractFont.h"
#include "KVR_Color.h"
#include "KVXML_Tree.h"
#include "KV_StringStream.h"

class KVFO_DocumentStream : public KV_StringStream {
public:
    // How text that the document engine writes itself is escaped: markup characters, control
    // characters other than tab, line feed and carriage return, and 8-bit characters become
    // decimal character references.
    static constexpr uint32_t TextEncodingFlags =
        KVXML_Encode_LessThan | KVXML_Encode_GreaterThan | KVXML_Encode_Ampersand | KVXML_Encode_Apostrophe |
        KVXML_Encode_Quote | KVXML_Encode_OtherControls | KVXML_Encode_HighCharacters;

    KVFO_DocumentStream() = default;
    KVFO_DocumentStream(const KVFO_DocumentStream &) = delete;
    KVFO_DocumentStream &operator=(const KVFO_DocumentStream &) = delete;

    void SetName(const KV_String &name) { Document.SetName(name); }
    void SetSelectionPageNumbers(int32_t aMinPageNumber, int32_t aMaxPageNumber) {
        Document.SetSelectionPageNumbers(aMinPageNumber, aMaxPageNumber);
    }
    void AddPicture(const KV_String &name, const KVPIC_Picture *picture) {
        Document.AddPicture(name, picture);
    }
    void AddPicture(const KV_String &name, const KVPIC_Picture &picture) {
        Document.AddPicture(name, picture);
    }

    // Reads the whole text written so far and returns the document. A text that does not read
    // throws the XML reader's exception and leaves the stream's document as it was.
    KVFO_Document GetDocument() const;
    void ParseDocSource() const;

    // "X" and the next number of a process-wide count: "X1" first.
    static KV_String GenerateUniqueName();

    // Add the picture under a generated name and write its kvfo_picture element. A wanted width
    // or height of 0 allows any size; a maximum of 0 pins the size to the wanted one.
    void InsertPicture(const KVPIC_Picture *picture, KVFO_Dist width, KVFO_Dist height, KVFO_Dist maxWidth,
                       KVFO_Dist maxHeight);
    void InsertPicture(const KVPIC_Picture &picture, KVFO_Dist width, KVFO_Dist height, KVFO_Dist maxWidth,
                       KVFO_Dist maxHeight);

    // Attribute text for the start tag the caller has open.
    void InsertFontAttributes(const KVR_AbstractFont &font);
    void InsertTextColorAttribute(const KVR_Color &color);
    void InsertBackgroundColorAttribute(const KVR_Color &color);
    void InsertCellBorderColorAttribute(const KVR_Color &color);

private:
    void WritePictureElement(const KV_String &name, KVFO_Dist width, KVFO_Dist height, KVFO_Dist maxWidth,
                             KVFO_Dist maxHeight);
    void WriteColorAttribute(const char *attribute, const KVR_Color &color);

    mutable KVFO_Document Document;
};
