#pragma once
// KVF_ListGlyph is the framework's one list and tree control: a forest of KVF_ListGlyphElement
// shown one row per visible element (an element whose ancestors are all open), with one focus
// row, any number of selected elements, two scroll bars and selection change notifications to
// its ancestors. The list keeps the number of rows, the focus and top indices and the widest row
// up to date incrementally as elements are added, removed, opened and closed; visible indices
// are not stored in the elements, so finding an element by index walks from the first root.
// Under the extensive element modification lock the bookkeeping is skipped and rebuilt once at
// the final unlock, which is how a large list is filled. Keyboard selection changes can be
// delayed until 200 ms after the last key release, so a list that drives another view notifies
// once after the user stopped moving.

#include "KVF_Canvas.h"
#include "KVF_ControlGlyph.h"
#include "KVF_DragOperation.h"
#include "KVF_ScrollBarGlyph.h"
#include "KV_Functor.h"
#include "KV_Timer.h"
#include "KV_UID.h"

#include <cstdint>
#include <memory>

class KV_RegistryFolder;
class KVF_ListGlyph;
class KVF_ListGlyphController;
class KVF_ListGlyphNodeBitmapSet;
class KVF_DragOperationMessage;
class KVF_TooltipsMessage;
class KVR_TransparentBitmap;

// What the list tells an element about the row it draws.
struct KVF_ListGlyphElementDrawState {
    enum FocusStateType : int32_t {
        FocusState_FocusElement = 0,
        FocusState_OtherElement = 1,
        FocusState_ListNotFocused = 2,
    };
    enum NodeStateType : int32_t {
        NodeState_Open = 0,
        NodeState_Closed = 1,
        NodeState_NoChildren = 2,
    };
    FocusStateType FocusState = FocusState_ListNotFocused;
    NodeStateType NodeState = NodeState_NoChildren;
    bool Selected = false;
    bool Enabled = true;
};

// The base of every list element. The list links its elements; an element owns its children and
// deletes them, first to last, when it is destroyed.
class KVF_ListGlyphElement {
public:
    KVF_ListGlyphElement() = default;
    KVF_ListGlyphElement(const KVF_ListGlyphElement &) = delete;
    KVF_ListGlyphElement &operator=(const KVF_ListGlyphElement &) = delete;
    virtual ~KVF_ListGlyphElement();

    // By default the digest of the element's address: unique within a run only.
    virtual KV_UID GetId() const;
    virtual void DrawSelf(KVF_Canvas &canvas, const KV_Rectangle<long> &r,
                          const KVF_ListGlyphElementDrawState &state) const = 0;
    virtual KVF_Coordinate GetWidth() const = 0;
    virtual KVF_Coordinate GetHeight() const = 0;
    // An element that creates its children lazily answers true before they exist.
    virtual bool HasChildren() const { return FirstChild != nullptr; }
    // Adds the lazily created children with AddVirtualChild.
    virtual void CreateVirtualChildren() const {}
    virtual void SetStandardColors(KVF_Canvas &canvas, const KVF_ListGlyphElementDrawState &state) const;
    virtual bool DrawFocusIndicator() const;
    virtual const KVR_TransparentBitmap &GetListNodeBitmap(const KVF_ListGlyph &list,
                                                           const KVF_ListGlyphElementDrawState &state) const;
    // The element's text as its row shows it, which Copy puts on the clipboard; empty for an
    // element that shows none.
    virtual KV_String GetShownText() const { return KV_String(); }
    virtual void HandleKey(KVF_DownKeyMessage &, KVF_ListGlyph *) {}
    virtual void HandleMouseLeftDown(KVF_LeftDownMouseMessage &, KV_Point<long>, KVF_ListGlyph *) {}
    virtual void HandleMouseLeftDoubleClick(KVF_LeftDoubleClickMouseMessage &, KV_Point<long>,
                                            KVF_ListGlyph *) {}
    virtual void HandleMouseRightDown(KVF_RightDownMouseMessage &, KV_Point<long>, KVF_ListGlyph *) {}
    virtual void HandleCommand(KVF_CommandMessage &, KVF_ListGlyph *) {}
    virtual void HandleUpdate(KVF_UpdateMessage &, KVF_ListGlyph *) {}
    virtual void HandleTooltipsMessage(KVF_TooltipsMessage &, KV_Point<long>, KV_Rectangle<long>,
                                       KVF_ListGlyph *) {}
    virtual void HandleDragRequest() const {}
    virtual void HandleDragOperationMessage(KVF_DragOperationMessage &) {}

