/*
 * Keeps the map's handles by string key, drops those a render no longer asks for, and passes
 * clicks, keys and drags to the selected one. Each handed-out handle gets the next value of a
 * running counter; the stamps tell stale handles from fresh ones and also give the drawing order
 * for clicks. A handle's own code may cause a render, so a handle that is dragged or busy is only
 * marked as orphaned and is deleted when that ends. Until then it sits either in the map or in the
 * deferred list, never in both.
 */
#include "Dravik_SelectionManager.h"

#include "Dravik_GISPictureGlyph.h"
#include "Dravik_Subsystem_Undo.h"

#include "KVF_ActionQueue.h"
#include "KVF_Application.h"
#include "KVF_KeyCodes.h"
#include "KVF_Message.h"
#include "KVF_Metrics.h"
#include "KVF_TopLevelGlyph.h"
#include "KVPIC_Canvas.h"
#include "KVR_Color.h"

#include <algorithm>
#include <vector>

namespace {
// The search radius and the margin by which a later candidate must be nearer, in millimetres.
constexpr double TightSelectDistance = 2.0;
constexpr double LooseSelectDistance = 10.0;
constexpr double EdgeSlack = 0.0001;
constexpr int32_t InitialNumBuckets = 401;

// Pairs a handle with its key, since a handle does not know the key it is stored under.
struct Dravik_SelectionManager_SelectByLocation_HelperStruct {
    Dravik_SelectableObject *Object;
    KV_String Key;
};
} // namespace

// ---- Dravik_SelectableObject ----

void Dravik_SelectableObject::SetArea(const KVCG_Polygon &area) {
    // An empty polygon hides the handle, and hidden handles are left out of selection by location.
    Area = area;
    Visible = !area.IsEmpty();
}

void Dravik_SelectableObject::SetPointArea(KV_Point<double> p) {
    Area = GetPointAreaMarginPolygon(p);
    Visible = true;
}

KVCG_Polygon Dravik_SelectableObject::GetPointAreaMarginPolygon(KV_Point<double> p) {
    // The point (10, 20) gives the square from (9, 19) to (11, 21), which gives a bare point an
    // area that can be hit and outlined.
    return KVCG_Polygon(KVCG_BBox(p.x - 1, p.y - 1, 2, 2));
}

// ---- Dravik_SelectionManager ----

Dravik_SelectionManager::Dravik_SelectionManager() {
    Objects.InitTable(InitialNumBuckets);
}

Dravik_SelectionManager::~Dravik_SelectionManager() {
    // No handle is deleted twice: one is put into the deferred list only after it has been taken
    // out of the map.
    for (auto it = Objects.GetValueIterator(); it.IsValid(); it.Increment())
        delete it.Value();
    for (Dravik_SelectableObject *object : Deferred)
        delete object;
}

void Dravik_SelectionManager::BeginUpdate() {
    UpdateInProgress = true;
    // Remembers the last stamp given out before this render. If it is 12, the handles asked for
    // now get 13, 14 and so on, and those still at 12 or below are stale at the end.
    UpdateStartCounter = UpdateCounter;
}

void Dravik_SelectionManager::EndUpdate() {
    UpdateInProgress = false;
    // The keys are collected first, so that the map is not changed while it is being iterated.
    std::vector<KV_String> stale;
    for (auto it = Objects.GetIterator(); it.IsValid(); it.Increment())
        if (it.Value().Value->UpdateStamp <= UpdateStartCounter)
            stale.push_back(it.Value().Key);
    for (const KV_String &key : stale) {
        Dravik_SelectableObject *object = Objects.GetExistingValue(key);
        if (object->BeingDragged || object->OperationDepth > 0) {
            // Deleted when its drag or operation ends, unless it is drawn again before.
            object->Orphaned = true;
            // The handle stays in the map and the selected key stays as it is, so the drag still
            // finds it. If a later render asks for the key again, the orphan mark is cleared and
            // the handle lives on.
            continue;
        }
        if (key == SelectedKey)
            SelectedKey = KV_String();
        Objects.RemoveExisting(key);
        delete object;
    }
}

void Dravik_SelectionManager::Insert(const KV_String &key, Dravik_SelectableObject *object) {
    Objects.AddNew(key, object);
}

void Dravik_SelectionManager::Discard(Dravik_SelectableObject *object) {
    if (object->BeingDragged || object->OperationDepth > 0) {
        object->Orphaned = true;
        // Its key is about to belong to a new handle, so the old one can no longer be found
        // through the map and is kept here.
        Deferred.push_back(object);
    } else {
        delete object;
    }
}

