#pragma once
// The rows the aircraft profile pages share: the dropdown of the names a noise database offers for
// one of the profile's choices (aircraft, engine, suppressor, power units), which always shows the
// stored name, and the Orvat aircraft configuration cell of a segment grid.

#include "Dravik_Orvat.h"

#include "KVF_FormRows.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KV_Iterator.h"
#include "KV_String.h"

#include <functional>
#include <utility>

using Dravik_NameDropdown = KVF_ParameterizedStringListDropdownGlyph<KV_String>;

// A dropdown of the names offered, in their order and as often as they are offered, read when the
// control is made; it shows the stored name, added at the end when the offered names lack it, so
// that a name no library holds stays selectable.
struct Dravik_NameChoiceRow : KVF_RowKind<Dravik_NameDropdown> {
    using NameSource = std::function<KV_ReadOnlyIterator<KV_String>()>;
    explicit Dravik_NameChoiceRow(NameSource names) : Names(std::move(names)) {}
    NameSource Names;
    Dravik_NameDropdown *Make() const;
    static void Show(Dravik_NameDropdown &dropdown, const KV_String &stored);
    static KV_String Take(const Dravik_NameDropdown &dropdown) { return dropdown.GetValue(); }
};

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
