/*
 * Turns the buffered points, lines and areas of an export into shapefiles. When the export
 * finishes, a first pass makes every file name and checks its length, and a second pass makes the
 * same names again and writes the files. For each kind, OutputKind walks the buffered items and
 * hands each layer name it meets for the first time to ProcessLayer, which gathers that layer's
 * items into a dataset and saves it. A set of used names runs through each pass and keeps the
 * names distinct. The code common to the kinds is written as templates over small structs that
 * supply what differs.
 */
#include "KVGIS_ShapefileVectorExportFilter.h"

#include "KVGIS_ShapefileFileDataset.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_FileReplacement.h"
#include "KV_FileUtils.h"
#include "KV_Format.h"
#include "KV_InitializationService.h"
#include "KV_StringSubroutines.h"
#include "KV_ToString.h"

#include <vector>

int KVGIS_ShapefileVectorExportFilter_LinkAnchor = 0;

namespace {

const char *const SourceFile = "lib/KVGIS/KVGIS_ShapefileVectorExportFilter";

// What differs between the three kinds of shapefile: the buffered item, the dataset's item and how
// the dataset takes them, the name part and the precondition text.
struct PointKind {
    using InfoType = KVGIS_BufferingVectorExportFilter::PointInfoType;
    using DatasetInfoType = KVGIS_ShapefileFileDataset_PointInfoStruct;
    // Ends the base of the file name, so a layer holding both points and lines gets two names,
    // such as "map_Roads_Points" and "map_Roads_Lines".
    static constexpr const char *Name = "Points";
    // The text ProcessLayer gives its assertion that the layer has at least one item.
    static constexpr const char *NonEmptyCondition = "NumPoints > 0";
    // The record passed in is the item's own record already changed to the layer's merged schema,
    // which is why it comes separately from the item.
    static DatasetInfoType Convert(const InfoType &item, const KVADT_Record &record) {
        return DatasetInfoType{item.Point, record};
    }
    static void Set(KVGIS_ShapefileFileDataset &dataset, const KV_Array<DatasetInfoType> &items) {
        dataset.SetPointInfo(items);
    }
};

struct LineKind {
    using InfoType = KVGIS_BufferingVectorExportFilter::LineInfoType;
    using DatasetInfoType = KVGIS_ShapefileFileDataset_LineInfoStruct;
    static constexpr const char *Name = "Lines";
    static constexpr const char *NonEmptyCondition = "NumLines > 0";
    static DatasetInfoType Convert(const InfoType &item, const KVADT_Record &record) {
        return DatasetInfoType(item.Line, record);
    }
    static void Set(KVGIS_ShapefileFileDataset &dataset, const KV_Array<DatasetInfoType> &items) {
        dataset.SetLineInfo(items);
    }
};

struct AreaKind {
    using InfoType = KVGIS_BufferingVectorExportFilter::AreaInfoType;
    using DatasetInfoType = KVGIS_ShapefileFileDataset_AreaInfoStruct;
    static constexpr const char *Name = "Areas";
    static constexpr const char *NonEmptyCondition = "NumAreas > 0";
    static DatasetInfoType Convert(const InfoType &item, const KVADT_Record &record) {
        return DatasetInfoType(item.Area, record);
    }
    static void Set(KVGIS_ShapefileFileDataset &dataset, const KV_Array<DatasetInfoType> &items) {
        dataset.SetAreaInfo(items);
    }
};

// The layer name as it goes into a file name: no white space and nothing a file name may not hold,
// folder separators included, so a layer's files always lie in the output folder.
KV_String ProcessLayerNameForInclusionIntoFileName(const KV_String &layerName) {
    // Different layer names can come out equal here: "Main Road" and "MainRoad" both give
    // "MainRoad". MakeShapefileName tells them apart with a number.
    return KV_FileUtils::StripNonfileChars(KV_StringSubs::RemoveWhiteSpace(layerName));
}

void KVGIS_ShapefileVectorExportFilter_InitializationServiceCallback(
    KV_InitializationService::StageType stage) {
    if (stage == KV_InitializationService::Stage_InitializeGlobal)
        KVGIS_RegisterStandardExportFilters();
}

// Registers the callback during static initialisation; the comma expression supplies the value for
// the constant.
const bool CallbackRegistered =
    (KV_InitializationService::Register(&KVGIS_ShapefileVectorExportFilter_InitializationServiceCallback),
     true);

} // namespace

const KVGIS_ExportFilterType &KVGIS_ShapefileVectorExportFilter::GetExportFilterType() const {
    return KVGIS_ShapefileVectorExportFilterType::GetInstance();
}