void Dravik_SelectionManager::DeleteIfOrphaned(Dravik_SelectableObject *object) {
    // All three conditions matter: a handle whose operation ends in the middle of its drag, or the
    // other way round, must wait for the second to end too.
    if (!object->Orphaned || object->BeingDragged || object->OperationDepth > 0)
        return;
    if (auto aside = std::find(Deferred.begin(), Deferred.end(), object); aside != Deferred.end()) {
        Deferred.erase(aside);
        delete object;
        return;
    }
    // Orphans that are not in the deferred list are still in the map, where the key has to be
    // found by searching for the pointer.
    KV_String key;
    for (auto it = Objects.GetIterator(); it.IsValid(); it.Increment())
        if (it.Value().Value == object) {
            key = it.Value().Key;
            break;
        }
    if (key == SelectedKey)
        SelectedKey = KV_String();
    Objects.RemoveExisting(key);
    delete object;
}

Dravik_SelectableObject *Dravik_SelectionManager::GetSelectedObject() const {
    if (SelectedKey.IsEmpty())
        return nullptr;
    Dravik_SelectableObject **found = Objects.GetPointerToValue(SelectedKey);
    return found ? *found : nullptr;
}

Dravik_SelectableObject *Dravik_SelectionManager::GetDraggedObject() const {
    if (Dravik_SelectableObject *selected = GetSelectedObject(); selected && selected->BeingDragged)
        return selected;
    // A render during the drag may have put a handle of another class under the selected key; the
    // one being dragged is then in the deferred list.
    for (Dravik_SelectableObject *object : Deferred)
        if (object->BeingDragged)
            return object;
    return nullptr;
}

template <class F> void Dravik_SelectionManager::WithSelected(F operation) {
    Dravik_SelectableObject *object = GetSelectedObject();
    if (!object)
        return;
    // A depth rather than a flag, because an operation may start another one on the same handle;
    // only the outermost return lets it be deleted. Both ways out lower the depth before the
    // deletion check, which would otherwise refuse.
    ++object->OperationDepth;
    try {
        operation(object);
    } catch (...) {
        --object->OperationDepth;
        DeleteIfOrphaned(object);
        throw;
    }
    --object->OperationDepth;
    DeleteIfOrphaned(object);
}

void Dravik_SelectionManager::UpdateSelectedObject(const KV_String &key) {
    if (key == SelectedKey)
        return;
    SelectedKey = key;
    // Before the map picture exists there is nothing to redraw, and the key alone is kept.
    if (Dravik_GISPictureGlyphExists())
        Dravik_GetGISPictureGlyph()->QueueVisualStateUpdate();
}

void Dravik_SelectionManager::DrawSelection(KVPIC_Canvas &canvas) const {
    const Dravik_SelectableObject *object = GetSelectedObject();
    if (!object)
        return;
    canvas.SetToDefaultGraphicsState();
    const int32_t thin = KVF_GetSizeMetric(KVF_SizeMetric_Space1).x;
    // The black line is wider than the yellow one by the second metric and is drawn first, so it
    // shows as a border on both sides of the yellow.
    const int32_t halo = thin + KVF_GetSizeMetric(KVF_SizeMetric_Space2).x;
    canvas.SetDrawingColor(KVR_Black);
    canvas.SetLineWidthInPseudoPixels(halo, KVPIC_Canvas::PseudoPixelScaling_IntegerFactor);
    canvas.CanvasDraw(object->Area);
    canvas.SetDrawingColor(KVR_Yellow);
    canvas.SetLineWidthInPseudoPixels(thin, KVPIC_Canvas::PseudoPixelScaling_IntegerFactor);
    canvas.CanvasDraw(object->Area);
}

