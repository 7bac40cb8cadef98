#include "Dravik_GoToField.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk.h"
#include "Dravik_ChunkFieldKinds.h"
#include "Dravik_Chunk_ViewState.h"
#include "Dravik_ControlGridGlyph.h"
#include "Dravik_SelectedControl.h"
#include "Dravik_Subsystem_TextPane.h"
#include "Dravik_View.h"

#include "KVF_ActionQueue.h"
#include "KVF_ControlGlyph.h"

#include <vector>

namespace {

std::vector<KV_String> StepsOf(const KV_String &key) {
    std::vector<KV_String> steps;
    int32_t start = 0;
    for (int32_t i = 0; i <= key.GetLength(); ++i)
        if (i == key.GetLength() || key[i] == '/') {
            steps.push_back(KV_String(key.GetCharPtr() + start, i - start));
            start = i + 1;
        }
    return steps;
}

// A place counted from one, or 0 for a step that is none.
int32_t PlaceOf(const KV_String &step) {
    if (step.IsEmpty() || step.GetLength() > 9)
        return 0;
    int32_t place = 0;
    for (int32_t i = 0; i < step.GetLength(); ++i) {
        if (step[i] < '0' || step[i] > '9')
            return 0;
        place = place * 10 + (step[i] - '0');
    }
    return place;
}

KV_String Joined(const std::vector<KV_String> &steps, size_t from, size_t to) {
    KV_String joined;
    for (size_t i = from; i < to; ++i) {
        if (i > from)
            joined.Append('/', 1);
        joined.Append(steps[i]);
    }
    return joined;
}

template <class T> void CollectBelow(KVF_Glyph *glyph, std::vector<T *> &found) {
    for (KVF_Glyph *child = glyph->GetFirstChild(); child; child = glyph->GetNextChild(child)) {
        if (auto *t = dynamic_cast<T *>(child))
            found.push_back(t);
        CollectBelow(child, found);
    }
}

template <class T> std::vector<T *> OnPage() {
    std::vector<T *> found;
    if (KVF_Glyph *pane = Dravik_Subsystem_TextPane_GetTextPaneGlyph())
        CollectBelow(pane, found);
    return found;
}

KVF_Glyph *ElementFieldControl(const Dravik_View &view, const Dravik_FieldPlace &place) {
    for (Dravik_ControlGridGlyph *grid : OnPage<Dravik_ControlGridGlyph>()) {
        if (grid->GetOwnerView() != &view)
            continue;
        const int32_t field = grid->FindFieldOfKey(place.ListKey, place.Key);
        if (field >= 0 && !grid->GetFieldHidden(field))
            if (KVF_Glyph *cell = grid->GetFieldGlyph(place.Index, field))
                return cell;
    }
    return nullptr;
}

// The page's chunk in the current case: the view's instance, or for a single-instance type's page
// (whose id names no instance) the type's one chunk, which is held under the type's id.
const Dravik_Chunk *ChunkOfView(const Dravik_View &view) {
    Dravik_Case *current = Dravik_GetCurrentCase();
    if (!current)
        return nullptr;
    const Dravik_ViewId &id = view.GetViewId();
    return current->GetChunkByInstanceId(id.GetInstanceId().IsNull() ? id.GetViewTypeId()
                                                                     : id.GetInstanceId());
}

// The control of the page labelled as the field's declaration labels it: by its row's label, or
// by its label within a row of several controls.
KVF_Glyph *LabelledRow(const Dravik_View &view, const KV_String &key) {
    const Dravik_Chunk *chunk = ChunkOfView(view);
    const KV_FieldInfo *info = chunk ? Dravik_FindFieldInfo(*chunk, key) : nullptr;
    if (!info || info->Label.IsEmpty())
        return nullptr;
    for (Dravik_SelectedControl_Envelope *envelope : OnPage<Dravik_SelectedControl_Envelope>())
        if (envelope->IsLabelled(info->Label))
            return envelope;
    return nullptr;
}

KVF_Glyph *ChunkFieldControl(const Dravik_View &view, const KV_String &key) {
    // A part of a field ("Location_End1/X") is edited by the field's control.
    const std::vector<KV_String> steps = StepsOf(key);
    for (size_t n = steps.size(); n > 0; --n) {
        const KV_String field = Joined(steps, 0, n);
        if (KVF_Glyph *control = view.FindFieldControl(field))
            return control;
        if (KVF_Glyph *row = LabelledRow(view, field))
            return row;
    }
    return nullptr;
}

void FocusFieldOnPage(const Dravik_ViewId &id, const KV_String &key) {
    Dravik_TextPaneGlyph *pane = Dravik_Subsystem_TextPane_GetTextPaneGlyph();
    const Dravik_View *view = pane ? pane->GetCurrentView() : nullptr;
    if (!view || view->GetViewId() != id)
        return;
    KVF_Glyph *found = Dravik_FindFieldControlOnPage(*view, key);
    KVF_Glyph *control = found ? Dravik_ControlGridGlyph::SearchForChildControl(found) : nullptr;
    if (!control || !control->PutOnFocusPath())
        return;
    // The innermost control of the focus path takes the focus as from the keyboard, so that a text
    // box inside a value-with-units input has its text selected and typing replaces it.
    KVF_Glyph *innermost = control;
    while (innermost->GetFocusChild())
        innermost = innermost->GetFocusChild();
    for (KVF_Glyph *g = innermost; g; g = g == control ? nullptr : g->GetParent())
        if (auto *focused = dynamic_cast<KVF_ControlGlyph *>(g)) {
            focused->HandleKeyboardInitiatedDialogFocusGain();
            return;
        }
}

class GoToViewFieldQueuedActionReference : public KVF_QueuedActionReference {
public:
    GoToViewFieldQueuedActionReference(const Dravik_ViewId &id, const KV_String &key)
        : ViewId(id), Key(key) {}
    void Perform() override {
        Dravik_PerformGoToView(ViewId);
        FocusFieldOnPage(ViewId, Key);
    }

private:
    Dravik_ViewId ViewId;
    KV_String Key;
};

} // namespace

Dravik_FieldPlace Dravik_ParseFieldPlace(const KV_String &key) {
    const std::vector<KV_String> steps = StepsOf(key);
    const int32_t place = steps.size() >= 2 ? PlaceOf(steps[1]) : 0;
    if (place == 0)
        return {KV_String(), -1, key};
    return {steps[0], place - 1, Joined(steps, 2, steps.size())};
}

KVF_Glyph *Dravik_FindFieldControlOnPage(const Dravik_View &view, const KV_String &key) {
    const Dravik_FieldPlace place = Dravik_ParseFieldPlace(key);
    if (place.Index < 0)
        return ChunkFieldControl(view, place.Key);
    // An element a grid does not show may stand in an input of the page's own (a month's value).
    KVF_Glyph *cell = ElementFieldControl(view, place);
    return cell ? cell : view.FindFieldControl(key);
}

void Dravik_GoToViewField(const Dravik_ViewId &id, const KV_String &fieldKey) {
    KVF_ActionQueue::QueueOnetimeAction(
        KVF_QueuedAction(new GoToViewFieldQueuedActionReference(id, fieldKey)));
}
