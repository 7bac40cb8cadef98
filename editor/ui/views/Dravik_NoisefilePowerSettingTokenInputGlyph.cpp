/*
 * Keeps one power setting token in step with a number field and a dropdown. UpdateDisplayedState
 * carries the token to the controls after InitializeSelf, SetValue or a change of parameters;
 * RespondToUserEdit carries user edits back into the token, driven by HandleNotification. The
 * record type, aircraft, engine, noise suppressor and power units select the noise records that
 * both directions work with, so the two must filter records alike. The controls exist only from
 * InitializeSelf on; values set earlier are just stored and shown then.
 */
#include "Dravik_NoisefilePowerSettingTokenInputGlyph.h"

#include "Dravik_Aircraft.h"
#include "Dravik_Model.h"

#include "KVF_BorderGlyph.h"
#include "KVF_ControlGlyph.h"
#include "KVF_Message.h"
#include "KVF_Metrics.h"
#include "KVF_RowGlyph.h"
#include "KVR_ConcreteFont.h"
#include "KV_AccumulatingIterator.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_ToString.h"
#include "KV_Vector.h"

#include <cmath>

namespace {
const char *const SourceFile = "editor/ui/views/Dravik_NoisefilePowerSettingTokenInputGlyph";
using Token = Dravik_NoisefilePowerSettingToken;
// The number field shows this where the token names no level and no record gives one.
constexpr double ShownLevelWithoutLevel = 1.0;

// Measures each flyover and static description in the control font and keeps the widest. The width
// starts at -1 so that even a description of zero width is taken; of equal widths the first one
// stays, and without records the result is empty.
KV_String CalculateWidestOperationPowerDescription(Dravik_NoisefileFlavorType flavor) {
    const Dravik_Noisefile &db = Dravik_GetNoisefile(flavor);
    KVR_ConcreteFont &font = KVF_GetFontMetric(KVF_FontMetric_Control);
    const KVR_DeviceContext dc = KVF_GetMetricDC();
    KV_String widest;
    int32_t widestWidth = -1;
    for (auto type : {Dravik_Noisefile_RecordType_Flyover, Dravik_Noisefile_RecordType_Static})
        for (auto it = db.GetAllRecords(type); it.IsValid(); it.Increment()) {
            const int32_t width = font.GetSize(it.Value().OperationPowerDescription, dc.GetDC()).x;
            if (width > widestWidth) {
                widest = it.Value().OperationPowerDescription;
                widestWidth = width;
            }
        }
    return widest;
}

// Plain ranges are used because the answer of isalpha depends on the locale and is undefined for
// negative char values.
bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The text is built on the first call and lives on, so each call returns the same object.
// RespondToUserEdit relies on this when it tells the entries apart by address.
const KV_String &VariableEntry() {
    static const KV_String text =
        Dravik_Noisefile_InterpolationCodeToName(Dravik_Noisefile_InterpolationCode_Variable);
    return text;
}

const KV_String &ParallelEntry() {
    static const KV_String text =
        Dravik_Noisefile_InterpolationCodeToName(Dravik_Noisefile_InterpolationCode_Parallel);
    return text;
}

// Offered only for a token fixed at a level that no fixed setting of the data holds: the case
// holds that level and interpolation, which no record's description says.
const KV_String &FixedEntry() {
    static const KV_String text =
        Dravik_Noisefile_InterpolationCodeToName(Dravik_Noisefile_InterpolationCode_Fixed);
    return text;
}
} // namespace

// Each flavour needs a static of its own: a shared one would keep the text of whichever flavour
// was asked for first. The measuring walks all flyover and static records, so it is done only on
// the first call for a flavour.
KV_String Dravik_GetWidestOperationPowerDescription(Dravik_NoisefileFlavorType flavor) {
    if (flavor == Dravik_NoisefileFlavor_Tessam) {
        static const KV_String tessam = CalculateWidestOperationPowerDescription(flavor);
        return tessam;
    }
    if (flavor == Dravik_NoisefileFlavor_Rivvel) {
        static const KV_String rivvel = CalculateWidestOperationPowerDescription(flavor);
        return rivvel;
    }
    KV_AssertFailed("unknown noise database flavour", SourceFile);
    return KV_String();
}

