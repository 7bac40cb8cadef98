#pragma once
// The inline pieces of a paragraph: runs of text, field and page-reference texts, images,
// pictures, fixed spaces, inline blocks and error placeholders, chained in paragraph order. Line
// breaking asks each for its width and height ranges, where its baseline lies and how much space
// follows it; once a line is placed, each adds its render objects to the area of its place.

#include "KVFO_Block.h"
#include "KVFO_FormattingOptions.h"
#include "KVFO_FormattingOptionsCollector.h"
#include "KVFO_ParseDocument_StandardOptions.h"
#include "KVFO_TextFixupDictionary.h"
#include "KVFO_Types.h"
#include "KVIMG_ColorQuantization.h"
#include "KVIMG_Image.h"
#include "KVPIC_Picture.h"
#include "KV_CountedPtr.h"
#include "KV_String.h"
#include "KV_URI.h"

#include <cstdint>

class KVFO_ContentArea;
class KVFO_DistributionContext;
class KVFO_ExportDocumentToHTML_ExportContext;

class KVFO_FlowObject {
public:
    using SizeLimitsType = KVFO_Block::SizeLimitsType;
    using WordBreakType = KVFO_FormattingOptions::WordBreakType;
    // What follows the object on its line.
    enum TrailingSpaceType : int32_t {
        // A word space: an escapement that full justification stretches.
        TrailingSpace_Stretchable = 0,
        // An escapement that keeps its width.
        TrailingSpace_Fixed = 1,
        // Nothing.
        TrailingSpace_None = 2,
    };

    KVFO_FlowObject(KVFO_DistributionContext &context, const KVFO_FormattingOptions &options);
    KVFO_FlowObject(const KVFO_FlowObject &) = delete;
    KVFO_FlowObject &operator=(const KVFO_FlowObject &) = delete;
    virtual ~KVFO_FlowObject() = default;

    // A negative height means none is given.
    virtual SizeLimitsType GetWidthLimits(KVFO_Dist height) const;
    virtual SizeLimitsType GetHeightLimits(SizeLimitsType widthLimits) const;
    // The lower-case letters' height, and the part below the baseline, as fractions of the height.
    virtual double GetXHeightFraction() const;
    virtual double GetDescendFraction() const;
    virtual void AddRenderObject(KVFO_ContentArea *area, const KVFO_Rect &rectangle);
    virtual void CollectFormattingOptions(KVFO_FormattingOptionsCollector &collector) const;
    virtual void PerformFieldFixups(const KVFO_TextFixupDictionary &dictionary);
    // What the object writes into a paragraph of an HTML export; nothing by default.
    virtual void ExportToHTML(KVFO_ExportDocumentToHTML_ExportContext &context,
                              KVFO_ExportStageType stage) const;

    // The space that follows when another object follows on the same line: the smaller of this
    // and the next object's space width.
    KVFO_Dist GetTrailingHorizontalEscapement() const;
    KVFO_Dist GetExternalLeading() const;

    const KVFO_FormattingOptions &GetFormattingOptions() const { return Options; }
    KVFO_DistributionContext &GetDistributionContext() const { return Context; }
    KVFO_FlowObject *GetNext() const { return Next; }
    void SetNext(KVFO_FlowObject *next) { Next = next; }
    WordBreakType GetWordBreakAfter() const { return WordBreakAfter; }
    void SetWordBreakAfter(WordBreakType wordBreak) { WordBreakAfter = wordBreak; }
    TrailingSpaceType GetTrailingSpace() const { return TrailingSpace; }
    void SetTrailingSpace(TrailingSpaceType trailingSpace) { TrailingSpace = trailingSpace; }

private:
    KVFO_DistributionContext &Context;
    KVFO_FormattingOptions Options;
    KVFO_FlowObject *Next = nullptr;
    WordBreakType WordBreakAfter;
    TrailingSpaceType TrailingSpace = TrailingSpace_Stretchable;
};

class KVFO_FlowObject_Text : public KVFO_FlowObject {
public:
    KVFO_FlowObject_Text(KVFO_DistributionContext &context, const KVFO_FormattingOptions &options,
                         const KV_String &text);
    // Both limits are the text's width in its font on the layout canvas: text never stretches.
    SizeLimitsType GetWidthLimits(KVFO_Dist height) const override;
    SizeLimitsType GetHeightLimits(SizeLimitsType widthLimits) const override;
    double GetXHeightFraction() const override;
    double GetDescendFraction() const override;
    void AddRenderObject(KVFO_ContentArea *area, const KVFO_Rect &rectangle) override;

    const KV_String &GetText() const { return Text; }
    void SetText(const KV_String &text);
    void ExportToHTML(KVFO_ExportDocumentToHTML_ExportContext &context,
                      KVFO_ExportStageType stage) const override;

private:
    KV_String Text;
    // The measured width; negative until measured.
    mutable KVFO_Dist Width = -1;
};

// A kvfo_field: its text comes from the field dictionary.
class KVFO_FlowObject_FixupText : public KVFO_FlowObject_Text {
public:
    KVFO_FlowObject_FixupText(KVFO_DistributionContext &context, const KVFO_FormattingOptions &options,
                              const KV_String &fixupKey);
    void PerformFieldFixups(const KVFO_TextFixupDictionary &dictionary) override;

private:
    KV_String FixupKey;
};

