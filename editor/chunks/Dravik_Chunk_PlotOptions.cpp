/*
 * Builds, stores, checks and hashes the plot options from a single settings table. The table is
 * expanded three times here: into functions giving the defaults, into the constructor's
 * initializers and into the Declare calls that fill a field list. Saving, loading and hashing the
 * settings all run through that one list, each field using the functions of its kind, so they
 * cannot differ in which settings they cover. Limits on single numbers are attached to their
 * fields, while a separate walk covers the numbers held inside lists.
 */
#include "Dravik_Chunk_PlotOptions.h"

#include "Dravik_ChunkFieldKinds.h"

#include "Dravik_Case.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_FilteringOptions.h"
#include "Dravik_Model.h"

#include "KVGIS_FieldKinds.h"
#include "KVPIC_FieldKinds.h"
#include "KVPIC_GeometricSymbol.h"
#include "KVPIC_SymbolStorage.h"
#include "KVR_FieldKinds.h"
#include "KV_Format.h"
#include "KV_Registry.h"
#include "KV_RegistrySequence.h"
#include "KV_ToString.h"
#include "KV_Vector.h"
#include "TESSAM_Checksum.h"

#include <algorithm>
#include <optional>

namespace {
using ImpedanceContourList = Dravik_Chunk_PlotOptions::ImpedanceContourList;
using ContourInfo = Dravik_Chunk_PlotOptions::Impedance_ContourInfoStruct;

// A function-local static, so the id is built on first use and can be read while other static
// objects, such as ChunkType_PlotOptions below, are still being constructed.
const KV_UID &PlotOptionsTypeId() {
    static const KV_UID id(KV_String("0012-9ed4-0000-ce48-044c-113f-3d21-b072"));
    return id;
}

class Dravik_ChunkType_PlotOptions : public Dravik_ChunkType {
public:
    Dravik_ChunkType_PlotOptions()
        : Dravik_ChunkType(PlotOptionsTypeId(), "Plot Options", "Plot Options", InstanceNumber_Single,
                           Category_System, Dravik_NoiseModelIdSet(~0u), 0, "", 99999) {}
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override {
        return Dravik_NoChunkLinkFields();
    }
    Dravik_Chunk *CreateNewInstance() const override { return new Dravik_Chunk_PlotOptions; }
    // The map is drawn as the user set it: a colour part, a size or a choice the readers clamp is
    // a damaged field.
    bool ReadsEveryStoredValueAsItStands() const override { return true; }
    bool ChangesRunResults() const override { return false; }
};

const Dravik_ChunkType_PlotOptions ChunkType_PlotOptions;

// The names the defaults column uses.
KVR_AbstractFont Arial(int32_t size, int32_t weight) {
    return KVR_AbstractFont(KVR_AbstractFont::StandardTypeface_Arial, size, weight,
                            KVR_AbstractFont::ItalicStyle_Normal, 0);
}

KVPIC_Symbol RoundTargetSymbol() {
    return KVPIC_Symbol(21, 10, KVR_Black, KVR_White, 1, 1);
}

KVPIC_Symbol SolidCircleSymbol() {
    return KVPIC_Symbol(10, 4, KVR_Black, KVR_White, 1, 0);
}

constexpr KVPIC_DashLinePattern::StockDashPatternType Solid = KVPIC_DashLinePattern::StockDashPattern_Solid;
constexpr KVPIC_DashLinePattern::StockDashPatternType Dot = KVPIC_DashLinePattern::StockDashPattern_Dot;

KVPIC_DashLinePattern StockPattern(KVPIC_DashLinePattern::StockDashPatternType pattern) {
    return KVPIC_DashLinePattern(pattern);
}

const KV_String LabelTextA("{Distance} {DistanceUnits}\n{Height} {HeightUnits}\n{Power}\n{Airspeed} "
                           "{AirspeedUnits}");
const KV_String LabelTextB("{Distance} {DistanceUnits}\n{Height} {HeightUnits}\n{Power}");
// Each optional angle keeps its line break inside the IfNotZero braces, so the break belongs to
// the conditional part and not to the fixed text. Here the last optional part ends with a break
// because the Nacelle line follows; in LabelTextD the roll angle comes last and has none.
const KV_String LabelTextC(
    "{Distance} {DistanceUnits}\n{Height} {HeightUnits}\n{Airspeed} {AirspeedUnits}\n{IfNotZero {YawAngle} "
    "Yaw {YawAngle} {AngleUnits}\n}{IfNotZero {AngleOfAttack} Attack {AngleOfAttack} {AngleUnits}\n}"
    "{IfNotZero {RollAngle} Roll {RollAngle} {AngleUnits}\n}Nacelle {NacelleAngle} {AngleUnits}");
const KV_String LabelTextD(
    "{Distance} {DistanceUnits}\n{Height} {HeightUnits}\n{Airspeed} {AirspeedUnits}\n{IfNotZero {YawAngle} "
    "Yaw {YawAngle} {AngleUnits}\n}{IfNotZero {AngleOfAttack} Attack {AngleOfAttack} {AngleUnits}\n}"
    "{IfNotZero {RollAngle} Roll {RollAngle} {AngleUnits}}");
const KV_String LabelTextE(
    "{Distance} {DistanceUnits}\n{Height} {HeightUnits}\n{Power} {AircraftConfiguration}\n{Airspeed} "
    "{AirspeedUnits}\n{IfNotZero {YawAngle} Yaw {YawAngle} {AngleUnits}\n}{IfNotZero {AngleOfAttack} Attack "
    "{AngleOfAttack} {AngleUnits}\n}{IfNotZero {RollAngle} Roll {RollAngle} {AngleUnits}}");
const KV_String LabelTextF(
    "{Distance} {DistanceUnits}\n{Height} {HeightUnits}\n{Power} {AircraftConfiguration}\n{Airspeed} "
    "{AirspeedUnits}\n{IfNotZero {YawAngle} Yaw {YawAngle} {AngleUnits}\n}{IfNotZero {AngleOfAttack} Attack "
    "{AngleOfAttack} {AngleUnits}\n}{IfNotZero {RollAngle} Roll {RollAngle} {AngleUnits}\n}{IfNotZero "
    "{ThrustVectorAngle} Thrust {ThrustVectorAngle} {AngleUnits}}");
// "{TurnRadius}radius" has no blank on purpose: the stored files carry the text so.
const KV_String LabelTextG("{LeftWidth} {WidthUnits} left {WidthVariationIfNotConstant}\n{RightWidth} "
                           "{WidthUnits} right {WidthVariationIfNotConstant}\n{Floor} {FloorUnits} "
                           "{IfNotZero {TurnRadius} / {TurnExitFloor} {TurnExitFloorUnits}}\n{IfNotZero "
                           "{TurnRadius}radius {TurnRadius} {TurnRadiusUnits}}");

// The settings table names its defaults without a class qualifier, and the functions made from it
// below stand outside the class. This forwarder and the two after it let those names resolve
// there.
const ImpedanceContourList &GetDefaultValue_Impedance_Contours() {
    return Dravik_Chunk_PlotOptions::GetDefaultValue_Impedance_Contours();
}
const Dravik_TableDisplayOptions &GetDefaultValue_TableOptions_ProfileSegments() {
    return Dravik_Chunk_PlotOptions::GetDefaultValue_TableOptions_ProfileSegments();
}
const Dravik_TableDisplayOptions &GetDefaultValue_TableOptions_TrackSegments() {
    return Dravik_Chunk_PlotOptions::GetDefaultValue_TableOptions_TrackSegments();
}

// Each default, made once: the constructor's value and loading's fallback are one constant.
#define DRAVIK_PLOTOPTIONS_DEFAULT(type, key, value, kind)                                                   \
    const type &Default_##key() {                                                                            \
        static const type v = value;                                                                         \
        return v;                                                                                            \
    }
