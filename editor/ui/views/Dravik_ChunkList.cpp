/*
 * Shows the case's objects as a hierarchical list and adds a multi-selection to the framework's
 * single focus element. Reload turns the sorted and filtered tree of view ids into elements and
 * enters them in a map, through which a view id finds its element. The controller translates keys
 * and clicks into focus moves and calls to the multi-selection methods. The flag on each element
 * and the list's NumMultiselected must agree, so flags are changed through SetMultiselected alone.
 * Questions about the selection are answered from the multi-selection while the count is above
 * zero, otherwise from the focus element.
 */
#include "Dravik_ChunkList.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Model.h"
#include "Dravik_SortingAndFiltering.h"

#include "KVF_Canvas.h"
#include "KVF_Message.h"
#include "KVF_Metrics.h"
#include "KVF_TopLevelGlyph.h"
#include "KVF_UnlimitedSize.h"
#include "KV_AccumulatingIterator.h"
#include "KV_Assert.h"
#include "KV_CountedPtr.h"
#include "KV_ToString.h"
#include "KV_Vector.h"

namespace {
const char *const SourceFile = "Dravik_ChunkList.cpp";

// Framework key codes of the navigation keys and Enter.
constexpr char Key_PageUp = 1;
constexpr char Key_PageDown = 2;
constexpr char Key_Home = 3;
constexpr char Key_End = 4;
constexpr char Key_Left = 11;
constexpr char Key_Enter = 13;
constexpr char Key_Right = 14;
constexpr char Key_Up = 15;
constexpr char Key_Down = 16;

// The canvas's keyboard-navigation indicator bit: focus rectangles are drawn.
constexpr uint32_t FocusIndicators = 1;

bool IsNavigationKey(char key) {
    switch (key) {
    case Key_PageUp:
    case Key_PageDown:
    case Key_Home:
    case Key_End:
    case Key_Left:
    case Key_Right:
    case Key_Up:
    case Key_Down:
        return true;
    default:
        return false;
    }
}

// Null passes through as null, which is how an empty focus comes back. An element of another class
// trips the assertion and also yields null, so callers test the result.
Dravik_ChunkListElement *AsChunkElement(KVF_ListGlyphElement *element, const char *what) {
    auto *chunkElement = dynamic_cast<Dravik_ChunkListElement *>(element);
    KV_AssertText(element == nullptr || chunkElement != nullptr, what, SourceFile);
    return chunkElement;
}
} // namespace

// ---- Elements ----

Dravik_ChunkListElement::Dravik_ChunkListElement(Dravik_ChunkListGlyph *list, const KV_String &text,
                                                 const Dravik_ViewId &viewId, bool group)
    : List(list), Text(text), ViewId(viewId), Group(group) {}

Dravik_ChunkListElement::~Dravik_ChunkListElement() = default;

KV_UID Dravik_ChunkListElement::GetId() const {
    return ViewId.GetInstanceId();
}

void Dravik_ChunkListElement::SetStandardColors(KVF_Canvas &canvas,
                                                const KVF_ListGlyphElementDrawState &state) const {
    KVF_StringListGlyphElement::SetStandardColors(canvas, state);
    if (Multiselected) {
        // Multi-selected elements use the selection colors only while the list has the focus, and
        // the dialog's colors otherwise.
        const bool listFocused = state.FocusState != KVF_ListGlyphElementDrawState::FocusState_ListNotFocused;
        canvas.SetBackgroundColor(KVF_GetColorMetric(listFocused ? KVF_ColorMetric_SelectionBackground
                                                                 : KVF_ColorMetric_DialogBackground));
        canvas.SetTextColor(
            KVF_GetColorMetric(listFocused ? KVF_ColorMetric_SelectionText : KVF_ColorMetric_DialogText));
    } else if (List->GetNumMultiselected() > 0 && state.Selected) {
        // The focus element must not look part of the multi-selection.
        canvas.SetBackgroundColor(KVF_GetColorMetric(KVF_ColorMetric_ShadedWindowBackground));
        canvas.SetTextColor(KVF_GetColorMetric(KVF_ColorMetric_WindowText));
    }
    // Groups are drawn in the shadow color to set them apart from real objects, but a selected or
    // disabled one keeps the colors chosen above.
    if (Group && state.Enabled && !state.Selected)
        canvas.SetTextColor(KVF_GetColorMetric(KVF_ColorMetric_3DShadow));
}

