#pragma once
// The edit page of a flight profile: its names and notes, its operations per daily period, the
// track it flies with the take-off or landing displacement, its groups, the aircraft with its
// engine and power units, the run-up duration, the grid of its points, a help panel with the angle
// conventions and power settings of the aircraft, and a button that opens the height graph. While
// the editor is idle the page follows the user's choices: engine and power-unit lists, notes on
// names the databases lack, the rows that apply, the displaced track length and the computed
// figures of every point. Each of these steps runs only when its inputs changed.

#include "Dravik_AltitudeInputGlyph.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_ColumnGridGlyph.h"
#include "Dravik_FlightProfileSegment.h"
#include "Dravik_FlightProfileSegmentInformation.h"
#include "Dravik_HiddenMapOptionsStoreageGlyph.h"
#include "Dravik_NoisefilePowerSettingTokenInputGlyph.h"
#include "Dravik_ProfileRows.h"
#include "Dravik_RowsView.h"

#include "KVF_ActionQueue.h"
#include "KVF_LabelGlyph.h"
#include "KVF_NullDrawableGlyph.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KV_Set.h"
#include "KV_String.h"
#include "KV_UID.h"
#include "KV_Vector.h"

#include <cstdint>
#include <functional>

class Dravik_ViewHelpDisplayGlyph;
class KVF_TableLayoutGlyph;

// Opens a profile's height graph at the next idle pass; does nothing when the profile has left
// the case in between.
class ShowProfileHeightGraphQueuedActionReference : public KVF_QueuedActionReference {
public:
    explicit ShowProfileHeightGraphQueuedActionReference(const KV_UID &profileId) : ProfileId(profileId) {}
    void Perform() override;

private:
    KV_UID ProfileId;
};

