#pragma once
// KVF_FormRows builds a form page from one line per row: the row's label, the kind of input
// (text, number with limits and unit, choice, check box, file name, colour, font, or a control of
// the page's own making), and the record field it edits. From those lines the form makes the
// controls, hands them to the page's layout in order, loads them from the record, validates them
// (the inputs' own limit messages, then any checks the page adds), saves them into the record and
// copies the rows' fields from one record to another:
//
//     KVF_FormRows<Options> Rows;
//     Options() {
//         Rows.Add("Editing Color", KVF_ColorRow(), &Options::GetColor, &Options::SetColor);
//         Rows.Add("Line Width", KVF_FloatRow(0.2, 6, 0.0, 100.0), &Options::GetWidth,
//                  &Options::SetWidth).Unit("  mm");
//         Rows.Space();
//         Rows.Add("Label", KVF_CheckRow(), &Options::Label).ShowWhen(HasLabels);
//     }
//
// A row's field is a getter and setter pair of the record, a data member, or any field descriptor
// that KVF_FieldDescriptorAccess can read (by default one with Get(record) and Set(record, value)).
// A row may carry a visibility rule over the record: a row whose rule fails when the page is
// built gets no control, and a row is loaded and saved only while its rule holds; every row is
// copied all the same, so a dialog keeps the value. Refresh reloads only the rows whose field no
// longer holds what the row last showed or took, so a page that follows its record's changes
// (FollowChanges) leaves the user's other rows alone; NeedsRebuild tells whether a visibility
// rule now decides otherwise than at build time.
//
// A row may also be hidden while a rule over the page's other controls holds (HideWhen): it stays
// built, loaded and saved, and UpdateHiddenRows hides and shows it in the layout.
//
// The rows sit on a KVF_FormBinding: each row is one of its fields, so the row's Check and
// OnChange are the binding's.

#include "KVF_CheckBoxContainerGlyph.h"
#include "KVF_CheckBoxGlyph.h"
#include "KVF_ColorInputGlyph.h"
#include "KVF_FileNameInputGlyph.h"
#include "KVF_FontInputGlyph.h"
#include "KVF_FormBinding.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KVF_ValidationFailure.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

class KVF_ColumnGlyph;

// Where a form's rows go, in their order: each page keeps its own look by giving its own layout.
class KVF_FormRowLayout {
public:
    // How a unit's text stands beside its input: as an inline label of exactly the text, or as
    // the layout's trailing text for the row.
    enum class UnitPlacement { Beside, Trailing };
    // How one row is placed: its label, its unit (none when empty) and whether the label stands
    // at the top of a tall control rather than centred on it.
    struct Placing {
        KV_String Label;
        KV_String Unit;
        UnitPlacement Placement = UnitPlacement::Beside;
        bool LabelAtTop = false;
    };

    virtual ~KVF_FormRowLayout() = default;
    virtual void AddRow(const Placing &row, KVF_Glyph *control) = 0;
    // What hides the row the layout adds next, and shows it again; nothing when the layout
    // cannot hide its rows.
    virtual std::function<void(bool)> NextRowHider() { return {}; }
    // A blank line above the next row.
    virtual void AddSpace() = 0;
    virtual void AddSection(const KV_String &label) = 0;
};

// The framework's plain form: each control under its label, indented, down a column
// (KVF_FormLayout::AddLabelledAbove), a control without a label on its own; a unit follows its
// input on the same line.
class KVF_FormColumnLayout : public KVF_FormRowLayout {
public:
    explicit KVF_FormColumnLayout(KVF_ColumnGlyph *column) : Column(column) {}
    // The column, for what a page lays out itself among its rows.
    KVF_ColumnGlyph *AccessColumn() const { return Column; }
    void AddRow(const Placing &row, KVF_Glyph *control) override;
    void AddSpace() override;
    void AddSection(const KV_String &label) override;

private:
    KVF_ColumnGlyph *Column;
};

// ---- The record field a row edits ----

