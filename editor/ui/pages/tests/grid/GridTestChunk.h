#pragma once
// What the item grid's tests register for themselves: a chunk type holding a list of items (a
// name and notes each), its page holding one concrete grid over the list with three fields (the
// name and notes boxes and a label showing the name's length), and a link page type whose page
// holds chunk link selectors over the types the test names. The switches say how the next page
// is built; the grid's quick-add commands are small and fixed: "" adds "new", "?..." is not
// understood, "none" adds nothing, "zero" claims an add without adding, "x2:<name>" adds two
// items, any other text adds an item of that name.

#include "Dravik_Chunk.h"
#include "Dravik_ChunkInstanceSelectionGlyph.h"
#include "Dravik_ControlGridGlyph.h"

#include <string>
#include <vector>

struct GridTest_Item {
    KV_String Name;
    KV_String Notes;
};

class GridTest_List : public Dravik_Chunk {
public:
    Dravik_Chunk *Clone() const override { return new GridTest_List(*this); }
    void Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const override;
    // The items' names and notes go with the chunk's own keys.
    void SaveToFolder(KV_RegistryFolder *folder) const override;
    void LoadFromFolder(const KV_RegistryFolder *folder) override;

    const std::vector<GridTest_Item> &GetItems() const { return Items; }
    void SetItems(const std::vector<GridTest_Item> &items) {
        NoteUpdate();
        Items = items;
    }

private:
    std::vector<GridTest_Item> Items;
};

KV_UID GridTest_GetListChunkTypeId();
// A chunk type whose pages hold the link selectors of LinkPageSettings; its chunks hold nothing.
KV_UID GridTest_GetLinkPageChunkTypeId();

class GridTest_Grid : public Dravik_ControlGridGlyph {
public:
    GridTest_Grid(Dravik_View *view, const KV_UID &listId, uint32_t flags);

    int32_t GetNumFields() const override { return 3; }
    void SetFieldHeaders() override;
    int32_t GetNumItemsInChunk() const override;
    void CreateAndLoadControls() override;
    void SaveControls() override;
    KV_String AddItems(int32_t &insertionIndex, const KV_String &requestText, bool &nothingAdded) override;
    // By name.
    int32_t SortItems(int32_t selectedIndex) override;
    KV_String GetQuickAddHints() const override { return "     x2:<name>         Add two items\n"; }
    void UpdateDynamicViewState() override;
    // "item:" and the name shown in the selected row.
    KV_String GetSelectedItemMapName() const override;
    // Fields 0 and 1 (the name and notes); throws when the settings say so.
    void CopyFieldsInRow(const Dravik_Chunk *sourceChunk, int32_t sourceRow, int32_t destinationRow,
                         const KV_Set<int32_t> &fields) override;
    int32_t GetNumItemsInCopiedChunk(const Dravik_Chunk &chunk) const override;

private:
    GridTest_List *List() const;
    KV_UID ListId;
};

struct GridPageSettings {
    uint32_t Flags = 0;
    bool Sort = false;
    // Multicell copy and paste, each blank row added with "pasted".
    bool Multicell = false;
    bool ThrowOnCopy = false;
};
GridPageSettings &GridSettings();
// The grid of the page shown last; null once that page is gone.
GridTest_Grid *&ShownGrid();

struct LinkPageSettings {
    KV_UID FirstTypeId;
    KV_UID SecondTypeId;
    bool Disabled = false;
};
LinkPageSettings &LinkSettings();
Dravik_ChunkInstanceSelectionGlyph *&ShownSelector();

// The item names of the list, in order, joined by blanks.
std::string ItemNames(const KV_UID &listId);
// Adds a list with the items to the current case.
KV_UID AddList(const std::vector<std::string> &names);
