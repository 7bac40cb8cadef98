#pragma once
// The control that shows one formatted document in a window: the document is laid out as one long
// page as wide as the control (or as a target width), drawn in the screen's colours and scrolled
// with two scroll bars whose units are screen pixels, while the public scroll positions are
// millimetres of the page (y upward from the page's bottom edge). Clicks on links jump inside the
// document, run the program's own link schemes or open the target with the shell. The control
// answers the print, preview, page-setup and export commands for its document.

#include "KVFO_ContentArea.h"
#include "KVFO_Document.h"
#include "KVFO_DocumentRenderer.h"
#include "KVF_ControlGlyph.h"
#include "KV_Functor.h"
#include "KV_Point.h"
#include "KV_Rectangle.h"
#include "KV_String.h"

#include <cstdint>

class KVPIC_Canvas;
class KVF_VerticalScrollBarGlyph;
class KVF_HorizontalScrollBarGlyph;

class KVFOxKVF_DocumentDisplayGlyph : public KVF_ControlGlyph {
public:
    enum LayoutMethodType : int32_t {
        FillAvailableSpace = 0,
        PreferTargetWidth = 1,
        FixedTargetWidth = 2,
    };
    enum JumpElementVerticalPlacementType : int32_t {
        PlaceAtTop = 0,
        PlaceAtCenter = 1,
    };
    enum NewInputDocumentClassificationType : int32_t {
        UnrelatedDocument = 0,
        RevisedDocument = 1,
    };
    using IdCallbackType = KV_Functor<void, const KV_String &>;
    using FollowLinkCallbackType = KV_Functor<bool, const KV_String &>;

    explicit KVFOxKVF_DocumentDisplayGlyph(const KVFO_Document &document);
    ~KVFOxKVF_DocumentDisplayGlyph() override;

    // Set-up; the layout settings take effect at the next layout.
    void SetTargetWidthAsScreenFraction(double F);
    void SetLayoutMethod(LayoutMethodType method) { LayoutMethod = method; }
    LayoutMethodType GetLayoutMethod() const { return LayoutMethod; }
    double GetTargetWidth() const { return TargetWidth; }
    void SetMargins(KV_Point<int32_t> margins);
    void SetMargins(int32_t left, int32_t right, int32_t bottom, int32_t top);
    void SetFollowLinkCallback(const FollowLinkCallbackType &callback) { FollowLinkFunctor = callback; }
    void SetIdJumpCallback(const IdCallbackType &callback) { IdJumpFunctor = callback; }
    void SetFailedIdJumpCallback(const IdCallbackType &callback) { FailedIdJumpFunctor = callback; }
    void SetInternalJumpPendingCallback(const KV_Functor<void> &callback) {
        InternalJumpPendingFunctor = callback;
    }
    // Positions the next drawing applies, once; an id wins over a scroll amount.
    void SetInitialIdToDisplay(const KV_String &id, JumpElementVerticalPlacementType placement);
    void SetInitialScrollAmountInMillimeters(KV_Point<double> amount) { InitialScrollAmount = amount; }

    // The document.
    void SetInputDocument(const KVFO_Document &document, NewInputDocumentClassificationType classification);
    // Shows the text as it is, in a fixed-pitch font.
    void SetInputDocumentFromFixedPitchText(const KV_String &text);
    const KVFO_Document &GetInputDocument() const { return Renderer.GetInputDocument(); }
    static KVFO_Document GetDummyDefaultDocument();
    const KVFO_DocumentRenderer &GetRenderer() const { return Renderer; }