template <class Record, class Value> struct KVF_RowField {
    std::function<Value(const Record &)> Get;
    std::function<void(Record &, const Value &)> Set;
};

// How a field descriptor is read; specialise it beside a descriptor of another shape.
// Get's return type names the descriptor through a parameter of its own, so that naming Get for a
// descriptor of another shape (a member pointer, which KVF_FieldOf's other overloads take) is a
// failed substitution, not an error in the class, whatever order a compiler checks the overloads'
// constraints in.
template <class Descriptor> struct KVF_FieldDescriptorAccess {
    template <class Record, class D = Descriptor>
    static auto Get(const D &d, const Record &r) -> decltype(d.Get(r)) {
        return d.Get(r);
    }
    template <class Record, class Value> static void Set(const Descriptor &d, Record &r, const Value &v) {
        d.Set(r, v);
    }
};

template <class Record, class R, class Owner, class A>
requires std::is_base_of_v<Owner, Record> KVF_RowField<Record, std::decay_t<R>>
KVF_FieldOf(R (Owner::*get)() const, void (Owner::*set)(A)) {
    using Value = std::decay_t<R>;
    return {[get](const Record &r) { return Value((r.*get)()); },
            [set](Record &r, const Value &v) { (r.*set)(v); }};
}

template <class Record, class Value, class Owner>
requires std::is_base_of_v<Owner, Record> KVF_RowField<Record, Value> KVF_FieldOf(Value Owner::*member) {
    return {[member](const Record &r) { return r.*member; },
            [member](Record &r, const Value &v) { r.*member = v; }};
}

template <class Record, class Descriptor>
requires std::is_class_v<Descriptor>
auto KVF_FieldOf(const Descriptor &descriptor)
    -> KVF_RowField<Record, std::decay_t<decltype(KVF_FieldDescriptorAccess<Descriptor>::Get(
                                descriptor, std::declval<const Record &>()))>> {
    using Access = KVF_FieldDescriptorAccess<Descriptor>;
    using Value = std::decay_t<decltype(Access::Get(descriptor, std::declval<const Record &>()))>;
    return {[descriptor](const Record &r) { return Value(Access::Get(descriptor, r)); },
            [descriptor](Record &r, const Value &v) { Access::Set(descriptor, r, v); }};
}

// ---- The kinds of input ----
//
// A kind names its control, makes it, and shows and takes a value. By default a value is shown
// with the control's LoadStoredValue where it has one (a number outside the limits is shown as
// stored and refused by validation with the input's own message until corrected), otherwise
// with SetValue, and taken with GetValue.

template <class ControlType> struct KVF_RowKind {
    using Control = ControlType;
    template <class Value> static void Show(Control &control, const Value &value) {
        if constexpr (requires { control.LoadStoredValue(value); })
            control.LoadStoredValue(value);
        else
            control.SetValue(value);
    }
    static auto Take(const Control &control) { return control.GetValue(); }
};

struct KVF_TextRow : KVF_RowKind<KVF_TextEditGlyph> {
    // No limit when 0.
    explicit KVF_TextRow(int32_t maxNumCharacters = 0,
                         KVF_TextEditGlyph::LineModeType lineMode = KVF_TextEditGlyph::LineMode_SingleLine)
        : MaxNumCharacters(maxNumCharacters), LineMode(lineMode) {}
    int32_t MaxNumCharacters;
    KVF_TextEditGlyph::LineModeType LineMode;
    KVF_TextEditGlyph *Make() const;
    static void Show(KVF_TextEditGlyph &control, const KV_String &value) { control.SetValue(value); }
    static KV_String Take(const KVF_TextEditGlyph &control) { return control.GetValue(); }
};

struct KVF_IntegerRow : KVF_RowKind<KVF_IntegerInputGlyph> {
    KVF_IntegerRow(int32_t initial, int32_t minimum, int32_t maximum, int32_t numDigits)
        : Initial(initial), Minimum(minimum), Maximum(maximum), NumDigits(numDigits) {}
    int32_t Initial, Minimum, Maximum, NumDigits;
    KVF_IntegerInputGlyph *Make() const;
};

