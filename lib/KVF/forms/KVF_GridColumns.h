#pragma once
// KVF_GridColumns declares the columns of a grid of items once, one line per column: its header
// (with the name of its unit on a line below, read when the headers are set), the kind of input
// (the row builder's kinds, so a cell is made, shown and taken exactly as a form row's control),
// and the item field it edits. From those lines a grid makes and loads each row's cells from an
// item, saves a row's cells into an item, copies chosen fields from one item to another, and
// reaches a cell as its own control type:
//
//     struct Leg { double Length = 0; double GetAngle() const; void SetAngle(double); KV_String Notes; };
//     KVF_GridColumns<Leg> Columns;
//     auto &angle = Columns.Add("Angle", KVF_FloatRow(0, 4, -360, 360), &Leg::GetAngle, &Leg::SetAngle)
//                       .Unit([] { return KV_String("deg"); });
//     auto &length = Columns.Add("Length", KVF_FloatRow(0, 6, 0, 1e6), &Leg::Length).HideWhen(NoLengths);
//     auto &total = Columns.Label("Total", 10, KVF_Canvas::HJustify_Right);
//     Columns.Add("Notes", KVF_TextRow(), &Leg::Notes).NotCopyable();
//     ...
//     Columns.LoadRow(cells, row, leg);            // every column's cell, made and shown
//     KVF_FloatInputGlyph *input = angle.Cell(cells, row);
//     total.Cell(cells, row)->SetLabelText("12.5");
//
// A field is a getter and setter pair of the item, a data member, a KVF_RowField, or any field
// descriptor that KVF_FieldDescriptorAccess can read (a record field list's entry). A label column
// is read-only and edits no field: the grid fills its text. A column of the grid's own making is
// either bound (a KVF_CustomRow kind) or read-only (Own: made from the item, saved nowhere).
//
// A column with a hiding rule is hidden while the rule holds; it keeps its cells, so its values
// are loaded, saved and copied as those of any other column. Whether the user may choose a column
// for copying is its copyable flag; CopyFields copies every chosen copyable column that edits a
// field.
//
// The cells live in the grid (KVF_GridCells): a column owns none and reaches the cells it made
// through the grid, so rows may move and go without telling the columns.

#include "KVF_Canvas.h"
#include "KVF_FormRows.h"
#include "KVF_LabelGlyph.h"
#include "KV_Set.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

// The cells of a grid of items, by row and column, as the grid holds them.
class KVF_GridCells {
public:
    virtual ~KVF_GridCells() = default;
    virtual int32_t GetNumCellRows() const = 0;
    // Null outside the grid or for a cell not yet made.
    virtual KVF_Glyph *GetCell(int32_t row, int32_t column) const = 0;
    // The grid takes the cell, replacing the one before.
    virtual void SetCell(int32_t row, int32_t column, KVF_Glyph *cell) = 0;
};

// An empty read-only label for a grid cell, widthInCharacters wide (stretchable when below 1),
// vertically centred in its row.
KVF_StoredAttributeLabelGlyph *KVF_MakeGridLabelCell(int32_t widthInCharacters,
                                                     KVF_Canvas::HorizontalJustificationType justification);

// Whether the type is a KVF_RowField (bound as it is, not read as a descriptor).
template <class T> struct KVF_IsRowField : std::false_type {};
template <class Record, class Value> struct KVF_IsRowField<KVF_RowField<Record, Value>> : std::true_type {};

