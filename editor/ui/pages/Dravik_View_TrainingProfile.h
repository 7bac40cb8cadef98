#pragma once
// The edit page of an airspace profile: the operations of one aircraft of the route model's noise
// database in an operating area or along a training route. Beside the names, operations, aircraft,
// engine, power and airspeed it holds the standoff and air-time rows (shown for an operating area
// or no choice, hidden for a route, saved either way) and the grid of altitude bands. At idle time
// the page keeps the engine and power-unit lists, the maroon notes beside them, the power-setting
// input and the help panel in step with the chosen aircraft, engine and power units; a name the
// database lacks stays selectable and the note says so.

#include "Dravik_AltitudeInputGlyph.h"
#include "Dravik_ChunkInstanceSelectionGlyph.h"
#include "Dravik_Chunk_TrainingProfile.h"
#include "Dravik_ColumnGridGlyph.h"
#include "Dravik_NoisefilePowerSettingTokenInputGlyph.h"
#include "Dravik_ProfileRows.h"
#include "Dravik_RowsView.h"

#include "KV_Set.h"
#include "KV_String.h"
#include "KV_UID.h"

#include <cstdint>

class Dravik_ViewHelpDisplayGlyph;
class KVF_StoredAttributeLabelGlyph;
class KVF_TableLayoutGlyph;

// One row per altitude band: its floor and ceiling (height and reference) and its relative
// utilization. A new band copies the band above the insertion point, or is the default band at
// the top; the quick add sets any of the three from typed heights in the case's short-distance
// units ("f500agl c8000msl u2.5").
class Dravik_ControlGridGlyph_TrainingProfileAltitudeBands
    : public Dravik_ColumnGridGlyph<Dravik_Chunk_TrainingProfile, Dravik_TrainingProfileAltitudeBand> {
public:
    using Band = Dravik_TrainingProfileAltitudeBand;
    enum FieldType : int32_t {
        Field_Floor = 0,
        Field_Ceiling = 1,
        Field_RelativeUtilization = 2,
        NumFields = 3,
    };

    Dravik_ControlGridGlyph_TrainingProfileAltitudeBands(Dravik_View *view, const KV_UID &profileId);

    KV_String AddItems(int32_t &insertionIndex, const KV_String &requestText, bool &nothingAdded) override;
    KV_String GetQuickAddHints() const override;

    // Fills the band from the quick-add text (already stripped); properties the text leaves out
    // keep the band's values. Empty when understood, else the parser's message.
    static KV_String ParseQuickAddText(const KV_String &text, Band &band);

    // The floor or ceiling input of a row; null for the utilization.
    Dravik_AltitudeInputGlyph *GetAltitudeInput(int32_t item, FieldType field) const;
    KVF_FloatInputGlyph *GetUtilizationInput(int32_t item) const { return Cell(*Utilization, item); }

protected:
    // Looked up afresh in the current case each time; null when the profile is gone.
    Dravik_Chunk_TrainingProfile *EditedChunk() const override;
    KV_Array<Band> GetItems(const Dravik_Chunk_TrainingProfile &profile) const override {
        return profile.GetAltitudeBands();
    }
    void SetItems(Dravik_Chunk_TrainingProfile &profile, const KV_Array<Band> &bands) const override {
        profile.SetAltitudeBands(bands);
    }

private:
    KV_UID ProfileId;
    Column<Dravik_AltitudeInputGlyph> *Floor = nullptr;
    Column<Dravik_AltitudeInputGlyph> *Ceiling = nullptr;
    Column<KVF_FloatInputGlyph> *Utilization = nullptr;
};

class Dravik_View_TrainingProfile : public Dravik_RowsView<Dravik_Chunk_TrainingProfile> {
public:
    using NameDropdown = Dravik_NameDropdown;

    explicit Dravik_View_TrainingProfile(const Dravik_ViewId &viewId);
    ~Dravik_View_TrainingProfile() override;

    void AddAndLoadControls(KVF_ColumnGlyph *column) override;
    void UpdateDynamicViewState() override;
    void SaveControls() override;
    // The band grid is built from the profile: a change of the profile builds the page again.
    bool RefreshInPlace() override { return false; }

    // ---- parts, for tests; null until the page is built ----
    NameDropdown *GetAircraftDropdown() const { return Aircraft->Get(); }
    NameDropdown *GetEngineDropdown() const { return Engine->Get(); }
    NameDropdown *GetPowerUnitsDropdown() const { return PowerUnits->Get(); }
    Dravik_ChunkInstanceSelectionGlyph *GetAreaOrRouteSelector() const { return AreaOrRoute->Get(); }
    KVF_StoredAttributeLabelGlyph *GetAircraftMessage() const { return AircraftMessage; }
    KVF_StoredAttributeLabelGlyph *GetEngineMessage() const { return EngineMessage; }
    KVF_StoredAttributeLabelGlyph *GetPowerMessage() const { return PowerMessage; }
    Dravik_NoisefilePowerSettingTokenInputGlyph *GetPowerSettingInput() const { return PowerSetting->Get(); }
    Dravik_ViewHelpDisplayGlyph *GetHelp() const { return Help; }
    Dravik_ControlGridGlyph_TrainingProfileAltitudeBands *GetBandGrid() const { return BandGrid; }
    // Null when the site has two daily periods.
    KVF_FloatInputGlyph *GetEveningInput() const { return EveningOperations->Get(); }
    KVF_TableLayoutGlyph *GetLayoutTable() const { return LayoutTable; }
    int32_t GetStandoffRowIndex() const { return StandoffRowIndex; }
    int32_t GetAirTimeRowIndex() const { return AirTimeRowIndex; }

private:
    Row<KVF_CustomRow<Dravik_ChunkInstanceSelectionGlyph>> *AreaOrRoute = nullptr;
    Row<KVF_FloatRow> *EveningOperations = nullptr;
    Row<Dravik_NameChoiceRow> *Aircraft = nullptr;
    Row<Dravik_NameChoiceRow> *Engine = nullptr;
    Row<Dravik_NameChoiceRow> *PowerUnits = nullptr;
    Row<KVF_CustomRow<Dravik_NoisefilePowerSettingTokenInputGlyph>> *PowerSetting = nullptr;
    Dravik_ControlGridGlyph_TrainingProfileAltitudeBands *BandGrid = nullptr;
    Dravik_ViewHelpDisplayGlyph *Help = nullptr;
    KVF_TableLayoutGlyph *LayoutTable = nullptr;
    int32_t StandoffRowIndex = 0;
    int32_t AirTimeRowIndex = 0;
    // The first refresh finds the lists just filled by the build and leaves them.
    bool FirstRefresh = true;
    // What the refresh last acted on; empty, so that the first refresh sees any stored name.
    KV_String LastAircraft;
    KV_String LastEngine;
    KV_String LastPowerUnits;
    KVF_StoredAttributeLabelGlyph *AircraftMessage = nullptr;
    KVF_StoredAttributeLabelGlyph *EngineMessage = nullptr;
    KVF_StoredAttributeLabelGlyph *PowerMessage = nullptr;
};