// The filter has no options of its own, so the pointer is never read and may be null.
void KVGIS_ShapefileVectorExportFilter::Imp_DecodeFilterSpecificOptions(const FilterSpecificOptionsType *) {}

void KVGIS_ShapefileVectorExportFilter::Imp_FinishExportOperation() const {
    // Every name is made first, so that a name too long for the file systems refuses the export
    // with its reason before any file of it is written.
    {
        // This set serves the check alone and is dropped at the end of the block. Were it handed
        // on to the output, every name would already be taken, and "map_Points" would be written
        // as "map_2_Points".
        UsedFileNamesType names;
        // The kinds are taken in the same order as in the output below, and the items in list
        // order, so the numbers given to clashing names agree in both passes and the names checked
        // are the names written.
        CheckFileNameLengths<PointKind>(Points, names);
        CheckFileNameLengths<LineKind>(Lines, names);
        CheckFileNameLengths<AreaKind>(Areas, names);
    }
    WriteOutputFiles([this](KV_FileReplacementSet &files) {
        // Made inside the callback, so that the names start afresh when the writing starts; the
        // three calls share it.
        UsedFileNamesType usedFileNames;
        OutputPoints(files, usedFileNames);
        OutputLines(files, usedFileNames);
        OutputAreas(files, usedFileNames);
    });
}

void KVGIS_ShapefileVectorExportFilter::OutputPoints(KV_FileReplacementSet &files,
                                                     UsedFileNamesType &usedFileNames) const {
    OutputKind<PointKind>(files, Points, usedFileNames);
}

void KVGIS_ShapefileVectorExportFilter::OutputLines(KV_FileReplacementSet &files,
                                                    UsedFileNamesType &usedFileNames) const {
    OutputKind<LineKind>(files, Lines, usedFileNames);
}

void KVGIS_ShapefileVectorExportFilter::OutputAreas(KV_FileReplacementSet &files,
                                                    UsedFileNamesType &usedFileNames) const {
    OutputKind<AreaKind>(files, Areas, usedFileNames);
}

// The three methods for points, lines and areas only choose the kind; the work is done in the
// ProcessLayer template further down.
void KVGIS_ShapefileVectorExportFilter::ProcessPointLayer(KV_FileReplacementSet &files,
                                                          KV_ReadOnlyIterator<PointInfoType> iterator,
                                                          KV_String layerName,
                                                          UsedFileNamesType &usedFileNames) const {
    ProcessLayer<PointKind>(files, iterator, layerName, usedFileNames);
}

void KVGIS_ShapefileVectorExportFilter::ProcessLineLayer(KV_FileReplacementSet &files,
                                                         KV_ReadOnlyIterator<LineInfoType> iterator,
                                                         KV_String layerName,
                                                         UsedFileNamesType &usedFileNames) const {
    ProcessLayer<LineKind>(files, iterator, layerName, usedFileNames);
}

void KVGIS_ShapefileVectorExportFilter::ProcessAreaLayer(KV_FileReplacementSet &files,
                                                         KV_ReadOnlyIterator<AreaInfoType> iterator,
                                                         KV_String layerName,
                                                         UsedFileNamesType &usedFileNames) const {
    ProcessLayer<AreaKind>(files, iterator, layerName, usedFileNames);
}

// The member templates are defined in this unit because the kinds they are instantiated with live
// in its unnamed namespace.
template <class Kind>
void KVGIS_ShapefileVectorExportFilter::CheckFileNameLengths(const KV_List<typename Kind::InfoType> &items,
                                                             UsedFileNamesType &usedFileNames) const {
    KV_Set<KV_String> layersSeen;
    for (KV_Iterator<typename Kind::InfoType> it = items.GetIterator(); it.IsValid(); it.Increment()) {
        // Add returns false for a layer already seen, so one name is made per layer. Making one
        // per item would claim a new number each time: three lines of "Roads" would check
        // "map_Roads_Lines", "map_Roads_2_Lines" and "map_Roads_3_Lines", though only the first is
        // written.
        if (!layersSeen.Add(it.Value().LayerName))
            continue;
        const KV_String file =
            MakeShapefileName(it.Value().LayerName, Kind::Name, usedFileNames).GetFileName();
        // A name exactly as long as the limit passes.
        if (file.GetLength() > KVGIS_ExportFilter::LongestExportedFileName)
            throw KV_Exception(
                "Export to GIS",
                KV_Format(
                    "The export would write the file \"{$1}\", whose name is {$2} characters long; an "
                    "exported file's name may have at most {$3}.  Give the exported files a shorter name.",
                    file, KV_ToString(file.GetLength()),
                    KV_ToString(KVGIS_ExportFilter::LongestExportedFileName)));
    }
}

