/*
 * Builds the edit page of one aircraft substitution from rows bound to the chunk's getters and
 * setters, and keeps a message label beside each of the two names. The constructor declares the
 * rows, and the layout callback creates the labels. UpdateDynamicViewState then reads the names
 * from the controls and not from the chunk, so the messages follow edits that are not yet stored.
 * The noise models of the current case's site decide both which aircraft the dropdown offers and
 * whether the chosen one counts as supported.
 */
#include "Dravik_View_AircraftSubstitution.h"

#include "Dravik_Aircraft.h"
#include "Dravik_Case.h"
#include "Dravik_Chunk_AircraftSubstitution.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_ViewControls.h"

#include "KVF_ColumnGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KV_AccumulatingIterator.h"
#include "KV_Set.h"
#include "KV_SortIterator.h"

namespace {
class Dravik_ViewType_AircraftSubstitution : public Dravik_ViewType {
public:
    Dravik_ViewType_AircraftSubstitution() : Dravik_ViewType(Dravik_GetAircraftSubstitutionChunkTypeId()) {}
    Dravik_View *CreateView(const Dravik_ViewId &viewId) const override {
        return new Dravik_View_AircraftSubstitution(viewId);
    }
};

// Nothing else here refers to this object; it exists for its construction, which hands the chunk
// type's id to the base class.
const Dravik_ViewType_AircraftSubstitution ViewType_AircraftSubstitution;

// The new-name box holds this many average characters.
constexpr int32_t NewNameWidth = 15;

// Without a current case or a site the set is empty. The support check then finds no common model
// and reports any recognized aircraft as unsupported.
Dravik_NoiseModelIdSet SelectedNoiseModels() {
    Dravik_Case *current = Dravik_GetCurrentCase();
    const Dravik_Chunk_Site *site = current ? Dravik_GetSite(*current) : nullptr;
    return site ? site->GetNoiseModels() : Dravik_NoiseModelIdSet();
}

// The library aircraft of the selected models, flyover and static, each once, with the stored
// name added when they lack it; sorted.
KV_ReadOnlyIterator<KV_String> SubstitutionChoices(const KV_String &stored) {
    const Dravik_NoiseModelIdSet models = SelectedNoiseModels();
    KV_Set<KV_String> seen;
    KV_ReadOnlyValueIteratorFactory<KV_String> choices;
    // A name can occur in both the flyover and the static list; the set catches the second
    // occurrence, while the factory collects the values to iterate over.
    auto add = [&](const KV_String &name) {
        if (seen.Contains(name))
            return;
        seen.Add(name);
        choices.AddValue(name);
    };
    for (auto it = Dravik_GetAircraftNames_Flyover(models, Dravik_Aircraft_Substitutions_Exclude);
         it.IsValid(); it.Increment())
        add(it.Value());
    for (auto it = Dravik_GetAircraftNames_Static(models, Dravik_Aircraft_Substitutions_Exclude);
         it.IsValid(); it.Increment())
        add(it.Value());
    // Keeps a stored aircraft selectable after the site's models have changed and no longer offer
    // it. Its place does not matter, since the list is sorted afterwards.
    add(stored);
    return KV_SortIterator(choices.GetIterator());
}

KV_String NotSupportedMessage(const KV_String &aircraft) {
    return aircraft + " is not supported by the selected noise model(s)";
}
} // namespace

Dravik_View_AircraftSubstitution::SubstitutionRow::Control *
Dravik_View_AircraftSubstitution::SubstitutionRow::Make() const {
    // The entries depend on the site's models and the stored name, so no fixed text could give the
    // width.
    return new Control(KVF_AbstractStringListDropdownGlyph::Width_WidestElement);
}

void Dravik_View_AircraftSubstitution::SubstitutionRow::Show(Control &dropdown, const KV_String &stored) {
    Dravik_LoadNameDropdown(&dropdown, SubstitutionChoices(stored), stored);
}