// During a multi-selection the colors no longer tell where the focus is, so the focus rectangle is
// asked for; DrawSelf turns on the canvas bit that goes with it.
bool Dravik_ChunkListElement::DrawFocusIndicator() const {
    return List->GetNumMultiselected() > 0 || KVF_StringListGlyphElement::DrawFocusIndicator();
}

// ---- Controller ----

Dravik_ChunkListGlyphController::Dravik_ChunkListGlyphController(Dravik_ChunkListGlyph *list)
    : KVF_MaintainIndentLevelListGlyphController(list), ChunkList(list) {}

Dravik_ChunkListGlyphController::~Dravik_ChunkListGlyphController() = default;

// Navigation keys come in three kinds: with Shift they extend the multi-selection, alone they
// clear it and move, and with Control they move the focus and leave it as it is. The base class
// does the moving in each case.
void Dravik_ChunkListGlyphController::HandleKey(KVF_DownKeyMessage &message) const {
    if (IsNavigationKey(message.Key)) {
        if (message.Modifiers(KVF_Shift_Down, KVF_Control_Up, KVF_Alt_Up)) {
            // Taken before the move, as it is the start of the range that is selected afterwards.
            Dravik_ChunkListElement *before = ChunkList->GetFocusChunkElement();
            // Shift is hidden from the base class so that it makes a plain move, and put back
            // before the early return so that later handlers see the message as it was sent.
            message.Shift = false;
            KVF_MaintainIndentLevelListGlyphController::HandleKey(message);
            message.Shift = true;
            if (!message.IsHandled())
                return;
            Dravik_ChunkListElement *after = ChunkList->GetFocusChunkElement();
            // The range is refused when the move ended on another level; the focus then returns to
            // where it started. Ranges only add, so going back with Shift held deselects nothing.
            if (before && after && !ChunkList->MultiselectRange(before, after)) {
                SetFocus(before, true);
                SelectFocusElement(Select_Exclusive);
            }
            return;
        }
        if (message.Modifiers(KVF_Shift_Up, KVF_Control_Up, KVF_Alt_Up)) {
            // Cleared even when the key then moves nothing, for instance at the end of the list.
            ChunkList->ClearMultiselection();
            KVF_MaintainIndentLevelListGlyphController::HandleKey(message);
            return;
        }
        if (message.Modifiers(KVF_Shift_Up, KVF_Control_Down, KVF_Alt_Up)) {
            // Control is hidden from the base class for the move and restored after it, as Shift
            // is above.
            message.Control = false;
            KVF_MaintainIndentLevelListGlyphController::HandleKey(message);
            message.Control = true;
        }
        // Navigation keys with other modifiers, such as Shift and Control together, are left
        // unhandled.
        return;
    }
    // Enter toggles the focus element, or the objects below it when it is a group. It is consumed
    // even when nothing has the focus.
    if (message.Key == Key_Enter && message.Modifiers(KVF_Shift_Any, KVF_Control_Any, KVF_Alt_Up)) {
        if (Dravik_ChunkListElement *focus = ChunkList->GetFocusChunkElement())
            ChunkList->ToggleMultiselected(focus);
        message.SetHandled();
        return;
    }
    KVF_MaintainIndentLevelListGlyphController::HandleKey(message);
}

