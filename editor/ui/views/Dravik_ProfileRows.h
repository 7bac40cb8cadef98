#pragma once
// The rows the aircraft profile pages share: the Orvat aircraft configuration cell of a segment
// grid.

#include "Dravik_Orvat.h"

#include "KVF_FormRows.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KV_String.h"

using Dravik_NameDropdown = KVF_ParameterizedStringListDropdownGlyph<KV_String>;

// The Orvat aircraft configurations by name, in the order Orvat lists them. A stored configuration
// the list lacks leaves the dropdown as made; a dropdown whose entry is not in the list saves the
// default configuration of a new Segment (each kind of segment has its own).
struct Dravik_ConfigurationCellBase : KVF_RowKind<Dravik_NameDropdown> {
    Dravik_NameDropdown *Make() const;
    static void Show(Dravik_NameDropdown &dropdown, Dravik_Orvat_AircraftConfigurationType configuration);

protected:
    static Dravik_Orvat_AircraftConfigurationType TakeOr(const Dravik_NameDropdown &dropdown,
                                                         Dravik_Orvat_AircraftConfigurationType fallback);
};

template <class Segment> struct Dravik_ConfigurationCell : Dravik_ConfigurationCellBase {
    static Dravik_Orvat_AircraftConfigurationType Take(const Dravik_NameDropdown &dropdown) {
        return TakeOr(dropdown, Segment().GetOrvatAircraftConfiguration());
    }
};