Dravik_View_AircraftSubstitution::Dravik_View_AircraftSubstitution(const Dravik_ViewId &viewId)
    : Dravik_RowsView(viewId) {
    using Substitution = Dravik_Chunk_AircraftSubstitution;
    // The new name may be of any length: the box is only sized.
    NewName = &Rows.Add("&New Aircraft Name", KVF_TextRow(),
                        KVF_RowField<Substitution, KV_String>{
                            [](const Substitution &s) { return s.GetNewAircraftName(); },
                            [](Substitution &s, const KV_String &name) {
                                // Outer blanks are dropped, so "  B1 " is stored as "B1"; blanks
                                // inside the name stay.
                                s.SetNewAircraftName(KV_Strip(name, Strip_Both, ' '));
                            }})
                   .Within();
    SubstitutionAircraft =
        &Rows.Add("&Substitution Aircraft", SubstitutionRow(), &Substitution::GetSubstitutionAircraft,
                  &Substitution::SetSubstitutionAircraft)
             .Within();
    // Both label pointers stay null until this callback has run, which is why
    // UpdateDynamicViewState tests for a label before it does anything.
    Rows.Place([this](Dravik_TableRowLayout &layout) {
        NewNameMessage = Dravik_CreateMessageLabel();
        Dravik_AddSpacedControlsRow(layout.AccessCreator(), NewName->Label, {NewName->Get(), NewNameMessage});
        (*NewName)->SetFixedSize(NewNameWidth, 1, KVF_TextEditGlyph::HorizontallyFixed,
                                 KVF_TextEditGlyph::VerticallyFixed);
        SubstitutionMessage = Dravik_CreateMessageLabel();
        Dravik_AddSpacedControlsRow(layout.AccessCreator(), SubstitutionAircraft->Label,
                                    {SubstitutionAircraft->Get(), SubstitutionMessage});
    });
    Rows.Add("N&otes", KVF_TextRow(0, KVF_TextEditGlyph::LineMode_AutoResizingMultiLine),
             &Dravik_Chunk::GetNotes, &Dravik_Chunk::SetNotes);
}

Dravik_View_AircraftSubstitution::~Dravik_View_AircraftSubstitution() = default;

void Dravik_View_AircraftSubstitution::UpdateDynamicViewState() {
    Dravik_View::UpdateDynamicViewState();
    const auto *substitution = GetEditedChunkAs<Dravik_Chunk_AircraftSubstitution>();
    Dravik_Case *current = Dravik_GetCurrentCase();
    // Returning before the Last members are set means that the first call with everything in place
    // still computes the messages.
    if (!substitution || !NewNameMessage || !*NewName || !current)
        return;
    // Stripped the same way as in the row's setter, so the name checked is the one that would be
    // stored.
    const KV_String name = KV_Strip((*NewName)->GetText(), Strip_Both, ' ');
    const KV_String aircraft = (*SubstitutionAircraft)->GetValue();
    // Spares the walk over all substitutions and the library lookups while neither text has
    // changed. A change in either one recomputes both messages.
    if (name == LastNewName && aircraft == LastSubstitutionAircraft)
        return;
    LastNewName = name;
    LastSubstitutionAircraft = aircraft;

    // Stays empty for an empty name or one without a conflict, which clears an earlier message
    // below.
    KV_String nameMessage;
    if (!name.IsEmpty()) {
        // The edited substitution is left out by its address, as its own stored name would
        // otherwise count as a duplicate.
        for (auto it = Dravik_GetAircraftSubstitutions(*current); it.IsValid(); it.Increment())
            if (it.Value() != substitution && it.Value()->GetNewAircraftName() == name)
                nameMessage = name + " is defined in more than one aircraft substitution";
        // Redefining a library aircraft is the graver fault; it replaces the duplicate's note.
        if (Dravik_IsRecognizedAircraft_Flyover(name) || Dravik_IsTessamAircraft_Static(name))
            nameMessage =
                name + " is in the library of recognized aircraft.  Library aircraft cannot be redefined.";
    }

    const Dravik_NoiseModelIdSet selected = SelectedNoiseModels();
    KV_String aircraftMessage;
    // Flyover is tested first, so an aircraft known to both libraries is judged by its flyover
    // models alone.
    if (Dravik_IsRecognizedAircraft_Flyover(aircraft)) {
        // One common model is enough: an aircraft supported by two models, of which only one is
        // selected, leaves a nonzero intersection and gets no message.
        if ((Dravik_GetSupportingNoiseModels_Flyover(aircraft) & selected).GetBits() == 0)
            aircraftMessage = NotSupportedMessage(aircraft);
    } else if (Dravik_IsTessamAircraft_Static(aircraft)) {
        if (!selected.Contains(Dravik_NoiseModelId_Tessam))
            aircraftMessage = NotSupportedMessage(aircraft);
    } else {
        aircraftMessage = aircraft + " is not in the library of recognized aircraft";
    }
    // Set even when the texts are empty, so that a note disappears once its cause is gone.
    NewNameMessage->SetLabelText(nameMessage);
    SubstitutionMessage->SetLabelText(aircraftMessage);
}