void Dravik_ChunkListGlyphController::HandleMouseLeftDown(KVF_LeftDownMouseMessage &message,
                                                          KVF_ListGlyphElement *element) const {
    Dravik_ChunkListElement *clicked = AsChunkElement(element, "ChunkListElement");
    // A press beside the elements goes to the base class and keeps the multi-selection.
    if (!clicked) {
        KVF_MaintainIndentLevelListGlyphController::HandleMouseLeftDown(message, element);
        return;
    }
    Dravik_ChunkListElement *focus = ChunkList->GetFocusChunkElement();
    if (message.Modifiers(KVF_Shift_Up, KVF_Control_Down, KVF_Alt_Up)) {
        // The first Ctrl+click takes the focus element along: with the focus on A, a Ctrl+click on
        // B selects both. If the focus element is the one clicked it is skipped, as it would be
        // set here and toggled off again below.
        if (ChunkList->GetNumMultiselected() == 0 && focus && focus != clicked)
            ChunkList->SetMultiselected(focus, true);
        SetFocus(clicked, false);
        SelectFocusElement(Select_Exclusive);
        ChunkList->ToggleMultiselected(clicked);
        message.SetHandled();
        return;
    }
    if (message.Modifiers(KVF_Shift_Down, KVF_Control_Any, KVF_Alt_Up)) {
        // A range across levels is refused: the click is consumed, and both focus and selection
        // stay. Without a focus element there is no range, and the click only moves the focus.
        if (focus && !ChunkList->MultiselectRange(focus, clicked)) {
            message.SetHandled();
            return;
        }
        // The clicked element becomes the focus, so the next Shift+click extends from here and not
        // from the first element.
        SetFocus(clicked, false);
        SelectFocusElement(Select_Exclusive);
        message.SetHandled();
        return;
    }
    ChunkList->ClearMultiselection();
    KVF_MaintainIndentLevelListGlyphController::HandleMouseLeftDown(message, element);
}

// ---- List ----

Dravik_ChunkListGlyph::Dravik_ChunkListGlyph() : KVF_ListGlyph(ListMode_Hierarchical) {
    SetController(new Dravik_ChunkListGlyphController(this));
    SetNodeBitmapSet(ListNodeBitmapSet_Subtle);
    SetShowHierarchicalLines(false);
    ActivateChangeNotificationDelay();
}

Dravik_ChunkListGlyph::~Dravik_ChunkListGlyph() = default;

void Dravik_ChunkListGlyph::Reload(Dravik_Case &aCase, const Dravik_SortingOptions &sorting,
                                   const Dravik_FilteringOptions &filtering) {
    // Also empties the element map and the count, which must not outlive the old elements.
    Clear();
    const KV_CountedPtr<Dravik_ViewIdHierarchyElement> root(Dravik_SortingAndFiltering_GetViewIdHierarchy(
        sorting, filtering, aCase, AdditionalInformationAboutUndefinedValues));
    // The root gets no element of its own; with a null parent its direct children become the
    // list's roots.
    Reload_AddChildren(root.Get(), nullptr);
}

void Dravik_ChunkListGlyph::Reload_AddChildren(const Dravik_ViewIdHierarchyElement *node,
                                               Dravik_ChunkListElement *parent) {
    for (auto it = node->GetDirectChildIterator(); it.IsValid(); it.Increment()) {
        const Dravik_ViewIdHierarchyElement *child = it.Value();
        auto *element =
            new Dravik_ChunkListElement(this, Dravik_CreateCompositeObjectName(child->Name, child->LongName),
                                        child->ViewId, child->IsSynthesized);
        if (parent)
            InsertAsLastChild(parent, element);
        else
            InsertAsLastRoot(element);
        // The element is already in the list at this point, so its children have a parent to be
        // inserted under.
        Reload_AddChildren(child, element);
    }
}

void Dravik_ChunkListGlyph::Clear() {
    KVF_ListGlyph::Clear();
    // The map holds plain pointers to the elements just cleared from the list, so it must be
    // emptied along with it.
    ElementMap.Clear();
    NumMultiselected = 0;
}

void Dravik_ChunkListGlyph::InsertAsLastRoot(Dravik_ChunkListElement *element) {
    // Entries are keyed by the view id's checksum, so a view id inserted twice finds its last
    // element.
    ElementMap[element->ViewId.GetChecksum()] = element;
    KVF_ListGlyph::InsertAsLastRoot(element);
}

void Dravik_ChunkListGlyph::InsertAsLastChild(Dravik_ChunkListElement *parent,
                                              Dravik_ChunkListElement *element) {
    ElementMap[element->ViewId.GetChecksum()] = element;
    KVF_ListGlyph::InsertAsLastChild(parent, element);
}

Dravik_ChunkListElement *Dravik_ChunkListGlyph::FindElement(const Dravik_ViewId &viewId) const {
    Dravik_ChunkListElement *element = nullptr;
    return ElementMap.GetValue(viewId.GetChecksum(), element) ? element : nullptr;
}

Dravik_ChunkListElement *Dravik_ChunkListGlyph::GetFocusChunkElement() const {
    return AsChunkElement(GetFocusElement(), "FocusChunkListElement");
}

