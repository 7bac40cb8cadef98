#pragma once
// KVF_FormBinding ties the controls of a form page to the members of the record it edits, so each
// field is declared once, as a control type and the member it shows, and the page's loading,
// saving, copying and validating come from the declarations:
//
//     KVF_FormBinding<Options> Form;
//     KVF_FormBinding<Options>::Field<KVF_FileNameInputGlyph> &File =
//         Form.Bind<KVF_FileNameInputGlyph>(&Options::ShapefileFilename);
//
//     void AddClientControls(KVF_ColumnGlyph *column) override {
//         auto *input = File.Attach(new KVF_FileNameInputGlyph(KV_FileName()));
//         KVF_FormLayout::AddLabelledAbove(column, input, "Shapefile file name:");
//     }
//     void LoadControls() const override { Form.Load(*Live); }
//     void SaveControls() override { Form.Save(*Live); }
//     void CopyPageOptions(const Options &from, Options &to) const override { Form.Copy(from, to); }
//
// Fields are declared when the page is made, before its controls: Copy works on every field at
// any time (a dialog keeps its pages' values when it opens, built or not), while Load, Save and
// Validate pass over the fields whose control is not yet attached. Load and Save go through the
// fields in the order they were declared. The page's glyph tree owns the controls; a field only
// points at its control, and a page that builds its controls again attaches the new ones.
//
// A control's value is read and written through KVF_FormControlAccess: by default GetValue and
// SetValue, which covers text edits, check boxes, colour, file name, symbol, coordinate system
// and value-with-units inputs, exclusive-alternative groups and value dropdowns. Integer and float
// inputs show a stored value kept within their limits (a hand-edited record may hold any number;
// shown clamped it can still be confirmed, and the record changes only when the page saves), radio
// button groups are set without notifying, and file name lists take and give a vector. A control
// with another interface specialises KVF_FormControlAccess beside its own class, in its library.
//
// A member the control shows differently (a flag as one of two alternatives) is bound with a pair
// of conversions, a member shown as the index of a dropdown's entry with BindIndex; a field that
// spans several members, or only part of one, is bound with BindWith and its own load, save and
// copy. Keep declares a member that the page edits with controls of its own making, so that Copy
// still takes it. A field's OnChange follows the user's changes of its control (see
// KVF_ControlChangeSubscriptions); the page hands its notifications to Deliver.

#include "KVF_ControlChangeSubscriptions.h"
#include "KVF_FilenameListInputGlyph.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_RadioButtonGlyph.h"
#include "KV_String.h"
#include "KV_Vector.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

class KVF_Glyph;

template <class Control> struct KVF_FormControlAccess {
    static auto Get(const Control &control) { return control.GetValue(); }
    template <class Value> static void Set(Control &control, const Value &value) { control.SetValue(value); }
};

template <class Number, class Control> struct KVF_FormNumericAccess {
    static Number Get(const Control &control) { return control.GetValue(); }
    static void Set(Control &control, Number value) {
        control.SetValue(std::min(std::max(value, control.GetMinimumValue()), control.GetMaximumValue()));
    }
};
template <>
struct KVF_FormControlAccess<KVF_IntegerInputGlyph> : KVF_FormNumericAccess<int32_t, KVF_IntegerInputGlyph> {
};
template <> struct KVF_FormControlAccess<KVF_FloatInputGlyph> {
    static double Get(const KVF_FloatInputGlyph &control) { return control.GetValue(); }
    // An input that allows no value shows the undefined value as it is.
    static void Set(KVF_FloatInputGlyph &control, double value) {
        if (control.IsUndefinedValue(value))
            control.SetValue(value);
        else
            KVF_FormNumericAccess<double, KVF_FloatInputGlyph>::Set(control, value);
    }
};

template <> struct KVF_FormControlAccess<KVF_RadioButtonGroupGlyph> {
    static int32_t Get(const KVF_RadioButtonGroupGlyph &control) { return control.GetValue(); }
    static void Set(KVF_RadioButtonGroupGlyph &control, int32_t index) { control.SetValue(index, false); }
};