// One row per profile point: distance along the track, height, the noise database's power or the
// Orvat power, Orvat configuration, airspeed, five attitude angles, two dispersion widths and
// notes as inputs, then the computed climb angle, climb rate and duration. The aircraft's profile
// class and the site's options decide the columns shown; hidden cells keep and save their values,
// and each row keeps the point's map label options, which the map edits, not the grid.
// A click on the profile's track in the map adds a point at the click's track distance.
class Dravik_ControlGridGlyph_FlightProfile
    : public Dravik_ColumnGridGlyph<Dravik_Chunk_FlightProfile, Dravik_FlightProfileSegment> {
public:
    // The columns, in order.
    enum FieldType : int32_t {
        Field_Distance = 0,
        Field_Height = 1,
        Field_NoisefilePower = 2,
        Field_OrvatPower = 3,
        Field_Configuration = 4,
        Field_Airspeed = 5,
        Field_YawAngle = 6,
        Field_AngleOfAttack = 7,
        Field_RollAngle = 8,
        Field_NacelleAngle = 9,
        Field_ThrustVectorAngle = 10,
        Field_LeftDispersionWidth = 11,
        Field_RightDispersionWidth = 12,
        Field_ClimbAngle = 13,
        Field_ClimbRate = 14,
        Field_Duration = 15,
        Field_MapOptions = 16,
        Field_Notes = 17,
        NumFields = 18,
    };

    Dravik_ControlGridGlyph_FlightProfile(Dravik_View *view, const KV_UID &profileId,
                                          const KV_String &aircraft, const KV_String &engine,
                                          const KV_String &powerUnits);
    ~Dravik_ControlGridGlyph_FlightProfile() override;

    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;
    int32_t GetNumItemsInChunk() const override;
    void CreateAndLoadControls() override;
    KV_String AddItems(int32_t &insertionIndex, const KV_String &requestText, bool &nothingAdded) override;
    int32_t SortItems(int32_t selectedIndex) override;
    KV_String GetQuickAddHints() const override;
    void UpdateDynamicViewState() override;
    KV_String GetSelectedItemMapName() const override;
    int32_t FindFieldOfKey(const KV_String &listKey, const KV_String &itemKey) const override;

    Dravik_Chunk_FlightProfileClassType GetFlightProfileClass() const;
    // New values re-apply the columns and the power cells' parameters; unchanged ones do nothing.
    void NoteNewParameters(const KV_String &aircraft, const KV_String &engine, const KV_String &powerUnits,
                           bool staticRunupFirstSegment);
    // Row 0's airspeed in knots; 0 without rows.
    double GetInitialAirspeed() const;
    // One entry per row; rows without an entry are emptied.
    void
    UpdateSegmentInformationControls(const KV_Vector<Dravik_FlightProfileSegmentInformation> &information);

    // ---- cells, for the page and tests ----
    // The cell of a plain number column (distance, airspeed, the angles, the widths); null for
    // the other columns.
    KVPUxKVF_ValueWithUnitsInputGlyph *GetInput(int32_t item, FieldType field) const;
    Dravik_AltitudeInputGlyph *GetHeightInput(int32_t item) const { return Cell(*Height, item); }
    Dravik_NoisefilePowerSettingTokenInputGlyph *GetPowerInput(int32_t item) const {
        return Cell(*NoisefilePower, item);
    }
    KVF_FloatInputGlyph *GetOrvatPowerInput(int32_t item) const { return Cell(*OrvatPower, item); }
    Dravik_NameDropdown *GetConfigurationInput(int32_t item) const { return Cell(*Configuration, item); }
    KVF_TextEditGlyph *GetNotesInput(int32_t item) const { return Cell(*Notes, item); }
    // The text of a computed column's cell (climb angle, climb rate, duration); empty for others.
    KV_String GetLabelFieldText(int32_t item, FieldType field) const;
    bool GetStaticRunupFirstSegment() const { return StaticRunupFirstSegment; }

protected:
    Dravik_Chunk_FlightProfile *EditedChunk() const override;
    KV_Array<Dravik_FlightProfileSegment> GetItems(const Dravik_Chunk_FlightProfile &profile) const override;
    void SetItems(Dravik_Chunk_FlightProfile &profile,
                  const KV_Array<Dravik_FlightProfileSegment> &segments) const override;

private:
    using Input = Column<KVPUxKVF_ValueWithUnitsInputGlyph>;
    using Label = Column<KVF_StoredAttributeLabelGlyph>;
    using MapOptionsStorage = Dravik_HiddenMapOptionsStoreageGlyph<Dravik_FlightProfileSegment>;

    // The column declared for the field, in field order: its unit and its hiding rule.
    template <class ColumnType> ColumnType &Dress(FieldType field, ColumnType &column);
    void AddNumberColumn(FieldType field);
    // Whether the aircraft's profile class shows the segment field.
    bool ShowsSegmentField(uint32_t segmentField) const;
    void UpdatePowerColumnParameters();
    // Tells a row's power cell which records to offer.
    void NotePowerCellParameters(int32_t item, Dravik_NoisefilePowerSettingTokenInputGlyph *cell) const;
    bool RowUsesStaticRecords(int32_t item) const;
    void HandleNotification_PointAddedOnMap(const KV_Point<double> &point);
    // Reads the quick-add text into the template; a message when it is not understood.
    KV_String ParseQuickAddText(const KV_String &text, Dravik_FlightProfileSegment &segment,
                                int32_t insertionIndex) const;
    KV_String MatchNoisefilePower(const KV_String &searchText, bool levelTyped, double level,
                                  int32_t insertionIndex, Dravik_FlightProfileSegment &segment) const;

    // The plain number columns by field, null for the others.
    Input *Inputs[NumFields] = {};
    Column<Dravik_AltitudeInputGlyph> *Height = nullptr;
    Column<Dravik_NoisefilePowerSettingTokenInputGlyph> *NoisefilePower = nullptr;
    Column<KVF_FloatInputGlyph> *OrvatPower = nullptr;
    Column<Dravik_NameDropdown> *Configuration = nullptr;
    Label *ClimbAngle = nullptr;
    Label *ClimbRate = nullptr;
    Label *Duration = nullptr;
    Column<MapOptionsStorage> *MapOptions = nullptr;
    Column<KVF_TextEditGlyph> *Notes = nullptr;
    KV_UID ProfileId;
    KV_String Aircraft;
    KV_String Engine;
    KV_String PowerUnits;
    bool StaticRunupFirstSegment = false;
    bool MapPointPending = false;
    double MapPointDistance = 0;
};

// The page's rows are declared once, in the constructor; the engine, power-unit and run-up rows
// are hidden by rules over the page's controls, and the evening operations are a row only on a
// site with three daily periods.
class Dravik_View_FlightProfile : public Dravik_RowsView<Dravik_Chunk_FlightProfile> {
public:
    explicit Dravik_View_FlightProfile(const Dravik_ViewId &viewId);
    ~Dravik_View_FlightProfile() override;

    void AddAndLoadControls(KVF_ColumnGlyph *column) override;
    void UpdateDynamicViewState() override;
    void SaveControls() override;
    // The segment grid is built from the profile: a change of the profile builds the page again.
    bool RefreshInPlace() override { return false; }
    // Queues the height graph of the profile for the next idle pass.
    void ShowProfileHeightGraph();