    // Creates the virtual children once, on the first opening.
    void InsureVirtualChildrenCreated() const;
    // Links a child in without telling the list; for CreateVirtualChildren only.
    void AddVirtualChild(KVF_ListGlyphElement *child) const;

    KVF_ListGlyphElement *GetParent() const { return Parent; }
    KVF_ListGlyphElement *GetFirstChild() const { return FirstChild; }
    KVF_ListGlyphElement *GetLastChild() const { return LastChild; }
    KVF_ListGlyphElement *GetNextSibling() const { return NextSibling; }
    bool IsSelected() const { return Selected; }
    bool IsOpen() const { return Open; }
    bool IsClosed() const { return !Open; }

private:
    friend class KVF_ListGlyph;

    mutable KVF_ListGlyphElement *Parent = nullptr;
    mutable KVF_ListGlyphElement *FirstChild = nullptr;
    mutable KVF_ListGlyphElement *LastChild = nullptr;
    mutable KVF_ListGlyphElement *NextSibling = nullptr;
    bool Selected = false;
    bool Open = false;
    mutable bool VirtualChildrenCreated = false;
};

using KVF_ListGlyphSearchCallback = KV_Functor<bool, KVF_ListGlyphElement *, const KVF_ListGlyph *>;

class KVF_ListGlyphChangeNotificationDelayTimer;

class KVF_ListGlyph : public KVF_ControlGlyph {
public:
    enum ListModeType : int32_t {
        ListMode_Flat = 0,
        ListMode_Hierarchical = 1,
    };
    enum SubsetType : int32_t {
        Subset_All = 0,
        Subset_Visible = 1,
    };
    enum ListNodeBitmapSetCodeType : int32_t {
        ListNodeBitmapSet_None = 0,
        ListNodeBitmapSet_Plain = 1,
        ListNodeBitmapSet_Triangle = 2,
        ListNodeBitmapSet_Win95 = 3,
        ListNodeBitmapSet_Subtle = 4,
    };
    enum ListControllerCodeType : int32_t {
        ListController_Regular = 0,
        ListController_MaintainIndentLevel = 1,
    };
    enum NotificationStimulusType : int32_t {
        NotificationStimulus_Mouse = 0,
        NotificationStimulus_Keyboard = 1,
        NotificationStimulus_Program = 2,
    };
    enum SearchDirectionType : int32_t {
        SearchDirection_Backward = 0,
        SearchDirection_Forward = 1,
    };
    // The scroll bars' own visibility choices.
    using ScrollBarVisibilityType = KVF_ScrollBarVisibilityType;
    // What a restored view does to an element the saved view knows nothing of.
    enum LoadUserConfiguration_DefaultElementOpenStateType : int32_t {
        DefaultElementOpenState_Open = 0,
        DefaultElementOpenState_Closed = 1,
        DefaultElementOpenState_Unchanged = 2,
    };

    explicit KVF_ListGlyph(ListModeType mode);
    ~KVF_ListGlyph() override;

    virtual KVR_Color Cust_GetBackgroundColor() const;
    virtual KVR_Color Cust_GetHierarchicalLinesColor() const;

    KVF_VerticalScrollBarGlyph *GetVerticalScrollBar() const;
    KVF_HorizontalScrollBarGlyph *GetHorizontalScrollBar() const;