struct KVF_FloatRow : KVF_RowKind<KVF_FloatInputGlyph> {
    KVF_FloatRow(double initial, int32_t numSignificantDigits, double minimum, double maximum,
                 uint32_t flags = 0)
        : Initial(initial), NumSignificantDigits(numSignificantDigits), Minimum(minimum), Maximum(maximum),
          Flags(flags) {}
    double Initial;
    int32_t NumSignificantDigits;
    double Minimum, Maximum;
    uint32_t Flags;
    KVF_FloatInputGlyph *Make() const;
};

struct KVF_CheckRow : KVF_RowKind<KVF_CheckBoxGlyph> {
    // The box's own caption; the row's label stands beside it.
    explicit KVF_CheckRow(KV_String caption = KV_String()) : Caption(std::move(caption)) {}
    KV_String Caption;
    KVF_CheckBoxGlyph *Make() const;
};

struct KVF_ColorRow : KVF_RowKind<KVF_ColorInputGlyph> {
    KVR_Color Initial = KVR_Black;
    KVF_ColorInputGlyph *Make() const;
};

struct KVF_FontRow : KVF_RowKind<KVF_FontInputGlyph> {
    // What the input shows until it is loaded.
    KVR_AbstractFont Initial{KVR_AbstractFont::StandardTypeface_TimesNewRoman, 12, 400,
                             KVR_AbstractFont::ItalicStyle_Normal, 0};
    KVF_FontInputGlyph *Make() const;
};

struct KVF_FileNameRow : KVF_RowKind<KVF_FileNameInputGlyph> {
    KVF_FileNameInputGlyph *Make() const;
};

// A dropdown of texts whose entry's index stands for the field (an enumeration or a number).
struct KVF_ChoiceRow : KVF_RowKind<KVF_ParameterizedStringListDropdownGlyph<KV_String>> {
    explicit KVF_ChoiceRow(std::vector<KV_String> entries) : Entries(std::move(entries)) {}
    std::vector<KV_String> Entries;
    Control *Make() const;
    template <class Value> static void Show(Control &control, const Value &value) {
        control.SetValueByIndex(static_cast<long>(value));
    }
    static long Take(const Control &control) { return control.GetValueByIndex(); }
};

// Check boxes down a column, one per caption, showing a field of as many flags in their order.
struct KVF_CheckListRow : KVF_RowKind<KVF_CheckBoxContainerGlyph> {
    explicit KVF_CheckListRow(std::vector<KV_String> captions) : Captions(std::move(captions)) {}
    std::vector<KV_String> Captions;
    KVF_CheckBoxContainerGlyph *Make() const;
    static void Show(Control &control, const std::vector<bool> &flags) {
        for (size_t i = 0; i < flags.size(); ++i)
            control.SetValue(flags[i], int32_t(i));
    }
    static std::vector<bool> Take(const Control &control);
};

// A check box whose client (made by the function, or none) is enabled while it is ticked, below it
// by the margin (the container's own without one); the field is the tick.
struct KVF_SwitchRow : KVF_RowKind<KVF_CheckBoxContainerGlyph> {
    KVF_SwitchRow(KV_String caption, std::function<KVF_Glyph *()> client, int32_t topClientMargin = 0)
        : Caption(std::move(caption)), Client(std::move(client)), TopClientMargin(topClientMargin) {}
    KV_String Caption;
    std::function<KVF_Glyph *()> Client;
    int32_t TopClientMargin;
    KVF_CheckBoxContainerGlyph *Make() const;
    static void Show(Control &control, bool ticked) { control.SetValue(ticked, 0); }
    static bool Take(const Control &control) { return control.GetValue(0); }
};

