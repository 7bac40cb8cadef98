#pragma once
// KVPICxKVF_PictureGlyph shows one picture in a control and lets the user look around in it. The
// view is the affine transformation from the picture's user coordinates to the canvas, which is
// measured in millimetres from the lower-left corner of the picture area (y upwards); client
// coordinates are the window's pixels (y downwards). The control opens at a home view that fits
// the whole picture with a margin, keeps the user point at its centre through resizes, zooms about
// fixed points, pans and scrolls; every mouse, wheel and key event goes to the one current mouse
// tool of the program. A picture that asks for a later redraw (tiles still arriving, say) is drawn
// again when its delay has passed. The control keeps the picture it last drew whole: a pan by whole
// pixels, with nothing else changed, moves the kept picture and draws only the strips it uncovers,
// unless the picture placed anything against the canvas's edges. The moved picture can differ from
// one drawn whole at the new view by a pixel here and there (points that fell on a pixel's edge,
// lines cut where the old view ended), so once the pans have stopped for a moment the picture is
// drawn whole again.

#include "KVCG_AffineTransformation.h"
#include "KVF_ControlGlyph.h"
#include "KVF_StandardCommands.h"
#include "KVPIC_Canvas.h"
#include "KVPIC_Picture.h"
#include "KVPIC_Types.h"
#include "KV_FileName.h"

#include <functional>
#include <memory>

class KV_Timer;
class KVPICxKVF_ImageExporter;
class KVPICxKVF_PictureGlyphMouseTool;

class KVPICxKVF_PictureGlyph : public KVF_ControlGlyph {
public:
    enum InteractionModeType : int32_t {
        InteractionMode_Interactive = 0,
        // Not focusable; mouse, wheel, cursor, key, command and update handlers do nothing.
        InteractionMode_DisplayOnly = 1,
    };
    enum CoordSystemType : int32_t {
        CoordSystem_Canvas = 0,
        CoordSystem_User = 1,
    };
    enum HandleAutomaticHomeViewMarginMethodType : int32_t {
        HomeViewMargin_WholeArea = 0,
        HomeViewMargin_InsideMargin = 1,
    };
    enum ScrollDirectionType : int32_t {
        ScrollDirection_Left = 0,
        ScrollDirection_Right = 1,
        ScrollDirection_Up = 2,
        ScrollDirection_Down = 3,
    };
    enum ScrollAmountType : int32_t {
        ScrollAmount_Large = 0, // 0.9 of the canvas extent
        ScrollAmount_Small = 1, // 0.1 of the canvas extent
    };
    enum UserActivityType : int32_t {
        UserActivity_Panning = 0,
        UserActivity_ZoomingByFactor = 1,
        UserActivity_ZoomingToArea = 2,
    };
    // How long after the last pan the moved picture is drawn whole again.
    static constexpr int64_t PanSettleMilliseconds = 250;

    enum ImageExportDestinationType : int32_t {
        ImageExportDestination_ImageFile = 0,
        ImageExportDestination_Clipboard = 1,
    };

    KVPICxKVF_PictureGlyph(KVPIC_Picture *picture, InteractionModeType mode);
    ~KVPICxKVF_PictureGlyph() override;

    // The current mouse tool, shared by every picture glyph of the program.
    static void SetMouseTool(KVPICxKVF_PictureGlyphMouseTool *tool);
    static KVPICxKVF_PictureGlyphMouseTool *GetMouseTool();

    void SetAutomaticHomeViewMargin(const KVPIC_Point &marginInMillimeters) {
        AutomaticHomeViewMargin = marginInMillimeters;
    }
    const KVPIC_Point &GetAutomaticHomeViewMargin() const { return AutomaticHomeViewMargin; }
    KVPIC_Picture *GetAssociatedPicture() { return AssociatedPicture; }
    const KVPIC_Picture *GetAssociatedPicture() const { return AssociatedPicture; }
    InteractionModeType GetInteractionMode() const { return InteractionMode; }
    bool IsViewEstablished() const { return ViewEstablished; }

