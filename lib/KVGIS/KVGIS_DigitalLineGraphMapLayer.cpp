/*
 * Turns a layer's options into drawn map elements in two steps. When the options change, by
 * dialog, setter or load, UpdateCompiledRules fetches one cached rules object per file without
 * reading anything yet. Draw and GetBoundingBox then call InsureRulesUpToDate on each object
 * before using its getters; this reads file and scheme the first time and rebuilds the element
 * lists when their contents differ. The lists hold indices into the dataset, where Draw looks up
 * the geometry. The cache and the list of previous handles are shared by the layers.
 */
#include "KVGIS_DigitalLineGraphMapLayer.h"

#include "KVGIS_Canvas.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_OptionsMapLayer.h"

#include "KVPIC_Brush.h"

#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_FileUtils.h"
#include "KV_RegistryBinaryStream.h"
#include "KV_RegistrySequence.h"
#include "KV_SequenceNameGenerator.h"

namespace {
constexpr char SourceFile[] = "lib/KVGIS/KVGIS_DigitalLineGraphMapLayer";
// An element is drawn when this fraction of the canvas's scale denominator is within its rule's
// limit, so that rounding in a scale computed from a view does not hide it at its own limit.
constexpr double ScaleLimitTolerance = 0.9999;

KV_CachedDataManager<DLGFileDisplayOptionsSet, DLGCompiledFormattingRules> DLGCompiledRulesCachedDataManager;

// The compiled rules of the options before the last change of any DLG layer, kept so that files
// the new options still name are not read again.
KV_Vector<DLGCompiledRulesHandle> &OldCompiledRules() {
    // A function-local static is constructed on the first call, so it does not depend on the order
    // in which namespace-scope objects are initialized.
    static KV_Vector<DLGCompiledRulesHandle> rules;
    return rules;
}

// The comma expression gives the constant a value of true whatever Register returns; the constant
// exists so that its initializer registers the callback during static initialization.
const bool InitializationCallbackRegistered =
    (KV_InitializationService::Register(&KVGIS_DigitalLineGraphMapLayer_InitializationServiceCallback), true);

// Names are resolved only when the data is read. The cache key keeps them as given, so two names
// that compare unequal get separate compiled objects even if they lead to the same file.
KV_FileName Absolute(const KV_FileName &name) {
    return KV_FileUtils::StandardSearchForAbsolutePath(name, "", "", ';');
}

} // namespace

const KV_FileName DefaultMapFormattingSchemeFilename("Default.MapFormattingScheme");
DigitalLineGraphMapLayerEditOptionsCallbackType DigitalLineGraphMapLayerEditOptionsCallback = nullptr;
KVGIS_DigitalLineGraphMapLayerType KVGIS_DigitalLineGraphMapLayerTypeInstance;

// --- options ---

DigitalLineGraphMapLayerOptions::DigitalLineGraphMapLayerOptions()
    : LayerName(KV_GetDefaultName()), MapDisplaySchemeFile(DefaultMapFormattingSchemeFilename),
      Datum(KVGIS_Datum_Default) {}

// Decides whether the list of compiled rules is rebuilt. The order of the files counts: {A, B}
// differs from {B, A}, because Draw paints the files in list order and later ones cover earlier
// ones.
bool DigitalLineGraphMapLayerOptions::operator==(const DigitalLineGraphMapLayerOptions &o) const {
    if (!(LayerName == o.LayerName && MapDisplaySchemeFile == o.MapDisplaySchemeFile && Datum == o.Datum &&
          ShowPoints == o.ShowPoints && ShowLines == o.ShowLines && ShowAreas == o.ShowAreas &&
          DLGFiles.GetNumElements() == o.DLGFiles.GetNumElements()))
        return false;
    // Indexing both lists with one counter relies on the equal lengths established above.
    for (int32_t i = 0; i < DLGFiles.GetNumElements(); ++i)
        if (!(DLGFiles[i] == o.DLGFiles[i]))
            return false;
    return true;
}

// Covers the same three fields as the key's operator==, so equal keys hash equally. A field hashed
// here but not compared there would break that.
uint32_t KV_Quick32BitHash(const DLGFileDisplayOptionsSet &key) {
    KV_Hasher h;
    h << key.DLGFile << key.Datum << key.SchemeFile;
    return h.GetHash().GetLower32Bits();
}

// --- compiled rules ---

KV_UID DLGCompiledFormattingRules::GetChecksum() const {
    // Hashes contents, not names, so an edited scheme under an unchanged name still gives a new
    // checksum. Both handles must have been obtained first, which InsureRulesUpToDate does.
    KV_Hasher h;
    DatasetHandle.GetDataset().Hash(h);
    SchemeHandle.AccessData_ReadOnly().Hash(h);
    return h.GetHash();
}