template <class Kind>
void KVGIS_ShapefileVectorExportFilter::OutputKind(KV_FileReplacementSet &files,
                                                   const KV_List<typename Kind::InfoType> &items,
                                                   UsedFileNamesType &usedFileNames) const {
    // Layers are told apart by their names as buffered, not by the cleaned names used for files.
    // They are written in order of first appearance: items of layers A, B, A give one shapefile
    // with both A items, then one for B.
    KV_Set<KV_String> layersWritten;
    for (KV_Iterator<typename Kind::InfoType> it = items.GetIterator(); it.IsValid(); it.Increment()) {
        const KV_String layerName = it.Value().LayerName;
        if (layersWritten.Contains(layerName))
            continue;
        // The iterator types differ between kinds, so the choice has to be made at compile time:
        // the branches not taken are discarded and need not compile. The iterator handed over
        // stands at the layer's first item. A fourth kind would need a branch of its own, as the
        // last one takes everything that is neither point nor line.
        if constexpr (std::is_same_v<Kind, PointKind>)
            ProcessPointLayer(files, it, layerName, usedFileNames);
        else if constexpr (std::is_same_v<Kind, LineKind>)
            ProcessLineLayer(files, it, layerName, usedFileNames);
        else
            ProcessAreaLayer(files, it, layerName, usedFileNames);
        layersWritten.Add(layerName);
    }
}

// Goes over the items twice: the first pass collects the schemas, since the merged schema must be
// complete before a record can be changed to it, and the second converts the items.
template <class Kind>
void KVGIS_ShapefileVectorExportFilter::ProcessLayer(KV_FileReplacementSet &files,
                                                     KV_ReadOnlyIterator<typename Kind::InfoType> iterator,
                                                     const KV_String &layerName,
                                                     UsedFileNamesType &usedFileNames) const {
    // The schemas of the layer's records, merged into one.
    KV_Set<KVADT_RecordSchema> schemas;
    // Walks a copy, leaving the caller's position in the iterator alone. Starting there misses
    // nothing, because OutputKind passes the position of the layer's first item.
    for (KV_ReadOnlyIterator<typename Kind::InfoType> it = iterator; it.IsValid(); it.Increment())
        if (it.Value().LayerName == layerName)
            schemas.Add(it.Value().Record.GetRecordSchema());
    const KVADT_RecordSchema merged = KVADT_Merge(schemas.GetIterator());

    KVGIS_ShapefileFileDataset dataset;
    dataset.SetAttributeRecordSchema(merged);
    // How many items belong to the layer is known only after the pass, while KV_Array is given its
    // size when it is built, so the items are gathered in a vector and copied over.
    std::vector<typename Kind::DatasetInfoType> collected;
    // The same test on the layer name as in the first pass, so every record converted here had its
    // schema included in the merge.
    for (iterator.Reset(); iterator.IsValid(); iterator.Increment())
        if (iterator.Value().LayerName == layerName)
            collected.push_back(
                Kind::Convert(iterator.Value(), KVADT_ChangeRecordSchema(iterator.Value().Record, merged)));
    // Holds for calls from OutputKind, which takes the layer name from an item of the list.
    KV_AssertText(!collected.empty(), Kind::NonEmptyCondition, SourceFile);

    KV_Array<typename Kind::DatasetInfoType> items(static_cast<int32_t>(collected.size()));
    for (size_t i = 0; i < collected.size(); ++i)
        items[static_cast<int32_t>(i)] = collected[i];
    // Hands the items to the dataset through the setter of their kind, so each dataset made here
    // holds one kind of shape.
    Kind::Set(dataset, items);
    // The buffered coordinates are in the output system already: saved as they are.
    const KV_FileName shapefile = MakeShapefileName(layerName, Kind::Name, usedFileNames);
    dataset.SaveToFile(files, shapefile, KVGIS_ShapefileFileDataset::GetDatasetCoordinateSystem(),
                       SharedOptions->OutputCoordinateSystem);
    // Works on a copy of the name, so that each extension is put on the original shapefile name
    // and the name itself stays as it was saved.
    const auto note = [this, &shapefile](const char *extension) {
        KV_FileName file = shapefile;
        file.SetExtension(extension, KV_FileName::ReplaceExisting);
        NoteFileWritten(file);
    };
    // Nothing is taken back from SaveToFile about the files it wrote, so they are listed here by
    // condition. A change to which files it writes has to be matched in these lines.
    note(KVGIS_ShapefileFileDataset::GetSHPFileExtension());
    note(KVGIS_ShapefileFileDataset::GetSHXFileExtension());
    if (dataset.HasAttributeData()) {
        note(KVGIS_ShapefileFileDataset::GetDBFFileExtension());
        note(KVGIS_ShapefileFileDataset::GetCPGFileExtension());
    }
    if (SharedOptions->OutputCoordinateSystem.GetCoordinateSystemCode() != KVGIS_CoordinateSystemCode_XY)
        note(KVGIS_ShapefileFileDataset::GetPRJFileExtension());
}

