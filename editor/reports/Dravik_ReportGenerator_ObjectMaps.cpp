// The report section of object maps: for one chunk type, either one map per object that passes
// the section's filter, in its sorted order (details), or one map of all of them together
// (summary). Each map is a printed map block that ends its page, titled by the section's
// templates compiled for the mapped object and the case.

#include "Dravik_Case.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_Elevation.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_PlotOptions.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Model.h"
#include "Dravik_ReportGenerator.h"
#include "Dravik_ReportUserInterface.h"
#include "Dravik_SortingAndFiltering.h"

#include "KV_Assert.h"

namespace {
// Writes maps of one chunk type into a report and keeps the settings behind them. The constructor
// lets Initialize derive the section name and title templates from the type and show method;
// LoadState or the edit dialog may replace them later. AddSection looks the type up again and
// picks the details or the summary path; both take a block from MapBlock, add ids from the sorting
// and filtering iterator and pass it to AddMap. SaveState and LoadState must agree on keys and
// defaults, and Hash covers the same settings.
constexpr const char *SourceFile = "editor/reports/Dravik_ReportGenerator";
// Feeds the hash first, so that a map section never hashes like another kind.
constexpr uint32_t HashTag = 0x13A927F4;

// Initialize, SaveState and LoadState share these two defaults. SaveState leaves out a value equal
// to its default and LoadState puts the default back, so changing one here also changes what
// folders without that key load as.
const KVGIS_MapScale DefaultValue_ManualMapScale(KVGIS_MapScale::DefaultScaleRatio);
const KV_Point<double> DefaultValue_ManualMapCenterInStoreageCoords(-90.0, 40.0);

// A NaN coordinate counts as different.
bool DiffersFromDefaultCenter(const KV_Point<double> &p) {
    // Written as a negated equality because a comparison with NaN is false, which makes the result
    // true. A center of (-90, 41) differs in y alone and is still reported as different.
    return !(p.x == DefaultValue_ManualMapCenterInStoreageCoords.x &&
             p.y == DefaultValue_ManualMapCenterInStoreageCoords.y);
}

class Dravik_ReportGeneratorSectionImp_ObjectMaps : public Dravik_ReportGeneratorSectionImp {
public:
    // Starts with a filter that passes every object and a sorting for the given type. Initialize
    // reads ChunkTypeId and ShowMethod, so it has to run in the body, after the member
    // initializers.
    Dravik_ReportGeneratorSectionImp_ObjectMaps(const KV_UID &chunkTypeId, ShowMethodType showMethod)
        : Dravik_ReportGeneratorSectionImp(Dravik_ReportGeneratorSection::TypeId_ObjectMaps),
          ChunkTypeId(chunkTypeId), ShowMethod(showMethod),
          FilteringOptions(chunkTypeId, Dravik_FilteringOptions::FilterMethod_PassAll),
          SortingOptions(chunkTypeId) {
        Initialize();
    }
    Dravik_ReportGeneratorSectionImp_ObjectMaps()
        : Dravik_ReportGeneratorSectionImp_ObjectMaps(Dravik_GetFlightTrackChunkTypeId(),
                                                      ShowMethod_Details) {}

    // Resets the map settings and derives the names from ChunkTypeId and ShowMethod. LoadState
    // does not call it, so loaded titles are not overwritten by derived ones.
    void Initialize();
    Dravik_ReportGeneratorSectionImp *Clone() const override {
        // The copy constructor carries over edited names, titles and options, which building from
        // the type id would reset. The caller receives a new heap object to own.
        return new Dravik_ReportGeneratorSectionImp_ObjectMaps(*this);
    }
    KV_String GetDescription() const override { return SectionName; }
    void Hash(KV_Hasher &h) const override;
    void SaveState(KV_RegistryFolder *folder, Dravik_Case *aCase) const override;
    void LoadState(const KV_RegistryFolder *folder, Dravik_Case *aCase) override;
    void DisplayEditDialogBox() override;
    void AddSection(KVFO_DocumentStream &stream, const Dravik_ReportOptions &options) const override;

private:
    void AddSection_MultipleMaps(KVFO_DocumentStream &stream, const Dravik_ReportOptions &options) const;
    void AddSection_SingleMap(KVFO_DocumentStream &stream, const Dravik_ReportOptions &options) const;
    // Gives the part of a map block that does not depend on the objects; the caller still has to
    // fill in the ids.
    Dravik_ReportMap MapBlock(const Dravik_ReportOptions &options) const;