    // Settings: each only stores, so a list is configured before it is filled.
    ListModeType GetMode() const { return Mode; }
    void SetMode(ListModeType mode) { Mode = mode; }
    long GetHorizontalMargin() const { return HorizontalMargin; }
    void SetHorizontalMargin(long margin) { HorizontalMargin = static_cast<int32_t>(margin); }
    long GetIndentationDeltaX() const { return IndentationDeltaX; }
    void SetIndentationDeltaX(long delta) { IndentationDeltaX = static_cast<int32_t>(delta); }
    bool GetShowHierarchicalLines() const { return ShowHierarchicalLines; }
    void SetShowHierarchicalLines(bool show) { ShowHierarchicalLines = show; }
    bool GetTrackMouse() const { return TrackMouse; }
    void SetTrackMouse(bool track) { TrackMouse = track; }
    ScrollBarVisibilityType GetHorizontalScrollBarVisibility() const { return HorizontalScrollBarVisibility; }
    void SetHorizontalScrollBarVisibility(ScrollBarVisibilityType visibility) {
        HorizontalScrollBarVisibility = visibility;
    }
    // The four looks are shared by every list of the program; None removes the set.
    void SetNodeBitmapSet(ListNodeBitmapSetCodeType code);
    // The caller keeps the set alive.
    void SetNodeBitmapSet(const KVF_ListGlyphNodeBitmapSet *set) { NodeBitmapSet = set; }
    const KVF_ListGlyphNodeBitmapSet *GetNodeBitmapSet() const { return NodeBitmapSet; }
    const KVR_TransparentBitmap &GetDefaultListNodeBitmap(const KVF_ListGlyphElementDrawState &state) const;
    // Takes ownership of the controller.
    void SetController(KVF_ListGlyphController *controller);
    KVF_ListGlyphController *GetController() const { return Controller.get(); }
    void ActivateChangeNotificationDelay() { ChangeNotificationDelayActive = true; }
    bool IsChangeNotificationDelayActive() const { return ChangeNotificationDelayActive; }

    // Building the tree: the list takes ownership of the new element and its subtree.
    void InsertAsFirstRoot(KVF_ListGlyphElement *element);
    void InsertAsLastRoot(KVF_ListGlyphElement *element);
    void InsertAsFirstChild(KVF_ListGlyphElement *existing, KVF_ListGlyphElement *element);
    void InsertAsLastChild(KVF_ListGlyphElement *existing, KVF_ListGlyphElement *element);
    void InsertAsNextSibling(KVF_ListGlyphElement *existing, KVF_ListGlyphElement *element);
    // Hands the element and its subtree back to the caller.
    void Remove(KVF_ListGlyphElement *element);
    void Delete(KVF_ListGlyphElement *element);
    void Clear();

    // Opening and closing; an element without children is never opened.
    void Open(KVF_ListGlyphElement *element);
    void Close(KVF_ListGlyphElement *element);
    void ToggleOpen(KVF_ListGlyphElement *element);
    void OpenAll() { Util_SetAllOpenState(true); }
    void CloseAll() { Util_SetAllOpenState(false); }
    void OpenToRoot(KVF_ListGlyphElement *element);
    bool IsOpenToRoot(KVF_ListGlyphElement *element) const;
    void MakeVisible(KVF_ListGlyphElement *element);

    // Traversal and search.
    KVF_ListGlyphElement *GetFirst() const { return FirstRoot; }
    KVF_ListGlyphElement *GetNext(KVF_ListGlyphElement *element, SubsetType subset) const;
    KVF_ListGlyphElement *GetPrev(KVF_ListGlyphElement *element, SubsetType subset) const;
    KVF_ListGlyphElement *GetPrevSibling(KVF_ListGlyphElement *element) const;
    bool IsMember(KVF_ListGlyphElement *element, SubsetType subset) const;
    long ComputeIndex(KVF_ListGlyphElement *element, SubsetType subset) const;
    KVF_ListGlyphElement *FindElementByIndex(long index, SubsetType subset) const;
    KVF_ListGlyphElement *FindElementById(KV_UID id) const;
    KVF_ListGlyphElement *FindElement(KVF_ListGlyphElement *start, SearchDirectionType direction,
                                      const KVF_ListGlyphSearchCallback &callback) const;
    long CountNumChildren(KVF_ListGlyphElement *element) const;
    long CountNumOpenChildren(KVF_ListGlyphElement *element) const;
    long GetHierarchicalLevel(KVF_ListGlyphElement *element) const;
    long GetNumVisibleElements() const { return NumVisibleElements; }
    bool IsEmpty() const { return NumVisibleElements == 0; }
    long GetFocusVisibleIndex() const { return FocusIndex; }
    long GetTopVisibleIndex() const { return TopIndex; }
    long GetPageSize() const { return PageSize; }
    KVF_Coordinate GetElementHeight() const { return ElementHeight; }
    KVF_Coordinate GetMaxIndentedWidth() const { return MaxIndentedWidth; }
    long ToFocusElementRange(long value) const;
    long ToTopVisibleElementRange(long value) const;

