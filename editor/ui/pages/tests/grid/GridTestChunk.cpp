/*
 * Provides two chunk types and their pages: a list of items edited through a grid, and a page that
 * shows a link selector. A page reads GridSettings or LinkSettings while its controls are being
 * built, then publishes its control through ShownGrid or ShownSelector. The grid holds the list's
 * instance id, not the chunk: each operation looks the chunk up in the current case, and changes
 * go back as a whole item vector through SetItems. The settings and the two published pointers are
 * shared by the whole program, so they must be filled in before the page is built.
 */
#include "GridTestChunk.h"

#include "Dravik_Case.h"
#include "Dravik_ChunkType.h"
#include "Dravik_NoiseModelIdSet.h"
#include "Dravik_View.h"

#include "KVF_ColumnGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KV_Exception.h"
#include "KV_MD4.h"
#include "KV_Registry.h"

#include <algorithm>
#include <numeric>

namespace {
// Built on the first call, so the type and page objects below can use the id during static
// initialization, whatever the order between source files.
const KV_UID &ListTypeId() {
    static const KV_UID id(KV_String("7e57-0000-0000-0000-0000-0000-0000-0091"));
    return id;
}

const KV_UID &LinkPageTypeId() {
    static const KV_UID id(KV_String("7e57-0000-0000-0000-0000-0000-0000-0092"));
    return id;
}

class GridTest_ListType : public Dravik_ChunkType {
public:
    GridTest_ListType()
        : Dravik_ChunkType(ListTypeId(), "Grid Test List", "Grid Test Lists", InstanceNumber_Multiple,
                           Category_User, Dravik_NoiseModelIdSet(~0u), 9001, "", 99999) {}
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override {
        return Dravik_NoChunkLinkFields();
    }
    // AddList casts the chunk it gets for this type straight to GridTest_List, so this must keep
    // creating that class.
    Dravik_Chunk *CreateNewInstance() const override { return new GridTest_List; }
};

class GridTest_LinkPage : public Dravik_Chunk {
public:
    Dravik_Chunk *Clone() const override { return new GridTest_LinkPage(*this); }
    // The chunk adds no data of its own, so there is nothing to feed to the hashers.
    void Hash(KV_Hasher &, KV_Hasher &, KV_Hasher &) const override {}
};

class GridTest_LinkPageType : public Dravik_ChunkType {
public:
    GridTest_LinkPageType()
        : Dravik_ChunkType(LinkPageTypeId(), "Link Page", "Link Pages", InstanceNumber_Multiple,
                           Category_User, Dravik_NoiseModelIdSet(~0u), 9002, "", 99999) {}
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override {
        return Dravik_NoChunkLinkFields();
    }
    Dravik_Chunk *CreateNewInstance() const override { return new GridTest_LinkPage; }
};

const GridTest_ListType ListType;
const GridTest_LinkPageType LinkPageType;

KVF_TextEditGlyph *Box(const KV_String &text) {
    auto *box = new KVF_TextEditGlyph(KVF_TextEditGlyph::LineMode_SingleLine);
    box->SetFixedSize(10, 1, KVF_TextEditGlyph::HorizontallyFixed, KVF_TextEditGlyph::VerticallyFixed);
    box->SetText(text);
    return box;
}

// A null glyph or one that is not a text box reads as an empty string, so callers need no check of
// their own.
KV_String TextOf(KVF_Glyph *glyph) {
    auto *box = dynamic_cast<KVF_TextEditGlyph *>(glyph);
    return box ? box->GetText() : KV_String();
}

class GridTestPage : public Dravik_View {
public:
    using Dravik_View::Dravik_View;
    ~GridTestPage() override {
        // Clears the pointer only while it still names this page's grid. If a newer page has
        // published its own grid before this one is destroyed, that pointer has to survive.
        if (ShownGrid() == Grid)
            ShownGrid() = nullptr;
    }
    void AddAndLoadControls(KVF_ColumnGlyph *column) override {
        // Without an edited chunk no grid is built: Grid stays null, nothing is published, and
        // SaveControls does nothing.
        if (!GetEditedChunk())
            return;
        Grid = new GridTest_Grid(this, GetViewId().GetInstanceId(), GridSettings().Flags);
        // Both supports are switched on before Initialize. Changing Sort or Multicell later does
        // not affect a grid already built.
        if (GridSettings().Sort)
            Grid->ActivateSortSupport();
        if (GridSettings().Multicell)
            Grid->ActivateMulticellClipboardSupport(GetViewId().GetInstanceId(), "pasted");
        Grid->Initialize();
        column->AddToBottom(Grid);
        ShownGrid() = Grid;
    }
    void SaveControls() override {
        if (Grid && GetEditedChunk())
            Grid->Save();
    }

private:
    GridTest_Grid *Grid = nullptr;
};

class GridTestPageType : public Dravik_ViewType {
public:
    GridTestPageType() : Dravik_ViewType(ListTypeId()) {}
    Dravik_View *CreateView(const Dravik_ViewId &id) const override { return new GridTestPage(id); }
};

class LinkTestPage : public Dravik_View {
public:
    using Dravik_View::Dravik_View;
    ~LinkTestPage() override {
        // Same rule as for the grid: a selector published by a later page is left alone.
        if (ShownSelector() == Selector)
            ShownSelector() = nullptr;
    }
    void AddAndLoadControls(KVF_ColumnGlyph *column) override {
        Selector =
            new Dravik_ChunkInstanceSelectionGlyph(LinkSettings().FirstTypeId, LinkSettings().SecondTypeId,
                                                   Dravik_ChunkInstanceSelectionGlyph::Options_ShowTypeNames);
        if (LinkSettings().Disabled)
            Selector->SetEnabled(false);
        Dravik_TableCreator creator(column);
        creator.Add("&Link", Selector);
        ShownSelector() = Selector;
    }
    // The selection is not stored, as the link page's chunk has no field for it; it can be reached
    // through ShownSelector while the page lives.
    void SaveControls() override {}

private:
    Dravik_ChunkInstanceSelectionGlyph *Selector = nullptr;
};

class LinkTestPageType : public Dravik_ViewType {
public:
    LinkTestPageType() : Dravik_ViewType(LinkPageTypeId()) {}
    Dravik_View *CreateView(const Dravik_ViewId &id) const override { return new LinkTestPage(id); }
};

const GridTestPageType PageType;
const LinkTestPageType LinkType;
} // namespace