    KV_UID ChunkTypeId;
    // Selects the path in AddSection and the wording in Initialize. LoadState casts it from a
    // stored integer, so the code that branches on it keeps an asserting else.
    ShowMethodType ShowMethod;
    KV_String SectionName;
    Dravik_ReportMapFields Map;
    Dravik_FilteringOptions FilteringOptions;
    Dravik_SortingOptions SortingOptions;
};

void Dravik_ReportGeneratorSectionImp_ObjectMaps::Initialize() {
    // The map settings come before the type lookup, so a section of an unknown type also has them;
    // its two titles are then not assigned here.
    Map.UseManualMapScale = false;
    Map.UseManualMapCenter = false;
    Map.ManualMapScale = DefaultValue_ManualMapScale;
    Map.ManualMapCenter = DefaultValue_ManualMapCenterInStoreageCoords;
    Map.ShowMapScale = true;
    Map.ShowNorthArrow = true;
    const Dravik_ChunkType *type = Dravik_ChunkType::GetTypeFromId(ChunkTypeId);
    if (!type) {
        SectionName = "Unknown Objects";
        return;
    }
    // Stands as the name if ShowMethod matches neither branch below.
    SectionName = type->GetPluralName();
    // Runways take fixed words in place of the type's own names. Details then give the section
    // "Maps of Runways" and the title "Runway {ObjectName}", where the braces stay in the template
    // until a map is compiled for its object.
    const bool runway = ChunkTypeId == Dravik_GetRunwayChunkTypeId();
    const KV_String name = runway ? KV_String("Runway") : type->GetName();
    const KV_String pluralName = runway ? KV_String("Runways") : type->GetPluralName();
    if (ShowMethod == ShowMethod_Details) {
        SectionName = "Maps of " + pluralName;
        Map.PrimaryTitle = name + " {ObjectName}";
        Map.SecondaryTitle = "{ObjectLongName}";
    } else if (ShowMethod == ShowMethod_Summary) {
        // A type with a single instance, and elevation in any case, has nothing to summarize, so
        // the wording drops "Summary" and the plural. A type named Track with many instances and
        // the plural Tracks gives "Summary Map of Tracks" with the title "Track Summary Map"; as a
        // single one it gives "Track Map" and "Track".
        const bool single = type->GetInstanceNumber() == Dravik_ChunkType::InstanceNumber_Single ||
                            ChunkTypeId == Dravik_GetElevationChunkTypeId();
        SectionName = single ? name + " Map" : "Summary Map of " + pluralName;
        Map.PrimaryTitle = single ? name : name + " Summary Map";
        Map.SecondaryTitle = KV_String();
    } else {
        KV_AssertFailed("false", SourceFile);
    }
}

void Dravik_ReportGeneratorSectionImp_ObjectMaps::Hash(KV_Hasher &h) const {
    // A setting added to this class belongs here too, or two sections that differ in it alone
    // would hash alike. The order of the values is part of the result.
    h << HashTag << ChunkTypeId << int32_t(ShowMethod) << SectionName << Map.PrimaryTitle
      << Map.SecondaryTitle << Map.UseManualMapScale << Map.ManualMapScale << Map.UseManualMapCenter
      << Map.ManualMapCenter << Map.ShowMapScale << Map.ShowNorthArrow << FilteringOptions << SortingOptions;
}

void Dravik_ReportGeneratorSectionImp_ObjectMaps::SaveState(KV_RegistryFolder *folder,
                                                            Dravik_Case *aCase) const {
    KV_SetUID(folder, "ChunkTypeId", ChunkTypeId);
    KV_SetInt32(folder, "ShowMethod", int32_t(ShowMethod));
    KV_SetString(folder, "SectionName", SectionName);
    KV_SetString(folder, "PrimaryTitle", Map.PrimaryTitle);
    KV_SetString(folder, "SecondaryTitle", Map.SecondaryTitle);
    KV_SetBool(folder, "ShowMapScale", Map.ShowMapScale);
    KV_SetBool(folder, "ShowNorthArrow", Map.ShowNorthArrow);
    Dravik_SetFilteringOptions(folder, "FilteringOptions", FilteringOptions, aCase);
    Dravik_SetSortingOptions(folder, "SortingOptions", SortingOptions, aCase);
    // The manual values are stored only where they differ from their defaults.
    if (Map.UseManualMapScale)
        KV_SetBool(folder, "UseManualMapScale", true);
    // Leaving the key out loses nothing, since LoadState falls back to this same constant.
    if (Map.ManualMapScale != DefaultValue_ManualMapScale)
        KVGIS_SetMapScale(folder, "ManualMapScale", Map.ManualMapScale);
    if (Map.UseManualMapCenter)
        KV_SetBool(folder, "UseManualMapCenter", true);
    if (DiffersFromDefaultCenter(Map.ManualMapCenter))
        Dravik_SetPoint(folder, "ManualMapCenterInStoreageCoords", Map.ManualMapCenter);
}

void Dravik_ReportGeneratorSectionImp_ObjectMaps::LoadState(const KV_RegistryFolder *folder,
                                                            Dravik_Case *aCase) {
    // For most keys the current member is the fallback, so a folder that lacks one leaves that
    // setting as it was.
    ChunkTypeId = KV_GetUID(folder, "ChunkTypeId", ChunkTypeId);
    ShowMethod = ShowMethodType(KV_GetInt32(folder, "ShowMethod", int32_t(ShowMethod)));
    SectionName = KV_GetString(folder, "SectionName", SectionName);
    Map.PrimaryTitle = KV_GetString(folder, "PrimaryTitle", Map.PrimaryTitle);
    Map.SecondaryTitle = KV_GetString(folder, "SecondaryTitle", Map.SecondaryTitle);
    // The four manual settings fall back to fixed defaults and not to the current members, because
    // SaveState omits them at their defaults. A section with a manual scale switched on that loads
    // a folder without this key must end up with it off.
    Map.UseManualMapScale = KV_GetBool(folder, "UseManualMapScale", false);
    Map.ManualMapScale = KVGIS_GetMapScale(folder, "ManualMapScale", DefaultValue_ManualMapScale);
    Map.UseManualMapCenter = KV_GetBool(folder, "UseManualMapCenter", false);
    Map.ManualMapCenter = Dravik_GetPoint(folder, "ManualMapCenterInStoreageCoords",
                                          DefaultValue_ManualMapCenterInStoreageCoords);
    Map.ShowMapScale = KV_GetBool(folder, "ShowMapScale", Map.ShowMapScale);
    Map.ShowNorthArrow = KV_GetBool(folder, "ShowNorthArrow", Map.ShowNorthArrow);
    FilteringOptions = Dravik_GetFilteringOptions(folder, "FilteringOptions", FilteringOptions, aCase);
    SortingOptions = Dravik_GetSortingOptions(folder, "SortingOptions", SortingOptions, aCase);
}

void Dravik_ReportGeneratorSectionImp_ObjectMaps::DisplayEditDialogBox() {
    if (!Dravik_ChunkType::GetTypeFromId(ChunkTypeId))
        return;
    // The dialog gets pointers to this section's own members, so what it changes takes effect here
    // with no copying back. The type and show method are handed over as values.
    Dravik_ReportSectionEdit edit;
    edit.TypeId = GetTypeId();
    edit.ChunkTypeId = ChunkTypeId;
    edit.ShowMethod = ShowMethod;
    edit.SectionName = &SectionName;
    edit.Map = &Map;
    edit.Sorting = &SortingOptions;
    edit.Filtering = &FilteringOptions;
    Dravik_EditReportSection(edit);
}

Dravik_ReportMap
Dravik_ReportGeneratorSectionImp_ObjectMaps::MapBlock(const Dravik_ReportOptions &options) const {
    Dravik_ReportMap map;
    map.PrimaryTitle = Map.PrimaryTitle;
    map.SecondaryTitle = Map.SecondaryTitle;
    map.ShowScale = Map.ShowMapScale;
    map.ShowNorthArrow = Map.ShowNorthArrow;
    // On screen the map has a fixed size. The scale in words is left out of an HTML export, and
    // the scale and north arrow follow the section's settings in each case.
    map.FixedSize = options.IsOnScreenView;
    map.ShowTextDescriptionOfScale = !options.IsHTMLExport;
    return map;
}

// Appends the map block through the user interface, which draws it.
void AddMap(KVFO_DocumentStream &stream, const Dravik_ReportMap &map) {
    // If no AddMap function is set, nothing is appended, and the section is still opened and
    // closed around the gap.
    if (const auto &addMap = Dravik_GetReportUserInterface().AddMap)
        addMap(stream, map);
}

void Dravik_ReportGeneratorSectionImp_ObjectMaps::AddSection(KVFO_DocumentStream &stream,
                                                             const Dravik_ReportOptions &options) const {
    // Returning before StartSection means an unknown type leaves no heading in the report.
    if (!Dravik_ChunkType::GetTypeFromId(ChunkTypeId))
        return;
    if (ShowMethod == ShowMethod_Details)
        AddSection_MultipleMaps(stream, options);
    else if (ShowMethod == ShowMethod_Summary)
        AddSection_SingleMap(stream, options);
    else
        KV_AssertFailed("false", SourceFile);
}

void Dravik_ReportGeneratorSectionImp_ObjectMaps::AddSection_MultipleMaps(
    KVFO_DocumentStream &stream, const Dravik_ReportOptions &options) const {
    // Needs a current case, as the pointer is dereferenced at once.
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    StartSection(stream, SectionName, 1);
    for (auto ids = Dravik_SortingAndFiltering_GetInstanceIdIterator(SortingOptions, FilteringOptions, aCase);
         ids.IsValid(); ids.Increment()) {
        // A fresh block for each object keeps ObjectIds at one id. With a block shared across the
        // loop, the third map would list three objects. If nothing passes the filter, the section
        // has a name and no maps.
        Dravik_ReportMap map = MapBlock(options);
        map.SubjectId = ids.Value();
        map.ObjectIds.push_back(ids.Value());
        AddMap(stream, map);
    }
    EndSection(stream);
}

void Dravik_ReportGeneratorSectionImp_ObjectMaps::AddSection_SingleMap(
    KVFO_DocumentStream &stream, const Dravik_ReportOptions &options) const {
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    StartSection(stream, SectionName, 1);
    // One block collects the ids in sorted order and is added after the loop. SubjectId is not
    // set, since no single object is the subject, and an empty selection still adds a map, with no
    // ids in it.
    Dravik_ReportMap map = MapBlock(options);
    for (auto ids = Dravik_SortingAndFiltering_GetInstanceIdIterator(SortingOptions, FilteringOptions, aCase);
         ids.IsValid(); ids.Increment())
        map.ObjectIds.push_back(ids.Value());
    AddMap(stream, map);
    EndSection(stream);
}
} // namespace

Dravik_ReportGeneratorSectionImp *Dravik_CreateReportSection_ObjectMaps(const KV_UID &chunkTypeId,
                                                                        ShowMethodType showMethod) {
    // The class is local to this file, so other code creates a section through this function and
    // owns the returned object.
    return new Dravik_ReportGeneratorSectionImp_ObjectMaps(chunkTypeId, showMethod);
}