template <class Item> class KVF_GridColumns {
public:
    // What every column has, whatever its control.
    class ColumnBase {
    public:
        ColumnBase(KV_String header, int32_t index) : Header(std::move(header)), Index(index) {}
        virtual ~ColumnBase() = default;

        int32_t GetIndex() const { return Index; }
        // The header, with the unit's name on its own line below it when the column has a unit.
        KV_String GetHeaderText() const { return UnitName ? Header + "\n" + UnitName() : Header; }
        bool IsCopyable() const { return Copyable; }
        bool HasHidingRule() const { return static_cast<bool>(HiddenWhen); }
        bool IsHiddenByRule() const { return HiddenWhen && HiddenWhen(); }
        // Whether the column edits a field of the item (saved and copied), or only shows.
        virtual bool EditsField() const = 0;

        virtual KVF_Glyph *MakeCell(const Item &item) const = 0;
        virtual void SaveCell(const KVF_Glyph &cell, Item &item) const = 0;
        virtual void CopyField(const Item &from, Item &to) const = 0;

    protected:
        KV_String Header;
        std::function<KV_String()> UnitName;
        std::function<bool()> HiddenWhen;
        bool Copyable = true;

    private:
        int32_t Index;
    };

    // A column whose cells are of the control type: its options, and its cells.
    template <class ControlType> class Column : public ColumnBase {
    public:
        using Control = ControlType;
        using MakeFunction = std::function<Control *(const Item &)>;
        using SaveFunction = std::function<void(const Control &, Item &)>;
        using CopyFunction = std::function<void(const Item &, Item &)>;

        Column(KV_String header, int32_t index, MakeFunction make, SaveFunction save, CopyFunction copy)
            : ColumnBase(std::move(header), index), Make(std::move(make)), Save(std::move(save)),
              Copy(std::move(copy)) {}

        // The unit's name, read each time the headers are set (the case's units may change).
        Column &Unit(std::function<KV_String()> unitName) {
            this->UnitName = std::move(unitName);
            return *this;
        }
        // Hidden while the rule holds, its values kept and saved.
        Column &HideWhen(std::function<bool()> rule) {
            this->HiddenWhen = std::move(rule);
            return *this;
        }
        // The user may not choose the column for copying.
        Column &NotCopyable() {
            this->Copyable = false;
            return *this;
        }

        // The row's cell, as the column made it; null for a row without one.
        Control *Cell(const KVF_GridCells &cells, int32_t row) const {
            // Every cell of the column is one the column made, of its control type.
            return static_cast<Control *>(cells.GetCell(row, this->GetIndex()));
        }

        bool EditsField() const override { return static_cast<bool>(Save); }
        KVF_Glyph *MakeCell(const Item &item) const override { return Make(item); }
        void SaveCell(const KVF_Glyph &cell, Item &item) const override {
            if (Save)
                Save(static_cast<const Control &>(cell), item);
        }
        void CopyField(const Item &from, Item &to) const override {
            if (Copy)
                Copy(from, to);
        }

    private:
        MakeFunction Make;
        SaveFunction Save;
        CopyFunction Copy;
    };

    KVF_GridColumns() = default;
    KVF_GridColumns(const KVF_GridColumns &) = delete;
    KVF_GridColumns &operator=(const KVF_GridColumns &) = delete;

    // A column editing the field through cells of the kind.
    template <KVF_FormRowKindType Kind, class Value>
    Column<typename Kind::Control> &Add(const KV_String &header, Kind kind, KVF_RowField<Item, Value> field) {
        using Control = typename Kind::Control;
        return Append<Control>(
            header,
            [kind = std::move(kind), field](const Item &item) -> Control * {
                Control *control = kind.Make();
                Kind::Show(*control, field.Get(item));
                return control;
            },
            [field](const Control &control, Item &item) { field.Set(item, Value(Kind::Take(control))); },
            [field](const Item &from, Item &to) {
                // A copy first: the getter may hand out the target's own value.
                const Value value = field.Get(from);
                field.Set(to, value);
            });
    }
    template <KVF_FormRowKindType Kind, class R, class Owner, class A>
    Column<typename Kind::Control> &Add(const KV_String &header, Kind kind, R (Owner::*get)() const,
                                        void (Owner::*set)(A)) {
        return Add(header, std::move(kind), KVF_FieldOf<Item>(get, set));
    }
    template <KVF_FormRowKindType Kind, class Value, class Owner>
    requires(!std::is_function_v<Value>) Column<typename Kind::Control>
    &Add(const KV_String &header, Kind kind, Value Owner::*member) {
        return Add(header, std::move(kind), KVF_FieldOf<Item>(member));
    }
    // A column editing the field that a descriptor (a field list's entry) reads and writes.
    template <KVF_FormRowKindType Kind, class Descriptor>
    requires(std::is_class_v<Descriptor> && !KVF_IsRowField<Descriptor>::value) Column<typename Kind::Control>
    &Add(const KV_String &header, Kind kind, const Descriptor &descriptor) {
        return Add(header, std::move(kind), KVF_FieldOf<Item>(descriptor));
    }

    // A read-only label, empty until the grid fills it.
    Column<KVF_StoredAttributeLabelGlyph> &Label(const KV_String &header, int32_t widthInCharacters,
                                                 KVF_Canvas::HorizontalJustificationType justification) {
        return Append<KVF_StoredAttributeLabelGlyph>(header,
                                                     [widthInCharacters, justification](const Item &) {
                                                         return KVF_MakeGridLabelCell(widthInCharacters,
                                                                                      justification);
                                                     },
                                                     {}, {});
    }
    // A read-only column of the grid's own making, its cell made from the item and saved nowhere.
    template <class Control>
    Column<Control> &Own(const KV_String &header, std::function<Control *(const Item &)> make) {
        return Append<Control>(header, std::move(make), {}, {});
    }

    int32_t GetNumColumns() const { return static_cast<int32_t>(Columns.size()); }
    const ColumnBase &GetColumn(int32_t column) const { return *Columns[static_cast<size_t>(column)]; }

    // Makes the row's cells from the item, column by column, replacing those it had.
    void LoadRow(KVF_GridCells &cells, int32_t row, const Item &item) const {
        for (const auto &column : Columns)
            cells.SetCell(row, column->GetIndex(), column->MakeCell(item));
    }
    // Writes the row's cells into the item, hidden columns' too; a missing cell leaves its field.
    void SaveRow(const KVF_GridCells &cells, int32_t row, Item &item) const {
        for (const auto &column : Columns)
            if (const KVF_Glyph *cell = cells.GetCell(row, column->GetIndex()))
                column->SaveCell(*cell, item);
    }
    // Copies the fields of the chosen columns, in column order; the others stay as they are. A
    // column that is not copyable is passed over even when chosen: the choice may come from a
    // pasted document, which can name any column.
    void CopyFields(const Item &from, Item &to, const KV_Set<int32_t> &columns) const {
        for (const auto &column : Columns)
            if (column->IsCopyable() && columns.Contains(column->GetIndex()))
                column->CopyField(from, to);
    }

private:
    template <class Control>
    Column<Control> &Append(const KV_String &header, typename Column<Control>::MakeFunction make,
                            typename Column<Control>::SaveFunction save,
                            typename Column<Control>::CopyFunction copy) {
        auto column = std::make_unique<Column<Control>>(header, GetNumColumns(), std::move(make),
                                                        std::move(save), std::move(copy));
        Column<Control> &result = *column;
        Columns.push_back(std::move(column));
        return result;
    }

    std::vector<std::unique_ptr<ColumnBase>> Columns;
};