template <> struct KVF_FormControlAccess<KVF_FilenameListInputGlyph> {
    static KV_Vector<KV_FileName> Get(const KVF_FilenameListInputGlyph &control) {
        return KV_Vector<KV_FileName>(control.GetFilenames());
    }
    // The input copies the names before the vector's iterator goes.
    static void Set(KVF_FilenameListInputGlyph &control, KV_Vector<KV_FileName> files) {
        control.SetFilenames(files.GetIterator());
    }
};

// What validation found wrong with a field: the message's title and text, and the control to
// point the user at.
struct KVF_FormProblem {
    KV_String Title;
    KV_String Message;
    KVF_Glyph *Control = nullptr;
};

// Shows the problem over its control and throws the user's cancel, as dialogs do when a page
// fails validation.
[[noreturn]] void KVF_ReportFormProblem(const KVF_FormProblem &problem);

template <class Record> class KVF_FormBinding {
    class FieldBase {
    public:
        virtual ~FieldBase() = default;
        virtual void Load(const Record &record) const = 0;
        virtual void Save(Record &record) const = 0;
        virtual void Copy(const Record &from, Record &to) const = 0;
        virtual std::optional<KVF_FormProblem> FindProblem() const { return std::nullopt; }
    };

public:
    using LoadFunction = std::function<void(const Record &)>;
    using SaveFunction = std::function<void(Record &)>;
    using CopyFunction = std::function<void(const Record &, Record &)>;

    // One declared field: its control once attached, what to do when the user changes it, and
    // what makes its value unacceptable.
    template <class Control> class Field : public FieldBase {
    public:
        using LoadInto = std::function<void(const Record &, Control &)>;
        using SaveFrom = std::function<void(const Control &, Record &)>;

        Field(KVF_FormBinding &form, LoadInto load, SaveFrom save, CopyFunction copy)
            : Form(form), LoadIt(std::move(load)), SaveIt(std::move(save)), CopyIt(std::move(copy)) {}

        // The control the field shows its value in, from now on; returned for the layout.
        Control *Attach(Control *control) {
            Shown = control;
            return control;
        }
        Control *Get() const { return Shown; }
        Control *operator->() const { return Shown; }
        explicit operator bool() const { return Shown != nullptr; }

        // Calls the callback whenever the user changes the control's value.
        Field &OnChange(std::function<void(Control &)> callback) {
            Form.Changes.Subscribe(Shown, std::move(callback));
            return *this;
        }
        // Adds a check run by Validate: the problem's message, or an empty text when the control's
        // value is acceptable.
        Field &Check(const KV_String &title, std::function<KV_String(const Control &)> check) {
            Checks.push_back({title, std::move(check)});
            return *this;
        }

        void Load(const Record &record) const override {
            if (Shown)
                LoadIt(record, *Shown);
        }
        void Save(Record &record) const override {
            if (Shown)
                SaveIt(*Shown, record);
        }
        void Copy(const Record &from, Record &to) const override { CopyIt(from, to); }
        std::optional<KVF_FormProblem> FindProblem() const override {
            if (!Shown)
                return std::nullopt;
            for (const auto &check : Checks) {
                const KV_String message = check.Test(*Shown);
                if (!message.IsEmpty())
                    return KVF_FormProblem{check.Title, message, Shown};
            }
            return std::nullopt;
        }

    private:
        struct CheckType {
            KV_String Title;
            std::function<KV_String(const Control &)> Test;
        };
        KVF_FormBinding &Form;
        Control *Shown = nullptr;
        LoadInto LoadIt;
        SaveFrom SaveIt;
        CopyFunction CopyIt;
        std::vector<CheckType> Checks;
    };

    KVF_FormBinding() = default;
    KVF_FormBinding(const KVF_FormBinding &) = delete;
    KVF_FormBinding &operator=(const KVF_FormBinding &) = delete;

    // A field whose control shows the member as it is.
    template <class Control, class Value, class Owner>
    requires std::is_base_of_v<Owner, Record> Field<Control>
    &Bind(Value Owner::*member) {
        using Access = KVF_FormControlAccess<Control>;
        return Add<Control>([member](const Record &r, Control &c) { Access::Set(c, r.*member); },
                            [member](const Control &c, Record &r) { r.*member = Value(Access::Get(c)); },
                            CopyMember(member));
    }

    // A field whose control shows the member converted: toControl(member) on load, and
    // fromControl(the control's value) on save.
    template <class Control, class Value, class Owner, class ToControl, class FromControl>
    requires std::is_base_of_v<Owner, Record> Field<Control>
    &Bind(Value Owner::*member, ToControl toControl, FromControl fromControl) {
        using Access = KVF_FormControlAccess<Control>;
        return Add<Control>(
            [member, toControl](const Record &r, Control &c) { Access::Set(c, toControl(r.*member)); },
            [member, fromControl](const Control &c, Record &r) { r.*member = fromControl(Access::Get(c)); },
            CopyMember(member));
    }

    // A dropdown showing the member as the index of its entry: toIndex(member) on load, and
    // fromIndex(the index chosen) on save.
    template <class Control, class Value, class Owner, class ToIndex, class FromIndex>
    requires std::is_base_of_v<Owner, Record> Field<Control>
    &BindIndex(Value Owner::*member, ToIndex toIndex, FromIndex fromIndex) {
        return Add<Control>(
            [member, toIndex](const Record &r, Control &c) { c.SetValueByIndex(toIndex(r.*member)); },
            [member, fromIndex](const Control &c, Record &r) { r.*member = fromIndex(c.GetValueByIndex()); },
            CopyMember(member));
    }

    // A field with its own access: load(record, control), save(control, record), and the copy of
    // the members it edits, copy(from, to).
    template <class Control>
    Field<Control> &BindWith(typename Field<Control>::LoadInto load, typename Field<Control>::SaveFrom save,
                             CopyFunction copy) {
        return Add<Control>(std::move(load), std::move(save), std::move(copy));
    }

    // A member the page edits with controls of its own: copied with the others, never loaded or saved.
    template <class Value, class Owner>
    requires std::is_base_of_v<Owner, Record>
    void Keep(Value Owner::*member) {
        Fields.push_back(std::make_unique<Field<KVF_Glyph>>(
            *this, [](const Record &, KVF_Glyph &) {}, [](const KVF_Glyph &, Record &) {},
            CopyMember(member)));
    }

    // Shows the record in the fields' controls, in the order the fields were declared.
    void Load(const Record &record) const {
        for (const auto &field : Fields)
            field->Load(record);
    }
    // Takes the controls' values into the record.
    void Save(Record &record) const {
        for (const auto &field : Fields)
            field->Save(record);
    }
    // Copies the members of every declared field, and no others.
    void Copy(const Record &from, Record &to) const {
        for (const auto &field : Fields)
            field->Copy(from, to);
    }
    // The first field, in declaration order, whose checks find a problem.
    std::optional<KVF_FormProblem> FindProblem() const {
        for (const auto &field : Fields)
            if (auto problem = field->FindProblem())
                return problem;
        return std::nullopt;
    }
    // Reports the first problem to the user and throws the user's cancel; returns when none.
    void Validate() const {
        if (auto problem = FindProblem())
            KVF_ReportFormProblem(*problem);
    }

    // Runs the change callbacks of the control the notification comes from; true when any ran.
    bool Deliver(KVF_NotificationMessage &message) const { return Changes.Deliver(message); }
    // The subscriptions the fields' OnChange make, open to the page for controls of its own.
    KVF_ControlChangeSubscriptions &AccessChanges() { return Changes; }

private:
    template <class Value, class Owner> static CopyFunction CopyMember(Value Owner::*member) {
        return [member](const Record &from, Record &to) { to.*member = from.*member; };
    }
    template <class Control>
    Field<Control> &Add(typename Field<Control>::LoadInto load, typename Field<Control>::SaveFrom save,
                        CopyFunction copy) {
        auto field =
            std::make_unique<Field<Control>>(*this, std::move(load), std::move(save), std::move(copy));
        Field<Control> &result = *field;
        Fields.push_back(std::move(field));
        return result;
    }

    std::vector<std::unique_ptr<FieldBase>> Fields;
    KVF_ControlChangeSubscriptions Changes;
};