// The aircraft is stored with its substitutions resolved, as StoreParameters also does, so that
// later comparisons set like against like. NoiseSuppressor stays empty for flyover records.
Dravik_NoisefilePowerSettingTokenInputGlyph::Dravik_NoisefilePowerSettingTokenInputGlyph(
    Dravik_NoisefileFlavorType flavor, Dravik_Noisefile_RecordTypeType type, KV_String aircraft,
    KV_String engine, KV_String powerUnits)
    : Flavor(flavor), Noisefile_RecordType(type), Aircraft(Dravik_Aircraft_ResolveSubstitutions(aircraft)),
      Engine(engine), PowerUnits(powerUnits) {
    KV_Assert(type == Dravik_Noisefile_RecordType_Flyover, SourceFile);
}

Dravik_NoisefilePowerSettingTokenInputGlyph::Dravik_NoisefilePowerSettingTokenInputGlyph(
    Dravik_NoisefileFlavorType flavor, Dravik_Noisefile_RecordTypeType type, KV_String aircraft,
    KV_String engine, KV_String noiseSuppressor, KV_String powerUnits)
    : Flavor(flavor), Noisefile_RecordType(type), Aircraft(Dravik_Aircraft_ResolveSubstitutions(aircraft)),
      Engine(engine), PowerUnits(powerUnits), NoiseSuppressor(noiseSuppressor) {
    KV_Assert(type == Dravik_Noisefile_RecordType_Static, SourceFile);
}

Dravik_NoisefilePowerSettingTokenInputGlyph::~Dravik_NoisefilePowerSettingTokenInputGlyph() = default;

void Dravik_NoisefilePowerSettingTokenInputGlyph::InitializeSelf() {
    KVF_NullContainerGlyph::InitializeSelf();
    auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    Control_PowerLevel = new KVF_FloatInputGlyph(1.0, 6, Dravik_GetMinNoisefilePowerLevel(),
                                                 Dravik_GetMaxNoisefilePowerLevel(), 0x18);
    row->AddToEnd(Control_PowerLevel);
    Control_InterpolationCode = new KVF_ParameterizedStringListDropdownGlyph<KV_String>(
        Dravik_GetWidestOperationPowerDescription(Flavor));
    // This entry only fills the list until UpdateDisplayedState below replaces all elements.
    Control_InterpolationCode->AddElement("Dummy");
    Control_InterpolationCode->SetBorder(static_cast<KVF_Canvas::BorderType>(0));
    row->AddToEnd(Control_InterpolationCode);
    SetClient(new KVF_BorderGlyph(row, static_cast<KVF_Canvas::BorderType>(4), 0));
    // This comes last because it writes to both controls, and shows whatever token was set before
    // they existed.
    UpdateDisplayedState();
}

// Both NoteNewParameters overloads end here. The comparison uses the resolved aircraft, so a name
// that resolves to the current aircraft counts as no change and leaves the controls alone. The
// token is kept as it is and shown against the new records.
void Dravik_NoisefilePowerSettingTokenInputGlyph::StoreParameters(Dravik_Noisefile_RecordTypeType type,
                                                                  const KV_String &aircraft,
                                                                  const KV_String &engine,
                                                                  const KV_String &noiseSuppressor,
                                                                  const KV_String &powerUnits) {
    const KV_String substituted = Dravik_Aircraft_ResolveSubstitutions(aircraft);
    if (substituted == Aircraft && engine == Engine && powerUnits == PowerUnits &&
        noiseSuppressor == NoiseSuppressor && type == Noisefile_RecordType)
        return;
    Noisefile_RecordType = type;
    Aircraft = substituted;
    Engine = engine;
    NoiseSuppressor = noiseSuppressor;
    PowerUnits = powerUnits;
    UpdateDisplayedState();
}

void Dravik_NoisefilePowerSettingTokenInputGlyph::NoteNewParameters(Dravik_Noisefile_RecordTypeType type,
                                                                    KV_String aircraft, KV_String engine,
                                                                    KV_String powerUnits) {
    KV_Assert(type == Dravik_Noisefile_RecordType_Flyover, SourceFile);
    // The empty suppressor replaces one left from static records, which would otherwise still take
    // part in the record lookups.
    StoreParameters(type, aircraft, engine, KV_String(), powerUnits);
}

void Dravik_NoisefilePowerSettingTokenInputGlyph::NoteNewParameters(Dravik_Noisefile_RecordTypeType type,
                                                                    KV_String aircraft, KV_String engine,
                                                                    KV_String noiseSuppressor,
                                                                    KV_String powerUnits) {
    KV_Assert(type == Dravik_Noisefile_RecordType_Static, SourceFile);
    StoreParameters(type, aircraft, engine, noiseSuppressor, powerUnits);
}

// Before InitializeSelf this only stores the token, since UpdateDisplayedState returns at once
// while there are no controls.
void Dravik_NoisefilePowerSettingTokenInputGlyph::SetValue(const Dravik_NoisefilePowerSettingToken &token) {
    Token = token;
    UpdateDisplayedState();
}

