#pragma once
// The edit pages that state their rows once: Dravik_RowsView is a page whose rows (a KVF_FormRows
// on the page's chunk, laid out in the two-column table) are declared when the page is made; it
// builds them on the chunk, loads them, and saves them into the chunk. The group rows follow the
// page's rows unless the page places them itself (AddGroupRows). The rows the pages share are
// here too: the identity rows, a location, a height above ground, the elevation of a pad; and the
// two families of pages that start alike: the located points and the figures about a
// navigational aid.

#include "Dravik_Altitude.h"
#include "Dravik_Chunk.h"
#include "Dravik_ChunkInstanceSelectionGlyph.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_NavAid.h"
#include "Dravik_GoToField.h"
#include "Dravik_LocatedChunkSupport.h"
#include "Dravik_Model.h"
#include "Dravik_TableRowLayout.h"
#include "Dravik_ValueWithUnitsInputGlyphs.h"
#include "Dravik_View.h"
#include "Dravik_ViewControls.h"

#include "KVF_ColumnGlyph.h"
#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_FormRows.h"
#include "KVF_LabelGlyph.h"
#include "KVF_RowGlyph.h"
#include "KV_MD4.h"

#include <memory>
#include <optional>
#include <vector>

template <class Chunk> using Dravik_ChunkRows = KVF_FormRows<Chunk, Dravik_TableRowLayout>;

// The east-west (x) or north-south (y) part of a point of the record, as a row's field: the
// record's getter and setter of the whole point, and the part.
template <class Record, class Got, class Taken, class Point, class T>
KVF_RowField<Record, T> Dravik_PartOf(Got (Record::*get)() const, void (Record::*set)(Taken),
                                      T Point::*part) {
    return {[get, part](const Record &record) { return (record.*get)().*part; },
            [get, set, part](Record &record, const T &value) {
                Point point = (record.*get)();
                point.*part = value;
                (record.*set)(point);
            }};
}

// A coordinate input of the case's coordinate system.
inline KVF_CustomRow<Dravik_CoordinateInputGlyph> Dravik_CoordinateRow() {
    return KVF_CustomRow<Dravik_CoordinateInputGlyph>([] {
        auto *input = new Dravik_CoordinateInputGlyph();
        // Latitude above longitude in a text pane too narrow for both on one line.
        input->SetWrapping(true);
        return input;
    });
}

// A dropdown of texts whose entry's index stands for a stored enumeration; a stored value outside
// the entries leaves the entry shown (the first, on a page just built) rather than being refused.
struct Dravik_StoredChoiceRow : KVF_ChoiceRow {
    using KVF_ChoiceRow::KVF_ChoiceRow;
    template <class Value> static void Show(Control &dropdown, const Value &value) {
        const long index = static_cast<long>(value);
        long count = 0;
        for (auto it = dropdown.GetElementIterator(); it.IsValid(); it.Increment())
            ++count;
        if (index >= 0 && index < count)
            dropdown.SetValueByIndex(index);
    }
};

// A value with units of the input type, between the limits.
template <class Input>
KVF_CustomRow<KVPUxKVF_ValueWithUnitsInputGlyph> Dravik_UnitsRow(double minimum, double maximum) {
    return KVF_CustomRow<KVPUxKVF_ValueWithUnitsInputGlyph>(
        [minimum, maximum] { return new Input(minimum, maximum, 0); });
}

// "&Name" limited to the type's longest name, "Lon&g Name" (when asked for) to the model's limit,
// and "N&otes", growing with its lines. Returns the name row.
template <class Chunk>
auto &Dravik_AddIdentityRows(Dravik_ChunkRows<Chunk> &rows, const Dravik_ChunkType &type, bool withLongName) {
    auto &name = rows.Add("&Name", KVF_TextRow(type.GetMaxNameLength()), &Dravik_Chunk::GetInstanceName,
                          &Dravik_Chunk::SetInstanceName);
    // A name of fewer characters than the long name is still as wide as the long name's box.
    if (withLongName && type.GetMaxNameLength() < Dravik_GetMaxLongNameLength())
        name.Placed([](KVF_TextEditGlyph &box) { box.SetWidthInCharacters(Dravik_GetMaxLongNameLength()); });
    if (withLongName)
        rows.Add("Lon&g Name", KVF_TextRow(Dravik_GetMaxLongNameLength()), &Dravik_Chunk::GetLongName,
                 &Dravik_Chunk::SetLongName);
    rows.Add("N&otes", KVF_TextRow(0, KVF_TextEditGlyph::LineMode_AutoResizingMultiLine),
             &Dravik_Chunk::GetNotes, &Dravik_Chunk::SetNotes);
    return name;
}

