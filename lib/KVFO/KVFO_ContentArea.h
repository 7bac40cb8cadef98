#pragma once
// One rectangle of a laid-out page. An area knows the part of itself still free (its available
// portion), cuts strips off it or hands them out as child areas, holds the render objects placed
// in it, and links to the area where content flows on when it is full, which for a page's main
// area is the next page's main area, made on demand. Coordinates are millimetres, y up; every
// area measures its children and render objects from its own lower-left corner.

#include "KVFO_ExportDocumentToText_WordInfo.h"
#include "KVFO_Types.h"
#include "KVFO_Utils_TOC.h"
#include "KVPIC_Canvas.h"
#include "KVR_Color.h"
#include "KV_Array.h"
#include "KV_String.h"

#include <cstdint>

class KVFO_DistributionContext;
class KVFO_Page;
class KVFO_RenderObject;

struct KVFO_ContentAreaSearchResults {
    bool Found = false;
    // In page coordinates: the union of every area of the page that shows the id.
    KVFO_Rect BoundingRectangle;
};

class KVFO_ContentArea {
public:
    enum RenderStageType : int32_t { RenderStage_Content = 0, RenderStage_Border = 1 };
    enum ContentAreaFlagType : uint32_t {
        // With no next area yet, asking for one makes a new page.
        ContentAreaFlag_NewPageOnDemand = 1,
        ContentAreaFlag_FirstOnPage = 2,
        ContentAreaFlag_FirstInColumn = 4,
        // Set by SetBackgroundColor alone.
        ContentAreaFlag_BackgroundColorSet = 65536,
    };

    KVFO_ContentArea(KVFO_Page *page, KV_Rectangle<double> rectangle, uint32_t flags);
    KVFO_ContentArea(const KVFO_ContentArea &) = delete;
    KVFO_ContentArea &operator=(const KVFO_ContentArea &) = delete;
    // Frees the render objects, then the child areas.
    ~KVFO_ContentArea();
    static void DeleteChain(KVFO_RenderObject *&head);

    // The extent of the available portion.
    KVFO_Dist GetWidth() const { return Available.width; }
    KVFO_Dist GetHeight() const { return Available.height; }
    KVFO_Point GetSize() const { return KVFO_Point(Available.width, Available.height); }
    const KVFO_Rect &GetAvailablePortion() const { return Available; }
    const KVFO_Rect &GetRectangle() const { return Rectangle; }
    uint32_t GetFlags() const { return Flags; }
    KVFO_Page *GetContainingPage() const { return ContainingPage; }
    KVFO_ContentArea *GetNext() const { return Next; }
    KVFO_ContentArea *GetPrev() const { return Prev; }
    KVFO_ContentArea *GetFirstChild() const { return FirstChild; }
    KVFO_ContentArea *GetNextSibling() const { return NextSibling; }
    const KVFO_RenderObject *GetFirstRenderObject(RenderStageType stage) const;
    const KV_String &GetLinkTarget() const { return LinkTarget; }
    const KV_String &GetIds() const { return Ids; }
    KVR_Color GetBackgroundColor() const { return BackgroundColor; }

    // Every area counts as the largest of its chain.
    bool IsLargestContentAreaInChain() const { return true; }
    bool IsNextArea() const;

    // The object's rectangle is given relative to the available portion; it is moved into the
    // area's coordinates here. A null object is ignored.
    void AddRenderObject(KVFO_RenderObject *renderObject, RenderStageType stage);
    void SetBackgroundColor(const KVR_Color &color);
    KVFO_ContentArea *AddChildContentArea(KVFO_ContentArea *child);
    void SetLinkTarget(const KV_String &target) { LinkTarget = target; }
    void SetIds(const KV_String &ids) { Ids = ids; }