    // Focus: these move the focus only and never change the selection.
    KVF_ListGlyphElement *GetFocusElement() const;
    void SetFocus(KVF_ListGlyphElement *element, bool scroll);
    void SetFocusToTopElement();
    void FocusLineUp(bool keepIndentLevel);
    void FocusLineDown(bool keepIndentLevel);
    void FocusPageUp(bool keepIndentLevel);
    void FocusPageDown(bool keepIndentLevel);
    void FocusToTop(bool keepIndentLevel);
    void FocusToBottom(bool keepIndentLevel);
    void FocusToParent();
    void FocusToFirstChild();
    static bool HasSameIndentLevelAsFocusElement(KVF_ListGlyphElement *element, const KVF_ListGlyph *list);

    // Selection; the exclusive flag first deselects every element, hidden ones included. None of
    // these notifies.
    void Select(KVF_ListGlyphElement *element, bool exclusive);
    void Unselect(KVF_ListGlyphElement *element, bool exclusive);
    void ToggleSelect(KVF_ListGlyphElement *element, bool exclusive);
    void SelectAll();
    void UnselectAll();
    void SelectFocusElement(bool exclusive);
    void SelectFirstElement();
    bool SelectElementById(KV_UID id);
    // The shown texts of the selected elements that have one, in the list's order, one a line:
    // what Copy puts on the clipboard as text.
    KV_String SelectedShownText() const;
    bool IsFocusElementSelected() const;
    // Set by every selection change; input handling clears it before the focus element and the
    // controller act and notifies when it was set meanwhile.
    bool GetSelectionChanged() const { return SelectionChanged; }
    void ClearSelectionChanged() { SelectionChanged = false; }

    // Notifications.
    void DispatchListChangeNotification(NotificationStimulusType stimulus);
    void ProcessDelayedListChangeNotification(NotificationStimulusType stimulus);
    void StartChangeNotificationDelayTimer();
    void StopChangeNotificationDelayTimer();
    void ManuallyDispatchListChangeNotification() {
        DispatchListChangeNotification(NotificationStimulus_Program);
    }
    void SimulateUserChoosingElement(KVF_ListGlyphElement *element, bool notify);
    bool IsDelayedNotificationPending() const { return DelayedNotificationPending; }

    // The extensive element modification lock.
    void ExtensiveElementModificationLock();
    void ExtensiveElementModificationUnlock();
    bool IsLocked() const { return ExtensiveOperationsLockCount > 0; }

    // Geometry: the border thickness, the list area inside the border and the scroll bars, the
    // indentation of an element and its indented width.
    KVF_Coordinate GetBorderThickness() const;
    KVF_Rectangle GetListArea() const;
    KVF_Coordinate GetIndentationX(KVF_ListGlyphElement *element) const;
    KVF_Coordinate ComputeMaxIndentedWidth(KVF_ListGlyphElement *element, bool visibleOnly) const;
    KVF_Coordinate GetRequiredWidthToShowAllElements() const;
    bool VerticalScrollBarVisible() const;
    bool HorizontalScrollBarVisible() const;
    void UpdateScrollBarStates();