// The compound "He&ight" row: a height from the ground to the model's highest, and " above ground
// level".
template <class Chunk> auto &Dravik_AddHeightAboveGroundRow(Dravik_ChunkRows<Chunk> &rows) {
    return rows
        .Add("He&ight",
             Dravik_UnitsRow<Dravik_ValueWithUnitsInputGlyph_ShortDistance>(Dravik_LowestHeightAboveGround,
                                                                            Dravik_GetMaxHeightOrAltitude()),
             &Chunk::GetHeight, &Chunk::SetHeight)
        .Unit(" above ground level");
}

// The choice between the case reference point's elevation and the manual one, with the manual
// inputs (made by client, once their rows have made them) as the second choice's client. Any
// stored method but the reference point's shows as manual, as the chunks read it.
template <class Chunk>
auto &Dravik_AddElevationMethodRow(Dravik_ChunkRows<Chunk> &rows, const KV_String &label,
                                   std::function<KVF_Glyph *()> client) {
    return rows
        .Add(label, KVF_CustomRow<KVF_ExclusiveAlternativeControlGroupGlyph>([client] {
                 return Dravik_CreateElevationMethodGroup(client());
             }),
             KVF_RowField<Chunk, int32_t>{
                 [](const Chunk &chunk) {
                     return chunk.GetElevationMethod() == Chunk::ElevationMethod_ReferencePoint ? 0 : 1;
                 },
                 [](Chunk &chunk, const int32_t &method) {
                     chunk.SetElevationMethod(static_cast<typename Chunk::ElevationMethodType>(method));
                 }})
        .LabelAtTop();
}

// An elevation input above mean sea level within the model's height limits.
inline KVF_CustomRow<KVPUxKVF_ValueWithUnitsInputGlyph> Dravik_ElevationRow() {
    return Dravik_UnitsRow<Dravik_ValueWithUnitsInputGlyph_ShortDistance>(Dravik_GetMinHeightOrAltitude(),
                                                                          Dravik_GetMaxHeightOrAltitude());
}

// A manual elevation, placed in the client of the elevation method's second choice, follows the
// method the page shows: the input shows the elevation the run uses under it (the case reference
// point's, greyed, or the chunk's manual one), and only a manual elevation is saved, so that the chunk
// keeps its own while the reference point's is shown.
template <class Chunk> class Dravik_ElevationMethodFollower {
public:
    using MethodRow = typename Dravik_ChunkRows<Chunk>::template Row<
        KVF_CustomRow<KVF_ExclusiveAlternativeControlGroupGlyph>>;
    // The manual elevation and the elevation shown for it: the row edits the manual one, and a page
    // finds it as the row of that field whatever the method.
    struct ManualValue {
        double Manual = 0, Shown = 0;
        bool operator==(const ManualValue &) const = default;
    };
    struct ManualKind : KVF_CustomRow<KVPUxKVF_ValueWithUnitsInputGlyph> {
        ManualKind() : KVF_CustomRow(Dravik_ElevationRow()) {}
        static void Show(Control &input, const ManualValue &value) { input.LoadStoredValue(value.Shown); }
        static ManualValue Take(const Control &input) { return {input.GetValue(), input.GetValue()}; }
    };
    using ManualRow = typename Dravik_ChunkRows<Chunk>::template Row<ManualKind>;

    void Follow(MethodRow &method) { Method = &method; }

    // The manual elevation's row.
    ManualRow &AddManual(Dravik_ChunkRows<Chunk> &rows, const KV_String &label, double (Chunk::*get)() const,
                         void (Chunk::*set)(double)) {
        auto &row =
            rows.Add(label, ManualKind(),
                     KVF_RowField<Chunk, ManualValue>{
                         [get](const Chunk &chunk) {
                             return ManualValue{
                                 (chunk.*get)(),
                                 Dravik_GetElevationToUse(chunk, chunk.GetElevationMethod(), (chunk.*get)())};
                         },
                         [this, set](Chunk &chunk, const ManualValue &value) {
                             if (ShowsManual(chunk))
                                 (chunk.*set)(value.Manual);
                         }})
                .Within();
        Inputs.push_back({&row, get});
        return row;
    }

    // Called while the editor is idle: once the choice has turned, the inputs show what it gives.
    void Update(const Chunk &chunk) {
        if (!Method || !*Method)
            return;
        const int32_t method = (*Method)->GetValue();
        if (method == ShownMethod)
            return;
        ShownMethod = method;
        for (const Input &input : Inputs)
            if (*input.Row)
                (*input.Row)
                    ->LoadStoredValue(Dravik_GetElevationToUse(chunk, method, (chunk.*input.Manual)()));
    }

private:
    struct Input {
        ManualRow *Row;
        double (Chunk::*Manual)() const;
    };
    // Whether the inputs show the manual elevation: before the first idle pass, as loaded from the
    // chunk's method.
    bool ShowsManual(const Chunk &chunk) const {
        const int32_t shown = ShownMethod >= 0 ? ShownMethod : int32_t(chunk.GetElevationMethod());
        return shown != Chunk::ElevationMethod_ReferencePoint;
    }

    MethodRow *Method = nullptr;
    std::vector<Input> Inputs;
    // The choice the inputs last followed; none at first.
    int32_t ShownMethod = -1;
};

