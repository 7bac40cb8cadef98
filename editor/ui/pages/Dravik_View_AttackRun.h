#pragma once
// The edit page of an attack run: the firing passes of one aircraft of the gunnery model's library
// at one target. Beside the names it holds the target, the aircraft and its munition, the rounds a
// year with their evening and night shares (and the day share they leave, shown only), the
// heading with its offsets, the ranges, firing heights, firing angles and sigma. At idle time the
// munition list follows the aircraft, and the note beside the aircraft or the munition says what
// the library lacks, or which noise source file the pair uses; a name the library lacks stays
// selectable and is saved as chosen.

#include "Dravik_View.h"

#include "KV_String.h"

#include <cstdint>

class Dravik_ChunkInstanceSelectionGlyph;
class KVF_FloatInputGlyph;
class KVF_IntegerInputGlyph;
class KVF_StoredAttributeLabelGlyph;
class KVF_StoredAttributeTextEditGlyph;
class KVF_TableLayoutGlyph;
class KVF_TextEditGlyph;
class KVPUxKVF_ValueWithUnitsInputGlyph;
template <class T> class KVF_ParameterizedStringListDropdownGlyph;

class Dravik_View_AttackRun : public Dravik_View {
public:
    using Dravik_View::Dravik_View;
    ~Dravik_View_AttackRun() override;

    void AddAndLoadControls(KVF_ColumnGlyph *column) override;
    void UpdateDynamicViewState() override;
    void SaveControls() override;

    // The share of the rounds left for the day by the evening and night shares, in percent, rounded
    // to thousandths with exact halves rounded down; may lie outside 0 to 100.
    static double ComputeDayShare(double evening, double night);
    // The day box's text for the shares: empty when the day share lies outside 0 to 100.
    static KV_String FormatDayShare(double evening, double night);

    // ---- parts, for tests; null until the page is built ----
    KVF_ParameterizedStringListDropdownGlyph<KV_String> *GetAircraftDropdown() const { return Aircraft; }
    KVF_ParameterizedStringListDropdownGlyph<KV_String> *GetMunitionDropdown() const { return Munition; }
    KVF_StoredAttributeLabelGlyph *GetAircraftMessage() const { return AircraftMessage; }
    KVF_StoredAttributeLabelGlyph *GetMunitionMessage() const { return MunitionMessage; }
    KVF_StoredAttributeTextEditGlyph *GetDayShareBox() const { return DayShare; }
    KVF_FloatInputGlyph *GetEveningInput() const { return EveningShare; }
    KVF_FloatInputGlyph *GetNightInput() const { return NightShare; }

private:
    KVF_TextEditGlyph *Name = nullptr;
    KVF_TextEditGlyph *LongName = nullptr;
    KVF_TextEditGlyph *Notes = nullptr;
    Dravik_ChunkInstanceSelectionGlyph *Target = nullptr;
    KVF_ParameterizedStringListDropdownGlyph<KV_String> *Aircraft = nullptr;
    KVF_ParameterizedStringListDropdownGlyph<KV_String> *Munition = nullptr;
    KVF_IntegerInputGlyph *Rounds = nullptr;
    KVF_FloatInputGlyph *NominalHeading = nullptr;
    KVF_FloatInputGlyph *LeftOffset = nullptr;
    KVF_FloatInputGlyph *RightOffset = nullptr;
    KVPUxKVF_ValueWithUnitsInputGlyph *StartFireRange = nullptr;
    KVPUxKVF_ValueWithUnitsInputGlyph *NominalRange = nullptr;
    KVPUxKVF_ValueWithUnitsInputGlyph *CeaseFireRange = nullptr;
    KVF_FloatInputGlyph *MinFiringAngle = nullptr;
    KVF_FloatInputGlyph *MaxFiringAngle = nullptr;
    KVPUxKVF_ValueWithUnitsInputGlyph *MinFiringHeight = nullptr;
    KVPUxKVF_ValueWithUnitsInputGlyph *MaxFiringHeight = nullptr;
    KVF_FloatInputGlyph *Sigma = nullptr;
    KVF_StoredAttributeTextEditGlyph *DayShare = nullptr;
    // Null when the site has two daily periods.
    KVF_FloatInputGlyph *EveningShare = nullptr;
    KVF_FloatInputGlyph *NightShare = nullptr;
    KVF_TableLayoutGlyph *LayoutTable = nullptr;
    // The first refresh finds the munition list just filled by the build and leaves it.
    bool FirstRefresh = true;
    // What the refresh last acted on: empty names and shares no input holds, so that the first
    // refresh computes everything.
    KV_String LastAircraft;
    KV_String LastMunition;
    double LastEveningShare = -9999;
    double LastNightShare = -9999;
    KVF_StoredAttributeLabelGlyph *AircraftMessage = nullptr;
    KVF_StoredAttributeLabelGlyph *MunitionMessage = nullptr;
};