KV_UID GridTest_GetListChunkTypeId() {
    return ListTypeId();
}

KV_UID GridTest_GetLinkPageChunkTypeId() {
    return LinkPageTypeId();
}

// A changed name or note alters the undo and full hashes; the middle hasher receives nothing from
// the items.
void GridTest_List::Hash(KV_Hasher &undo, KV_Hasher &, KV_Hasher &full) const {
    for (const GridTest_Item &item : Items) {
        undo << item.Name << item.Notes;
        full << item.Name << item.Notes;
    }
}

void GridTest_List::SaveToFolder(KV_RegistryFolder *folder) const {
    Dravik_Chunk::SaveToFolder(folder);
    KV_RegistryItemSequence *items = folder->AddSequence("Items");
    for (const GridTest_Item &item : Items) {
        auto *sub = new KV_RegistryFolder;
        KV_SetString(sub, "Name", item.Name);
        KV_SetString(sub, "Notes", item.Notes);
        items->AddItem(sub);
    }
}

// Replaces the present items instead of adding to them. A folder without "Items" gives an empty
// list, entries that are not folders are skipped, and a missing name or note loads as empty text.
void GridTest_List::LoadFromFolder(const KV_RegistryFolder *folder) {
    Dravik_Chunk::LoadFromFolder(folder);
    NoteUpdate();
    Items.clear();
    if (const KV_RegistryItemSequence *items = folder->GetSequenceIfExists("Items"))
        for (int32_t i = 0; i < items->GetNumItems(); ++i)
            if (const auto *sub = dynamic_cast<const KV_RegistryFolder *>(items->GetItem(i)))
                Items.push_back(
                    {KV_GetString(sub, "Name", KV_String()), KV_GetString(sub, "Notes", KV_String())});
}

// One object for the whole program: a switch set for one page stays set for the next until it is
// changed back.
GridPageSettings &GridSettings() {
    static GridPageSettings settings;
    return settings;
}

