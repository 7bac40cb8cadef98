#pragma once
// The edit page of a static profile: its names and notes, the pad and the heading the aircraft
// faces on it, its groups, the aircraft with the engine, noise suppressor and power units that
// the airfield model's database offers for it, the grid of its run-up steps and a help panel.
// At idle time the three lower lists follow the aircraft (a changed choice refills only the lists
// below it), each unrecognised choice is explained in dark red beside its list, the three rows are
// hidden for aircraft outside the airfield model's database, and the grid and the help panel are
// told the new choices. Choices are stored as shown, recognised or not.

#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_ColumnGridGlyph.h"
#include "Dravik_ProfileRows.h"
#include "Dravik_RowsView.h"
#include "Dravik_StaticProfileSegment.h"

#include "KV_String.h"
#include "KV_UID.h"

#include <functional>

class Dravik_NoisefilePowerSettingTokenInputGlyph;
class Dravik_ViewHelpDisplayGlyph;
class KVF_StoredAttributeLabelGlyph;
class KVF_TableLayoutGlyph;

// One row per run-up step, twelve fields in the order of the segment's field bits. Which columns
// show follows the profile class of the aircraft chosen on the page (and the evening column the
// site's daily periods); a hidden column keeps the value its control was loaded with and saves it.
// The power header names the power units chosen on the page, and every row's power input is told
// the page's choices, so that it offers and shows the matching database records.
class Dravik_ControlGridGlyph_StaticProfile
    : public Dravik_ColumnGridGlyph<Dravik_Chunk_StaticProfile, Dravik_StaticProfileSegment> {
public:
    enum FieldType : int32_t {
        Field_PowerSetting = 0,
        Field_OrvatPowerSetting = 1,
        Field_OrvatAircraftConfiguration = 2,
        Field_Speed = 3,
        Field_NacelleAngle = 4,
        Field_ThrustVectorAngle = 5,
        Field_NumOperations_Day = 6,
        Field_NumOperations_Evening = 7,
        Field_NumOperations_Night = 8,
        Field_Duration = 9,
        Field_NumEngines = 10,
        Field_Notes = 11,
        NumFields = 12,
    };

    Dravik_ControlGridGlyph_StaticProfile(Dravik_View *view, const KV_UID &profileId,
                                          const KV_String &aircraft, const KV_String &engine,
                                          const KV_String &noiseSuppressor, const KV_String &powerUnits);
    ~Dravik_ControlGridGlyph_StaticProfile() override;

    // The rows, then the power column told the page's choices.
    void CreateAndLoadControls() override;
    KV_String AddItems(int32_t &insertionIndex, const KV_String &requestText, bool &nothingAdded) override;
    KV_String GetQuickAddHints() const override;

    // The page's current choices; new ones re-decide the columns and the power inputs.
    void NoteNewParameters(const KV_String &aircraft, const KV_String &engine,
                           const KV_String &noiseSuppressor, const KV_String &powerUnits);
    Dravik_Chunk_StaticProfileClassType GetStaticProfileClass() const;

    const KV_String &GetAircraft() const { return Aircraft; }
    const KV_String &GetEngine() const { return Engine; }
    const KV_String &GetNoiseSuppressor() const { return NoiseSuppressor; }
    const KV_String &GetPowerUnits() const { return PowerUnits; }

protected:
    // Looked up afresh in the current case each time; null when the profile is gone.
    Dravik_Chunk_StaticProfile *EditedChunk() const override;
    KV_Array<Dravik_StaticProfileSegment> GetItems(const Dravik_Chunk_StaticProfile &profile) const override {
        return profile.GetSegments();
    }
    void SetItems(Dravik_Chunk_StaticProfile &profile,
                  const KV_Array<Dravik_StaticProfileSegment> &segments) const override {
        profile.SetSegments(segments);
    }

private:
    // Whether the column is hidden: a field the profile class lacks, or the evening count where
    // the site counts two daily periods.
    bool IsFieldHiddenByChoices(FieldType field) const;
    void UpdatePowerColumnParameters();

    KV_UID ProfileId;
    KV_String Aircraft;
    KV_String Engine;
    KV_String NoiseSuppressor;
    KV_String PowerUnits;
    Column<Dravik_NoisefilePowerSettingTokenInputGlyph> *Power = nullptr;
};