    // Vertical scrolling by rows.
    void StateChange_ChangeTopVisibleElement(long newTopIndex);
    void ScrollToMakeVisible(long index);
    void ScrollToMakeVisible(KVF_ListGlyphElement *element);
    void ScrollToMakeTopElementVisible();
    void ScrollToMakeBottomElementVisible();
    void ScrollToShowElementAndChildren(KVF_ListGlyphElement *element);
    void ScrollLineUp(long lines);
    void ScrollLineDown(long lines);
    void ScrollPageUp();
    void ScrollPageDown();
    void ScrollToTop();
    void ScrollToBottom();
    bool IsScrolledSoThatVisible(long index) const;
    bool IsScrolledSoThatTopElementVisible() const;
    bool IsScrolledSoThatBottomElementVisible() const;
    // Horizontal scrolling goes through the bar, as a user's click on it would.
    void ScrollLineLeft();
    void ScrollLineRight();
    // The row of a visible element in glyph coordinates, shifted by the horizontal offset; empty
    // when the element is not shown.
    KVF_Rectangle GetElementRect(KVF_ListGlyphElement *element) const;

    void DrawSelf(KVF_Canvas &canvas) override;
    // The lines of the tree in the row's indentation, r being (0, row y, row x, row height).
    void DrawHierarchicalLines(KVF_Canvas &canvas, KVF_ListGlyphElement *element, KV_Rectangle<long> r) const;

    void UpdateMyDesiredSize() override;
    void AcceptLayout() override;
    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;
    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override;
    void HandleKeyUp(KVF_UpKeyMessage &message, bool secondTry) override;
    void HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) override;
    void HandleMouseLeftDoubleClick(KVF_LeftDoubleClickMouseMessage &message, bool secondTry) override;
    void HandleMouseLeftUp(KVF_LeftUpMouseMessage &message, bool secondTry) override;
    void HandleMouseRightDown(KVF_RightDownMouseMessage &message, bool secondTry) override;
    void HandleMouseMiddleDown(KVF_MiddleDownMouseMessage &message, bool secondTry) override;
    void HandleMouseMove(KVF_MoveMouseMessage &message, bool secondTry) override;
    void HandleMouseWheel(KVF_WheelMouseMessage &message, bool secondTry) override;
    void HandleCommand(KVF_CommandMessage &message, bool secondTry) override;
    void HandleUpdate(KVF_UpdateMessage &message, bool secondTry) override;
    void HandleGenericMessage(KVF_GenericMessage &message, bool secondTry) override;

    // The visible element whose row contains the point (glyph coordinates), or null.
    KVF_ListGlyphElement *PerformElementHitCheck(KV_Point<long> point) const;
    void RespondToDragOperation(KVF_DragOperationMessage &message);
    // The scroll callback of the middle-button scroll drag: y in lines, negative upward.
    void MouseWheelDragScrollCallback(KV_Point<double> offset);

    void AssertState() const;

    // The user's view of the tree (open and selected elements, the focus row and its place on the
    // screen) saved into a registry folder and restored after the list was filled again; elements
    // are matched by GetId (KVF_ListGlyphUserConfiguration.cpp).
    void SaveUserConfiguration(KV_RegistryFolder *folder) const;
    void LoadUserConfiguration(KV_RegistryFolder *folder,
                               LoadUserConfiguration_DefaultElementOpenStateType defaultOpenState);
    // Whether nothing was ever saved in the folder, or the list was empty.
    static bool IsNullConfiguration(const KV_RegistryFolder *folder);
    // Makes the next restore open the tree to that element, focus it and select it.
    static void SetUserConfigurationFocusElement(KV_RegistryFolder *folder, KV_UID id);

protected:
    void StateChange_AddElement(KVF_ListGlyphElement *element);
    void StateChange_RemoveElement(KVF_ListGlyphElement *element);
    void StateChange_OpenElement(KVF_ListGlyphElement *element);
    void StateChange_CloseElement(KVF_ListGlyphElement *element);
    void StateChange_ChangeFocusElement(long newFocusIndex, bool scroll);
    void Util_SetAllOpenState(bool open);
    void Util_SelectElementBySearch(long targetIndex, SearchDirectionType direction,
                                    const KVF_ListGlyphSearchCallback &callback);