// Tries the plain name first and then numbers from 2 until one is free. With the output file
// "map", the line layer "Main Road" gets "map_MainRoad_Lines", and a later layer "MainRoad" gets
// "map_MainRoad_2_Lines". An empty layer name adds no part of its own, giving "map_Lines". The
// name returned is claimed in usedFileNames, so a second call for the same layer gives a different
// one.
KV_FileName KVGIS_ShapefileVectorExportFilter::MakeShapefileName(const KV_String &layerName, const char *kind,
                                                                 UsedFileNamesType &usedFileNames) const {
    KV_FileName name = SharedOptions->DestinationBaseFile;
    name.SetExtension(KVGIS_ShapefileFileDataset::GetSHPFileExtension(), KV_FileName::ReplaceExisting);
    // Read once before the loop, because each SetBase below replaces it; reading it inside would
    // pile one attempt's suffixes onto the next.
    const KV_String base = name.GetBase();
    KV_String layerPart;
    if (!layerName.IsEmpty())
        layerPart = KV_String("_") + ProcessLayerNameForInclusionIntoFileName(layerName);
    // The loop needs no upper bound of its own: each number gives a different name, and the set
    // holds finitely many.
    for (int32_t number = 1;; ++number) {
        KV_String numbered = layerPart;
        if (number > 1)
            numbered += KV_String("_") + KV_ToString(number, KV_String());
        // The number goes before the kind, so a numbered name still ends in its kind.
        name.SetBase(base + numbered + "_" + kind, KV_FileName::ReplaceExisting);
        // File systems that ignore letter case would put two such names in one file.
        if (usedFileNames.Add(KV_ToLower(name.GetPathName())))
            return name;
    }
}

// The one instance is built on the first call and shared; GetExportFilterType returns a reference
// to it for every filter.
const KVGIS_ShapefileVectorExportFilterType &KVGIS_ShapefileVectorExportFilterType::GetInstance() {
    static const KVGIS_ShapefileVectorExportFilterType TheInstance;
    return TheInstance;
}

KV_String KVGIS_ShapefileVectorExportFilterType::GetName() const {
    return "ESRI ARC/INFO Shapefile (SHP)";
}

KV_String KVGIS_ShapefileVectorExportFilterType::GetRegistryKeyName() const {
    return "Shapefile";
}

// Each call allocates a new filter; nothing here keeps or deletes it.
KVGIS_ExportFilter *KVGIS_ShapefileVectorExportFilterType::CreateNew() const {
    return new KVGIS_ShapefileVectorExportFilter;
}

// The braces are literal text for the user to read and are not expanded. For the base "map" each
// line shows "map_{LayerName}_{Points,Lines,Areas}" with another extension.
KV_String KVGIS_ShapefileVectorExportFilterType::GetExampleOutputFileDescription(
    const KV_FileName &destinationBaseFile) const {
    KV_FileName name(destinationBaseFile.GetShortestPathName());
    name.SetBase(name.GetBase() + "_{LayerName}_{Points,Lines,Areas}", KV_FileName::ReplaceExisting);
    KV_String description;
    for (const char *extension : {KVGIS_ShapefileFileDataset::GetSHPFileExtension(),
                                  KVGIS_ShapefileFileDataset::GetSHXFileExtension(),
                                  KVGIS_ShapefileFileDataset::GetDBFFileExtension()}) {
        name.SetExtension(extension, KV_FileName::ReplaceExisting);
        // The line break goes in front of every entry but the first, so the text does not end with
        // one.
        if (!description.IsEmpty())
            description += "\n";
        description += name.GetPathName();
    }
    return description;
}

// True because the layer name decides which shapefile an item is written to.
bool KVGIS_ShapefileVectorExportFilterType::Cust_GetSupportsLayerNameAttribute() const {
    return true;
}

// True because each item's record is saved with its shape as attribute data.
bool KVGIS_ShapefileVectorExportFilterType::Cust_GetSupportsRecordAttribute() const {
    return true;
}
