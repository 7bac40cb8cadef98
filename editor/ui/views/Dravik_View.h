#pragma once
// The edit pages of the case editor's text pane and what they are built from. Dravik_View is the
// base of every page: it frames the page's controls in a bordered, scrolling column, refreshes
// them at idle time through the page's UpdateDynamicViewState, saves them (and the page's group
// rows) on PublicSaveControls, and remembers the scroll offset of the page last destroyed so that
// a page rebuilt in place keeps it. Dravik_ViewType is the registered factory of one kind of page,
// keyed by the UID of the chunk type it edits; Dravik_CreateView turns a view id into a page and
// falls back to the blank page. Dravik_TableCreator lays a page's controls out as a two-column form.

#include "Dravik_ViewId.h"

#include "KVF_Glyph.h"
#include "KV_Map.h"
#include "KV_String.h"
#include "KV_UID.h"

#include <cstdint>

class Dravik_Chunk;
class KVF_ColumnGlyph;
class KVF_CommandMessage;
class KVF_RowGlyph;
class KVF_ScrollingContainerGlyph;
class KVF_TableLayoutGlyph;
class KVF_UpdateMessage;

// Builds a two-column form row by row: labels in column 0, right-aligned against the controls,
// and in column 1 each control wrapped in a selected-control envelope named by its label, so the
// focus finds the same control again after the page is rebuilt. A row may hold several controls
// and short texts between AddControl_Start and AddControl_End; such a control's envelope is named
// by the row label followed by the most recent in-row label, which may come from an earlier row.
class Dravik_TableCreator {
public:
    // The table is appended to the column, which owns it.
    explicit Dravik_TableCreator(KVF_ColumnGlyph *column);
    // The table becomes a new row of the parent table (in its column 0): a form inside a form.
    explicit Dravik_TableCreator(KVF_TableLayoutGlyph *parent);
    Dravik_TableCreator(const Dravik_TableCreator &) = delete;
    Dravik_TableCreator &operator=(const Dravik_TableCreator &) = delete;

    KVF_TableLayoutGlyph *GetCurrentLayoutTable() const { return Table; }
    // In a pane narrower than the form each control goes below its label, and the rows of a
    // control and its unit or label wrap.
    void StackWhenNarrow();
    bool StacksWhenNarrow() const { return Stacks; }
    // The row the next Add fills; take it just before adding a row to hide that row later.
    int32_t GetCurrentRowIndex() const { return RowIndex; }

    // The label of the current row; the row index stays.
    void AddLabel(const KV_String &text);
    // As AddLabel, aligned to the top of the row, for labels beside tall controls.
    void AddLabel_TopJustified(const KV_String &text);
    // The control, in an envelope named by the last label, in column 1; moves to the next row.
    void AddControl(KVF_Glyph *control);
    void Add(const KV_String &label, KVF_Glyph *control);
    // The control followed by two blanks and the trailing text in the same cell.
    void Add(const KV_String &label, KVF_Glyph *control, const KV_String &trailingText);

    void AddControl_Start();
    void AddControl_AddControl(KVF_Glyph *control);
    // An inline label of exactly the text; it also names the row's later controls.
    void AddControl_AddLabel(const KV_String &text);
    void AddControl_AddSpace();
    void AddControl_End();

    // About one blank line above the current row; not before the first row.
    void AddSpace_SingleLine();
    // A bold heading in column 1, with a blank line above it unless it is the first row.
    void AddSectionLabel(KV_String text);

private:
    void MakeTable();
    void Place(KVF_Glyph *glyph);

    KVF_TableLayoutGlyph *Table = nullptr;
    int32_t RowIndex = 0;
    KV_String LastLabel;
    KVF_RowGlyph *WorkRow = nullptr;
    bool Stacks = false;
    KV_String LastInRowLabel;
};

// A section heading in Arial 10 points bold (font metric 7), not horizontally stretchable.
KVF_Glyph *Dravik_CreateSectionLabelGlyph(const KV_String &text);
// The same in Arial 8 points bold (font metric 6).
KVF_Glyph *Dravik_CreateSmallSectionLabelGlyph(const KV_String &text);