private:
    // The part of an element's row under a point.
    enum ElementSectionType : int32_t {
        ElementSection_Element = 0,
        ElementSection_NodeBitmap = 1,
        ElementSection_Indentation = 2,
        ElementSection_VerticalScrollBar = 3,
        ElementSection_LeftBorder = 4,
    };
    ElementSectionType PerformElementSectionHitCheck(KV_Point<long> point,
                                                     KVF_ListGlyphElement *element) const;
    // The mouse point as an element sees it: x from the left edge of the element's own area.
    KV_Point<long> ToElementPoint(KV_Point<long> point, KVF_ListGlyphElement *element) const;
    // Focus (with scrolling), exclusive selection, and optionally the mouse notification, for the
    // element under a tracking pointer.
    bool ChooseTrackedElement(KV_Point<long> point, bool notify);
    void NotifyOfMousePressSelection();
    bool AcceptsInput() const { return IsEnabled() && !IsEmpty(); }

    // The next element of the subset inside the subtree of root (root itself excluded), or null.
    KVF_ListGlyphElement *NextInSubtree(KVF_ListGlyphElement *element, const KVF_ListGlyphElement *root,
                                        SubsetType subset) const;
    KVF_Coordinate IndentedWidth(KVF_ListGlyphElement *element) const;
    // Links a new element into the children of parent (the roots when null) after previous (as
    // the first when null), then does the bookkeeping of an added element.
    void LinkElement(KVF_ListGlyphElement *parent, KVF_ListGlyphElement *previous,
                     KVF_ListGlyphElement *element);
    void SetAllSelected(bool selected);
    // Gives a member element the selection state, after clearing every other one's when
    // exclusive, then does the selection bookkeeping.
    void SetSelected(KVF_ListGlyphElement *element, bool exclusive, bool selected);
    // Marks the selection changed and queues the redraw.
    void SelectionDone();
    // The redraw and scroll bar update that end every bookkeeping step.
    void BookkeepingDone();
    void ClampIndices();
    // Moves the focus to target; with the indent level kept, searches from target instead.
    void MoveFocus(long target, bool keepIndentLevel, SearchDirectionType direction);

    KVF_ListGlyphElement *FirstRoot = nullptr;
    KVF_ListGlyphElement *LastRoot = nullptr;
    int32_t NumVisibleElements = 0;
    int32_t PageSize = 1;
    int32_t FocusIndex = 0;
    int32_t TopIndex = 0;
    int32_t ElementHeight = 1;
    int32_t MaxIndentedWidth = 1;
    ListModeType Mode;
    int32_t HorizontalMargin;
    int32_t IndentationDeltaX;
    bool ShowHierarchicalLines = false;
    bool TrackMouse = false;
    uint8_t ExtensiveOperationsLockCount = 0;
    ScrollBarVisibilityType HorizontalScrollBarVisibility = ScrollBarVisibility_AsNeeded;
    bool DelayedNotificationPending = false;
    bool NotifyAtMouseRelease = false;
    bool SelectionChanged = false;
    const KVF_ListGlyphNodeBitmapSet *NodeBitmapSet = nullptr;
    std::unique_ptr<KVF_ListGlyphController> Controller;
    bool ChangeNotificationDelayActive = false;
    std::unique_ptr<KVF_ListGlyphChangeNotificationDelayTimer> ChangeNotificationDelayTimer;
};

// The base of the list's key bindings and click policy; the list owns its controller. The
// helpers act on the list's focus element and are the vocabulary of derived controllers.
class KVF_ListGlyphController {
public:
    enum SelectType : int32_t {
        Select_Add = 0,
        Select_Exclusive = 1,
    };

    explicit KVF_ListGlyphController(KVF_ListGlyph *list) : List(list) {}
    KVF_ListGlyphController(const KVF_ListGlyphController &) = delete;
    KVF_ListGlyphController &operator=(const KVF_ListGlyphController &) = delete;
    virtual ~KVF_ListGlyphController();
    KVF_ListGlyph *GetList() const { return List; }