// The top-justified "Ele&vation" row of a pad: the method, with the manual elevation and " above
// mean sea level" as its second choice's client.
template <class Chunk>
void Dravik_AddPadElevationRows(Dravik_ChunkRows<Chunk> &rows,
                                Dravik_ElevationMethodFollower<Chunk> &follower) {
    auto &manual =
        follower.AddManual(rows, "Ele&vation", &Chunk::GetElevation_Manual, &Chunk::SetElevation_Manual);
    follower.Follow(Dravik_AddElevationMethodRow(rows, "Ele&vation", [&manual]() -> KVF_Glyph * {
        auto *line = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
        line->AddToRightEdge(manual.Get());
        line->AddToRightEdge(new KVF_InlineStoredLabelGlyph(" above mean sea level"));
        return line;
    }));
}

// The control among the rows that edits the chunk's field declared under the key: the row whose
// field changes when the declared field is changed in a copy of the chunk, so that the pages find a
// field's control from the chunk's field list, not from a table of their own; or, for a field that
// cannot change by itself (a link needs another object), the row labelled as its declaration
// labels it. An element of a list of bare values ("ContourLevels/3") is edited by the list's row.
// Null when no built row edits the field.
template <class Chunk, class Layout>
KVF_Glyph *Dravik_FindRowEditingField(const KVF_FormRows<Chunk, Layout> &rows, const Chunk &chunk,
                                      const KV_String &key) {
    const Dravik_FieldPlace place = Dravik_ParseFieldPlace(key);
    const bool element = place.Index >= 0 && place.Key.IsEmpty();
    const auto *field = Chunk::GetFieldList().FindField(element ? place.ListKey : key);
    if (!field)
        return nullptr;
    // The copy keeps its case, so that rows reading the case read it as for the chunk; its change
    // only has the case recompute its checksums, which come out as they were.
    const std::unique_ptr<Dravik_Chunk> copy(chunk.Clone());
    auto *changed = dynamic_cast<Chunk *>(copy.get());
    if (changed && field->ChangeToOther(*changed))
        if (KVF_Glyph *control = rows.FindControlShowingChange(chunk, *changed))
            return control;
    return rows.FindControlLabelled(field->GetInfo().Label);
}

// The label of the row whose control is the glyph; empty for none.
template <class Record, class Layout>
KV_String Dravik_RowLabelOfControl(const KVF_FormRows<Record, Layout> &rows, const KVF_Glyph *control) {
    const KV_String *label = rows.FindLabelOfControl(control);
    return label ? *label : KV_String();
}