bool Dravik_ChunkListGlyph::MakeSelectedElement(const Dravik_ViewId &viewId) {
    Dravik_ChunkListElement *element = FindElement(viewId);
    // An entry in the map is not enough: the element must also belong to the list before it may
    // get the focus.
    const bool found = element && IsMember(element, Subset_All);
    if (found) {
        // The element may lie under a collapsed parent, so it is brought into view before it gets
        // the focus.
        MakeVisible(element);
        SetFocus(element, true);
    } else {
        SetFocusToTopElement();
    }
    // An empty list has no focus element even after the fallback to the top, and then nothing is
    // selected.
    if (GetFocusElement())
        SelectFocusElement(true);
    return found;
}

// Reports the focus element alone, whatever the multi-selection holds, and a default view id when
// there is no focus.
Dravik_ViewId Dravik_ChunkListGlyph::GetSelectedViewId() const {
    Dravik_ChunkListElement *focus = GetFocusChunkElement();
    return focus ? focus->ViewId : Dravik_ViewId();
}

bool Dravik_ChunkListGlyph::AreAnyChunksSelected() const {
    return GetFocusElement() != nullptr || NumMultiselected > 0;
}

template <class F> void Dravik_ChunkListGlyph::ForEachDescendant(KVF_ListGlyphElement *element, F f) const {
    // Takes as many GetNext steps as CountNumChildren returns and leaves out the element itself:
    // with a count of 3, f gets the three elements that follow. Collapsed ones are included.
    const long n = CountNumChildren(element);
    KVF_ListGlyphElement *e = element;
    for (long i = 0; i < n; ++i) {
        e = GetNext(e, Subset_All);
        KV_AssertText(e != nullptr, "Element", SourceFile);
        if (!e)
            return;
        // The argument may be null, so the callbacks test it.
        f(AsChunkElement(e, "ChunkListElement2"));
    }
}

void Dravik_ChunkListGlyph::SetMultiselected(Dravik_ChunkListElement *element, bool state) {
    if (element->Group) {
        // A group never carries the flag itself. The call is passed on to its objects, and nested
        // groups are skipped because the same walk reaches their objects.
        ForEachDescendant(element, [&](Dravik_ChunkListElement *e) {
            if (e && !e->Group)
                SetMultiselected(e, state);
        });
        return;
    }
    // This test keeps the count right: selecting an element twice would otherwise count it as two.
    if (element->Multiselected == state)
        return;
    element->Multiselected = state;
    NumMultiselected += state ? 1 : -1;
    NoteMultiselectionChange();
}

void Dravik_ChunkListGlyph::ToggleMultiselected(Dravik_ChunkListElement *element) {
    if (!element->Group) {
        SetMultiselected(element, !element->Multiselected);
        return;
    }
    Dravik_ChunkListElement *first = nullptr;
    // The first object of the group decides for all of them: with on, off, off the toggle turns
    // the group off, and the next one turns it all on. A group without objects stays as it is.
    ForEachDescendant(element, [&](Dravik_ChunkListElement *e) {
        if (!first && e && !e->Group)
            first = e;
    });
    if (first)
        SetMultiselected(element, !first->Multiselected);
}

bool Dravik_ChunkListGlyph::MultiselectRange(Dravik_ChunkListElement *a, Dravik_ChunkListElement *b) {
    const long level = GetHierarchicalLevel(a);
    // Both ends must lie on the same level; otherwise nothing is changed and the caller decides
    // what to do with the focus.
    if (level != GetHierarchicalLevel(b))
        return false;
    // The ends may come in either order, so the walk starts at the one with the lower index.
    // Indexes 2 and 5 give n = 4 steps, over 2, 3, 4 and 5, both ends included.
    const long ia = ComputeIndex(a, Subset_All), ib = ComputeIndex(b, Subset_All);
    KVF_ListGlyphElement *e = ia <= ib ? a : b;
    for (long i = 0, n = (ia <= ib ? ib - ia : ia - ib) + 1; i < n; ++i) {
        KV_AssertText(e != nullptr, "Element", SourceFile);
        if (!e)
            break;
        // Deeper elements between the ends are passed over here, but a group on this level hands
        // the selection on to its own objects.
        if (GetHierarchicalLevel(e) == level)
            if (Dravik_ChunkListElement *chunkElement = AsChunkElement(e, "ChunkListElement"))
                SetMultiselected(chunkElement, true);
        e = GetNext(e, Subset_All);
    }
    return true;
}

