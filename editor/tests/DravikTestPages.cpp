/*
 * Provides two edit pages and the shared state through which a test steers and observes them. A
 * test sets the switches in Settings() before a page is built; the form page then publishes its
 * controls in Controls(), and saving writes their values to the target chunk. Both pages append to
 * Log() when saved. All this state lives as long as the program, so what one test leaves there the
 * next one sees.
 */
#include "DravikTestPages.h"

#include "Dravik_Chunk_PlotOptions.h"
#include "Dravik_Chunk_Target.h"

#include "KVF_ColumnGlyph.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_RowGlyph.h"
#include "KVF_TableLayoutGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KV_Map.h"

namespace dravik_test_pages {

KV_UID FormPageTypeId() {
    return KV_UID(0x7e57, 0xface, 0x0001, 0x0001);
}

// Being function-local, each of these shared objects is made at first use, so the order in which
// static objects of different source files are constructed does not matter.
FormPageSettings &Settings() {
    static FormPageSettings settings;
    return settings;
}

std::vector<std::string> &Log() {
    static std::vector<std::string> log;
    return log;
}

int &IdleCalls() {
    static int calls = 0;
    return calls;
}

FormControls &Controls() {
    static FormControls controls;
    return controls;
}

namespace {
// The size is fixed both ways, so that the layout does not depend on the text.
KVF_TextEditGlyph *TextBox(const KV_String &text) {
    auto *box = new KVF_TextEditGlyph(KVF_TextEditGlyph::LineMode_SingleLine);
    box->SetFixedSize(16, 1, KVF_TextEditGlyph::HorizontallyFixed, KVF_TextEditGlyph::VerticallyFixed);
    box->SetText(text);
    return box;
}

class FormPage : public Dravik_View {
public:
    using Dravik_View::Dravik_View;

    void AddAndLoadControls(KVF_ColumnGlyph *column) override {
        FormControls &c = Controls();
        // Cleared before the early return, so a page without a target leaves null pointers and not
        // those of an earlier build.
        c = FormControls();
        auto *target = GetEditedChunkAs<Dravik_Chunk_Target>();
        if (!target)
            return;
        Dravik_TableCreator creator(column);
        creator.AddSectionLabel("Target");
        c.Name = TextBox(target->GetInstanceName());
        creator.Add("&Name", c.Name);

        // One table row holds several controls here, so the label "&Pair" belongs to the envelope
        // and not to a single text box.
        auto *pair = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
        c.PairFirst = TextBox(target->GetLongName());
        c.PairSecond = TextBox(target->GetNotes());
        pair->AddToRightEdge(c.PairFirst);
        pair->AddToRightEdge(c.PairSecond);
        if (Settings().ExtraPairControl)
            pair->AddToRightEdge(TextBox(""));
        if (Settings().DisableSecondPairControl)
            c.PairSecond->SetEnabled(false);
        creator.Add("&Pair", pair);

        c.Height = new KVF_FloatInputGlyph(0, 6, -1000, 10000, 0);
        // A stored value outside the limits shows as stored and is refused at the next action.
        c.Height->LoadStoredValue(target->GetHeight());
        creator.Add("&Height", c.Height, "m");

        creator.AddSectionLabel("Groups");
        AddAndLoadGroupControls(creator);

        // Read before Add, while the index still names the row that the hidden box is about to
        // take.
        c.HiddenRow = creator.GetCurrentRowIndex();
        c.Hidden = TextBox("hidden");
        creator.Add("Hidden", c.Hidden);
        creator.GetCurrentLayoutTable()->SetRowHidden(c.HiddenRow, true, false);

        // With ExtraRows at 3 this adds "Row 0" to "Row 2", each box showing its number; at 0 it
        // adds nothing.
        for (int i = 0; i < Settings().ExtraRows; ++i)
            creator.Add(KV_String("Row ") + KV_String(std::to_string(i).c_str()),
                        TextBox(KV_String(std::to_string(i).c_str())));
    }

    // Logs how many group settings the chunk holds as this save begins.
    void SaveControls() override {
        const Dravik_Chunk *chunk = GetEditedChunk();
        // Written before the target is looked up, so a save without a target is logged too;
        // without any chunk the entry is "save -1".
        Log().push_back("save " + std::to_string(chunk ? chunk->GetGroupSettings().GetNumElements() : -1));
        auto *target = GetEditedChunkAs<Dravik_Chunk_Target>();
        if (!target)
            return;
        // The controls come from the shared record, not from this page object. The save therefore
        // needs a build with a target before it, and reads the form page built last.
        const FormControls &c = Controls();
        target->SetInstanceName(c.Name->GetText());
        target->SetLongName(c.PairFirst->GetText());
        target->SetNotes(c.PairSecond->GetText());
        target->SetHeight(c.Height->GetValue());
    }

    // Only counts: the refresh changes no control, so a test can compare the count before and
    // after.
    void UpdateDynamicViewState() override { ++IdleCalls(); }
};

class FormPageType : public Dravik_ViewType {
public:
    FormPageType() : Dravik_ViewType(FormPageTypeId()) {}
    Dravik_View *CreateView(const Dravik_ViewId &viewId) const override { return new FormPage(viewId); }
};

// Has a single text box with a constant text. Saving is logged but writes nothing to the chunk, so
// it never alters the case.
class SettingsPage : public Dravik_View {
public:
    using Dravik_View::Dravik_View;
    void AddAndLoadControls(KVF_ColumnGlyph *column) override {
        if (!GetEditedChunk())
            return;
        Dravik_TableCreator creator(column);
        creator.Add("&Title", TextBox("settings"));
    }
    void SaveControls() override { Log().push_back("save settings"); }
};

class SettingsPageType : public Dravik_ViewType {
public:
    // Uses the chunk type's own id as the page type's id, where the form page has a separate one.
    SettingsPageType() : Dravik_ViewType(Dravik_GetPlotOptionsChunkTypeId()) {}
    Dravik_View *CreateView(const Dravik_ViewId &viewId) const override { return new SettingsPage(viewId); }
};

// Constructed during static initialization, so both page types exist before main begins.
const FormPageType TheFormPageType;
const SettingsPageType TheSettingsPageType;
} // namespace

} // namespace dravik_test_pages