// Must run before the element getters or GetDataset are used. It is const, with mutable fields
// behind it, because drawing reaches the object through const references.
void DLGCompiledFormattingRules::InsureRulesUpToDate() const {
    if (DataRead) {
        if (GetChecksum() != CompiledChecksum)
            CompileRules();
        return;
    }
    DataRead = true;
    DatasetHandle =
        KVGIS_DigitalLineGraphFileDataset_GetHandle(KVGIS_DLGLoadOptions(Absolute(Key.DLGFile), Key.Datum));
    SchemeHandle = KVGIS_MapDisplayScheme_GetSchemeHandle(Absolute(Key.SchemeFile), 3);
    CompileRules();
}

// Builds the five lists from scratch. Each entry pairs an index into the dataset's nodes, lines or
// areas with its own copy of the rule, so the indices hold only for the dataset contents that were
// compiled.
void DLGCompiledFormattingRules::CompileRules() const {
    ++NumCompilations;
    CompiledChecksum = GetChecksum();
    const KVGIS_MapDisplayScheme scheme = SchemeHandle.AccessData_ReadOnly();
    const KVGIS_DigitalLineGraphFileDataset &dataset = DatasetHandle.GetDataset();
    // The loops below append, so without this reset a recompilation would add to the old entries
    // and draw elements twice.
    NodeStruct = {};
    DegenerateLineStruct = {};
    LineStruct = {};
    AreaOutlineStruct = {};
    AreaFillStruct = {};

    const auto &nodes = dataset.GetNodeInfo();
    for (int32_t i = 0; i < nodes.GetLength(); ++i) {
        // Elements whose rule hides them get no entry at all, which is why Draw tests scale and
        // position but not visibility.
        const KVGIS_MapDisplaySchemePointRule rule = scheme.GetMatchingPointRule(nodes[i].AttributeCodes);
        if (rule.GetShow())
            NodeStruct.Append({i, rule});
    }
    const auto &lines = dataset.GetLineInfo();
    for (int32_t j = 0; j < lines.GetLength(); ++j) {
        const KVGIS_DigitalLineGraphFileDataset_LineInfoStruct &line = lines[j];
        // A point feature stored as a line: one node at both ends, one area on both sides.
        if (line.StartNode == line.EndNode && line.LeftArea == line.RightArea) {
            // Styled by the point rules, not the line rules. A line from node 5 to node 5 with
            // area 3 on both sides comes here; the same loop with area 3 inside and area 4 outside
            // is a real boundary and takes a line rule.
            const KVGIS_MapDisplaySchemePointRule rule = scheme.GetMatchingPointRule(line.AttributeCodes);
            if (rule.GetShow())
                DegenerateLineStruct.Append({j, rule});
        } else {
            const KVGIS_MapDisplaySchemeLineRule rule = scheme.GetMatchingLineRule(line.AttributeCodes);
            if (rule.GetShow())
                LineStruct.Append({j, rule});
        }
    }
    const auto &areas = dataset.GetAreaInfo();
    // The area numbers of a line may lie outside the array, so the range is checked before
    // indexing; such a number does not count as the outside area.
    auto isOutside = [&](int32_t a) { return a >= 0 && a < areas.GetLength() && areas[a].IsOutsideArea(); };
    for (int32_t a = 0; a < areas.GetLength(); ++a) {
        const KVGIS_MapDisplaySchemeAreaRule rule = scheme.GetMatchingAreaRule(areas[a].AttributeCodes);
        if (rule.GetFill())
            AreaFillStruct.Append({a, rule});
        if (!rule.GetOutline())
            continue;
        // Outlines run only where the styling changes. If areas 4 and 7 share a line and 4's rule
        // also matches 7, that line is left out for 4; if it does not match, the line is added
        // with 4's rule. Area 7 makes its own test later, so one line can be listed twice, once
        // for each side's rule.
        for (int32_t b = 0; b < areas[a].NumBorderLines; ++b) {
            const int32_t j = areas[a].BorderLines.GetElements()[b];
            const KVGIS_DigitalLineGraphFileDataset_LineInfoStruct &line = lines[j];
            // Lines that touch the outside area get no outline, so the edge of the data is not
            // drawn as if it were a feature boundary.
            if (isOutside(line.LeftArea) || isOutside(line.RightArea))
                continue;
            // Takes the side of the line that is not this area. If that number is out of range
            // there is no neighbour to compare with, and the outline is kept.
            const int32_t neighbour = line.RightArea == a ? line.LeftArea : line.RightArea;
            // Tests this area's rule against the neighbour's codes, not the rule chosen for the
            // neighbour. A neighbour that this rule matches but an earlier rule styles therefore
            // still suppresses the outline.
            if (neighbour >= 0 && neighbour < areas.GetLength() &&
                rule.Matches(areas[neighbour].AttributeCodes))
                continue;
            AreaOutlineStruct.Append({j, rule});
        }
    }
}