// A row becomes one function: Radials_LineWidth gives Default_Radials_LineWidth(), whose static
// double is set to 0.2 on the first call. Whatever a row's default column names must be declared
// above this line.
DRAVIK_PLOTOPTIONS_SETTINGS(DRAVIK_PLOTOPTIONS_DEFAULT)
#undef DRAVIK_PLOTOPTIONS_DEFAULT

// How the kinds of setting the two of their own are stored, read and hashed; the others' kinds
// are their libraries'.
void SaveContours(KV_RegistryFolder *f, const KV_String &k, const ImpedanceContourList &v) {
    ImpedanceContourList levels(v);
    KV_SetSequence<ContourInfo>(f, k, Dravik_SetImpedance_ContourInfo, levels.GetIterator());
}
// Exactly the stored levels when a sequence stands under the key, an empty one giving none.
ImpedanceContourList LoadContours(const KV_RegistryFolder *f, const KV_String &k,
                                  const ImpedanceContourList &d) {
    KV_Vector<ContourInfo> levels;
    // The fallback given for the levels is an empty ContourInfo with impedance 0 and opacity 0,
    // not a row of d. The default list is used whole or not at all, so default levels are never
    // mixed into stored ones.
    if (!KV_GetSequenceReadInPlace<ContourInfo>(f, k, Dravik_GetImpedance_ContourInfo, ContourInfo(), levels))
        return d;
    ImpedanceContourList list;
    list.SetLength(levels.GetNumElements(), ContourInfo());
    for (int32_t i = 0; i < levels.GetNumElements(); ++i)
        list[i] = levels[i];
    return list;
}
void HashContours(KV_Hasher &h, const ImpedanceContourList &v) {
    // The length goes in first, so that lists of different lengths feed different data even where
    // their leading levels agree, and an empty list still contributes its 0.
    h << v.GetLength();
    for (int32_t i = 0; i < v.GetLength(); ++i)
        h << v[i].Impedance << v[i].FillColor << v[i].FillOpacity;
}
// Another list of levels: one level fewer, or one level on an empty list.
ImpedanceContourList OtherContours(const ImpedanceContourList &v) {
    ImpedanceContourList other;
    // Changing the length is enough to make the result differ from v. Nine levels give eight,
    // copied from the first eight; an empty list gives a single level of impedance 10, red, 50
    // percent. In that second case the copy loop must also stop at v's own length, since there is
    // nothing to copy.
    const int32_t length = v.GetLength() > 0 ? v.GetLength() - 1 : 1;
    other.SetLength(length, ContourInfo{10, KVR_Red, 50});
    for (int32_t i = 0; i < length && i < v.GetLength(); ++i)
        other[i] = v[i];
    return other;
}
bool ContoursEqual(const ImpedanceContourList &a, const ImpedanceContourList &b) {
    // Comparing the lengths first also protects the loop, which indexes b with a's length.
    if (a.GetLength() != b.GetLength())
        return false;
    for (int32_t i = 0; i < a.GetLength(); ++i)
        if (!(a[i] == b[i]))
            return false;
    return true;
}
// The functions stand in the order save, load, hash, compare, make another value. A member added
// to ContourInfo has to be carried through the first three by hand; the comparison follows the
// struct's own operator.
const KV_FieldKind<ImpedanceContourList> ContoursKind{SaveContours, LoadContours, HashContours, ContoursEqual,
                                                      OtherContours};