    virtual void HandleKey(KVF_DownKeyMessage &message) const = 0;
    virtual void HandleMouseLeftDown(KVF_LeftDownMouseMessage &message,
                                     KVF_ListGlyphElement *element) const = 0;
    virtual void HandleMouseLeftDoubleClick(KVF_LeftDoubleClickMouseMessage &message,
                                            KVF_ListGlyphElement *element) const = 0;
    virtual void HandleMouseRightDown(KVF_RightDownMouseMessage &message,
                                      KVF_ListGlyphElement *element) const = 0;

    void OpenFocusElement() const { List->Open(List->GetFocusElement()); }
    void CloseFocusElement() const { List->Close(List->GetFocusElement()); }
    void ToggleOpenFocusElement() const { List->ToggleOpen(List->GetFocusElement()); }
    void ToggleOpen(KVF_ListGlyphElement *element) const { List->ToggleOpen(element); }
    void OpenAll() const { List->OpenAll(); }
    void CloseAll() const { List->CloseAll(); }
    void ScrollToShowElementAndChildren(KVF_ListGlyphElement *element) const {
        List->ScrollToShowElementAndChildren(element);
    }
    void ScrollToShowFocusElementAndChildren() const {
        List->ScrollToShowElementAndChildren(List->GetFocusElement());
    }
    void FocusLineUp(bool keepIndentLevel) const { List->FocusLineUp(keepIndentLevel); }
    void FocusLineDown(bool keepIndentLevel) const { List->FocusLineDown(keepIndentLevel); }
    void FocusPageUp(bool keepIndentLevel) const { List->FocusPageUp(keepIndentLevel); }
    void FocusPageDown(bool keepIndentLevel) const { List->FocusPageDown(keepIndentLevel); }
    void FocusToTop(bool keepIndentLevel) const { List->FocusToTop(keepIndentLevel); }
    void FocusToBottom(bool keepIndentLevel) const { List->FocusToBottom(keepIndentLevel); }
    void FocusToParent() const { List->FocusToParent(); }
    void FocusToFirstChild() const { List->FocusToFirstChild(); }
    void ScrollLineUp() const { List->ScrollLineUp(1); }
    void ScrollLineDown() const { List->ScrollLineDown(1); }
    void ScrollPageUp() const { List->ScrollPageUp(); }
    void ScrollPageDown() const { List->ScrollPageDown(); }
    void ScrollToTop() const { List->ScrollToTop(); }
    void ScrollToBottom() const { List->ScrollToBottom(); }
    void SelectFocusElement(SelectType type) const { List->SelectFocusElement(type == Select_Exclusive); }
    void UnselectFocusElement(SelectType type) const {
        List->Unselect(List->GetFocusElement(), type == Select_Exclusive);
    }
    void ToggleSelectFocusElement(SelectType type) const {
        List->ToggleSelect(List->GetFocusElement(), type == Select_Exclusive);
    }
    void SelectAll() const { List->SelectAll(); }
    void UnselectAll() const { List->UnselectAll(); }
    bool FocusElementIsOpen() const;
    bool FocusElementIsClosed() const { return !FocusElementIsOpen(); }
    void SetFocus(KVF_ListGlyphElement *element, bool scroll) const { List->SetFocus(element, scroll); }

private:
    KVF_ListGlyph *List;
};

// The standard bindings: arrows, paging, Space and the open and close signs; a plain click
// focuses and selects, a double click opens or closes.
class KVF_RegularListGlyphController : public KVF_ListGlyphController {
public:
    using KVF_ListGlyphController::KVF_ListGlyphController;
    void HandleKey(KVF_DownKeyMessage &message) const override;
    void HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, KVF_ListGlyphElement *element) const override;
    void HandleMouseLeftDoubleClick(KVF_LeftDoubleClickMouseMessage &message,
                                    KVF_ListGlyphElement *element) const override;
    void HandleMouseRightDown(KVF_RightDownMouseMessage &, KVF_ListGlyphElement *) const override {}
};

// Moves the focus among rows of the focus element's level; Left always goes to the parent.
class KVF_MaintainIndentLevelListGlyphController : public KVF_RegularListGlyphController {
public:
    using KVF_RegularListGlyphController::KVF_RegularListGlyphController;
    void HandleKey(KVF_DownKeyMessage &message) const override;
};