bool Dravik_NoisefilePowerSettingTokenInputGlyph::IsFixedAtNoFixedSetting() const {
    // Only the presence of a refusal counts here; its content is not used.
    return Dravik_FixedPowerRefusal(Token, Flavor, Noisefile_RecordType, Aircraft, Aircraft, Engine,
                                    NoiseSuppressor, PowerUnits)
        .has_value();
}

// Both tests are needed: records may exist for the aircraft and engine and still give no power in
// the current units, in which case the list would have no description to offer.
bool Dravik_NoisefilePowerSettingTokenInputGlyph::HasUsableRecords() const {
    const Dravik_Noisefile &db = Dravik_GetNoisefile(Flavor);
    return db.ContainsRecords(Noisefile_RecordType, Aircraft, Engine, NoiseSuppressor) &&
           db.IsPowerUnits(Noisefile_RecordType, Aircraft, Engine, NoiseSuppressor, PowerUnits);
}

// Tries three sources in order: the token's own level, then the level resolved from the records,
// then ShownLevelWithoutLevel. A negative level is shown by its size, so -80 appears as 80, while
// the token keeps its sign.
double Dravik_NoisefilePowerSettingTokenInputGlyph::ShownLevel() const {
    if (Token.GetPowerLevel() != Token::PowerLevel_None)
        return std::fabs(Token.GetPowerLevel());
    if (HasUsableRecords())
        try {
            return Token
                .GetResolvedValue(Flavor, Noisefile_RecordType, Aircraft, Engine, NoiseSuppressor, PowerUnits)
                .Value;
        } catch (const KV_Exception &) {
            // No record of the code: nothing the run takes to show.
        }
    return ShownLevelWithoutLevel;
}

// The record must have a power in PowerUnits; RespondToUserEdit checks this with FindPowerSetting
// before it calls here.
void Dravik_NoisefilePowerSettingTokenInputGlyph::ShowFixedRecord(
    const Dravik_Noisefile_Record &record) const {
    Control_PowerLevel->SetValue(record.GetPowerSetting(PowerUnits).Value);
    Control_PowerLevel->SetEnabled(false);
}

// Climbs from the dropdown through the row and the border and stops at this glyph. Parents further
// out are not touched, so a caller that wants the focus to lead here has to set that link itself.
void Dravik_NoisefilePowerSettingTokenInputGlyph::FocusDescriptionList() {
    // The description list sits inside the frame and row of this control: each level names the
    // next one down, so that the focus reaches the list and not the disabled number.
    for (KVF_Glyph *child = Control_InterpolationCode; child != this && child->GetParent();
         child = child->GetParent())
        child->GetParent()->SetFocusChild(child);
}

