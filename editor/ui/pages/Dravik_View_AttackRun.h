#pragma once
// The edit page of an attack run: the firing passes of one aircraft of the gunnery model's library
// at one target. Beside the names it holds the target, the aircraft and its munition, the rounds a
// year with their evening and night shares (and the day share they leave, shown only), the
// heading with its offsets, the ranges, firing heights, firing angles and sigma. At idle time the
// munition list follows the aircraft, and the note beside the aircraft or the munition says what
// the library lacks, or which noise source file the pair uses; a name the library lacks stays
// selectable and is saved as chosen.

#include "Dravik_Chunk_AttackRun.h"
#include "Dravik_RowsView.h"

#include "KV_String.h"

#include <cstdint>

class KVF_StoredAttributeLabelGlyph;
class KVF_StoredAttributeTextEditGlyph;
class KVF_TableLayoutGlyph;

class Dravik_View_AttackRun : public Dravik_RowsView<Dravik_Chunk_AttackRun> {
public:
    explicit Dravik_View_AttackRun(const Dravik_ViewId &viewId);
    ~Dravik_View_AttackRun() override;

    void UpdateDynamicViewState() override;
    void SaveControls() override;

    // The share of the rounds left for the day by the evening and night shares, in percent, rounded
    // to thousandths with exact halves rounded down; may lie outside 0 to 100.
    static double ComputeDayShare(double evening, double night);
    // The day box's text for the shares: empty when the day share lies outside 0 to 100.
    static KV_String FormatDayShare(double evening, double night);

    using NameDropdown = KVF_ParameterizedStringListDropdownGlyph<KV_String>;
    // The munition the dropdown shows, with the aircraft whose munitions it offers.
    struct MunitionChoice {
        KV_String Aircraft;
        KV_String Munition;
        bool operator==(const MunitionChoice &) const = default;
    };
    // The aircraft dropdown: the gunnery library's aircraft, with the stored one added when the
    // library lacks it.
    struct AircraftRow : KVF_CustomRow<NameDropdown> {
        AircraftRow();
        static void Show(NameDropdown &dropdown, const KV_String &aircraft);
    };
    // The munition dropdown: the aircraft's munitions (none when the library lacks the aircraft),
    // with the stored one added when they lack it.
    struct MunitionRow : KVF_CustomRow<NameDropdown> {
        MunitionRow();
        static void Show(NameDropdown &dropdown, const MunitionChoice &choice);
        static MunitionChoice Take(const NameDropdown &dropdown);
    };

    // ---- parts, for tests; null until the page is built ----
    NameDropdown *GetAircraftDropdown() const { return Aircraft->Get(); }
    NameDropdown *GetMunitionDropdown() const { return Munition->Get(); }
    KVF_StoredAttributeLabelGlyph *GetAircraftMessage() const { return AircraftMessage; }
    KVF_StoredAttributeLabelGlyph *GetMunitionMessage() const { return MunitionMessage; }
    KVF_StoredAttributeTextEditGlyph *GetDayShareBox() const { return DayShare; }
    // Null when the site has two daily periods.
    KVF_FloatInputGlyph *GetEveningInput() const {
        return EveningShare->Built ? EveningShare->Get() : nullptr;
    }
    KVF_FloatInputGlyph *GetNightInput() const { return NightShare->Get(); }

private:
    Row<AircraftRow> *Aircraft = nullptr;
    Row<MunitionRow> *Munition = nullptr;
    Row<KVF_FloatRow> *EveningShare = nullptr;
    Row<KVF_FloatRow> *NightShare = nullptr;
    KVF_StoredAttributeTextEditGlyph *DayShare = nullptr;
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