// --- the layer ---

KV_String KVGIS_DigitalLineGraphMapLayerRef::GetName() const {
    return "DLG layer '" + Options.LayerName + "'";
}

void KVGIS_DigitalLineGraphMapLayerRef::DisplayOptionsDialogBox() {
    // The dialog edits Options in place, so a copy is needed to tell afterwards whether anything
    // changed. A cancelled dialog throws and skips the update.
    const DigitalLineGraphMapLayerOptions before = Options;
    KVGIS_EditMapLayerOptions(DigitalLineGraphMapLayerEditOptionsCallback, Options,
                              "DigitalLineGraphMapLayerEditOptionsCallback", SourceFile);
    if (Options != before)
        UpdateCompiledRules();
}

void KVGIS_DigitalLineGraphMapLayerRef::SetOptions(const DigitalLineGraphMapLayerOptions &options) {
    if (options == Options)
        return;
    // Must be assigned first, since UpdateCompiledRules builds its list from Options.
    Options = options;
    UpdateCompiledRules();
}

void KVGIS_DigitalLineGraphMapLayerRef::UpdateCompiledRules() {
    // The old handles are saved before the list is emptied. Going from files {A, B} to {B, C}, B's
    // compiled object stays held while the new handles are fetched and is found again with its
    // data. A stays held too, until the next change in any layer replaces this list.
    OldCompiledRules() = CompiledRules;
    CompiledRules = {};
    for (int32_t i = 0; i < Options.DLGFiles.GetNumElements(); ++i)
        CompiledRules.Append(DLGCompiledRulesCachedDataManager.GetHandle(
            DLGFileDisplayOptionsSet{Options.DLGFiles[i], Options.MapDisplaySchemeFile, Options.Datum}));
}

// Joins the files' boxes in longitude and latitude and transforms the result once at the end.
KVGIS_BBox
KVGIS_DigitalLineGraphMapLayerRef::GetBoundingBox(const KVGIS_CoordinateSystem &coordinateSystem) const {
    KVGIS_BBox box;
    // Keeps the default-constructed box out of the union; the first usable rectangle replaces it.
    bool started = false;
    for (int32_t i = 0; i < CompiledRules.GetNumElements(); ++i) {
        const DLGCompiledFormattingRules &rules = CompiledRules[i].GetDataset();
        rules.InsureRulesUpToDate();
        const KV_Rectangle<double> r = rules.GetDataset().GetBoundingBox();
        // Skips a file whose box has neither width nor height, as with no data or a single point.
        // A box with width 0 and height 2 still counts.
        if (!(r.width > 0 || r.height > 0))
            continue;
        box = started ? KV_Union(box, r) : r;
        started = true;
    }
    return KVGIS_TransformBoundingBox(box, KVGIS_CreateCoordinateSystem_LongLat(), coordinateSystem);
}