const KV_FieldKind<Dravik_TableDisplayOptions> TableKind{
    Dravik_SetTableDisplayOptions, Dravik_GetTableDisplayOptions,
    KV_HashWithOperator<Dravik_TableDisplayOptions>, nullptr, [](const Dravik_TableDisplayOptions &v) {
        // Flipping Show alone guarantees a value unlike v, whatever its title and location are.
        Dravik_TableDisplayOptions other(v);
        other.Show = !v.Show;
        return other;
    }};

// A geometric symbol whose id the symbol table lacks would be drawn as the error image: like a choice
// beyond its list, a damaged field.
KVPIC_Symbol LoadSymbol(const KV_RegistryFolder *f, const KV_String &k, const KVPIC_Symbol &d) {
    // Reads the symbol with the library's function and then checks it. A symbol of another
    // category passes without a look at its geometric id, and a geometric one passes when the
    // table has an index for its id, that is 0 or more.
    const KVPIC_Symbol symbol = KVPIC_GetSymbol(f, k, d);
    if (symbol.GetSymbolCategoryId() != KVPIC_SymbolCategoryId_Geometric ||
        KVPIC_GetGeometricSymbolIndexById(symbol.GetGeometricSymbolId()) >= 0)
        return symbol;
    int32_t lowest = 0, highest = 0;
    // Reached only for an unknown id, to find the range quoted in the message. The first entry
    // seeds both ends; starting from 0 instead would report a false lower end. Ids 5, 12 and 9,
    // for example, give 5 to 12. The range may have gaps, so an id inside it can still be one the
    // table lacks.
    for (int32_t i = 0; i < KVPIC_GetNumGeometricSymbols(); ++i) {
        const int32_t id = KVPIC_GetGeometricSymbolByIndex(i).Id;
        lowest = i == 0 ? id : std::min(lowest, id);
        highest = i == 0 ? id : std::max(highest, id);
    }
    // This call has to leave by an exception, because no return follows it. The damaged id is
    // therefore reported and not quietly replaced by the default d.
    Dravik_ThrowDamagedField(k + "/GeometricId", KV_ToString(symbol.GetGeometricSymbolId()),
                             KV_Format("the geometric symbols' ids are {$1} to {$2}", lowest, highest));
}
// The library's symbol kind, its reader checking the geometric id.
const KV_FieldKind<KVPIC_Symbol> SymbolKind{
    [](KV_RegistryFolder *f, const KV_String &k, const KVPIC_Symbol &v) {
        // The library's kind is looked up when the function runs, not when SymbolKind is built, so
        // this constant does not depend on the library's constant having been initialized before
        // it.
        KVPIC_FieldKind_Symbol.Save(f, k, v);
    },
    LoadSymbol, KV_HashWithOperator<KVPIC_Symbol>, nullptr,
    [](const KVPIC_Symbol &v) { return KVPIC_FieldKind_Symbol.Other(v); }};