void Dravik_SelectionManager::SelectByLocation(KV_Point<double> point) {
    std::vector<Dravik_SelectionManager_SelectByLocation_HelperStruct> candidates;
    bool edgeMode = false;
    for (auto it = Objects.GetIterator(); it.IsValid(); it.Increment()) {
        Dravik_SelectableObject *object = it.Value().Value;
        if (!object->Visible)
            continue;
        candidates.push_back({object, it.Value().Key});
        // One visible edge handle switches the whole search to edge mode, in which all visible
        // handles compete by distance, not just the edge ones.
        if (object->SelectionPriority == Dravik_SelectableObject::SelectionPriority_Edge)
            edgeMode = true;
    }
    // Handed out later in the last render, so drawn on top: first.
    std::sort(candidates.begin(), candidates.end(),
              [](const auto &a, const auto &b) { return a.Object->UpdateStamp > b.Object->UpdateStamp; });
    const double radius = GetMaxSelectDistanceInMillimeters(edgeMode);
    const double slack = edgeMode ? EdgeSlack : 0.0;

    const auto containment = [&]() -> const Dravik_SelectionManager_SelectByLocation_HelperStruct * {
        for (const auto &c : candidates)
            if (c.Object->Area.Contains(point))
                return &c;
        return nullptr;
    };
    const auto nearest = [&]() -> const Dravik_SelectionManager_SelectByLocation_HelperStruct * {
        const Dravik_SelectionManager_SelectByLocation_HelperStruct *best = nullptr;
        double threshold = radius;
        for (const auto &c : candidates) {
            const double d = c.Object->Area.CalculateDistanceTo(point);
            if (d <= threshold) {
                best = &c;
                // In edge mode a hit at 1.5 mm lowers the threshold to 1.4999, so a handle further
                // down at the same distance does not displace the one drawn on top.
                threshold = d - slack;
            }
        }
        return best;
    };
    // Edge mode tries the nearest outline within 2 mm before containment, so an edge can be picked
    // inside a large area. Otherwise containment comes first, and a near miss of up to 10 mm is
    // the fallback.
    const Dravik_SelectionManager_SelectByLocation_HelperStruct *chosen =
        edgeMode ? nearest() : containment();
    if (!chosen)
        chosen = edgeMode ? containment() : nearest();
    if (!chosen) {
        SelectedKey = KV_String();
        return;
    }
    // The key is set before the handle is told, because the call looks the handle up through it.
    SelectedKey = chosen->Key;
    WithSelected([](Dravik_SelectableObject *object) { object->NoteSelection(); });
}

void Dravik_SelectionManager::EditSelection() {
    WithSelected([](Dravik_SelectableObject *object) { object->Edit(); });
}

void Dravik_SelectionManager::HandleKey(KVF_DownKeyMessage &message, bool secondTry) {
    if (secondTry || message.Key != KVF_Key_Delete ||
        !message.Modifiers(KVF_Shift_Up, KVF_Control_Down, KVF_Alt_Up))
        return;
    WithSelected([](Dravik_SelectableObject *object) { object->NoteDeleteRequest(); });
    // Ctrl+Delete is consumed even when nothing is selected.
    message.SetHandled();
}

void Dravik_SelectionManager::NoteLeftMouseDragBegin(KV_Point<double> start) {
    Dravik_SelectableObject *object = GetSelectedObject();
    if (!object)
        return;
    // The undo note comes before the handle hears of the drag, so it precedes any change the
    // handle makes.
    Dravik_Subsystem_Undo_NoteBeginOfChangeDataEvent();
    object->BeingDragged = true;
    object->NoteLeftMouseDragBegin(start);
}

void Dravik_SelectionManager::NoteLeftMouseDragMove(KV_Point<double> start, KV_Point<double> current) {
    Dravik_SelectableObject *object = GetDraggedObject();
    if (!object)
        return;
    object->NoteLeftMouseDragMove(start, current);
    // The repaint can run a render that orphans the handle, so the pointer is not used after it.
    RepaintNow();
}

void Dravik_SelectionManager::NoteLeftMouseDragEnd(KV_Point<double> start, KV_Point<double> end,
                                                   bool cancelled) {
    Dravik_SelectableObject *object = GetDraggedObject();
    if (!object)
        return;
    try {
        object->NoteLeftMouseDragEnd(start, end, cancelled);
    } catch (...) {
        // The drag mark must be cleared on this way out as well, or an orphaned handle would never
        // be deleted.
        object->BeingDragged = false;
        DeleteIfOrphaned(object);
        throw;
    }
    object->BeingDragged = false;
    DeleteIfOrphaned(object);
}

void Dravik_SelectionManager::RepaintNow() {
    // Queued actions run first, so that the repaint shows their effect.
    KVF_ActionQueue::ProcessAllQueuedActions();
    if (KVF_ApplicationInstance && KVF_ApplicationInstance->GetTopLevelGlyph())
        KVF_ApplicationInstance->GetTopLevelGlyph()->ImmediatelyUpdateVisualState();
}

double Dravik_SelectionManager::GetMaxSelectDistanceInMillimeters(bool tight) {
    return tight ? TightSelectDistance : LooseSelectDistance;
}

Dravik_SelectionManager &Dravik_GetSelectionManager() {
    // Created on the first call and shared by all callers.
    static Dravik_SelectionManager manager;
    return manager;
}