// Scrolls a list while a dragged object hovers near one of its edges: first after the autorepeat
// delay, then at the autorepeat interval. The program holds at most one.
class KVF_ListGlyphAutoscrollTimer : public KV_Timer, public KVF_DragOperationHookInterface {
public:
    enum AutoscrollEdgeType : int32_t {
        AutoscrollEdge_Top = 0,
        AutoscrollEdge_Bottom = 1,
        AutoscrollEdge_Left = 2,
        AutoscrollEdge_Right = 3,
        AutoscrollEdge_None = 4,
    };

    KVF_ListGlyphAutoscrollTimer(KVF_ListGlyph *list, AutoscrollEdgeType edge);
    ~KVF_ListGlyphAutoscrollTimer() override;

    void Tick() override;
    void EndDragOperation(bool canceled) override;
    void ProcessMouseMove(const KV_Point<int32_t> &screenLocation) override;

    // Starts, keeps or stops the program's timer for a drag over the list at the point (glyph
    // coordinates).
    static void RespondToDragOperationMessage(KVF_ListGlyph *list, KV_Point<long> point);
    static AutoscrollEdgeType PerformAutoscrollEdgeHitCheck(KVF_ListGlyph *list, KV_Point<long> point);
    static void Stop();
    static KVF_ListGlyphAutoscrollTimer *GetCurrent();
    KVF_ListGlyph *GetList() const { return List; }
    AutoscrollEdgeType GetEdge() const { return Edge; }

private:
    KVF_ListGlyph *List;
    AutoscrollEdgeType Edge;
};

// Fires once, 200 ms after the key release that left a delayed notification pending.
class KVF_ListGlyphChangeNotificationDelayTimer : public KV_Timer {
public:
    KVF_ListGlyphChangeNotificationDelayTimer(KVF_ListGlyph *list,
                                              KVF_ListGlyph::NotificationStimulusType stimulus);
    void Tick() override;

private:
    KVF_ListGlyph *List;
    KVF_ListGlyph::NotificationStimulusType Stimulus;
};

// Holds the extensive element modification lock for a scope.
class KVF_ListGlyphExtensiveElementModificationLock {
public:
    explicit KVF_ListGlyphExtensiveElementModificationLock(KVF_ListGlyph *list) : List(list) {
        List->ExtensiveElementModificationLock();
    }
    ~KVF_ListGlyphExtensiveElementModificationLock() { List->ExtensiveElementModificationUnlock(); }
    KVF_ListGlyphExtensiveElementModificationLock(const KVF_ListGlyphExtensiveElementModificationLock &) =
        delete;
    KVF_ListGlyphExtensiveElementModificationLock &
    operator=(const KVF_ListGlyphExtensiveElementModificationLock &) = delete;

private:
    KVF_ListGlyph *List;
};

class KVF_ListSelectionChangeNotificationMessage : public KVF_ControlChangeNotificationMessage {
public:
    KVF_ListSelectionChangeNotificationMessage(KVF_ListGlyph *list,
                                               KVF_ListGlyph::NotificationStimulusType stimulus)
        : KVF_ControlChangeNotificationMessage(list), Stimulus(stimulus) {}
    ~KVF_ListSelectionChangeNotificationMessage() override;
    KVF_ListGlyph *GetList() const { return static_cast<KVF_ListGlyph *>(GetControl()); }
    KVF_ListGlyph::NotificationStimulusType GetStimulus() const { return Stimulus; }

private:
    KVF_ListGlyph::NotificationStimulusType Stimulus;
};

class KVF_ListElementStateChangeNotificationMessage : public KVF_ControlChangeNotificationMessage {
public:
    KVF_ListElementStateChangeNotificationMessage(KVF_ListGlyph *list, KVF_ListGlyphElement *element)
        : KVF_ControlChangeNotificationMessage(list), Element(element) {}
    ~KVF_ListElementStateChangeNotificationMessage() override;
    KVF_ListGlyph *GetList() const { return static_cast<KVF_ListGlyph *>(GetControl()); }
    KVF_ListGlyphElement *GetElement() const { return Element; }

private:
    KVF_ListGlyphElement *Element;
};