// Returns a reference to the pointer itself, so pages can both publish and clear it by assignment.
GridTest_Grid *&ShownGrid() {
    static GridTest_Grid *grid = nullptr;
    return grid;
}

LinkPageSettings &LinkSettings() {
    static LinkPageSettings settings;
    return settings;
}

Dravik_ChunkInstanceSelectionGlyph *&ShownSelector() {
    static Dravik_ChunkInstanceSelectionGlyph *selector = nullptr;
    return selector;
}

GridTest_Grid::GridTest_Grid(Dravik_View *view, const KV_UID &listId, uint32_t flags)
    : Dravik_ControlGridGlyph(view, "Item", flags, "&Items"), ListId(listId) {}

// Looked up anew on each call, so no pointer is kept to a chunk that may leave the case. Gives
// null when the id is not found or belongs to another chunk class; the callers test for that.
GridTest_List *GridTest_Grid::List() const {
    return dynamic_cast<GridTest_List *>(Dravik_GetCurrentCase()->GetChunkByInstanceId(ListId));
}

void GridTest_Grid::SetFieldHeaders() {
    SetFieldHeaderText(0, "Name");
    SetFieldHeaderText(1, "Notes");
    SetFieldHeaderText(2, "Name\nLength");
}

int32_t GridTest_Grid::GetNumItemsInChunk() const {
    const GridTest_List *list = List();
    return list ? static_cast<int32_t>(list->GetItems().size()) : 0;
}

void GridTest_Grid::CreateAndLoadControls() {
    const GridTest_List *list = List();
    if (!list)
        return;
    // Loading counts the chunk's items, while saving counts the grid's rows. Field 2 is only
    // defined here; UpdateDynamicViewState gives it its text.
    for (int32_t i = 0; i < GetNumItemsInChunk(); ++i) {
        SetFieldGlyph(i, 0, Box(list->GetItems()[i].Name));
        SetFieldGlyph(i, 1, Box(list->GetItems()[i].Notes));
        DefineLabelField(i, 2, 4, 2);
    }
}

void GridTest_Grid::SaveControls() {
    GridTest_List *list = List();
    if (!list)
        return;
    // The list is rebuilt from the boxes, one item per grid row, so whatever it held before is
    // replaced. The label in field 2 is derived and is not saved.
    std::vector<GridTest_Item> items(static_cast<size_t>(GetNumItemsInControlGrid()));
    for (int32_t i = 0; i < GetNumItemsInControlGrid(); ++i)
        items[i] = {TextOf(GetFieldGlyph(i, 0)), TextOf(GetFieldGlyph(i, 1))};
    list->SetItems(items);
}

// A returned text is the error message; an empty one means the request was understood. Only "none"
// sets nothingAdded: "zero" returns with both the flag and the list untouched.
KV_String GridTest_Grid::AddItems(int32_t &insertionIndex, const KV_String &requestText, bool &nothingAdded) {
    GridTest_List *list = List();
    if (!list)
        return KV_String();
    const std::string text = requestText.GetCharPtr();
    if (!text.empty() && text[0] == '?')
        return "The text \"" + requestText + "\" is no test command.";
    if (text == "none") {
        nothingAdded = true;
        return KV_String();
    }
    if (text == "zero")
        return KV_String();
    std::vector<GridTest_Item> added;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. "x2:Oak" adds two items named "Oak", and "x2:" alone adds two with empty names.
    if (text.rfind("x2:", 0) == 0)
        added = {{text.substr(3).c_str(), "note"}, {text.substr(3).c_str(), "note"}};
    else
        added = {{text.empty() ? "new" : text.c_str(), "note"}};
    std::vector<GridTest_Item> items = list->GetItems();
    // Keeps the position within the list: with three items, 7 becomes 3 (append) and -1 becomes 0.
    // The caller's insertionIndex is not changed.
    const int32_t at = std::clamp(insertionIndex, 0, static_cast<int32_t>(items.size()));
    items.insert(items.begin() + at, added.begin(), added.end());
    list->SetItems(items);
    return KV_String();
}