// Rebuilds the list, then takes the first case that fits: no usable records, a token fixed at no
// fixed setting, "Variable" or "Parallel", or a record. It writes nothing to Token itself, so
// showing a token does not change it.
void Dravik_NoisefilePowerSettingTokenInputGlyph::UpdateDisplayedState() {
    if (!Control_InterpolationCode)
        return;
    KV_Vector<KV_String> entries;
    const double shownLevel = ShownLevel();
    if (!HasUsableRecords()) {
        // With nothing to choose from, the list gets a single entry that names the token's state:
        // code 12 gives "OPC 12", an unknown code gives the "Variable" text. The number stays
        // editable.
        entries.Append(Token.GetOperationPowerCode() == Token::OperationPowerCode_Unknown
                           ? VariableEntry()
                           : "OPC " + KV_ToString(Token.GetOperationPowerCode()));
        Control_InterpolationCode->SetElements(
            KV_ReadOnlyIterator<KV_String>(new KV_AccumulatingIteratorReference<KV_String>(entries)));
        Control_PowerLevel->SetEnabled(true);
        Control_PowerLevel->LoadStoredValue(shownLevel);
        return;
    }
    const Dravik_Noisefile &db = Dravik_GetNoisefile(Flavor);
    // Only the records with a power in these units can be chosen.
    for (auto it = db.GetMatchingRecords(Noisefile_RecordType, Aircraft, Engine, NoiseSuppressor);
         it.IsValid(); it.Increment())
        if (it.Value().FindPowerSetting(PowerUnits))
            entries.Append(it.Value().OperationPowerDescription);
    // Helicopters get neither free entry, and "Parallel" is offered for flyover records only.
    if (!db.IsAircraftHelicopter(Aircraft)) {
        entries.Append(VariableEntry());
        if (Noisefile_RecordType == Dravik_Noisefile_RecordType_Flyover)
            entries.Append(ParallelEntry());
    }
    // Such a token shows its own level and "Fixed", not the setting the run would otherwise be
    // taken to fly, and stays as the case holds it until the user edits it.
    const bool fixedAtNoSetting = IsFixedAtNoFixedSetting();
    if (fixedAtNoSetting)
        entries.Append(FixedEntry());
    // The list has to be complete at this point, because the selections and IsMember tests below
    // refer to its entries.
    Control_InterpolationCode->SetElements(
        KV_ReadOnlyIterator<KV_String>(new KV_AccumulatingIteratorReference<KV_String>(entries)));
    if (fixedAtNoSetting) {
        Control_InterpolationCode->SetValue(FixedEntry());
        Control_PowerLevel->LoadStoredValue(shownLevel);
        Control_PowerLevel->SetEnabled(true);
        return;
    }
    // A token with an operation power code names a record, so its interpolation code is not shown
    // as an entry of its own. Only without a code can "Variable" or "Parallel" be the selection.
    const bool noCode = Token.GetOperationPowerCode() == Token::OperationPowerCode_Unknown;
    const KV_String pseudo =
        !noCode                                                             ? KV_String()
        : Token.GetInterpolationCode() == Token::InterpolationCode_Variable ? VariableEntry()
        : Token.GetInterpolationCode() == Token::InterpolationCode_Parallel ? ParallelEntry()
                                                                            : KV_String();
    // The entry may be missing from the list: a helicopter's token with "Variable" and no code
    // finds none, and goes on to the record that resolves it.
    if (!pseudo.IsEmpty() && Control_InterpolationCode->IsMember(pseudo)) {
        Control_InterpolationCode->SetValue(pseudo);
        Control_PowerLevel->LoadStoredValue(shownLevel);
        Control_PowerLevel->SetEnabled(true);
        return;
    }
    const Token::ResolvedValueType resolved =
        Token.GetResolvedValue(Flavor, Noisefile_RecordType, Aircraft, Engine, NoiseSuppressor, PowerUnits);
    const KV_String &description = resolved.BestMatchingRecord->OperationPowerDescription;
    KV_Assert(Control_InterpolationCode->IsMember(description), SourceFile);
    if (Control_InterpolationCode->IsMember(description))
        Control_InterpolationCode->SetValue(description);
    Control_PowerLevel->LoadStoredValue(resolved.Value);
    // A Fixed record dictates its power, so the number is disabled and the focus is led to the
    // description list. The parent link is set here as well, since FocusDescriptionList stops at
    // this glyph; a glyph not yet placed in a parent skips that step.
    if (resolved.InterpolationCode == Dravik_Noisefile_InterpolationCode_Fixed) {
        Control_PowerLevel->SetEnabled(false);
        if (GetParent())
            GetParent()->SetFocusChild(this);
        FocusDescriptionList();
    } else {
        Control_PowerLevel->SetEnabled(true);
    }
}