void Dravik_ChunkListGlyph::ClearMultiselection() {
    if (NumMultiselected == 0)
        return;
    // Each flag turned off lowers the count by one, so it must be back at zero after the walk; the
    // assertion checks that flags and count agree.
    for (KVF_ListGlyphElement *e = GetFirst(); e; e = GetNext(e, Subset_All))
        if (Dravik_ChunkListElement *chunkElement = AsChunkElement(e, "ChunkListElement");
            chunkElement && !chunkElement->Group)
            SetMultiselected(chunkElement, false);
    KV_AssertText(NumMultiselected == 0, "NumMultiselected == 0", SourceFile);
}

void Dravik_ChunkListGlyph::MultiselectAll() {
    // Groups are skipped because the walk reaches their objects anyway.
    for (KVF_ListGlyphElement *e = GetFirst(); e; e = GetNext(e, Subset_All))
        if (Dravik_ChunkListElement *chunkElement = AsChunkElement(e, "ChunkListElement");
            chunkElement && !chunkElement->Group)
            SetMultiselected(chunkElement, true);
}

bool Dravik_ChunkListGlyph::IsDirectlyOrIndirectlyMultiselected(Dravik_ChunkListElement *element) const {
    if (!element->Group)
        return element->Multiselected;
    // A group counts as multi-selected when no object in it is unselected, which also holds for a
    // group without objects.
    bool all = true;
    ForEachDescendant(element, [&](Dravik_ChunkListElement *e) {
        if (e && !e->Group && !e->Multiselected)
            all = false;
    });
    return all;
}

void Dravik_ChunkListGlyph::NoteMultiselectionChange() {
    QueueVisualStateUpdate();
}

KV_ReadOnlyIterator<KV_UID> Dravik_ChunkListGlyph::GetSelectedChunkInstanceIds() const {
    KV_Vector<KV_UID> ids;
    // A multi-selection replaces the focus element, whose id is then included only if it is
    // flagged too. The ids come in list order.
    if (NumMultiselected > 0) {
        for (KVF_ListGlyphElement *e = GetFirst(); e; e = GetNext(e, Subset_All))
            if (Dravik_ChunkListElement *chunkElement = AsChunkElement(e, "ChunkListElement");
                chunkElement && chunkElement->Multiselected)
                ids.Append(chunkElement->ViewId.GetInstanceId());
    } else if (Dravik_ChunkListElement *focus = GetFocusChunkElement()) {
        // A focus on a group stands for the objects below it. With neither a multi-selection nor a
        // focus the result is empty.
        if (!focus->Group)
            ids.Append(focus->ViewId.GetInstanceId());
        else
            ForEachDescendant(focus, [&](Dravik_ChunkListElement *e) {
                if (e && !e->Group)
                    ids.Append(e->ViewId.GetInstanceId());
            });
    }
    return KV_ReadOnlyIterator<KV_UID>(new KV_AccumulatingIteratorReference<KV_UID>(ids));
}

KV_String Dravik_ChunkListGlyph::GetSelectionDescription(Dravik_Case &aCase, const Dravik_ViewId &viewId,
                                                         bool lowerCase) const {
    const Dravik_ChunkType *type = Dravik_ChunkType::GetTypeFromId(viewId.GetViewTypeId());
    Dravik_ChunkListElement *focus = GetFocusChunkElement();
    if (NumMultiselected > 0 || (focus && focus->Group)) {
        // Counted from the same ids that GetSelectedChunkInstanceIds hands out, so the text
        // matches the selection: three runways give "the 3 selected runways" in lower case.
        const int32_t n = KV_CountElements(GetSelectedChunkInstanceIds());
        const KV_String plural =
            type ? (lowerCase ? type->GetLowerCasePluralName() : type->GetPluralName()) : KV_String("items");
        return "the " + KV_ToString(n) + (lowerCase ? " selected " : " Selected ") + plural;
    }
    KV_String text = type ? (lowerCase ? type->GetLowerCaseName() : type->GetName()) : KV_String("item");
    // A single object is named by type and instance, as in "runway 09L"; when the case does not
    // hold the chunk, the type name stands alone.
    if (const Dravik_Chunk *chunk = aCase.GetChunkByInstanceId(viewId.GetInstanceId()))
        text += " " + chunk->GetInstanceName();
    return text;
}