    // The view and the coordinate spaces.
    KVCG_AffineTransformation GetUserToCanvasTransformation() const { return UserToCanvas; }
    KVCG_AffineTransformation GetCanvasToUserTransformation() const { return CanvasToUser; }
    // Stores the view with its inverse and the cached centres; does not redraw.
    void SetUserToCanvasTransformation(const KVCG_AffineTransformation &transformation);
    // The glyph's box inset by its border, in glyph coordinates.
    KVF_Rectangle GetPictureBoundingBox() const;
    // The colour the control fills behind its picture (the window background).
    static KVR_Color GetPictureBackgroundColor();
    // Never below 1 mm in either direction.
    KVPIC_Size GetCanvasExtentInMillimeters() const;
    KVPIC_Point GetCanvasCenterInCanvasCoords() const;
    KVPIC_BBox GetCanvasBBoxInCanvasCoords() const;
    KVPIC_Point GetCanvasCenterInUserCoords() const { return CanvasCenterInUserCoords; }
    void SetCanvasCenterInUserCoords(const KVPIC_Point &userPoint);
    bool CanvasIsReasonableSize() const;
    KVPIC_Point ClientToCanvas(KVF_Point clientPoint) const;
    KVF_Point CanvasToClient(const KVPIC_Point &canvasPoint) const;
    KVPIC_Point ConvertToUserCoords(const KVPIC_Point &p, CoordSystemType system) const;
    KVPIC_Point ConvertToCanvasCoords(const KVPIC_Point &p, CoordSystemType system) const;
    // The axis-aligned box in user coordinates of the picture area's corners; larger than the
    // visible area when the view is rotated.
    KVPIC_BBox GetCurrentViewBoundingBoxInUserCoords(HandleAutomaticHomeViewMarginMethodType method) const;
    // Shows the user point at the canvas point, scale and rotation unchanged, and redraws.
    void Translate(const KVPIC_Point &canvasPoint, const KVPIC_Point &userPoint);

    // Navigation.
    virtual void GotoHomeView();
    void GotoView(const KVPIC_BBox &userBox);
    // Zooms about the fixed point when CanZoom allows the factor, then reports the change.
    void Zoom(double factor, const KVPIC_Point &fixedPoint, CoordSystemType system);
    // The zoom itself: the fixed point stays where it is on the screen.
    void ZoomImp(double factor, const KVPIC_Point &fixedPoint, CoordSystemType system);
    void ZoomIn();
    void ZoomOut();
    void Scroll(ScrollDirectionType direction, ScrollAmountType amount);
    // A step in units of 10 mm of canvas, x to the right and y downwards; the view moves that way.
    void ScrollDiagonally(const KV_Point<double> &step);

    // Hooks for derived controls.
    virtual void Cust_ProcessUserPropertiesAtPoint(KV_Point<double> /*userPoint*/, bool /*displayOnly*/) {}
    virtual void Cust_NoteUserInitiatedPanningOrZooming(UserActivityType /*activity*/) {}
    // Refuses a factor that is not positive or whose view would be singular or not finite.
    virtual bool CanZoom(double factor) const;
    virtual void RespondToZoomChange(KV_Point<double> /*fixedPoint*/, CoordSystemType /*system*/) {}
    // A new exporter of this control's picture, owned by the caller.
    virtual KVPICxKVF_ImageExporter *CreateImageExporter() const;

    // Copies the picture to the clipboard or writes it to a file through the exporter's options
    // dialog; a cancelled dialog throws the user's cancel. For a picture of a saved document the
    // dialog proposes the document's base name in the document's folder, and the user is told
    // where the file was written.
    void HandleImageExportRequest(ImageExportDestinationType destination);
    // The file of the document this control shows, asked at each export; empty while the
    // document has no file. Without a source the stored file name is proposed and nothing is said.
    void SetExportDocumentFileNameSource(std::function<KV_FileName()> source) {
        ExportDocumentFileNameSource = std::move(source);
    }
    // Asked with the image file an export is to write, once its options are confirmed and before
    // anything is drawn or written: it raises a KV_Exception to refuse the file (one the document
    // reads, say), and the export ends with that error, the file left as it was.
    void SetExportFileCheck(std::function<void(const KV_FileName &)> check) {
        ExportFileCheck = std::move(check);
    }
    // The file of the document this control shows, for other outputs made from it; empty while the
    // document has no file or no source was set.
    KV_FileName GetExportDocumentFileName() const {
        return ExportDocumentFileNameSource ? ExportDocumentFileNameSource() : KV_FileName();
    }

    void InitializeSelf() override;
    void DrawSelf(KVF_Canvas &canvas) override;
    // Also marks the kept picture out of date: whatever asks for a redraw may have changed it.
    void QueueVisualStateUpdate() override;
    void UpdateMyDesiredSize() override;
    void AcceptLayout() override;
    void HandleCommand(KVF_CommandMessage &message, bool secondTry) override;
    void HandleUpdate(KVF_UpdateMessage &message, bool secondTry) override;
    void HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) override;
    void HandleMouseLeftDoubleClick(KVF_LeftDoubleClickMouseMessage &message, bool secondTry) override;
    void HandleMouseLeftUp(KVF_LeftUpMouseMessage &message, bool secondTry) override;
    void HandleMouseRightDown(KVF_RightDownMouseMessage &message, bool secondTry) override;
    void HandleMouseRightDoubleClick(KVF_RightDoubleClickMouseMessage &message, bool secondTry) override;
    void HandleMouseRightUp(KVF_RightUpMouseMessage &message, bool secondTry) override;
    void HandleMouseMiddleDown(KVF_MiddleDownMouseMessage &message, bool secondTry) override;
    void HandleMouseMiddleDoubleClick(KVF_MiddleDoubleClickMouseMessage &message, bool secondTry) override;
    void HandleMouseMiddleUp(KVF_MiddleUpMouseMessage &message, bool secondTry) override;
    void HandleMouseWheel(KVF_WheelMouseMessage &message, bool secondTry) override;
    void HandleMouseMove(KVF_MoveMouseMessage &message, bool secondTry) override;
    void HandleMouseSetCursor(KVF_SetCursorMouseMessage &message, bool secondTry) override;
    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override;
    void HandleKeyUp(KVF_UpKeyMessage &message, bool secondTry) override;