// How a kind of setting is stored, read and hashed, and the limits its page holds a number of the
// kind to.
template <class T> struct SettingKind {
    // A reference, so the kind must outlive this object; the constants below bind to objects that
    // last for the whole program.
    const KV_FieldKind<T> &Kind;
    std::optional<Dravik_Chunk_PlotOptions::PageLimits> Limits;
};
using Options = Dravik_Chunk_PlotOptions;
// The part of the name after Kind_ is the word in the last column of the settings table, joined on
// in GetFieldList. A new word in that column needs a constant of that name here, with the value
// type its rows use.
const SettingKind<KVR_Color> Kind_Color{KVR_FieldKind_Color, std::nullopt};
const SettingKind<KVR_AbstractFont> Kind_Font{KVR_FieldKind_Font, std::nullopt};
const SettingKind<KVPIC_Symbol> Kind_Symbol{SymbolKind, std::nullopt};
const SettingKind<KVPIC_DashLinePattern> Kind_Pattern{KVPIC_FieldKind_DashLinePattern, std::nullopt};
const SettingKind<KVGIS_MapLayerList> Kind_Layers{KVGIS_FieldKind_MapLayerList, std::nullopt};
const SettingKind<bool> Kind_Bool{KV_FieldKind_Bool, std::nullopt};
// Millimeters and Percent store and hash a double in the same way and differ only in the limits
// they carry, as the two count kinds below do for int32_t.
const SettingKind<double> Kind_Millimeters{KV_FieldKind_Double, Options::MillimetersLimits};
const SettingKind<double> Kind_Percent{KV_FieldKind_Double, Options::PercentLimits};
const SettingKind<int32_t> Kind_PrimaryCount{KV_FieldKind_Int32, Options::PrimaryCountLimits};
const SettingKind<int32_t> Kind_SecondaryCount{KV_FieldKind_Int32, Options::SecondaryCountLimits};
// With its length: the seven flight-profile templates stand side by side.
const SettingKind<KV_String> Kind_String{KV_FieldKind_Text, std::nullopt};
const SettingKind<ImpedanceContourList> Kind_Contours{ContoursKind, std::nullopt};
const SettingKind<Dravik_TableDisplayOptions> Kind_Table{TableKind, std::nullopt};

template <class T>
void Declare(KV_FieldList<Options> &l, const char *key, T Options::*member, const SettingKind<T> &kind,
             const T &defaultValue) {
    // The type T is deduced from the member, the kind and the default together, so a row that
    // pairs, say, a double with the kind Bool does not compile. The checksum flag puts the setting
    // into the undo and full checksums and leaves it out of the list one.
    KV_Field<Options> &field = l.Add(key, member, kind.Kind, defaultValue, KV_FieldChecksum_UndoAndFull);
    if (kind.Limits)
        Dravik_HoldToPageLimits(field, kind.Limits->Lowest, kind.Limits->Highest);
}