class Dravik_View_StaticProfile : public Dravik_RowsView<Dravik_Chunk_StaticProfile> {
public:
    explicit Dravik_View_StaticProfile(const Dravik_ViewId &viewId);
    ~Dravik_View_StaticProfile() override;

    void AddAndLoadControls(KVF_ColumnGlyph *column) override;
    void UpdateDynamicViewState() override;
    void SaveControls() override;
    // The lists and the segment grid are built from the profile: a change builds the page again.
    bool RefreshInPlace() override { return false; }

    using Dropdown = Dravik_NameDropdown;
    Dropdown *GetAircraftControl() const { return Control_Aircraft; }
    Dropdown *GetEngineControl() const { return Control_Engine; }
    Dropdown *GetNoiseSuppressorControl() const { return Control_NoiseSuppressor; }
    Dropdown *GetPowerUnitsControl() const { return Control_PowerUnits; }
    KVF_StoredAttributeLabelGlyph *GetAircraftMessage() const { return Label_AircraftMessage; }
    KVF_StoredAttributeLabelGlyph *GetEngineMessage() const { return Label_EngineMessage; }
    KVF_StoredAttributeLabelGlyph *GetNoiseSuppressorMessage() const { return Label_NoiseSuppressorMessage; }
    KVF_StoredAttributeLabelGlyph *GetPowerUnitsMessage() const { return Label_PowerUnitsMessage; }
    Dravik_ControlGridGlyph_StaticProfile *GetSegmentGrid() const { return Control_Segments; }
    Dravik_ViewHelpDisplayGlyph *GetHelp() const { return Control_Help; }
    KVF_TableLayoutGlyph *GetLayoutTable() const { return LayoutTable; }
    // The table rows of the engine, suppressor and power-units lists.
    int32_t GetEngineRowIndex() const { return RowIndex_Engine; }
    int32_t GetNoiseSuppressorRowIndex() const { return RowIndex_NoiseSuppressor; }
    int32_t GetPowerUnitsRowIndex() const { return RowIndex_PowerUnits; }

private:
    // A row of the names a list offers, its message label beside it, both kept in the members
    // given; the table row's index goes to rowIndex when one is given.
    void AddChoiceRow(const KV_String &label, std::function<KV_ReadOnlyIterator<KV_String>()> names,
                      const KV_String &(Dravik_Chunk_StaticProfile::*get)() const,
                      void (Dravik_Chunk_StaticProfile::*set)(const KV_String &), Dropdown *&control,
                      KVF_StoredAttributeLabelGlyph *&message, int32_t *rowIndex);
    // The four messages from the current choices.
    KV_String FixedPowerMessage(const KV_String &aircraft, const KV_String &resolved, const KV_String &engine,
                                const KV_String &suppressor, const KV_String &units) const;
    void UpdateMessages(const KV_String &aircraft, const KV_String &resolved);

    Dropdown *Control_Aircraft = nullptr;
    Dropdown *Control_Engine = nullptr;
    Dropdown *Control_NoiseSuppressor = nullptr;
    Dropdown *Control_PowerUnits = nullptr;
    Dravik_ControlGridGlyph_StaticProfile *Control_Segments = nullptr;
    Dravik_ViewHelpDisplayGlyph *Control_Help = nullptr;
    KVF_TableLayoutGlyph *LayoutTable = nullptr;
    int32_t RowIndex_Engine = 0;
    int32_t RowIndex_NoiseSuppressor = 0;
    int32_t RowIndex_PowerUnits = 0;
    // The lists were just filled from the stored choices: the first idle pass refills none.
    bool FirstUpdate = true;
    // The choices at the last idle pass; empty at first, so every non-empty choice counts as new.
    KV_String LastAircraft;
    KV_String LastEngine;
    KV_String LastNoiseSuppressor;
    KV_String LastPowerUnits;
    // The power units' message of the library, which the fixed-power message stands in for when empty.
    KV_String UnitsLibraryMessage;
    KVF_StoredAttributeLabelGlyph *Label_AircraftMessage = nullptr;
    KVF_StoredAttributeLabelGlyph *Label_EngineMessage = nullptr;
    KVF_StoredAttributeLabelGlyph *Label_NoiseSuppressorMessage = nullptr;
    KVF_StoredAttributeLabelGlyph *Label_PowerUnitsMessage = nullptr;
};