protected:
    void SetViewEstablished(bool established) { ViewEstablished = established; }

private:
    bool IsInteractive() const { return InteractionMode != InteractionMode_DisplayOnly; }
    // Millimetres per pixel in x and in y at the screen's logical resolution.
    static KVPIC_Point MillimetersPerPixel();
    // Zooms by the factor about the centre of the view box and notes a zoom by the user.
    void ZoomAboutViewCentreByUser(double factor);
    void AutoRedrawTimerTickCallbackFun();
    void SettleTimerTickCallbackFun();
    void TimeDrawingSpeed();
    // Draws the picture onto the device context at the rectangle, inside the clip when one is
    // given; tells whether the picture placed anything against the canvas's edges.
    bool RenderPictureOnto(HDC dc, const KVF_Rectangle &place, const KVF_Rectangle *clip);
    // Brings the kept picture up to date for the picture's rectangle in its bitmaps.
    void UpdateKeptPicture(const KVF_Rectangle &place);
    // The shift in pixels (right, down) that takes the kept picture to the current view, when the
    // view differs from the kept one by a pan of whole pixels smaller than the picture.
    bool KeptPictureShift(int32_t &dx, int32_t &dy) const;

    struct KeptPictureType;

    bool ViewEstablished = false;
    KVPIC_Picture *AssociatedPicture;
    std::function<KV_FileName()> ExportDocumentFileNameSource;
    std::function<void(const KV_FileName &)> ExportFileCheck;
    InteractionModeType InteractionMode;
    KVPIC_Point AutomaticHomeViewMargin{5, 5};
    KVCG_AffineTransformation UserToCanvas;
    KVCG_AffineTransformation CanvasToUser;
    KVPIC_Point CanvasCenterInUserCoords{0, 0};
    KVPIC_Point CanvasCenterInCanvasCoords{0, 0};
    KVPIC_Canvas_PersistentPictureSupport PersistentPictureSupport;
    std::unique_ptr<KV_Timer> AutoRedrawTimer;
    std::unique_ptr<KeptPictureType> Kept;
    // Runs while a moved picture awaits its drawing whole.
    std::unique_ptr<KV_Timer> SettleTimer;
    // Set by a pan, cleared by each drawing; any other request to draw marks the kept picture stale.
    bool OnlyPannedSinceKept = false;
};

class KVPICxKVF_SetMouseToolCommandMessage : public KVF_StandardCommandMessage {
public:
    explicit KVPICxKVF_SetMouseToolCommandMessage(KVPICxKVF_PictureGlyphMouseTool *tool) : Tool(tool) {}
    ~KVPICxKVF_SetMouseToolCommandMessage() override;
    KVPICxKVF_PictureGlyphMouseTool *GetTool() const { return Tool; }

private:
    KVPICxKVF_PictureGlyphMouseTool *Tool;
};

class KVPICxKVF_SetMouseToolCommandUpdateMessage : public KVF_StandardToggleCommandUpdateMessage {
public:
    explicit KVPICxKVF_SetMouseToolCommandUpdateMessage(KVPICxKVF_PictureGlyphMouseTool *tool) : Tool(tool) {}
    ~KVPICxKVF_SetMouseToolCommandUpdateMessage() override;
    KVPICxKVF_PictureGlyphMouseTool *GetTool() const { return Tool; }

private:
    KVPICxKVF_PictureGlyphMouseTool *Tool;
};

class KVPICxKVF_GotoHomeViewCommandMessage : public KVF_StandardCommandMessage {
public:
    ~KVPICxKVF_GotoHomeViewCommandMessage() override;
};

class KVPICxKVF_GotoHomeViewCommandUpdateMessage : public KVF_StandardCommandUpdateMessage {
public:
    ~KVPICxKVF_GotoHomeViewCommandUpdateMessage() override;
};

class KVPICxKVF_ExportToFileCommandMessage : public KVF_StandardCommandMessage {
public:
    ~KVPICxKVF_ExportToFileCommandMessage() override;
};

class KVPICxKVF_ExportToFileCommandUpdateMessage : public KVF_StandardCommandUpdateMessage {
public:
    ~KVPICxKVF_ExportToFileCommandUpdateMessage() override;
};
