/*
 * Makes, fills and reads the dropdowns behind the name rows and the configuration cells. A
 * configuration entry carries only its name: Make adds one entry per iterator step, and TakeOr
 * walks the same iterator again to turn the chosen index back into a value. The two walks must
 * therefore give the same order.
 */
#include "Dravik_ProfileRows.h"

#include "Dravik_ViewControls.h"

#include "KV_Vector.h"

#include <cstdint>

Dravik_NameDropdown *Dravik_NameChoiceRow::Make() const {
    auto *dropdown = new Dravik_NameDropdown(KVF_AbstractStringListDropdownGlyph::Width_WidestElement);
    dropdown->SetElements(Names());
    return dropdown;
}

void Dravik_NameChoiceRow::Show(Dravik_NameDropdown &dropdown, const KV_String &stored) {
    Dravik_SelectStoredName(&dropdown, stored);
}

namespace {
KV_Vector<Dravik_Orvat_AircraftConfigurationType> Configurations() {
    KV_Vector<Dravik_Orvat_AircraftConfigurationType> all;
    for (auto it = Dravik_Orvat_GetAircraftConfigurations(); it.IsValid(); it.Increment())
        all.Append(it.Value());
    return all;
}
} // namespace

Dravik_NameDropdown *Dravik_ConfigurationCellBase::Make() const {
    auto *dropdown = new Dravik_NameDropdown(KVF_AbstractStringListDropdownGlyph::Width_WidestElement);
    for (auto it = Dravik_Orvat_GetAircraftConfigurations(); it.IsValid(); it.Increment())
        dropdown->AddElement(Dravik_Orvat_AircraftConfigurationTypeToName(it.Value()));
    return dropdown;
}

void Dravik_ConfigurationCellBase::Show(Dravik_NameDropdown &dropdown,
                                        Dravik_Orvat_AircraftConfigurationType configuration) {
    // Selection goes by name but TakeOr reads back by index, so a configuration survives the round
    // trip only if its name is distinct.
    const KV_String name = Dravik_Orvat_AircraftConfigurationTypeToName(configuration);
    if (dropdown.IsMember(name))
        dropdown.SetValue(name);
}

Dravik_Orvat_AircraftConfigurationType
Dravik_ConfigurationCellBase::TakeOr(const Dravik_NameDropdown &dropdown,
                                     Dravik_Orvat_AircraftConfigurationType fallback) {
    const KV_Vector<Dravik_Orvat_AircraftConfigurationType> configurations = Configurations();
    const long index = dropdown.GetValueByIndex();
    // With 5 configurations, indexes 0 to 4 pick an entry, while -1 or 5 gives the fallback. The
    // range is tested before the index is narrowed to int32_t.
    return index >= 0 && index < configurations.GetNumElements() ? configurations[int32_t(index)] : fallback;
}