    // Geometry and scrolling. Display rectangles are in the glyph's own coordinates; client points
    // in the window's client coordinates.
    KV_Point<double> GetPixelToMillimeterScalingFactor() const;
    KV_Point<int32_t> GetDocumentSizeInPixels() const;
    KV_Rectangle<int32_t> GetDocumentDisplayRectInCanvasCoords() const;
    KV_Point<double> GetDocumentDisplaySizeInMillimeters() const;
    bool DocumentFitsVertically() const;
    bool DocumentFitsHorizontally() const;
    bool IsVerticalScrollBarShown() const { return VerticalScrollBarShown; }
    bool IsHorizontalScrollBarShown() const { return HorizontalScrollBarShown; }
    KVF_VerticalScrollBarGlyph *GetVerticalScrollBar() const { return VerticalScrollBar; }
    KVF_HorizontalScrollBarGlyph *GetHorizontalScrollBar() const { return HorizontalScrollBar; }
    KV_Point<double> GetScrollAmountInMillimeters() const;
    void SetScrollAmountInMillimeters(KV_Point<double> amount);
    KV_Point<double> GetRenderOffset() const;
    KV_Point<double> ClientToPage(KV_Point<int32_t> point) const;
    KV_Point<int32_t> PageToClient(KV_Point<double> point) const;

    void ScrollLineUp(int32_t n);
    void ScrollLineDown(int32_t n);
    void ScrollPageUp();
    void ScrollPageDown();
    void ScrollToTop();
    void ScrollToBottom();
    void ScrollLineLeft();
    void ScrollLineRight();
    void ScrollPageLeft();
    void ScrollPageRight();
    void ScrollToHorizontalBegin();
    void ScrollToHorizontalEnd();

    // Links and jumps.
    KV_String FindLinkTargetAtPoint(KV_Point<int32_t> clientPoint) const;
    bool IsLinkTargetAtPoint(KV_Point<int32_t> clientPoint) const;
    virtual void FollowLink(const KV_String &target);
    void JumpToElementWithID(const KV_String &id, bool invokeCallbacks,
                             JumpElementVerticalPlacementType placement);
    void SearchForContentAreaById(const KV_String &id, KVFO_ContentAreaSearchResults &results) const;
    static void GenerateFailedJumpAlert();

    // Requests.
    void HandlePrintRequest(bool displayPrintDialogBox);
    void HandlePrintPreviewRequest();
    void HandleExportDocumentRequest();

    void DrawSelf(KVF_Canvas &canvas) override;
    void UpdateMyDesiredSize() override;
    void AcceptLayout() override;
    void HandleCommand(KVF_CommandMessage &message, bool secondTry) override;
    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;
    void HandleUpdate(KVF_UpdateMessage &message, bool secondTry) override;
    void HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) override;
    void HandleMouseLeftUp(KVF_LeftUpMouseMessage &message, bool secondTry) override;
    void HandleMouseMiddleDown(KVF_MiddleDownMouseMessage &message, bool secondTry) override;
    void HandleMouseWheel(KVF_WheelMouseMessage &message, bool secondTry) override;
    void HandleMouseSetCursor(KVF_SetCursorMouseMessage &message, bool secondTry) override;
    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override;

private:
    struct MarginsType {
        int32_t LeftMargin;
        int32_t RightMargin;
        int32_t BottomMargin;
        int32_t TopMargin;
    };

    // Lays the document out on the canvas at a width and height in pixels: a width of 0 or less
    // takes the display width, a height of 0 or less makes one page as long as the content.
    void Repaginate(KVPIC_Canvas &canvas, double width, double height);
    KV_Rectangle<int32_t> InsideBorder() const;
    int32_t VerticalSlider() const;
    int32_t HorizontalSlider() const;
    void LayOutScrollBars();
    void DragScroll(KV_Point<double> lines);
    bool PerformKey(const KVF_DownKeyMessage &message);

    KVFO_DocumentRenderer Renderer;
    KVF_VerticalScrollBarGlyph *VerticalScrollBar;
    KVF_HorizontalScrollBarGlyph *HorizontalScrollBar;
    KV_Point<int32_t> LineScrollAmount;
    bool VerticalScrollBarShown = false;
    bool HorizontalScrollBarShown = false;
    MarginsType Margins;
    LayoutMethodType LayoutMethod = FillAvailableSpace;
    double TargetWidth;
    KV_String InitialIdToDisplay;
    JumpElementVerticalPlacementType InitialIdPlacement = PlaceAtTop;
    KV_Point<double> InitialScrollAmount;
    IdCallbackType IdJumpFunctor;
    IdCallbackType FailedIdJumpFunctor;
    KV_Functor<void> InternalJumpPendingFunctor;
    FollowLinkCallbackType FollowLinkFunctor;
    bool HasBeenLaidOut = false;
};