// The kind with its value shown through SetValue even where the control could load a stored
// value as it is: the control keeps the value within its own range.
template <class Kind> struct KVF_ShownBySetValue : Kind {
    using Kind::Kind;
    explicit KVF_ShownBySetValue(Kind kind) : Kind(std::move(kind)) {}
    template <class Value> static void Show(typename Kind::Control &control, const Value &value) {
        control.SetValue(value);
    }
};

// A control of the page's own making, shown and taken as any other.
template <class ControlType> struct KVF_CustomRow : KVF_RowKind<ControlType> {
    explicit KVF_CustomRow(std::function<ControlType *()> make) : MakeIt(std::move(make)) {}
    std::function<ControlType *()> MakeIt;
    ControlType *Make() const { return MakeIt(); }
};

template <class Kind>
concept KVF_FormRowKindType = requires(const Kind &kind) {
    typename Kind::Control;
    { kind.Make() } -> std::convertible_to<typename Kind::Control *>;
};

// Tells the pages that follow a record that it changed.
template <class Record> class KVF_RecordChanges {
public:
    using Callback = std::function<void(const Record &)>;

    // Ends its subscription when it goes.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription &&) = default;
        Subscription &operator=(Subscription &&) = default;

    private:
        friend class KVF_RecordChanges;
        explicit Subscription(std::shared_ptr<Callback> callback) : Held(std::move(callback)) {}
        std::shared_ptr<Callback> Held;
    };

    [[nodiscard]] Subscription Subscribe(Callback callback) {
        auto held = std::make_shared<Callback>(std::move(callback));
        Callbacks.push_back(held);
        return Subscription(held);
    }
    // Calls the subscriptions still held, in the order they were made.
    void Notify(const Record &record) {
        std::erase_if(Callbacks, [](const std::weak_ptr<Callback> &c) { return c.expired(); });
        const auto callbacks = Callbacks;
        for (const auto &weak : callbacks)
            if (auto callback = weak.lock())
                (*callback)(record);
    }

private:
    std::vector<std::weak_ptr<Callback>> Callbacks;
};