void Dravik_ChunkListGlyph::CountItems(int32_t &total, int32_t &selected) const {
    total = 0;
    for (KVF_ListGlyphElement *e = GetFirst(); e; e = GetNext(e, Subset_All))
        if (Dravik_ChunkListElement *chunkElement = AsChunkElement(e, "ChunkListElement");
            chunkElement && !chunkElement->Group)
            ++total;
    // Follows the same rule as the id list, so a lone focus on an object counts as 1 and a focused
    // group counts its objects, while the total leaves groups out.
    selected = KV_CountElements(GetSelectedChunkInstanceIds());
}

Dravik_ViewId
Dravik_ChunkListGlyph::GetViewIdAfterCurrentSelectionDeleted(const Dravik_ViewId &currentViewId) const {
    // The fallback keeps the current view's type with a null instance id, for when no neighbor
    // qualifies.
    const Dravik_ViewId none(currentViewId.GetViewTypeId(), KV_UID());
    Dravik_ChunkListElement *focus = GetFocusChunkElement();
    if (!focus)
        return none;
    const long level = GetHierarchicalLevel(focus);
    const bool multi = NumMultiselected > 0;
    // A candidate must be on the focus element's level and must not be about to go with the
    // multi-selection. It has also passed the checked cast, which the static_casts below rely on.
    auto fits = [&](KVF_ListGlyphElement *e) {
        Dravik_ChunkListElement *chunkElement = AsChunkElement(e, "ChunkListElement");
        return chunkElement && GetHierarchicalLevel(e) == level &&
               !(multi && IsDirectlyOrIndirectlyMultiselected(chunkElement));
    };
    // Without a multi-selection the focus element itself is the one deleted, so the search starts
    // next to it; with one, the focus element may well stay.
    for (KVF_ListGlyphElement *e = multi ? focus : GetNext(focus, Subset_Visible); e;
         e = GetNext(e, Subset_Visible))
        if (fits(e))
            return static_cast<Dravik_ChunkListElement *>(e)->ViewId;
    // Reached only when nothing further down fits. In a list A, B, C, deleting B leads to C, and
    // deleting C leads back to B.
    for (KVF_ListGlyphElement *e = multi ? focus : GetPrev(focus, Subset_Visible); e;
         e = GetPrev(e, Subset_Visible))
        if (fits(e))
            return static_cast<Dravik_ChunkListElement *>(e)->ViewId;
    return none;
}

void Dravik_ChunkListGlyph::DrawSelf(KVF_Canvas &canvas) {
    if (NumMultiselected == 0) {
        KVF_ListGlyph::DrawSelf(canvas);
        return;
    }
    const uint32_t indicators = canvas.GetKeyboardNavigationIndicators();
    // Only the focus bit is added and the other indicators stay as they were. The old value is put
    // back after drawing, so that what is drawn next on this canvas is unaffected.
    canvas.SetKeyboardNavigationIndicators(indicators | FocusIndicators);
    KVF_ListGlyph::DrawSelf(canvas);
    canvas.SetKeyboardNavigationIndicators(indicators);
}

void Dravik_ChunkListGlyph::UpdateMyDesiredSize() {
    KVF_ListGlyph::UpdateMyDesiredSize();
    // Replaces the natural height the base class computed, so the list asks for unlimited height
    // however few elements it holds.
    DesiredSize.Natural.y = KVF_UnlimitedSize;
}

void Dravik_ChunkListGlyph::HandleGenericMessage(KVF_GenericMessage &message, bool secondTry) {
    KVF_ListGlyph::HandleGenericMessage(message, secondTry);
    if (!secondTry || message.IsHandled())
        return;
    // A query for the mnemonic L is marked as handled by the list; queries for other letters are
    // left as they came.
    if (auto *query = dynamic_cast<KVF_MnemonicQueryMessage *>(&message);
        query && query->ContainsMnemonic("&L"))
        message.SetHandled();
}