// Handles one stage per call, so the caller must run the stages in turn to get areas below lines
// and lines below points. Within a stage, the files follow the order of the options.
void KVGIS_DigitalLineGraphMapLayerRef::Draw(KVGIS_Canvas &canvas, KVPIC_DrawStageType stage) const {
    const bool wanted = (stage == KVPIC_DrawStage_Areas && Options.ShowAreas) ||
                        (stage == KVPIC_DrawStage_Lines && Options.ShowLines) ||
                        (stage == KVPIC_DrawStage_Points && Options.ShowPoints);
    if (!wanted)
        return;
    const KVGIS_CoordinateSystem longLat = KVGIS_CreateCoordinateSystem_LongLat();
    for (int32_t f = 0; f < CompiledRules.GetNumElements(); ++f) {
        const DLGCompiledFormattingRules &rules = CompiledRules[f].GetDataset();
        rules.InsureRulesUpToDate();
        // Repeated for each file, so that colour, line width and dash pattern left from earlier
        // drawing do not carry over.
        canvas.SetToDefaultGraphicsStateKeepingLayerNames();
        canvas.SetCoordinateSystem(longLat);
        // At a canvas scale of 1:100000 the threshold is 99990: a rule with limit 100000 is drawn,
        // one with limit 50000 is skipped.
        const double threshold = ScaleLimitTolerance * canvas.GetLevelOfDetailScale().GetScaleRatio();
        // Taken in longitude and latitude, the system of the dataset's coordinates, so the overlap
        // tests compare like with like.
        const KVGIS_BBox clip = canvas.GetRoughClippingArea(longLat);
        const KVGIS_DigitalLineGraphFileDataset &dataset = rules.GetDataset();
        if (clip.Overlaps(dataset.GetBoundingBox())) {
            const auto &nodes = dataset.GetNodeInfo();
            const auto &lines = dataset.GetLineInfo();
            const auto &areas = dataset.GetAreaInfo();
            auto drawPoint = [&](const KVGIS_MapDisplaySchemePointRule &rule, const KV_Point<double> &at) {
                if (rule.GetScale() < threshold || !clip.Contains(at))
                    return;
                canvas.SetDrawingColor(rule.GetColor());
                canvas.Draw(rule.GetSymbol(), at, KVPIC_SymbolDrawOptions_QueryCanvasForColor);
            };
            // Takes the style as separate values because line rules and area rules are different
            // types, and an area's outline has a colour getter of its own.
            auto drawLine = [&](double scale, KVR_Color color, double width,
                                const KVPIC_DashLinePattern &pattern, const KVCG_Line &line) {
                if (scale < threshold || !clip.Overlaps(line.GetBoundingBox()))
                    return;
                canvas.SetDrawingColor(color);
                canvas.SetLineWidthInMillimeters(width);
                canvas.SetDashLinePattern(pattern);
                canvas.Draw(line);
            };
            switch (stage) {
            case KVPIC_DrawStage_Points:
                for (int32_t i = 0; i < rules.GetNodes().GetNumElements(); ++i)
                    drawPoint(rules.GetNodes()[i].StyleRule, nodes[rules.GetNodes()[i].Index].Location);
                for (int32_t i = 0; i < rules.GetDegenerateLines().GetNumElements(); ++i) {
                    const auto &e = rules.GetDegenerateLines()[i];
                    // Both ends are the same node, so the start node gives the position; its
                    // number is checked because it may not refer to an existing node.
                    const int32_t node = lines[e.Index].StartNode;
                    if (node >= 0 && node < nodes.GetLength())
                        drawPoint(e.StyleRule, nodes[node].Location);
                }
                break;
            case KVPIC_DrawStage_Lines:
                for (int32_t i = 0; i < rules.GetLines().GetNumElements(); ++i) {
                    const auto &e = rules.GetLines()[i];
                    drawLine(e.StyleRule.GetScale(), e.StyleRule.GetColor(),
                             e.StyleRule.GetWidthInMillimeters(), e.StyleRule.GetDashLinePattern(),
                             lines[e.Index].Coordinates);
                }
                // Drawn after the file's own lines, so an outline covers a line along the same
                // course.
                for (int32_t i = 0; i < rules.GetAreaOutlines().GetNumElements(); ++i) {
                    const auto &e = rules.GetAreaOutlines()[i];
                    drawLine(e.StyleRule.GetScale(), e.StyleRule.GetOutlineColor(),
                             e.StyleRule.GetWidthInMillimeters(), e.StyleRule.GetDashLinePattern(),
                             lines[e.Index].Coordinates);
                }
                break;
            case KVPIC_DrawStage_Areas:
                for (int32_t i = 0; i < rules.GetAreaFills().GetNumElements(); ++i) {
                    const auto &e = rules.GetAreaFills()[i];
                    // Tested before the polygon is assembled from its border lines, which saves
                    // that work for areas hidden at this scale.
                    if (e.StyleRule.GetScale() < threshold)
                        continue;
                    const KVCG_Polygon polygon = areas[e.Index].GetBorderPolygon(lines);
                    if (!clip.Overlaps(polygon.GetBoundingBox()))
                        continue;
                    canvas.SetBrush(KVPIC_Brush(e.StyleRule.GetFillColor(),
                                                static_cast<int32_t>(e.StyleRule.GetFillOpacity())));
                    canvas.Fill(polygon, false);
                }
                break;
            }
        }
        // Puts the canvas back into its projection system for whatever is drawn next. It stands
        // outside the overlap test because the system was changed for skipped files too.
        canvas.SetCoordinateSystem(canvas.GetProjectionCoordinateSystem());
    }
}

