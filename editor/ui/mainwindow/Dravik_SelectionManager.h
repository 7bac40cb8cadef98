#pragma once
// The map handles and the one selection manager that owns them. A handle (a point of interest, a
// runway end, a track segment end, a grid edge ...) knows its outline on the canvas and what to do
// when it is selected, edited, deleted or dragged; the chunk drawing code derives one class per
// kind of handle. Handles are not kept in step with the case: every render of the interactive map
// asks for them again by string key between BeginUpdate and EndUpdate, and EndUpdate deletes the
// handles not asked for. A key names one handle across renders, so the selection survives a render
// that draws its key again. Nothing here keeps a handle pointer across a render: the selected
// handle is looked up by its key at each step, and a handle being dragged, or one whose own
// operation is running, is deleted only once that has ended. GUI thread only.

#include "KVCG_Line.h"
#include "KV_Assert.h"
#include "KV_Map.h"
#include "KV_Point.h"
#include "KV_String.h"

#include <cstdint>
#include <vector>

class KVF_DownKeyMessage;
class KVPIC_Canvas;

class Dravik_SelectableObject {
public:
    enum SelectionPriorityType : int32_t {
        SelectionPriority_Normal = 0,
        // Lies on an edge: while one is visible, selection by location looks for the nearest
        // outline first, within a smaller radius.
        SelectionPriority_Edge = 1,
    };

    Dravik_SelectableObject() = default;
    Dravik_SelectableObject(const Dravik_SelectableObject &) = delete;
    Dravik_SelectableObject &operator=(const Dravik_SelectableObject &) = delete;
    virtual ~Dravik_SelectableObject() = default;

    // Points are canvas millimetres. Every default does nothing.
    virtual void Edit() {}
    virtual void NoteDeleteRequest() {}
    virtual void NoteSelection() {}
    virtual void NoteLeftMouseDragBegin(KV_Point<double> /*start*/) {}
    virtual void NoteLeftMouseDragMove(KV_Point<double> /*start*/, KV_Point<double> /*current*/) {}
    // Cancelled by Escape, another button, the wheel or a lost capture; not by the release.
    virtual void NoteLeftMouseDragEnd(KV_Point<double> /*start*/, KV_Point<double> /*end*/,
                                      bool /*cancelled*/) {}

    // Visible exactly when the polygon is not empty.
    void SetArea(const KVCG_Polygon &area);
    // The 2 mm square centred on the point; visible.
    void SetPointArea(KV_Point<double> p);
    static KVCG_Polygon GetPointAreaMarginPolygon(KV_Point<double> p);
    void SetVisible(bool visible) { Visible = visible; }
    void SetSelectionPriority(SelectionPriorityType priority) { SelectionPriority = priority; }
    bool IsBeingDragged() const { return BeingDragged; }

    bool IsVisible() const { return Visible; }
    const KVCG_Polygon &GetArea() const { return Area; }
    SelectionPriorityType GetSelectionPriority() const { return SelectionPriority; }
    uint32_t GetUpdateStamp() const { return UpdateStamp; }

private:
    friend class Dravik_SelectionManager;

    bool Visible = true;
    uint32_t UpdateStamp = 0;
    KVCG_Polygon Area;
    SelectionPriorityType SelectionPriority = SelectionPriority_Normal;
    bool BeingDragged = false;
    // How many of the handle's own operations are running; the manager defers its deletion.
    int32_t OperationDepth = 0;
    // No longer drawn, but kept until its drag or its running operation ends.
    bool Orphaned = false;
};

class Dravik_SelectionManager {
public:
    Dravik_SelectionManager();
    Dravik_SelectionManager(const Dravik_SelectionManager &) = delete;
    Dravik_SelectionManager &operator=(const Dravik_SelectionManager &) = delete;
    ~Dravik_SelectionManager();

    // The update bracket of an interactive render.
    void BeginUpdate();
    // Deletes the handles not handed out since BeginUpdate and clears the selection if it was one.
    void EndUpdate();
    bool IsUpdateInProgress() const { return UpdateInProgress; }

    // The handle of class T under the key, kept or made afresh; a handle of another class under the
    // key is replaced. Only inside the update bracket.
    template <class T> T *AccessObject(const KV_String &key);

    // Null when nothing is selected or the selected key is no longer drawn.
    Dravik_SelectableObject *GetSelectedObject() const;
    const KV_String &GetSelectedKey() const { return SelectedKey; }
    // Selects by key (the handle may be made by the next render) and redraws the map; the handle's
    // NoteSelection is not called.
    void UpdateSelectedObject(const KV_String &key);
    // The selected handle's outline, black under yellow.
    void DrawSelection(KVPIC_Canvas &canvas) const;
    // Selects the visible handle at or near the canvas point and tells it; clears the selection
    // when none qualifies.
    void SelectByLocation(KV_Point<double> point);
    void EditSelection();
    // Consumes Ctrl+Delete on the first try, asking the selected handle to delete itself.
    void HandleKey(KVF_DownKeyMessage &message, bool secondTry);

    void NoteLeftMouseDragBegin(KV_Point<double> start);
    void NoteLeftMouseDragMove(KV_Point<double> start, KV_Point<double> current);
    void NoteLeftMouseDragEnd(KV_Point<double> start, KV_Point<double> end, bool cancelled);

    // The radius within which a click selects an outline: 2 mm for the tight search, else 10 mm.
    static double GetMaxSelectDistanceInMillimeters(bool tight);

    int32_t GetNumObjects() const { return Objects.GetNumElements(); }

private:
    // Runs one of the selected handle's operations with its deletion deferred until it returns.
    template <class F> void WithSelected(F operation);
    void Insert(const KV_String &key, Dravik_SelectableObject *object);
    // A handle taken out of the map: deleted now, or kept aside while it is dragged or busy.
    void Discard(Dravik_SelectableObject *object);
    // Deletes a handle that stopped being dragged or busy and was dropped meanwhile.
    void DeleteIfOrphaned(Dravik_SelectableObject *object);
    // The handle being dragged, under the selected key or kept aside.
    Dravik_SelectableObject *GetDraggedObject() const;
    // Processes the queued actions and repaints the application at once.
    static void RepaintNow();

    KV_Map<KV_String, Dravik_SelectableObject *> Objects;
    KV_String SelectedKey;
    uint32_t UpdateCounter = 0;
    uint32_t UpdateStartCounter = 0;
    bool UpdateInProgress = false;
    // Handles removed from the map while they were dragged or busy, deleted once they are neither.
    std::vector<Dravik_SelectableObject *> Deferred;
};

Dravik_SelectionManager &Dravik_GetSelectionManager();

template <class T> T *Dravik_SelectionManager::AccessObject(const KV_String &key) {
    KV_AssertText(UpdateInProgress, "UpdateInProgress", "editor/ui/mainwindow/Dravik_SelectionManager");
    if (Dravik_SelectableObject **found = Objects.GetPointerToValue(key)) {
        KV_AssertText(*found, "Object", "editor/ui/mainwindow/Dravik_SelectionManager");
        if (T *same = dynamic_cast<T *>(*found)) {
            same->UpdateStamp = ++UpdateCounter;
            same->Orphaned = false;
            return same;
        }
        Dravik_SelectableObject *other = *found;
        Objects.RemoveExisting(key);
        if (other)
            Discard(other);
    }
    T *made = new T;
    made->UpdateStamp = ++UpdateCounter;
    Insert(key, made);
    return made;
}