class Dravik_View {
public:
    // Queues the page's repeating idle refresh, owned by the page.
    explicit Dravik_View(const Dravik_ViewId &viewId);
    Dravik_View(const Dravik_View &) = delete;
    Dravik_View &operator=(const Dravik_View &) = delete;
    // To be run while the page's glyph tree still exists: it reads the scroller.
    virtual ~Dravik_View();

    // The page's glyph tree; the caller owns it.
    virtual KVF_Glyph *CreateViewLoadControls();
    virtual void AddAndLoadControls(KVF_ColumnGlyph *column);
    // The page's controls, then its group rows.
    virtual void PublicSaveControls();
    // The full checksum of the page's chunk, or the null UID without one.
    virtual KV_UID ComputeWatchedDataChecksum();
    virtual void UpdateDynamicViewState() {}
    // Shows the changes of the page's chunk in the page's controls without building the page
    // again; false when the page must be built again (the default).
    virtual bool RefreshInPlace() { return false; }
    // The control that edits the field of the page's chunk declared under the key (the key of the
    // chunk's field list), for a page whose rows know the fields they edit; null otherwise.
    virtual KVF_Glyph *FindFieldControl(const KV_String &) const { return nullptr; }
    // The label of the page's own row whose control is the glyph, for a page whose rows know the
    // fields they edit; empty for a control on no such row.
    virtual KV_String GetRowLabelOfControl(const KVF_Glyph *) const { return KV_String(); }
    virtual void HandleCommand(KVF_CommandMessage &, bool) {}
    virtual void HandleUpdate(KVF_UpdateMessage &, bool) {}
    virtual void SaveControls() = 0;

    const Dravik_ViewId &GetViewId() const { return ViewId; }

    // One row per group that applies to the chunk's type and has items, in name order.
    void AddAndLoadGroupControls(Dravik_TableCreator &creator);
    void SaveGroupControls();

protected:
    // The page's chunk in the current case: the chunk of the view id's instance, or for a null
    // instance the single-instance chunk registered under the type. Looked up afresh each time.
    Dravik_Chunk *LookUpChunk() const;
    // The chunk that the page's controls edit, or null when there are none to read or write:
    // the chunk was missing when the page was built, or is gone now. Saves and idle refreshes
    // start with it and do nothing on null.
    Dravik_Chunk *GetEditedChunk() const;
    template <class T> T *GetEditedChunkAs() const { return dynamic_cast<T *>(GetEditedChunk()); }

private:
    Dravik_ViewId ViewId;
    KV_Map<KV_UID, KVF_Glyph *> GroupControls;
    KVF_ScrollingContainerGlyph *Scroller = nullptr;
    bool ChunkPresentAtBuild = false;
};

// The factory of one kind of page, registered on construction under the UID of the chunk type
// that its pages edit. View types are static objects of their pages' source files; the registry
// is made on first use, so registration works in any order of static initialisation.
class Dravik_ViewType {
public:
    explicit Dravik_ViewType(const KV_UID &id);
    Dravik_ViewType(const Dravik_ViewType &) = delete;
    Dravik_ViewType &operator=(const Dravik_ViewType &) = delete;
    // Leaves the registry alone: view types live until the program ends.
    virtual ~Dravik_ViewType();

    virtual Dravik_View *CreateView(const Dravik_ViewId &viewId) const = 0;
    KV_UID GetId() const { return Id; }

    // A second type under one id is a programming error (the map's duplicate-key assertion).
    static void RegisterType(Dravik_ViewType *type);
    static Dravik_ViewType *GetViewTypeFromId(const KV_UID &id);

private:
    KV_UID Id;
};

// The page of an id that names nothing to show: its frame around nothing; it saves nothing.
class Dravik_View_DefaultBlank : public Dravik_View {
public:
    using Dravik_View::Dravik_View;
    void SaveControls() override {}
};

// The page for the id, never null; the caller owns it. The blank page stands in for an
// unregistered type, and for an id whose chunk the current case does not hold (neither under its
// instance nor, for a single-instance type, under the type). The page keeps the id as given.
Dravik_View *Dravik_CreateView(const Dravik_ViewId &viewId);