// The key names must stay in step with LoadOptionsFrom. PutState writes through this method as
// well, so a change here alters both stored forms.
void KVGIS_DigitalLineGraphMapLayerRef::SaveTo(KV_RegistryFolder *folder) const {
    KV_SetString(folder, "LayerName", Options.LayerName);
    KV_SetFileName(folder, "MapDisplaySchemeFile", Options.MapDisplaySchemeFile);
    KVGIS_SetDatum(folder, "Datum", Options.Datum);
    KV_SetBool(folder, "ShowPoints", Options.ShowPoints);
    KV_SetBool(folder, "ShowLines", Options.ShowLines);
    KV_SetBool(folder, "ShowAreas", Options.ShowAreas);
    KV_Vector<KV_FileName> files = Options.DLGFiles;
    KV_SetSequence<KV_FileName>(folder, "DLGFiles", &KV_SetFileName, files.GetIterator());
}

// Reads into a local object, so a read that throws partway leaves Options untouched.
void KVGIS_DigitalLineGraphMapLayerRef::LoadOptionsFrom(const KV_RegistryFolder *folder) {
    // Supplies the fallbacks: a missing key takes the value of a new layer, not the one this layer
    // has now.
    const DigitalLineGraphMapLayerOptions d;
    DigitalLineGraphMapLayerOptions o;
    o.LayerName = KV_GetString(folder, "LayerName", d.LayerName);
    o.Datum = KVGIS_GetDatum(folder, "Datum", d.Datum);
    o.MapDisplaySchemeFile = KV_GetFileName(folder, "MapDisplaySchemeFile", d.MapDisplaySchemeFile);
    o.ShowPoints = KV_GetBool(folder, "ShowPoints", d.ShowPoints);
    o.ShowLines = KV_GetBool(folder, "ShowLines", d.ShowLines);
    o.ShowAreas = KV_GetBool(folder, "ShowAreas", d.ShowAreas);
    if (!KV_GetSequence<KV_FileName>(folder, "DLGFiles", &KV_GetFileName, KV_FileName(), o.DLGFiles)) {
        // The older form: the names one after another as binary data.
        KV_BinaryStreamParser p = folder->OpenBinaryDataForReading("DLGFiles");
        while (p.IsDataAvailable()) {
            KV_FileName name;
            p >> name;
            o.DLGFiles.Append(name);
        }
    }
    if (o != Options) {
        Options = o;
        UpdateCompiledRules();
    }
}

// After a failed load the layer holds no compiled rules, so Draw paints nothing, and the error
// goes on to the caller.
void KVGIS_DigitalLineGraphMapLayerRef::LoadFrom(const KV_RegistryFolder *folder) {
    try {
        LoadOptionsFrom(folder);
    } catch (...) {
        CompiledRules = {};
        throw;
    }
}

void KVGIS_DigitalLineGraphMapLayerRef::PutState(KV_BinaryStreamFormatter &f) const {
    KV_RegistryFolder folder;
    SaveTo(&folder);
    KV_SaveRegistryFolderToBinaryStream(f, folder);
}

void KVGIS_DigitalLineGraphMapLayerRef::GetState(KV_BinaryStreamParser &p) {
    try {
        KV_RegistryFolder folder;
        KV_LoadRegistryFolderFromBinaryStream(p, folder);
        LoadOptionsFrom(&folder);
    } catch (...) {
        CompiledRules = {};
        throw;
    }
}

// Covers the options only. A change in the contents of a DLG or scheme file does not alter this
// hash; the compiled rules' checksum detects that.
void KVGIS_DigitalLineGraphMapLayerRef::Hash(KV_Hasher &h) const {
    h << Options.LayerName << Options.MapDisplaySchemeFile << Options.Datum
      << static_cast<uint8_t>(Options.ShowPoints) << static_cast<uint8_t>(Options.ShowLines)
      << static_cast<uint8_t>(Options.ShowAreas);
    for (int32_t i = 0; i < Options.DLGFiles.GetNumElements(); ++i)
        h << Options.DLGFiles[i];
}

// --- factory and start-up ---

KVGIS_MapLayer KVGIS_GetDigitalLineGraphMapLayer() {
    return KVGIS_DigitalLineGraphMapLayerTypeInstance.CreateNew();
}

void KVGIS_DigitalLineGraphMapLayer_InitializationServiceCallback(KV_InitializationService::StageType stage) {
    if (stage == KV_InitializationService::Stage_InitializeDefinition)
        KVGIS_MapLayerType::Register(&KVGIS_DigitalLineGraphMapLayerTypeInstance);
    else if (stage == KV_InitializationService::Stage_DeinitializeTranslationUnit)
        OldCompiledRules() = {};
}