// A kvfo_pageref: measured by a placeholder wide enough for any page number, filled in on its
// render object once every page is known.
class KVFO_FlowObject_PageRefFixupText : public KVFO_FlowObject_Text {
public:
    static const KV_String PlaceholderText;

    KVFO_FlowObject_PageRefFixupText(KVFO_DistributionContext &context, const KVFO_FormattingOptions &options,
                                     const KV_String &targetId);
    void AddRenderObject(KVFO_ContentArea *area, const KVFO_Rect &rectangle) override;
    // The number is known only in pages.
    void ExportToHTML(KVFO_ExportDocumentToHTML_ExportContext &context,
                      KVFO_ExportStageType stage) const override;

private:
    KV_String FixupKey;
};

// The inline objects whose size markup gives (images, pictures, error boxes): fixed by the box's
// aspect ratio when it has one, else free within its minimum and maximum; they sit on the baseline.
class KVFO_FlowObject_Boxed : public KVFO_FlowObject {
public:
    KVFO_FlowObject_Boxed(KVFO_DistributionContext &context, const KVFO_FormattingOptions &options,
                          const KVFO_BoxSizeType &boxSize);
    SizeLimitsType GetWidthLimits(KVFO_Dist height) const override;
    SizeLimitsType GetHeightLimits(SizeLimitsType widthLimits) const override;
    double GetXHeightFraction() const override;
    double GetDescendFraction() const override;
    const KVFO_BoxSizeType &GetBoxSize() const { return BoxSize; }

private:
    KVFO_BoxSizeType BoxSize;
};

class KVFO_FlowObject_Img : public KVFO_FlowObject_Boxed {
public:
    KVFO_FlowObject_Img(KVFO_DistributionContext &context, const KVFO_FormattingOptions &options,
                        const KV_AbsoluteURI &uri, const KVFO_BoxSizeType &boxSize, bool resample,
                        const KVIMG_ColorTransformation &transformation);
    // An image whose displayed pixel size the imaging kit cannot make is shown as an error frame.
    void AddRenderObject(KVFO_ContentArea *area, const KVFO_Rect &rectangle) override;

    // The pixel size the image cache resamples to for a display size in millimetres, or (0, 0)
    // to draw the stored pixels; (-1, -1) for a size beyond what an image can hold.
    KVIMG_Size GetDisplayedImageSizeInPixels(KVFO_Point size) const;
    void ExportToHTML(KVFO_ExportDocumentToHTML_ExportContext &context,
                      KVFO_ExportStageType stage) const override;

private:
    KV_AbsoluteURI URI;
    bool Resample;
    KVIMG_ColorTransformation ColorTransformation;
};

class KVFO_FlowObject_Picture : public KVFO_FlowObject_Boxed {
public:
    KVFO_FlowObject_Picture(KVFO_DistributionContext &context, const KVFO_FormattingOptions &options,
                            const KV_CountedPtr<const KVPIC_Picture> &picture,
                            const KVFO_BoxSizeType &boxSize);
    void AddRenderObject(KVFO_ContentArea *area, const KVFO_Rect &rectangle) override;
    void ExportToHTML(KVFO_ExportDocumentToHTML_ExportContext &context,
                      KVFO_ExportStageType stage) const override;

private:
    KV_CountedPtr<const KVPIC_Picture> Picture;
};

class KVFO_FlowObject_Space : public KVFO_FlowObject {
public:
    KVFO_FlowObject_Space(KVFO_DistributionContext &context, const KVFO_FormattingOptions &options,
                          KVFO_Dist width);
    SizeLimitsType GetWidthLimits(KVFO_Dist height) const override;
    SizeLimitsType GetHeightLimits(SizeLimitsType widthLimits) const override;
    void AddRenderObject(KVFO_ContentArea *area, const KVFO_Rect &rectangle) override;
    void ExportToHTML(KVFO_ExportDocumentToHTML_ExportContext &context,
                      KVFO_ExportStageType stage) const override;

private:
    KVFO_Dist Width;
};

// A block (an inline table) set inside a line; the object owns it.
class KVFO_FlowObject_Block : public KVFO_FlowObject {
public:
    KVFO_FlowObject_Block(KVFO_DistributionContext &context, const KVFO_FormattingOptions &options,
                          KVFO_Block *block);
    ~KVFO_FlowObject_Block() override;
    SizeLimitsType GetWidthLimits(KVFO_Dist height) const override;
    SizeLimitsType GetHeightLimits(SizeLimitsType widthLimits) const override;
    double GetXHeightFraction() const override;
    double GetDescendFraction() const override;
    void AddRenderObject(KVFO_ContentArea *area, const KVFO_Rect &rectangle) override;
    void CollectFormattingOptions(KVFO_FormattingOptionsCollector &collector) const override;
    void PerformFieldFixups(const KVFO_TextFixupDictionary &dictionary) override;
    void ExportToHTML(KVFO_ExportDocumentToHTML_ExportContext &context,
                      KVFO_ExportStageType stage) const override;

private:
    KVFO_Block *Block;
};

// Stands for an image that cannot be read or a picture the document does not hold.
class KVFO_FlowObject_Error : public KVFO_FlowObject_Boxed {
public:
    using KVFO_FlowObject_Boxed::KVFO_FlowObject_Boxed;
    void AddRenderObject(KVFO_ContentArea *area, const KVFO_Rect &rectangle) override;
    void ExportToHTML(KVFO_ExportDocumentToHTML_ExportContext &context,
                      KVFO_ExportStageType stage) const override;
};
