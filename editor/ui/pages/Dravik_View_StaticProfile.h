#pragma once
// The edit page of a static profile: its names and notes, the pad and the heading the aircraft
// faces on it, its groups, the aircraft with the engine, noise suppressor and power units that
// the airfield model's database offers for it, the grid of its run-up steps and a help panel.
// At idle time the three lower lists follow the aircraft (a changed choice refills only the lists
// below it), each unrecognised choice is explained in dark red beside its list, the three rows are
// hidden for aircraft outside the airfield model's database, and the grid and the help panel are
// told the new choices. Choices are stored as shown, recognised or not.

#include "Dravik_ControlGridGlyph.h"
#include "Dravik_StaticProfileSegment.h"
#include "Dravik_View.h"
#include "Dravik_ViewControls.h"

#include "KV_Set.h"
#include "KV_String.h"
#include "KV_UID.h"

class Dravik_Chunk;
class Dravik_Chunk_StaticProfile;
class Dravik_ChunkInstanceSelectionGlyph;
class Dravik_ViewHelpDisplayGlyph;
class KVF_StoredAttributeLabelGlyph;
class KVF_TableLayoutGlyph;
class KVPUxKVF_ValueWithUnitsInputGlyph;
template <class T> class KVF_ParameterizedStringListDropdownGlyph;

// One row per run-up step, twelve fields in the order of the segment's field bits. Which columns
// show follows the profile class of the aircraft chosen on the page (and the evening column the
// site's daily periods); a hidden column keeps the value its control was loaded with and saves it.
// The power header names the power units chosen on the page, and every row's power input is told
// the page's choices, so that it offers and shows the matching database records.
class Dravik_ControlGridGlyph_StaticProfile : public Dravik_ControlGridGlyph {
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

    int32_t GetNumFields() const override { return NumFields; }
    void SetFieldHeaders() override;
    int32_t GetNumItemsInChunk() const override;
    void CreateAndLoadControls() override;
    void SaveControls() override;
    KV_String AddItems(int32_t &insertionIndex, const KV_String &requestText, bool &nothingAdded) override;
    KV_String GetQuickAddHints() const override;
    // Copies the chosen fields of a segment of another static profile into one of this one.
    void CopyFieldsInRow(const Dravik_Chunk *sourceChunk, int32_t sourceRow, int32_t destinationRow,
                         const KV_Set<int32_t> &fields) override;
    int32_t GetNumItemsInCopiedChunk(const Dravik_Chunk &chunk) const override;

    // The page's current choices; new ones re-decide the columns and the power inputs.
    void NoteNewParameters(const KV_String &aircraft, const KV_String &engine,
                           const KV_String &noiseSuppressor, const KV_String &powerUnits);
    Dravik_Chunk_StaticProfileClassType GetStaticProfileClass() const;

    const KV_String &GetAircraft() const { return Aircraft; }
    const KV_String &GetEngine() const { return Engine; }
    const KV_String &GetNoiseSuppressor() const { return NoiseSuppressor; }
    const KV_String &GetPowerUnits() const { return PowerUnits; }

private:
    // Looked up afresh in the current case each time; null when the profile is gone.
    Dravik_Chunk_StaticProfile *Profile() const;
    void SetColumnVisibilities();
    void UpdatePowerColumnParameters();

    KV_UID ProfileId;
    KV_String Aircraft;
    KV_String Engine;
    KV_String NoiseSuppressor;
    KV_String PowerUnits;
};

// Copies one field, numbered as the grid's columns, from one segment into another.
void Dravik_CopyStaticProfileSegmentField(const Dravik_StaticProfileSegment &from,
                                          Dravik_StaticProfileSegment &to,
                                          Dravik_ControlGridGlyph_StaticProfile::FieldType field);

class Dravik_View_StaticProfile : public Dravik_View {
public:
    using Dravik_View::Dravik_View;
    ~Dravik_View_StaticProfile() override;

    void AddAndLoadControls(KVF_ColumnGlyph *column) override;
    void UpdateDynamicViewState() override;
    void SaveControls() override;

    using Dropdown = KVF_ParameterizedStringListDropdownGlyph<KV_String>;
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
    // A label, the list loaded with the elements and the stored value, and its message label.
    Dropdown *AddChoiceRow(Dravik_TableCreator &creator, const KV_String &label,
                           KV_ReadOnlyIterator<KV_String> elements, const KV_String &stored,
                           KVF_StoredAttributeLabelGlyph *&message);
    // The four messages from the current choices.
    void UpdateMessages(const KV_String &aircraft, const KV_String &resolved);

    Dravik_IdentityRows Identity;
    Dravik_ChunkInstanceSelectionGlyph *Control_StaticPad = nullptr;
    KVPUxKVF_ValueWithUnitsInputGlyph *Control_Heading = nullptr;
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
    KVF_StoredAttributeLabelGlyph *Label_AircraftMessage = nullptr;
    KVF_StoredAttributeLabelGlyph *Label_EngineMessage = nullptr;
    KVF_StoredAttributeLabelGlyph *Label_NoiseSuppressorMessage = nullptr;
    KVF_StoredAttributeLabelGlyph *Label_PowerUnitsMessage = nullptr;
};
