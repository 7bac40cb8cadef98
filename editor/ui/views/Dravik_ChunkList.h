#pragma once
// The list pane's tree of a case's objects of one chunk type, sorted, filtered and grouped under
// headings made from the sorting keys. Beside the framework list's one focus and selection it
// keeps a multi-selection in its chunk elements' flags (headings are never marked themselves:
// marking a heading marks its chunks), built with Ctrl and Shift on clicks and navigation keys,
// drawn highlighted. It answers the pane's questions: the view of the focus, the chunk instances
// the selection covers, a description of the selection in words, how many items there are, and
// which view to show once the selection is deleted. Elements are found by view id through a map
// keyed by the view id's checksum; Reload destroys every element, so nothing keeps one across it.

#include "Dravik_ViewId.h"

#include "KVF_ListGlyph.h"
#include "KVF_ListGlyphElements.h"
#include "KV_Iterator.h"
#include "KV_Map.h"
#include "KV_String.h"
#include "KV_UID.h"

#include <cstdint>

class Dravik_Case;
class Dravik_ChunkListGlyph;
class Dravik_FilteringOptions;
class Dravik_SortingOptions;
class Dravik_ViewIdHierarchyElement;

class Dravik_ChunkListElement : public KVF_StringListGlyphElement {
public:
    Dravik_ChunkListElement(Dravik_ChunkListGlyph *list, const KV_String &text, const Dravik_ViewId &viewId,
                            bool group);
    ~Dravik_ChunkListElement() override;

    // The chunk's instance id (a heading's is the digest of its place).
    KV_UID GetId() const override;
    KV_String GetText() const override { return Text; }
    void SetStandardColors(KVF_Canvas &canvas, const KVF_ListGlyphElementDrawState &state) const override;
    bool DrawFocusIndicator() const override;

    const Dravik_ViewId &GetViewId() const { return ViewId; }
    bool IsGroup() const { return Group; }
    bool IsMultiselected() const { return Multiselected; }

private:
    friend class Dravik_ChunkListGlyph;

    Dravik_ChunkListGlyph *List;
    KV_String Text;
    Dravik_ViewId ViewId;
    bool Group;
    bool Multiselected = false;
};

class Dravik_ChunkListGlyphController : public KVF_MaintainIndentLevelListGlyphController {
public:
    explicit Dravik_ChunkListGlyphController(Dravik_ChunkListGlyph *list);
    ~Dravik_ChunkListGlyphController() override;

    void HandleKey(KVF_DownKeyMessage &message) const override;
    void HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, KVF_ListGlyphElement *element) const override;

private:
    Dravik_ChunkListGlyph *ChunkList;
};

class Dravik_ChunkListGlyph : public KVF_ListGlyph {
public:
    Dravik_ChunkListGlyph();
    ~Dravik_ChunkListGlyph() override;

    // Rebuilds the whole list from the case; the multi-selection goes with the old elements.
    void Reload(Dravik_Case &aCase, const Dravik_SortingOptions &sorting,
                const Dravik_FilteringOptions &filtering);
    // Used by the next Reload: chunks whose link was lost are grouped under their previous name.
    void SetAdditionalInformationAboutUndefinedValues(bool show) {
        AdditionalInformationAboutUndefinedValues = show;
    }
    void Clear();
    // File the element under its view id's checksum, then insert it.
    void InsertAsLastRoot(Dravik_ChunkListElement *element);
    void InsertAsLastChild(Dravik_ChunkListElement *parent, Dravik_ChunkListElement *element);

    // Focuses and selects the view's element, or the top element when the list has none; answers
    // whether the view was found.
    bool MakeSelectedElement(const Dravik_ViewId &viewId);
    // The focus element's view id, or the empty id.
    Dravik_ViewId GetSelectedViewId() const;
    bool AreAnyChunksSelected() const;

    void SetMultiselected(Dravik_ChunkListElement *element, bool state);
    void ToggleMultiselected(Dravik_ChunkListElement *element);
    // Marks every element at a's level from a to b (pre-order over all elements); false, and
    // nothing marked, when a and b lie at different levels.
    bool MultiselectRange(Dravik_ChunkListElement *a, Dravik_ChunkListElement *b);
    void ClearMultiselection();
    void MultiselectAll();
    bool IsDirectlyOrIndirectlyMultiselected(Dravik_ChunkListElement *element) const;
    void NoteMultiselectionChange();
    int32_t GetNumMultiselected() const { return NumMultiselected; }

    // The instance ids of the multi-selection, else of the focus element (a heading's chunks).
    KV_ReadOnlyIterator<KV_UID> GetSelectedChunkInstanceIds() const;
    // "the 3 Selected Targets" (or lower case), or the type's name and the chunk's instance name.
    KV_String GetSelectionDescription(Dravik_Case &aCase, const Dravik_ViewId &viewId, bool lowerCase) const;
    // Chunk elements in the whole tree, and chunk instances selected.
    void CountItems(int32_t &total, int32_t &selected) const;
    // The view to show once the selection is deleted: a neighbour at the focus element's level.
    Dravik_ViewId GetViewIdAfterCurrentSelectionDeleted(const Dravik_ViewId &currentViewId) const;

    // The element filed under the view id's checksum, or null.
    Dravik_ChunkListElement *FindElement(const Dravik_ViewId &viewId) const;
    Dravik_ChunkListElement *GetFocusChunkElement() const;

    void DrawSelf(KVF_Canvas &canvas) override;
    void UpdateMyDesiredSize() override;
    void HandleGenericMessage(KVF_GenericMessage &message, bool secondTry) override;

private:
    void Reload_AddChildren(const Dravik_ViewIdHierarchyElement *node, Dravik_ChunkListElement *parent);
    // Calls f on each of the element's descendants, in pre-order.
    template <class F> void ForEachDescendant(KVF_ListGlyphElement *element, F f) const;

    KV_Map<KV_UID, Dravik_ChunkListElement *> ElementMap;
    int32_t NumMultiselected = 0;
    bool AdditionalInformationAboutUndefinedValues = false;
};
