#pragma once
// The edit page of an aircraft substitution: a new aircraft name the case's operations may use and
// the library aircraft whose noise data stand in for it, chosen among the aircraft of the site's
// noise models, with notes and the group rows. The chunk makes its own name from the two names.
// At idle time a maroon note beside each name warns of a new name another substitution also
// defines or a library aircraft already holds, and of a substitution aircraft the selected models
// do not support or no library knows; nothing stops the user from saving such a substitution.

#include "Dravik_View.h"

#include "KV_String.h"

class KVF_StoredAttributeLabelGlyph;
class KVF_TextEditGlyph;
template <class T> class KVF_ParameterizedStringListDropdownGlyph;

class Dravik_View_AircraftSubstitution : public Dravik_View {
public:
    using Dravik_View::Dravik_View;
    ~Dravik_View_AircraftSubstitution() override;

    void AddAndLoadControls(KVF_ColumnGlyph *column) override;
    void UpdateDynamicViewState() override;
    void SaveControls() override;

    // ---- parts, for tests; null until the page is built ----
    KVF_TextEditGlyph *GetNewNameBox() const { return NewName; }
    KVF_ParameterizedStringListDropdownGlyph<KV_String> *GetSubstitutionDropdown() const {
        return SubstitutionAircraft;
    }
    KVF_StoredAttributeLabelGlyph *GetNewNameMessage() const { return NewNameMessage; }
    KVF_StoredAttributeLabelGlyph *GetSubstitutionMessage() const { return SubstitutionMessage; }

private:
    KVF_TextEditGlyph *NewName = nullptr;
    KVF_ParameterizedStringListDropdownGlyph<KV_String> *SubstitutionAircraft = nullptr;
    KVF_TextEditGlyph *Notes = nullptr;
    KVF_StoredAttributeLabelGlyph *NewNameMessage = nullptr;
    KVF_StoredAttributeLabelGlyph *SubstitutionMessage = nullptr;
    // What the notes were last computed for; texts no aircraft name equals, so that the first
    // refresh computes them.
    KV_String LastNewName = "unlikely z8ek!#k";
    KV_String LastSubstitutionAircraft = "unlikely k(,5Rep";
};