// Moves an edit into Token, which is mutable so that this const method can write it. The level is
// settled first, then the selected entry decides the interpolation and operation power codes.
void Dravik_NoisefilePowerSettingTokenInputGlyph::RespondToUserEdit(UpdateTriggerType trigger) const {
    const bool levelEdit = trigger == UpdateTrigger_PowerLevelEdit;
    // Only an edit of the number takes the shown number over. If the token has no level and the
    // field shows 1.0 as a stand-by, picking another description must not turn that 1.0 into a
    // level.
    Token.SetPowerLevel(levelEdit ? Control_PowerLevel->GetValue() : Token.GetPowerLevel());
    // The single list entry carries no choice in this state, so the codes stay as they are and
    // only the level can change.
    if (!HasUsableRecords())
        return;
    const KV_String chosen = Control_InterpolationCode->GetValue();
    for (const KV_String *pseudo : {&VariableEntry(), &ParallelEntry()})
        if (chosen.CompareTo(*pseudo, KV_String::CaseCompare_Ignore) == 0) {
            Control_PowerLevel->SetEnabled(true);
            Token.SetInterpolationCode(pseudo == &VariableEntry() ? Token::InterpolationCode_Variable
                                                                  : Token::InterpolationCode_Parallel);
            // Clearing the code is what makes UpdateDisplayedState select this entry again; with a
            // code left in place it would select a record instead.
            Token.SetOperationPowerCode(Token::OperationPowerCode_Unknown);
            // Only the field is given a number here; the token goes on naming no level until the
            // user edits the number.
            if (!levelEdit && Token.GetPowerLevel() == Token::PowerLevel_None)
                Control_PowerLevel->SetValue(ShownLevel());
            return;
        }
    // The entry counts only while the list offers it, which UpdateDisplayedState arranges for
    // tokens fixed at no fixed setting.
    if (chosen == FixedEntry() && Control_InterpolationCode->IsMember(FixedEntry())) {
        Control_PowerLevel->SetEnabled(true);
        Token.SetInterpolationCode(Token::InterpolationCode_Fixed);
        Token.SetOperationPowerCode(Token::OperationPowerCode_Unknown);
        // Unlike "Variable" and "Parallel", this choice takes the number from the field whatever
        // was edited, so the fixed token ends with a definite level.
        Token.SetPowerLevel(Control_PowerLevel->GetValue());
        return;
    }
    const Dravik_Noisefile &db = Dravik_GetNoisefile(Flavor);
    for (auto it = db.GetMatchingRecords(Noisefile_RecordType, Aircraft, Engine, NoiseSuppressor);
         it.IsValid(); it.Increment()) {
        const Dravik_Noisefile_Record &record = it.Value();
        // The same filter on units as in UpdateDisplayedState; the first record with the chosen
        // description wins.
        if (record.OperationPowerDescription != chosen || !record.FindPowerSetting(PowerUnits))
            continue;
        Token.SetInterpolationCode(static_cast<Token::InterpolationCodeType>(record.InterpolationCode));
        Token.SetOperationPowerCode(record.OperationPowerCode);
        const double power = record.GetPowerSetting(PowerUnits).Value;
        if (record.InterpolationCode == Dravik_Noisefile_InterpolationCode_Fixed) {
            // A token that names a level follows the record: 90 becomes 100 when the record is
            // fixed at 100. A token without a level stays without one, and the field alone shows
            // the 100.
            if (Token.GetPowerLevel() != Token::PowerLevel_None)
                Token.SetPowerLevel(power);
            // Asked before ShowFixedRecord disables the field, so that the answer describes the
            // focus at the time of the edit. Only if the user was in the number is the list put on
            // the focus path; otherwise just the links inside this control change.
            const bool numberHadFocus = Control_PowerLevel->IsOnFocusPath();
            ShowFixedRecord(record);
            if (numberHadFocus)
                Control_InterpolationCode->PutOnFocusPath();
            else
                const_cast<Dravik_NoisefilePowerSettingTokenInputGlyph *>(this)->FocusDescriptionList();
        } else {
            Control_PowerLevel->SetEnabled(true);
            // The record's power is shown as a suggestion only when the token names no level; a
            // level already held is left standing.
            if (!levelEdit && Token.GetPowerLevel() == Token::PowerLevel_None)
                Control_PowerLevel->SetValue(power);
        }
        return;
    }
    // The list was filled from the same records under the same filter, so a chosen description is
    // expected to return from the loop above.
    KV_AssertFailed("a description of the list's records", SourceFile);
    Token.SetOperationPowerCode(0);
    Token.SetInterpolationCode(Token::InterpolationCode_Variable);
}

void Dravik_NoisefilePowerSettingTokenInputGlyph::HandleNotification(KVF_NotificationMessage &message,
                                                                     bool secondTry) {
    // A control change from the number field is a level edit; anything else that arrives here is
    // treated as a list edit. The token is brought up to date before the base class handles the
    // message. The test of Control_PowerLevel covers the time before InitializeSelf.
    if (!secondTry && !message.IsHandled() && IsEnabled() && Control_PowerLevel) {
        auto *change = dynamic_cast<KVF_ControlChangeNotificationMessage *>(&message);
        RespondToUserEdit(change && change->GetControl() == Control_PowerLevel
                              ? UpdateTrigger_PowerLevelEdit
                              : UpdateTrigger_InterpolationCodeEdit);
    }
    KVF_NullContainerGlyph::HandleNotification(message, secondTry);
}

void Dravik_NoisefilePowerSettingTokenInputGlyph::HandleKey(KVF_DownKeyMessage &message, bool secondTry) {
    // The base class goes first, so a key that the focused control uses never reaches the list.
    KVF_NullContainerGlyph::HandleKey(message, secondTry);
    if (secondTry || message.IsHandled() || !IsEnabled() || !Control_PowerLevel)
        return;
    // Control and Alt must be up so that key combinations are not taken for a description's first
    // letter; Shift does not matter.
    if (IsAsciiLetter(message.Key) && message.Modifiers(KVF_Shift_Any, KVF_Control_Up, KVF_Alt_Up) &&
        Control_PowerLevel->IsOnFocusPath())
        Control_InterpolationCode->Forward(message);
}