    // ---- parts, for tests ----
    Dravik_ControlGridGlyph_FlightProfile *GetSegmentGrid() const { return Control_Segments; }
    Dravik_NameDropdown *GetAircraftControl() const { return Aircraft->Get(); }
    Dravik_NameDropdown *GetEngineControl() const { return Engine->Get(); }
    Dravik_NameDropdown *GetPowerUnitsControl() const { return PowerUnits->Get(); }
    Dravik_ChunkInstanceSelectionGlyph *GetFlightTrackControl() const { return FlightTrack->Get(); }
    // Day, evening and night; none for the evening when the page has no such row.
    KVF_FloatInputGlyph *GetOperationsInput(int32_t period) const;
    Dravik_ValueWithUnitsInputGlyph *GetTakeoffInput() const { return Takeoff->Get(); }
    Dravik_ValueWithUnitsInputGlyph *GetLandingInput() const { return Landing->Get(); }
    Dravik_ValueWithUnitsInputGlyph *GetRunupInput() const { return Runup->Get(); }
    KVF_StoredLabelGlyph *GetTrackLengthLabel() const { return Label_FlightTrackLength; }
    KVF_StoredAttributeLabelGlyph *GetAircraftNote() const { return Label_AircraftNote; }
    KVF_StoredAttributeLabelGlyph *GetEngineNote() const { return Label_EngineNote; }
    KVF_StoredAttributeLabelGlyph *GetPowerUnitsNote() const { return Label_PowerUnitsNote; }
    KVF_InlineStoredLabelGlyph *GetTakeoffCaption() const { return Label_TakeoffCaption; }
    KVF_InlineStoredLabelGlyph *GetLandingCaption() const { return Label_LandingCaption; }
    KVF_StoredLabelGlyph *GetRunupNote() const { return Label_RunupNote; }
    // What a run would refuse about the profile as it stands, one error a line.
    KVF_SimpleBreakingTextDisplayGlyph *GetRunErrorsDisplay() const { return Display_RunErrors; }
    KVF_TableLayoutGlyph *GetLayoutTable() const { return LayoutTable; }
    Dravik_ViewHelpDisplayGlyph *GetHelpDisplay() const { return HelpDisplay; }
    int32_t GetEngineRowIndex() const { return RowIndex_Engine; }
    int32_t GetPowerUnitsRowIndex() const { return RowIndex_PowerUnits; }
    int32_t GetRunupRowIndex() const { return RowIndex_Runup; }

private:
    using NumberRow = Row<KVF_CustomRow<Dravik_ValueWithUnitsInputGlyph>>;
    using NameRow = Row<Dravik_NameChoiceRow>;

    bool IsTessamAircraftShown() const;
    // Whether the first point is a static run-up for the track and aircraft the page shows.
    bool IsStaticRunupShown() const;
    // The first point whose power, given fixed, is no fixed setting of the noise data, which the run
    // would replace by one: named with the settings the data holds; empty where every power runs.
    KV_String FixedPowerMessage(const KV_String &aircraft, const KV_String &engine,
                                const KV_String &powerUnits, bool runup) const;
    void UpdateNotes(const KV_String &aircraft, const KV_String &engine, const KV_String &powerUnits);
    // Shows again what a run would refuse about the profile when the profile, its track or the
    // case's noise models changed; whether the text changed.
    bool UpdateRunErrors();
    void UpdateDisplacementCaptions(int32_t trackType);

    static constexpr int32_t NumPeriods = 3;
    // Day, evening, night.
    Row<KVF_FloatRow> *Operations[NumPeriods] = {};
    Row<KVF_CustomRow<Dravik_ChunkInstanceSelectionGlyph>> *FlightTrack = nullptr;
    NumberRow *Takeoff = nullptr;
    NumberRow *Landing = nullptr;
    NameRow *Aircraft = nullptr;
    NameRow *Engine = nullptr;
    NameRow *PowerUnits = nullptr;
    NumberRow *Runup = nullptr;
    Dravik_ControlGridGlyph_FlightProfile *Control_Segments = nullptr;
    Dravik_ViewHelpDisplayGlyph *HelpDisplay = nullptr;
    KVF_TableLayoutGlyph *LayoutTable = nullptr;
    int32_t RowIndex_Engine = 0;
    int32_t RowIndex_PowerUnits = 0;
    int32_t RowIndex_Runup = 0;
    bool IsFirstUpdate = true;
    KV_String LastAircraft;
    KV_String LastEngine;
    KV_String LastPowerUnits;
    KV_UID LastFlightTrackId;
    // None of the four kinds, so that the first update sets the captions.
    int32_t LastFlightTrackType = 4;
    double LastDisplacement_Takeoff = -9.9e99;
    double LastDisplacement_Landing = -9.9e99;
    bool LastFirstSegmentIsStaticRunup = false;
    KVF_StoredLabelGlyph *Label_FlightTrackLength = nullptr;
    KVF_StoredAttributeLabelGlyph *Label_AircraftNote = nullptr;
    KVF_StoredAttributeLabelGlyph *Label_EngineNote = nullptr;
    KVF_StoredAttributeLabelGlyph *Label_PowerUnitsNote = nullptr;
    KVF_InlineStoredLabelGlyph *Label_TakeoffCaption = nullptr;
    KVF_InlineStoredLabelGlyph *Label_LandingCaption = nullptr;
    KVF_InlineStoredLabelGlyph *Label_DisplacementGap = nullptr;
    KVF_StoredLabelGlyph *Label_RunupNote = nullptr;
    KV_UID LastSegmentInformationChecksum;
    KVF_SimpleBreakingTextDisplayGlyph *Display_RunErrors = nullptr;
    KV_UID LastRunErrorsChecksum;
};