template <class Record, class Layout = KVF_FormRowLayout> class KVF_FormRows {
    static_assert(std::is_base_of_v<KVF_FormRowLayout, Layout>);

public:
    // What every row may carry, controls or not.
    class Entry {
    public:
        explicit Entry(KV_String label) : Label(std::move(label)) {}
        virtual ~Entry() = default;

        // The row stays built, loaded and saved, but the layout hides it while the rule holds
        // (a rule over the page's other controls, read by UpdateHiddenRows).
        Entry &HideWhen(std::function<bool()> rule) {
            Hidden = std::move(rule);
            return *this;
        }

        virtual void Build(Layout &layout) = 0;
        virtual bool HasControl() const { return false; }
        // Reloads the control when the field holds another value than it last showed or took.
        virtual bool Refresh(const Record &) { return false; }
        virtual std::optional<KVF_FormProblem> FindProblem() const { return std::nullopt; }
        // The row's control when its field holds different values in the two records; null when
        // the field's values do not compare, or for a row without a control.
        virtual KVF_Glyph *ControlIfFieldDiffers(const Record &, const Record &) const { return nullptr; }
        // The row's control once built; null for a row without one.
        virtual KVF_Glyph *GetControl() const { return nullptr; }

        KV_String Label;
        std::function<bool(const Record &)> Visible;
        bool Built = false;
        // Shared with the row's field: set from the rule before each load and save.
        std::shared_ptr<bool> Active;
        std::function<bool()> Hidden;
        // Hides or shows the row in the layout; the state last set, none before the first update.
        std::function<void(bool)> Hide;
        int HiddenState = -1;
    };

private:
    using RowBase = Entry;

    class LayoutRow : public RowBase {
    public:
        using PlaceFunction = std::function<void(Layout &)>;
        explicit LayoutRow(PlaceFunction place) : RowBase(KV_String()), Place(std::move(place)) {}
        void Build(Layout &layout) override { Place(layout); }

    private:
        PlaceFunction Place;
    };

public:
    // One row with a control: what the page may add to it, and its control once built.
    template <class Kind> class Row : public RowBase {
    public:
        using Control = typename Kind::Control;
        using Field = typename KVF_FormBinding<Record>::template Field<Control>;

        Row(KV_String label, Kind kind, Field &field)
            : RowBase(std::move(label)), KindOf(std::move(kind)), Bound(field) {}

        // The unit's text beside the input, exactly as given, or as the layout's trailing text.
        Row &Unit(const KV_String &text,
                  KVF_FormRowLayout::UnitPlacement placement = KVF_FormRowLayout::UnitPlacement::Beside) {
            Placing.Unit = text;
            Placing.Placement = placement;
            return *this;
        }
        // The label stands at the top of the row, beside a tall control.
        Row &LabelAtTop() {
            Placing.LabelAtTop = true;
            return *this;
        }
        // The control is made with the others but placed by another row's control (as the client
        // of an alternative), not by the layout. Declare it before the row that places it.
        Row &Within() {
            PlacedByLayout = false;
            return *this;
        }
        Row &HideWhen(std::function<bool()> rule) {
            Entry::HideWhen(std::move(rule));
            return *this;
        }
        // The row is built only when the rule holds for the record the page is built on, and
        // loaded and saved only while it holds.
        Row &ShowWhen(std::function<bool(const Record &)> rule) {
            this->Visible = std::move(rule);
            return *this;
        }
        // Runs on the control each time it is made, once it is laid out.
        Row &Placed(std::function<void(Control &)> placed) {
            PlacedIt = std::move(placed);
            return *this;
        }
        Row &Check(const KV_String &title, std::function<KV_String(const Control &)> check) {
            Bound.Check(title, std::move(check));
            return *this;
        }
        Row &OnChange(std::function<void(Control &)> callback) {
            Bound.OnChange(std::move(callback));
            return *this;
        }

        Control *Get() const { return Bound.Get(); }
        Control *operator->() const { return Bound.Get(); }
        explicit operator bool() const { return Bound.Get() != nullptr; }

        void Build(Layout &layout) override {
            Control *control = Bound.Attach(KindOf.Make());
            // A number input names its row's unit in the refusal of a number beyond its limits.
            if constexpr (requires(Control & c) { c.SetUnitName(KV_String()); })
                if (!Placing.Unit.IsEmpty())
                    control->SetUnitName(Placing.Unit);
            if (PlacedByLayout) {
                Placing.Label = this->Label;
                layout.AddRow(Placing, control);
            }
            if (PlacedIt)
                PlacedIt(*control);
        }
        bool HasControl() const override { return Bound.Get() != nullptr; }
        KVF_Glyph *GetControl() const override { return Bound.Get(); }
        KVF_Glyph *ControlIfFieldDiffers(const Record &a, const Record &b) const override {
            return Bound.Get() && Differs && Differs(a, b) ? Bound.Get() : nullptr;
        }
        bool Refresh(const Record &record) override {
            if (!Bound.Get() || !*this->Active || !Changed || !Changed(record))
                return false;
            Bound.Load(record);
            return true;
        }
        std::optional<KVF_FormProblem> FindProblem() const override {
            Control *control = Bound.Get();
            if (!control)
                return std::nullopt;
            try {
                control->Validate();
            } catch (const KVF_ValidationFailureException &failure) {
                return KVF_FormProblem{failure.GetName(), failure.GetDescription(), control};
            }
            return Bound.FindProblem();
        }

        // Whether the field now holds another value than the row last showed or took; set by
        // the form for fields whose values compare.
        std::function<bool(const Record &)> Changed;
        // Whether the field holds different values in the two records; set by the form for fields
        // whose values compare.
        std::function<bool(const Record &, const Record &)> Differs;

    private:
        Kind KindOf;
        Field &Bound;
        KVF_FormRowLayout::Placing Placing;
        bool PlacedByLayout = true;
        std::function<void(Control &)> PlacedIt;
    };

    KVF_FormRows() = default;
    KVF_FormRows(const KVF_FormRows &) = delete;
    KVF_FormRows &operator=(const KVF_FormRows &) = delete;

    // A row editing the field.
    template <KVF_FormRowKindType Kind, class Value>
    Row<Kind> &Add(const KV_String &label, Kind kind, KVF_RowField<Record, Value> field) {
        using Control = typename Kind::Control;
        // What the row last showed or took, for Refresh.
        auto last = std::make_shared<std::optional<Value>>();
        // Whether the row's rule holds for the record being loaded or saved.
        auto active = std::make_shared<bool>(true);
        auto &bound = Form.template BindWith<Control>(
            [field, last, active](const Record &r, Control &c) {
                if (!*active)
                    return;
                const Value value = field.Get(r);
                Kind::Show(c, value);
                *last = value;
            },
            [field, last, active](const Control &c, Record &r) {
                if (!*active)
                    return;
                const Value value = Value(Kind::Take(c));
                field.Set(r, value);
                *last = value;
            },
            [field](const Record &from, Record &to) {
                // A copy first: the getter may hand out the target's own value.
                const Value value = field.Get(from);
                field.Set(to, value);
            });
        auto row = std::make_unique<Row<Kind>>(label, std::move(kind), bound);
        row->Active = active;
        if constexpr (std::equality_comparable<Value>) {
            row->Changed = [field, last](const Record &r) { return !*last || !(field.Get(r) == **last); };
            row->Differs = [field](const Record &a, const Record &b) {
                return !(field.Get(a) == field.Get(b));
            };
        } else {
            row->Changed = [](const Record &) { return true; };
        }
        Row<Kind> &result = *row;
        Rows.push_back(std::move(row));
        return result;
    }
    template <KVF_FormRowKindType Kind, class R, class Owner, class A>
    Row<Kind> &Add(const KV_String &label, Kind kind, R (Owner::*get)() const, void (Owner::*set)(A)) {
        return Add(label, std::move(kind), KVF_FieldOf<Record>(get, set));
    }
    template <KVF_FormRowKindType Kind, class Value, class Owner>
    requires(!std::is_function_v<Value>) Row<Kind>
    &Add(const KV_String &label, Kind kind, Value Owner::*member) {
        return Add(label, std::move(kind), KVF_FieldOf<Record>(member));
    }

    // A blank line before the next row; with a rule, only when the rule holds.
    Entry &Space(std::function<bool(const Record &)> rule = {}) {
        return Place([](Layout &layout) { layout.AddSpace(); }, std::move(rule));
    }
    // A heading before the rows that follow.
    Entry &Section(const KV_String &label, std::function<bool(const Record &)> rule = {}) {
        return Place([label](Layout &layout) { layout.AddSection(label); }, std::move(rule));
    }
    // Whatever the page lays out itself at this place among the rows (controls that edit no
    // field of the record, or edit it through the page's own code).
    Entry &Place(std::function<void(Layout &)> place, std::function<bool(const Record &)> rule = {}) {
        auto row = std::make_unique<LayoutRow>(std::move(place));
        row->Visible = std::move(rule);
        Entry &result = *row;
        Rows.push_back(std::move(row));
        return result;
    }

    // Makes the controls of the rows whose rule holds for the record and lays them out in order.
    // A page that builds its controls again calls it again: the new controls replace the old.
    void Build(Layout &layout, const Record &record) {
        for (const auto &row : Rows) {
            row->Built = !row->Visible || row->Visible(record);
            row->HiddenState = -1;
            row->Hide = {};
            if (!row->Built)
                continue;
            if (row->Hidden)
                row->Hide = layout.NextRowHider();
            row->Build(layout);
        }
    }
    // Hides the rows whose hiding rule holds and shows the others, touching only the rows whose
    // state changed since the last update; a page calls it as its controls change.
    void UpdateHiddenRows() {
        for (const auto &row : Rows) {
            if (!row->Built || !row->Hidden || !row->Hide)
                continue;
            const int hidden = row->Hidden() ? 1 : 0;
            if (hidden == row->HiddenState)
                continue;
            row->HiddenState = hidden;
            row->Hide(hidden != 0);
        }
    }
    // Whether a row's visibility rule decides otherwise for the record than when the page was
    // built, so that the page must be built again.
    bool NeedsRebuild(const Record &record) const {
        for (const auto &row : Rows)
            if (row->Visible && row->Visible(record) != row->Built)
                return true;
        return false;
    }

    // The rules are read on the record as it is before any row is loaded or saved.
    void Load(const Record &record) const {
        ApplyRules(record);
        Form.Load(record);
    }
    void Save(Record &record) const {
        ApplyRules(record);
        Form.Save(record);
    }
    // Copies the field of every row, built or not, and of every kept member.
    void Copy(const Record &from, Record &to) const { Form.Copy(from, to); }
    // Reloads the rows whose field changed since they last showed or took it; returns how many.
    int32_t Refresh(const Record &record) {
        ApplyRules(record);
        int32_t refreshed = 0;
        for (const auto &row : Rows)
            if (row->Built && row->Refresh(record))
                ++refreshed;
        return refreshed;
    }
    // Refreshes the rows whenever the record is said to have changed, until the rows go or
    // follow another record.
    void FollowChanges(KVF_RecordChanges<Record> &changes) {
        Following = changes.Subscribe([this](const Record &record) { Refresh(record); });
    }

    // The control of the first built row, in order, whose field holds different values in the two
    // records: the row that edits what changed between them. Null when no row shows the change.
    KVF_Glyph *FindControlShowingChange(const Record &before, const Record &after) const {
        for (const auto &row : Rows)
            if (row->Built)
                if (KVF_Glyph *control = row->ControlIfFieldDiffers(before, after))
                    return control;
        return nullptr;
    }

    // The control of the first built row, in order, whose label reads as the text does, their access
    // key marks left aside ("Flight Trac&k" reads "Flight Track", "R&&D" reads "R&D"). Null when no
    // row is labelled so.
    KVF_Glyph *FindControlLabelled(const KV_String &text) const {
        const auto read = [](const KV_String &label) {
            std::string shown;
            for (const char *c = label.GetCharPtr(); *c; ++c)
                if (*c != '&' || c[1] == '&')
                    shown += *c == '&' ? *++c : *c;
            return shown;
        };
        const std::string wanted = read(text);
        for (const auto &row : Rows)
            if (row->Built && row->GetControl() && !wanted.empty() && read(row->Label) == wanted)
                return row->GetControl();
        return nullptr;
    }

    // The label of the built row whose control is the glyph; null when no row's control is.
    const KV_String *FindLabelOfControl(const KVF_Glyph *control) const {
        for (const auto &row : Rows)
            if (row->Built && control && row->GetControl() == control)
                return &row->Label;
        return nullptr;
    }

    // The first built row, in order, whose input refuses its text or whose checks fail.
    std::optional<KVF_FormProblem> FindProblem() const {
        for (const auto &row : Rows)
            if (row->Built)
                if (auto problem = row->FindProblem())
                    return problem;
        return std::nullopt;
    }
    // Reports the first problem to the user and throws the user's cancel; returns when none.
    void Validate() const {
        if (auto problem = FindProblem())
            KVF_ReportFormProblem(*problem);
    }

    // The binding under the rows, for members edited by controls of the page's own.
    KVF_FormBinding<Record> &AccessBinding() { return Form; }
    bool Deliver(KVF_NotificationMessage &message) const { return Form.Deliver(message); }

private:
    void ApplyRules(const Record &record) const {
        for (const auto &row : Rows)
            if (row->Active)
                *row->Active = !row->Visible || row->Visible(record);
    }

    KVF_FormBinding<Record> Form;
    std::vector<std::unique_ptr<RowBase>> Rows;
    typename KVF_RecordChanges<Record>::Subscription Following;
};
