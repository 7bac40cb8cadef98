#pragma once
// What a content area of a laid-out page shows: texts, page-reference texts, images, pictures,
// lines and error frames, each with the options of the object that made it and a rectangle in
// the area's coordinates (millimetres, y up). The area owns its render objects, links them in a
// list and asks each to draw itself at the area's position on the canvas.

#include "KVCG_Line.h"
#include "KVFO_Cache.h"
#include "KVFO_ExportDocumentToText_WordInfo.h"
#include "KVFO_FormattingOptions.h"
#include "KVFO_Types.h"
#include "KVIMG_ColorQuantization.h"
#include "KVPIC_Canvas.h"
#include "KVPIC_Picture.h"
#include "KVR_Color.h"
#include "KV_Array.h"
#include "KV_CountedPtr.h"
#include "KV_String.h"
#include "KV_URI.h"

#include <cstdint>

class KVFO_RenderObject {
public:
    KVFO_RenderObject(const KVFO_FormattingOptions &options, const KVFO_Rect &rectangle);
    KVFO_RenderObject(const KVFO_RenderObject &) = delete;
    KVFO_RenderObject &operator=(const KVFO_RenderObject &) = delete;
    virtual ~KVFO_RenderObject() = default;

    // The point is the position of the owning area's lower-left corner on the canvas. The plain
    // render object stands for a block kind that cannot draw itself: a crossed box.
    virtual void Render(KVPIC_Canvas &canvas, KVFO_Point areaOrigin) const;
    // Appends the object's words at index counter and advances the counter; only texts have any.
    virtual void CollectWordInfo(KV_AutosizeArray<KVFO_ExportDocumentToText_WordInfo> &words,
                                 int32_t &counter, KV_Point<double> areaOrigin) const;

    const KVFO_FormattingOptions &GetFormattingOptions() const { return Options; }
    const KVFO_Rect &GetRectangle() const { return Rectangle; }

protected:
    // The rectangle moved to the area's position.
    KVFO_Rect GetAbsoluteRectangle(KVFO_Point areaOrigin) const;

private:
    friend class KVFO_ContentArea;

    KVFO_FormattingOptions Options;
    KVFO_Rect Rectangle;

public:
    // The next object of the owning area's list; the area links and frees the list.
    KVFO_RenderObject *NextSibling = nullptr;
};

class KVFO_RenderObject_Text : public KVFO_RenderObject {
public:
    KVFO_RenderObject_Text(const KVFO_FormattingOptions &options, const KVFO_Rect &rectangle,
                           const KV_String &text);
    void Render(KVPIC_Canvas &canvas, KVFO_Point areaOrigin) const override;
    void CollectWordInfo(KV_AutosizeArray<KVFO_ExportDocumentToText_WordInfo> &words, int32_t &counter,
                         KV_Point<double> areaOrigin) const override;
    const KV_String &GetText() const { return Text; }

private:
    KV_String Text;
};

// A page number that is known only once every page is made; it holds the measuring text until
// the context fills it in, and is drawn aligned inside the room measured for that text.
class KVFO_RenderObject_Text_PageRefFixup : public KVFO_RenderObject {
public:
    KVFO_RenderObject_Text_PageRefFixup(const KVFO_FormattingOptions &options, const KVFO_Rect &rectangle,
                                        const KV_String &text, const KV_String &fixupKey);
    void Render(KVPIC_Canvas &canvas, KVFO_Point areaOrigin) const override;
    const KV_String &GetFixupKey() const { return FixupKey; }
    const KV_String &GetText() const { return Text; }
    void SetText(const KV_String &text) { Text = text; }

private:
    KV_String Text;
    KV_String FixupKey;
};

class KVFO_RenderObject_Img : public KVFO_RenderObject {
public:
    // A pixel size of (0, 0) draws the image from its own pixels.
    KVFO_RenderObject_Img(const KVFO_FormattingOptions &options, const KVFO_Rect &rectangle,
                          const KV_CountedPtr<KVFO_Cache> &imageCache, const KV_AbsoluteURI &uri,
                          const KV_Point<int32_t> &pixelSize,
                          const KVIMG_ColorTransformation &transformation);
    void Render(KVPIC_Canvas &canvas, KVFO_Point areaOrigin) const override;

private:
    KV_CountedPtr<KVFO_Cache> ImageCache;
    KV_AbsoluteURI URI;
    KV_Point<int32_t> PixelSize;
    KVIMG_ColorTransformation ColorTransformation;
};

class KVFO_RenderObject_Picture : public KVFO_RenderObject {
public:
    KVFO_RenderObject_Picture(const KVFO_FormattingOptions &options, const KVFO_Rect &rectangle,
                              const KV_CountedPtr<const KVPIC_Picture> &picture);
    // Also lets a picture that takes part in layout arrange itself for the rectangle on the canvas.
    KVFO_RenderObject_Picture(const KVFO_FormattingOptions &options, const KVFO_Rect &rectangle,
                              const KV_CountedPtr<const KVPIC_Picture> &picture, KVPIC_Canvas &canvas);
    void Render(KVPIC_Canvas &canvas, KVFO_Point areaOrigin) const override;

private:
    KV_CountedPtr<const KVPIC_Picture> Picture;
};

class KVFO_RenderObject_Line : public KVFO_RenderObject {
public:
    // The line's points are in the area's coordinates, like the rectangle.
    KVFO_RenderObject_Line(const KVFO_FormattingOptions &options, const KVFO_Rect &rectangle,
                           const KVCG_Line &line, KVFO_Dist lineWidth, KVR_Color color);
    void Render(KVPIC_Canvas &canvas, KVFO_Point areaOrigin) const override;
    const KVCG_Line &GetLine() const { return Line; }
    KVFO_Dist GetLineWidth() const { return LineWidth; }

private:
    KVCG_Line Line;
    KVFO_Dist LineWidth;
    KVR_Color Color;
};

// An image or picture that could not be shown: a thin frame with the error image at its centre.
class KVFO_RenderObject_Error : public KVFO_RenderObject {
public:
    static constexpr KVFO_Dist FrameInset = 0.11;
    static constexpr KVFO_Dist FrameLineWidth = 0.1;

    using KVFO_RenderObject::KVFO_RenderObject;
    void Render(KVPIC_Canvas &canvas, KVFO_Point areaOrigin) const override;
};