    // Cut a strip off the available portion and answer it; sizes never go below 0.
    KV_Rectangle<double> DiscardTop(double d);
    KV_Rectangle<double> DiscardBottom(double d);
    KV_Rectangle<double> DiscardLeft(double d);
    KV_Rectangle<double> DiscardRight(double d);
    KV_Rectangle<double> DiscardAll();
    KV_Rectangle<double> DiscardPortion(KV_Rectangle<double> portion);
    // The same cuts, each answering a new child area over the strip.
    KVFO_ContentArea *ReserveTop(double d);
    KVFO_ContentArea *ReserveBottom(double d);
    KVFO_ContentArea *ReserveLeft(double d);
    KVFO_ContentArea *ReserveRight(double d);
    KVFO_ContentArea *ReserveAll();
    KVFO_ContentArea *ReservePortion(KV_Rectangle<double> portion);
    // Child areas over part of the available portion, which stays as it was.
    KVFO_ContentArea *AccessTop(double d);
    KVFO_ContentArea *AccessBottom(double d);
    KVFO_ContentArea *AccessLeft(double d);
    KVFO_ContentArea *AccessRight(double d);
    KVFO_ContentArea *AccessTopLeft(KV_Point<double> size);
    KVFO_ContentArea *AccessBottomLeft(KV_Point<double> size);
    KVFO_ContentArea *AccessTopRight(KV_Point<double> size);
    KVFO_ContentArea *AccessBottomRight(KV_Point<double> size);
    // Exactly the rectangle, in this area's coordinates, not clipped.
    KVFO_ContentArea *AccessPortion(KV_Rectangle<double> portion);

    // Where content continues; null when it cannot.
    KVFO_ContentArea *GetNextArea(const TOCNameInfoType &names, KVFO_DistributionContext &context);
    KVFO_ContentArea *GetFirstAreaInNextColumn(const TOCNameInfoType &names,
                                               KVFO_DistributionContext &context);
    KVFO_ContentArea *GetFirstAreaOnNextPage(const TOCNameInfoType &names, KVFO_DistributionContext &context);
    KVFO_ContentArea *GetFirstAreaOnNextEvenPage(const TOCNameInfoType &names,
                                                 KVFO_DistributionContext &context);
    KVFO_ContentArea *GetFirstAreaOnNextOddPage(const TOCNameInfoType &names,
                                                KVFO_DistributionContext &context);

    // The origins are those of the parent on the canvas; areas off the canvas are skipped with
    // their whole subtree.
    void RenderBackground(KVPIC_Canvas &canvas, KV_Point<double> parentOrigin, KVR_Color colorBeneath) const;
    void Render(KVPIC_Canvas &canvas, KV_Point<double> parentOrigin, RenderStageType stage) const;

    void SearchForContentAreaById(const KV_String &id, KVFO_ContentAreaSearchResults &results,
                                  KV_Point<double> parentOrigin) const;
    void SearchForContentAreaByIdImp(const KV_String &key, KVFO_ContentAreaSearchResults &results,
                                     KV_Point<double> parentOrigin) const;
    void CollectWordInfo(KV_AutosizeArray<KVFO_ExportDocumentToText_WordInfo> &words, int32_t &counter,
                         KV_Point<double> parentOrigin) const;

private:
    friend class KVFO_Page;

    KVFO_ContentArea *NewChild(const KV_Rectangle<double> &rectangle);
    KVFO_ContentArea *FollowUntil(uint32_t flag, const TOCNameInfoType &names,
                                  KVFO_DistributionContext &context);
    KVFO_ContentArea *SkipToParity(bool skipWhenEven, const TOCNameInfoType &names,
                                   KVFO_DistributionContext &context);
    KVFO_Rect AbsoluteRectangle(KV_Point<double> parentOrigin) const;
    bool IsOnCanvas(KVPIC_Canvas &canvas, const KVFO_Rect &absolute) const;

    KVFO_Page *ContainingPage;
    KVFO_Rect Rectangle;
    KVFO_Rect Available;
    KVR_Color BackgroundColor = KVR_Black;
    uint32_t Flags;
    KVFO_ContentArea *Next = nullptr;
    KVFO_ContentArea *Prev = nullptr;
    KVFO_ContentArea *FirstChild = nullptr;
    KVFO_ContentArea *NextSibling = nullptr;
    KVFO_RenderObject *RenderObjects[2] = {nullptr, nullptr};
    KV_String LinkTarget;
    KV_String Ids;
};