// The values the settings hold in lists, each held to the limits of its page: an impedance contour
// level to the impedances and its opacity to percent, each segment length of a line pattern to
// those of the pattern's dialog. A railroad's stored lengths are none of its value (it is drawn,
// compared and hashed without them) and are passed over.
void FindListValuesOutsideLimits(const Options &options, const Dravik_PageLimitsFinder &finder) {
    // Limits attached by Declare apply to a field that is itself one number. Numbers within a
    // contour list or a line pattern have no field of their own, which is why they are visited
    // here. The key names must match those the values are stored under, Impedance and FillOpacity
    // being the ones Dravik_SetImpedance_ContourInfo writes.
    static const KV_String contours("Impedance_Contours"), impedance("Impedance"), opacity("FillOpacity"),
        lengths("SegmentLengths");
    const ImpedanceContourList &levels = options.GetImpedance_Contours();
    for (int32_t i = 0; i < levels.GetLength(); ++i) {
        const Dravik_PageLimitsFinder level = finder.Element(contours, i);
        level.Number(impedance, levels[i].Impedance, Dravik_GetMinImpedance(), Dravik_GetMaxImpedance());
        level.Number(opacity, levels[i].FillOpacity, Options::PercentLimits.Lowest,
                     Options::PercentLimits.Highest);
    }
    const KV_FieldList<Options> &list = Options::GetFieldList();
    for (int32_t f = 0; f < list.GetNumFields(); ++f) {
        // The cast picks the line patterns out of the whole field list by their value type: at
        // present the training routes' edge pattern and the noise significance boundary's. A
        // further row of that type is covered without a change here.
        const auto *field =
            dynamic_cast<const KV_TypedField<Options, KVPIC_DashLinePattern> *>(&list.GetField(f));
        if (!field || field->Get(options).IsRailroad())
            continue;
        const Dravik_PageLimitsFinder pattern = finder.Below(field->GetKey());
        // Counts beside the iterator to give each length its position in the pattern, starting
        // again at 0 for every field.
        int32_t i = 0;
        for (KV_ReadOnlyIterator<double> it = field->Get(options).GetSegmentLengths(); it.IsValid();
             it.Increment(), ++i)
            pattern.Element(lengths, i)
                .Number(KV_String(), it.Value(), KVPIC_DashLinePattern::MinimumSegmentLength,
                        KVPIC_DashLinePattern::MaximumSegmentLength);
    }
}
} // namespace

// Copied from LabelTextG, which must stay above it: constants of one source file are initialized
// from top to bottom.
const KV_String Dravik_Chunk_PlotOptions::DefaultValue_MilitaryTrainingRoute_LabelText = LabelTextG;

const ImpedanceContourList &Dravik_Chunk_PlotOptions::GetDefaultValue_Impedance_Contours() {
    // The lambda runs once, on the first call, and later calls return the same list. Its length is
    // taken from the rows, so a level can be added or removed by editing them alone; they stand in
    // ascending order of impedance.
    static const ImpedanceContourList levels = [] {
        const ContourInfo rows[] = {
            {1, KVR_Color(217, 255, 255), 40},   {40, KVR_Green, 40},
            {150, KVR_Color(128, 255, 0), 40},   {500, KVR_Brown, 40},
            {1500, KVR_Color(255, 255, 0), 40},  {3000, KVR_Color(255, 170, 85), 40},
            {5000, KVR_Color(213, 106, 0), 40},  {20000, KVR_Color(102, 102, 102), 40},
            {90000, KVR_Color(0, 128, 255), 40},
        };
        ImpedanceContourList list;
        list.SetLength(static_cast<int32_t>(std::size(rows)), ContourInfo());
        for (int32_t i = 0; i < list.GetLength(); ++i)
            list[i] = rows[i];
        return list;
    }();
    return levels;
}

const Dravik_TableDisplayOptions &Dravik_Chunk_PlotOptions::GetDefaultValue_TableOptions_ProfileSegments() {
    static const Dravik_TableDisplayOptions options(
        true, "Flight Profile {Name}",
        Dravik_TableDisplayOptions::TableLocation_AutomaticallySelectBestLocation);
    return options;
}

const Dravik_TableDisplayOptions &Dravik_Chunk_PlotOptions::GetDefaultValue_TableOptions_TrackSegments() {
    static const Dravik_TableDisplayOptions options(
        true, "Flight Track {Name}",
        Dravik_TableDisplayOptions::TableLocation_AutomaticallySelectBestLocation);
    return options;
}

