#pragma once
// The edit page of an aircraft substitution: a new aircraft name the case's operations may use and
// the library aircraft whose noise data stand in for it, chosen among the aircraft of the site's
// noise models, with notes and the group rows. The chunk makes its own name from the two names.
// At idle time a maroon note beside each name warns of a new name another substitution also
// defines or a library aircraft already holds, and of a substitution aircraft the selected models
// do not support or no library knows; nothing stops the user from saving such a substitution.

#include "Dravik_Chunk_AircraftSubstitution.h"
#include "Dravik_RowsView.h"
#include "Dravik_View.h"

#include "KV_String.h"

class KVF_StoredAttributeLabelGlyph;

class Dravik_View_AircraftSubstitution : public Dravik_RowsView<Dravik_Chunk_AircraftSubstitution> {
public:
    explicit Dravik_View_AircraftSubstitution(const Dravik_ViewId &viewId);
    ~Dravik_View_AircraftSubstitution() override;

    void UpdateDynamicViewState() override;

    // The library aircraft of the site's models, with the stored name; shown by
    // Dravik_LoadNameDropdown, so that the list is made afresh each time it is loaded.
    struct SubstitutionRow : KVF_RowKind<KVF_ParameterizedStringListDropdownGlyph<KV_String>> {
        Control *Make() const;
        static void Show(Control &dropdown, const KV_String &stored);
        static KV_String Take(const Control &dropdown) { return dropdown.GetValue(); }
    };

    // ---- parts, for tests; null until the page is built ----
    KVF_TextEditGlyph *GetNewNameBox() const { return NewName->Get(); }
    KVF_ParameterizedStringListDropdownGlyph<KV_String> *GetSubstitutionDropdown() const {
        return SubstitutionAircraft->Get();
    }
    KVF_StoredAttributeLabelGlyph *GetNewNameMessage() const { return NewNameMessage; }
    KVF_StoredAttributeLabelGlyph *GetSubstitutionMessage() const { return SubstitutionMessage; }

private:
    Row<KVF_TextRow> *NewName = nullptr;
    Row<SubstitutionRow> *SubstitutionAircraft = nullptr;
    KVF_StoredAttributeLabelGlyph *NewNameMessage = nullptr;
    KVF_StoredAttributeLabelGlyph *SubstitutionMessage = nullptr;
    // What the notes were last computed for; texts no aircraft name equals, so that the first
    // refresh computes them.
    KV_String LastNewName = "unlikely z8ek!#k";
    KV_String LastSubstitutionAircraft = "unlikely k(,5Rep";
};