// Sorts row numbers rather than items, so the selected row can be followed to its new place. Names
// C, A, B give the order 1, 2, 0; with row 0 selected, the result is 2. A selectedIndex matching
// no row gives -1.
int32_t GridTest_Grid::SortItems(int32_t selectedIndex) {
    GridTest_List *list = List();
    if (!list)
        return -1;
    std::vector<GridTest_Item> items = list->GetItems();
    std::vector<int32_t> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    // Stable, so items with equal names keep their relative order. Names compare by character
    // code, which puts "Z" before "a".
    std::stable_sort(order.begin(), order.end(), [&items](int32_t a, int32_t b) {
        return std::string(items[a].Name.GetCharPtr()) < std::string(items[b].Name.GetCharPtr());
    });
    std::vector<GridTest_Item> sorted;
    int32_t newIndex = -1;
    for (size_t i = 0; i < order.size(); ++i) {
        sorted.push_back(items[order[i]]);
        if (order[i] == selectedIndex)
            newIndex = static_cast<int32_t>(i);
    }
    list->SetItems(sorted);
    return newIndex;
}

void GridTest_Grid::UpdateDynamicViewState() {
    Dravik_ControlGridGlyph::UpdateDynamicViewState();
    // The length comes from the box, not the chunk, so it also follows text that has not been
    // saved yet.
    for (int32_t i = 0; i < GetNumItemsInControlGrid(); ++i)
        SetLabelField(i, 2, KV_String(std::to_string(TextOf(GetFieldGlyph(i, 0)).GetLength()).c_str()));
}

KV_String GridTest_Grid::GetSelectedItemMapName() const {
    return "item:" + TextOf(GetFieldGlyph(GetSelectedItemIndex(), 0));
}

void GridTest_Grid::CopyFieldsInRow(const Dravik_Chunk *sourceChunk, int32_t sourceRow,
                                    int32_t destinationRow, const KV_Set<int32_t> &fields) {
    // Read at each copy, unlike the switches used while building the page, and tested before
    // anything is changed.
    if (GridSettings().ThrowOnCopy)
        throw KV_Exception("Copy failed", "The test grid refuses to copy.");
    GridTest_List *list = List();
    const auto *source = dynamic_cast<const GridTest_List *>(sourceChunk);
    if (!list || !source)
        return;
    // The edits go into a copy that is stored only at the end. A row out of range, negative ones
    // included, makes at() throw and leaves the list as it was.
    std::vector<GridTest_Item> items = list->GetItems();
    const GridTest_Item &from = source->GetItems().at(static_cast<size_t>(sourceRow));
    GridTest_Item &to = items.at(static_cast<size_t>(destinationRow));
    // Only the name and notes can be copied; field 2 is ignored because it is computed from the
    // name.
    if (fields.Contains(0))
        to.Name = from.Name;
    if (fields.Contains(1))
        to.Notes = from.Notes;
    list->SetItems(items);
}

// A chunk of another class counts as having no items to paste.
int32_t GridTest_Grid::GetNumItemsInCopiedChunk(const Dravik_Chunk &chunk) const {
    const auto *list = dynamic_cast<const GridTest_List *>(&chunk);
    return list ? static_cast<int32_t>(list->GetItems().size()) : 0;
}

// A list that cannot be found gives "(none)", which sets it apart from an empty list, whose result
// is an empty string.
std::string ItemNames(const KV_UID &listId) {
    auto *list = dynamic_cast<GridTest_List *>(Dravik_GetCurrentCase()->GetChunkByInstanceId(listId));
    if (!list)
        return "(none)";
    std::string out;
    for (const GridTest_Item &item : list->GetItems())
        out += (out.empty() ? "" : " ") + std::string(item.Name.GetCharPtr());
    return out;
}

// Each item starts with empty notes. The id returned is read from the new chunk and is what
// ItemNames and the grid use to find it again.
KV_UID AddList(const std::vector<std::string> &names) {
    auto *list = static_cast<GridTest_List *>(Dravik_GetCurrentCase()->AddChunk(ListTypeId(), KV_UID()));
    list->SetInstanceName("L");
    std::vector<GridTest_Item> items;
    for (const std::string &name : names)
        items.push_back({name.c_str(), ""});
    list->SetItems(items);
    return list->GetInstanceId();
}