void Dravik_SetImpedance_ContourInfo(KV_RegistryFolder *folder, const KV_String &key,
                                     const Dravik_Chunk_PlotOptions::Impedance_ContourInfoStruct &info) {
    KV_RegistryFolder *sub = folder->GetFolder(key);
    // These three key names are shared with Dravik_GetImpedance_ContourInfo below. Changing one on
    // this side only would make the reader take its fallback for that value.
    KV_SetDouble(sub, "Impedance", info.Impedance);
    KVR_SetColor(sub, "FillColor", info.FillColor);
    KV_SetDouble(sub, "FillOpacity", info.FillOpacity);
}

Dravik_Chunk_PlotOptions::Impedance_ContourInfoStruct
Dravik_GetImpedance_ContourInfo(const KV_RegistryFolder *folder, const KV_String &key,
                                const Dravik_Chunk_PlotOptions::Impedance_ContourInfoStruct &fallback) {
    const KV_RegistryFolder *sub = folder->GetFolderIfExists(key);
    if (!sub)
        return fallback;
    return {KV_GetDouble(sub, "Impedance", fallback.Impedance),
            KVR_GetColor(sub, "FillColor", fallback.FillColor),
            KV_GetDouble(sub, "FillOpacity", fallback.FillOpacity)};
}

KV_UID Dravik_GetPlotOptionsChunkTypeId() {
    return PlotOptionsTypeId();
}

Dravik_Chunk_PlotOptions *Dravik_GetPlotOptions(Dravik_Case &aCase) {
    // The type id is passed as an instance id: the single plot options chunk of a case is looked
    // up under the id of its type. The cast gives null both when nothing is found and when the
    // chunk found is of another class.
    return dynamic_cast<Dravik_Chunk_PlotOptions *>(aCase.GetChunkByInstanceId(PlotOptionsTypeId()));
}

// Every row expands to a comma followed by its initializer, which is why the constructor names the
// base class first: Radials_LineWidth becomes ", Radials_LineWidth(Default_Radials_LineWidth())".
#define DRAVIK_PLOTOPTIONS_INIT(type, key, value, kind) , key(Default_##key())
Dravik_Chunk_PlotOptions::Dravik_Chunk_PlotOptions()
    : Dravik_Chunk() DRAVIK_PLOTOPTIONS_SETTINGS(DRAVIK_PLOTOPTIONS_INIT) {
    // Map annotations of every runway.
    SetMapAnnotationsFilterOptions(Dravik_GetRunwayChunkTypeId(),
                                   Dravik_FilteringOptions(Dravik_GetRunwayChunkTypeId(),
                                                           Dravik_FilteringOptions::FilterMethod_PassAll));
}
#undef DRAVIK_PLOTOPTIONS_INIT

const KV_FieldList<Dravik_Chunk_PlotOptions> &Dravik_Chunk_PlotOptions::GetFieldList() {
    // The list is filled once, on the first call. FindListValuesOutsideLimits calls GetFieldList
    // itself, so it may only be registered in here; running it before the list is finished would
    // enter this initialization a second time.
    static const Dravik_ChunkFieldList<Options> list([](KV_FieldList<Options> &l) {
// The key serves four purposes in one row. Radials_LineWidth gives the stored key
// "Radials_LineWidth", the member of that name, its default function and, through the kind column,
// Kind_Millimeters.
#define DRAVIK_PLOTOPTIONS_FIELD(type, key, value, kind)                                                     \
    Declare(l, #key, &Options::key, Kind_##kind, Default_##key());
        DRAVIK_PLOTOPTIONS_SETTINGS(DRAVIK_PLOTOPTIONS_FIELD)
#undef DRAVIK_PLOTOPTIONS_FIELD
        Dravik_AddValuesOutsideLimitsWalk<Options>(FindListValuesOutsideLimits);
    });
    return list;
}

void Dravik_Chunk_PlotOptions::Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const {
    // The checksums go in as undo, list, full, an order that must be kept, because the field list
    // tells them apart by position.
    GetFieldList().Hash(*this, {&undo, &list, &full});
}

void Dravik_Chunk_PlotOptions::SaveToFolder(KV_RegistryFolder *folder) const {
    Dravik_Chunk::SaveToFolder(folder);
    GetFieldList().Save(*this, folder);
}

void Dravik_Chunk_PlotOptions::LoadFromFolder(const KV_RegistryFolder *folder) {
    Dravik_Chunk::LoadFromFolder(folder);
    // Noted before the fields are read, as the setters do before they write, so the update is
    // already recorded if a damaged symbol makes the next line throw.
    NoteUpdate();
    GetFieldList().Load(*this, folder);
}