// The page follows its chunk: when only the chunk changed (a drag on the map, undo), the rows whose
// fields changed show the new values and the others keep theirs, with any edit in progress; a
// change that turns a visibility rule or the chunk's group settings builds the page again.
template <class Chunk> class Dravik_RowsView : public Dravik_View {
public:
    explicit Dravik_RowsView(const Dravik_ViewId &viewId) : Dravik_View(viewId) {
        Rows.FollowChanges(Changes);
    }

    void AddAndLoadControls(KVF_ColumnGlyph *column) override {
        Dravik_TableCreator creator(column);
        creator.StackWhenNarrow();
        const Chunk *chunk = this->template GetEditedChunkAs<Chunk>();
        if (!chunk)
            return;
        Dravik_TableRowLayout layout(creator);
        Rows.Build(layout, *chunk);
        if (!GroupRowsPlaced)
            AddAndLoadGroupControls(creator);
        Rows.Load(*chunk);
        ShownGroups = GroupSettingsChecksum(*chunk);
    }

    void SaveControls() override {
        if (Chunk *chunk = this->template GetEditedChunkAs<Chunk>())
            Rows.Save(*chunk);
    }
    void PublicSaveControls() override {
        Dravik_View::PublicSaveControls();
        if (const Chunk *chunk = this->template GetEditedChunkAs<Chunk>())
            ShownGroups = GroupSettingsChecksum(*chunk);
    }

    KVF_Glyph *FindFieldControl(const KV_String &key) const override {
        if constexpr (requires { Chunk::GetFieldList(); }) {
            const Chunk *chunk = this->template GetEditedChunkAs<Chunk>();
            return chunk ? Dravik_FindRowEditingField(Rows, *chunk, key) : nullptr;
        }
        return nullptr;
    }
    KV_String GetRowLabelOfControl(const KVF_Glyph *control) const override {
        return Dravik_RowLabelOfControl(Rows, control);
    }

    bool RefreshInPlace() override {
        const Chunk *chunk = this->template GetEditedChunkAs<Chunk>();
        if (!chunk || Rows.NeedsRebuild(*chunk) || !(GroupSettingsChecksum(*chunk) == ShownGroups))
            return false;
        Changes.Notify(*chunk);
        return true;
    }

protected:
    template <class Kind> using Row = typename Dravik_ChunkRows<Chunk>::template Row<Kind>;

    // The group rows at this place among the rows rather than after them.
    void AddGroupRows() {
        GroupRowsPlaced = true;
        Rows.Place(
            [this](Dravik_TableRowLayout &layout) { AddAndLoadGroupControls(layout.AccessCreator()); });
    }

    Dravik_ChunkRows<Chunk> Rows;

private:
    static KV_UID GroupSettingsChecksum(const Dravik_Chunk &chunk) {
        KV_Hasher hasher;
        for (auto it = chunk.GetGroupSettings().GetIterator(); it.IsValid(); it.Increment())
            hasher << it.Value().Key << it.Value().Value;
        return hasher.GetHash();
    }

    KVF_RecordChanges<Chunk> Changes;
    bool GroupRowsPlaced = false;
    // The group settings the group rows show.
    KV_UID ShownGroups;
};

// The page of a single located point: the identity rows with the long name, "Loc&ation", the rows
// of the point's own kind (declared by the page after these), then the group rows.
template <class Chunk> class Dravik_PointView : public Dravik_RowsView<Chunk> {
public:
    Dravik_PointView(const Dravik_ViewId &viewId, const Dravik_ChunkType &type)
        : Dravik_RowsView<Chunk>(viewId) {
        Dravik_AddIdentityRows(this->Rows, type, true);
        this->Rows.Add("Loc&ation", Dravik_CoordinateRow(), &Chunk::GetLocation, &Chunk::SetLocation);
    }
};

// The page of a pad: the identity rows with the long name, "Loc&ation", the pad's elevation, then
// the group rows.
template <class Chunk> class Dravik_PadView : public Dravik_RowsView<Chunk> {
public:
    Dravik_PadView(const Dravik_ViewId &viewId, const Dravik_ChunkType &type)
        : Dravik_RowsView<Chunk>(viewId) {
        Dravik_AddIdentityRows(this->Rows, type, true);
        this->Rows.Add("Loc&ation", Dravik_CoordinateRow(), &Chunk::GetLocation, &Chunk::SetLocation);
        Dravik_AddPadElevationRows(this->Rows, Elevation);
    }

    void UpdateDynamicViewState() override {
        Dravik_RowsView<Chunk>::UpdateDynamicViewState();
        if (const Chunk *chunk = this->template GetEditedChunkAs<Chunk>())
            Elevation.Update(*chunk);
    }

private:
    Dravik_ElevationMethodFollower<Chunk> Elevation;
};

// The page of a figure about a navigational aid (a radial, an arc): "&Name", "N&otes", "Na&vAid"
// (a link to one aid), the heading from the aid, the rows of the figure's own kind, then the group
// rows. The page does not insist on an aid; the case check reports a figure without one.
template <class Chunk> class Dravik_NavAidFigureView : public Dravik_RowsView<Chunk> {
public:
    Dravik_NavAidFigureView(const Dravik_ViewId &viewId, const Dravik_ChunkType &type,
                            const KV_String &headingLabel)
        : Dravik_RowsView<Chunk>(viewId) {
        Dravik_AddIdentityRows(this->Rows, type, false);
        this->Rows.Add("Na&vAid", KVF_CustomRow<Dravik_ChunkInstanceSelectionGlyph>([] {
                           return new Dravik_ChunkInstanceSelectionGlyph(Dravik_GetNavAidChunkTypeId(),
                                                                         KV_UID(), 0);
                       }),
                       &Chunk::GetNavAid, &Chunk::SetNavAid);
        this->Rows.Add(headingLabel,
                       Dravik_UnitsRow<Dravik_ValueWithUnitsInputGlyph_Heading>(Dravik_GetMinHeading(),
                                                                                Dravik_GetMaxHeading()),
                       &Chunk::GetHeading, &Chunk::SetHeading);
    }
};
