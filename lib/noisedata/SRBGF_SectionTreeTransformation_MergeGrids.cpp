/*
 * Merges a second grid file into a tree by working on a copy and assigning it to the caller's tree
 * at the very end. Transform unites the two defined areas, derives common value limits and builds
 * four remapping rules that the visitor and the warning text share. The visitor first tours the
 * copy, remapping values and collecting names. If no point of the second grid lies on a point of
 * the first, it then tours the second tree and copies its sections in; otherwise the second grid's
 * remaining points are added as one DPAL list.
 */
#include "SRBGF_SectionTreeTransformation_MergeGrids.h"

#include "SRBGF_SectionTreeDataHandle.h"
#include "SRBGF_SectionTreeUtil.h"
#include "SRBGF_SectionTreeUtil_AreaOfInterest.h"
#include "SRBGF_SectionTreeUtil_CoordinateSystem.h"
#include "SRBGF_SectionTreeUtil_GridAnalyses.h"
#include "SRBGF_SectionTreeUtil_GridPointApplicator.h"
#include "SRBGF_SectionUtil.h"

#include "KVCG_PolygonBinOp.h"
#include "KV_StringStream.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace {
// The largest single-precision float, as a double.
constexpr double LargestFloat = 3.4028234663852886e38;

// The lower range is closed below and open above, the upper one open below and closed above, so a
// source's own limits are never remapped. A rule whose two ends are equal matches nothing, and a
// NaN fails the comparisons and stays. Changed is only ever set here, so after a tour it tells
// whether the rule was used at all.
void RemapTransThresholdPoint(double &v, SRBGF_ThresholdRemappingStruct &lower,
                              SRBGF_ThresholdRemappingStruct &upper) {
    if (lower.LowEnd <= v && v < lower.HighEnd) {
        v = lower.NewValue;
        lower.Changed = true;
    }
    if (upper.LowEnd < v && v <= upper.HighEnd) {
        v = upper.NewValue;
        upper.Changed = true;
    }
}

// Values are changed only in sections that belong to the tree being changed, or in fresh copies.
void RemapTransThresholdPoints(SRBGF_Section_GRID &grid, SRBGF_ThresholdRemappingStruct &lower,
                               SRBGF_ThresholdRemappingStruct &upper) {
    // Values are written directly into the array, so the checksum is invalidated here, even if no
    // value turns out to change.
    grid.Imp_InvalidateChecksum();
    for (int32_t i = 0; i < grid.Values.GetNI(); ++i)
        for (int32_t j = 0; j < grid.Values.GetNJ(); ++j)
            RemapTransThresholdPoint(grid.Values(i, j), lower, upper);
}

// Serves the sections whose Values form a single list (SUBG and DPAL). For a GRID, overload
// resolution prefers the non-template function above, which walks rows and columns.
template <class S>
void RemapTransThresholdPoints(S &section, SRBGF_ThresholdRemappingStruct &lower,
                               SRBGF_ThresholdRemappingStruct &upper) {
    section.Imp_InvalidateChecksum();
    for (int32_t k = 0; k < section.Values.GetLength(); ++k)
        RemapTransThresholdPoint(section.Values[k], lower, upper);
}
} // namespace

// The four rules are held by reference: the Changed flags set during the tours are read afterwards
// by the caller, so the rules must outlive the visitor. ENDF belongs to the tree being changed and
// marks where the copies go in.
SRBGF_ReadWriteSectionVisitor_GridMerger::SRBGF_ReadWriteSectionVisitor_GridMerger(
    SRBGF_SectionTree &tree, const KV_String &nameSuffix,
    const KVGIS_CoordinateSystemTransformation &transformation, SRBGF_ThresholdRemappingStruct &firstLower,
    SRBGF_ThresholdRemappingStruct &firstUpper, SRBGF_ThresholdRemappingStruct &secondLower,
    SRBGF_ThresholdRemappingStruct &secondUpper)
    : ENDF(tree.GetENDFSection()), NameSuffix(nameSuffix), FirstLower(firstLower), FirstUpper(firstUpper),
      SecondLower(secondLower), SecondUpper(secondUpper), Transformation(transformation) {}

// A name is taken if the first pass met it. With "A" taken and the suffix " - b", the candidates
// are "A", "A - b", "A - b - 1", "A - b - 2" and so on. The pair is recorded even when the name
// stays the same, because subgrids look their parent up in NameTranslation.
KV_String SRBGF_ReadWriteSectionVisitor_GridMerger::FindTranslatedGridName(const KV_String &name) {
    KV_String result = name;
    if (TakenNames.ContainsKey(result)) {
        result = name + NameSuffix;
        for (int32_t k = 1; TakenNames.ContainsKey(result); ++k) {
            KV_StringStream candidate;
            candidate << name << NameSuffix << " - " << k;
            result = candidate;
        }
    }
    NameTranslation.AddOrUpdate(name, result);
    return result;
}

// In the first pass the sections are the tree's own (the tree was given a body of its own before the
// tour), so their values are changed where they are.
template <class Section, class Adjust>
void SRBGF_ReadWriteSectionVisitor_GridMerger::MergeSection(const Section &section, Adjust adjustCopy) {
    if (FirstPass) {
        RemapTransThresholdPoints(const_cast<Section &>(section), FirstLower, FirstUpper);
        return;
    }
    // The second tree is only read: adjusting and remapping work on the clone. Inserting directly
    // before ENDF keeps the copies in the order of the tour and leaves ENDF behind them.
    auto *copy = static_cast<Section *>(section.Clone(true));
    adjustCopy(*copy);
    RemapTransThresholdPoints(*copy, SecondLower, SecondUpper);
    ENDF.AddAsPreviousSibling(copy);
}

void SRBGF_ReadWriteSectionVisitor_GridMerger::VisitSection_GRID(const SRBGF_Section_GRID &section) {
    if (FirstPass)
        TakenNames.AddOrUpdate(section.Name, 0);
    // This adjustment runs only in the second pass; the first returns from MergeSection before
    // calling it.
    MergeSection(section, [this](SRBGF_Section_GRID &copy) {
        copy.SetName(FindTranslatedGridName(copy.Name));
        copy.Origin = Transformation.Transform(copy.Origin);
    });
}

void SRBGF_ReadWriteSectionVisitor_GridMerger::VisitSection_SUBG(const SRBGF_Section_SUBG &section) {
    if (FirstPass)
        TakenNames.AddOrUpdate(section.Name, 0);
    MergeSection(section, [this](SRBGF_Section_SUBG &copy) {
        // The subgrid's own name is translated first, which also registers it for subgrids that
        // name it as their parent. The parent is then looked up by its old name, so the link
        // follows a parent whose copy was renamed.
        copy.SetName(FindTranslatedGridName(copy.Name));
        // A parent not met earlier in the second tree gets an empty name; walks skip such a subgrid.
        copy.SetParent(NameTranslation[copy.Parent]);
    });
}

void SRBGF_ReadWriteSectionVisitor_GridMerger::VisitSection_DPAL(const SRBGF_Section_DPAL &section) {
    // A point list takes no part in the naming: only its locations are moved, one by one, into the
    // coordinate system of the tree being changed.
    MergeSection(section, [this](SRBGF_Section_DPAL &copy) {
        for (int32_t k = 0; k < copy.Locations.GetLength(); ++k)
            copy.Locations[k] = Transformation.Transform(copy.Locations[k]);
    });
}

KV_String SRBGF_SectionTreeTransformation_MergeGrids::GetName() const {
    return "Merge this grid with grid from " + (SecondGridFileName.HasBase()
                                                    ? SecondGridFileName.GetShortestPathName()
                                                    : KV_String("another grid file"));
}

namespace {
// The range of valid values of one source. A null GTSH means that Low and High are the extremes of
// the grid points instead of stated limits. The pointer refers into the tree it was found in, so
// it must not be used once that tree is replaced.
struct SourceLimits {
    const SRBGF_Section_GTSH *GTSH;
    double Low, High;
};

SourceLimits GetSourceLimits(const SRBGF_SectionTree &tree) {
    if (const SRBGF_Section_GTSH *g = SRBGF_SectionTreeUtil_FindSection_GTSH(tree))
        return SourceLimits{g, g->MinimumValidValue, g->MaximumValidValue};
    const SRBGF_SectionTreeUtil_ExtremeGridPointsStruct e = SRBGF_SectionTreeUtil_FindExtremeGridPoints(tree);
    return SourceLimits{nullptr, e.Minimum, e.Maximum};
}

// The GTSH pointer alone chooses the wording; the numbers come from Low and High in both cases.
void WriteSectionThresholdSummay(KV_TextStreamFormatter &out, const char *word, const SourceLimits &limits) {
    if (limits.GTSH) {
        out << "The " << word << " grid had a GTSH section that specified limits " << nl;
        out << "of " << limits.Low << " and " << limits.High << " on the value of valid grid points." << nl;
    } else {
        out << "The " << word << " grid did not have a GTSH section, so all of its grid" << nl;
        out << "points were considered valid.  These grid points had values" << nl;
        out << "between " << limits.Low << " and " << limits.High << "." << nl;
    }
    out << nl;
}

// Writes nothing for a rule that moved no value. The flag picks comparison signs that match
// RemapTransThresholdPoint: a lower rule from 30 to 40 reads ">= 30 and < 40", an upper rule from
// 90 to 100 reads "> 90 and <= 100".
void WriteRemappingSummary(KV_TextStreamFormatter &out, const char *word,
                           const SRBGF_ThresholdRemappingStruct &rule, bool lower) {
    if (!rule.Changed)
        return;
    out << "In the " << word << " grid, all grid points with values " << (lower ? ">=" : ">") << " "
        << rule.LowEnd << " and " << nl;
    out << (lower ? "<" : "<=") << " " << rule.HighEnd << " have been set to " << rule.NewValue << "." << nl;
    out << nl;
}

// Two data points at most this far apart, in metres, lie at one place: a merge keeps only one of them.
constexpr double SamePointSeparationInMeters = 1.0;

// The valid points of the tree being changed, located in its standard Cartesian system and filed in
// square cells of the same-point separation, so that a twin is found among the nine cells around a
// place.
class PointPlaces {
public:
    // The whole index is built here: the walk calls back into BeginGrid and AddPoint on this
    // object, and later lookups only read Cells.
    PointPlaces(const SRBGF_SectionTree &tree, const KVGIS_CoordinateSystem &cartesian)
        : Cartesian(cartesian) {
        SRBGF_SectionTreeUtil_ApplyToGridPoints(
            tree, SRBGF_ConstGridInfoStructFunctor(this, &PointPlaces::BeginGrid),
            SRBGF_ConstGridPointInfoStructFunctor(this, &PointPlaces::AddPoint));
    }
    bool HasPointNear(const KV_Point<double> &p) const {
        const int64_t ci = Cell(p.x), cj = Cell(p.y);
        // Cells are as wide as the separation, so two points within it differ by at most one cell
        // along each axis. For example x = 4.9 and x = 5.2 fall in cells 4 and 5. The cells only
        // narrow the search; the distance test decides, and exactly 1 m still counts as the same
        // place.
        for (int64_t di = -1; di <= 1; ++di)
            for (int64_t dj = -1; dj <= 1; ++dj) {
                const auto found = Cells.find(Key(ci + di, cj + dj));
                if (found == Cells.end())
                    continue;
                for (const KV_Point<double> &q : found->second)
                    if (KV_Distance(p, q) <= SamePointSeparationInMeters)
                        return true;
            }
        return false;
    }

private:
    void BeginGrid(const SRBGF_GridInfoStruct &info) {
        // AddPoint relies on this transformation, so a grid has to be announced before its points
        // arrive.
        ToCartesian = KVGIS_GetTransformation(info.CoordinateSystem, Cartesian);
    }
    void AddPoint(const SRBGF_GridPointInfoStruct &point) {
        const KV_Point<double> p = ToCartesian.Transform(point.Location);
        Cells[Key(Cell(p.x), Cell(p.y))].push_back(p);
    }
    static int64_t Cell(double v) {
        // Rounding down keeps the cells equally wide across zero: -0.5 goes to cell -1 and 0.5 to
        // cell 0. A plain cast would put both in cell 0.
        return static_cast<int64_t>(std::floor(v / SamePointSeparationInMeters));
    }
    static uint64_t Key(int64_t i, int64_t j) {
        // The column index takes the high half and the row index the low half; the mask stops the
        // sign bits of a negative j from spilling into the half of i. Indexes beyond 32 bits can
        // share a key, which merely puts their points in one list, where HasPointNear still
        // compares distances.
        return (static_cast<uint64_t>(i) << 32) ^ (static_cast<uint64_t>(j) & 0xffffffffu);
    }

    KVGIS_CoordinateSystem Cartesian;
    KVGIS_CoordinateSystemTransformation ToCartesian;
    std::unordered_map<uint64_t, std::vector<KV_Point<double>>> Cells;
};

// The second grid's valid points, split into those with a twin in the tree being changed and the
// others, which are kept located in that tree's coordinate system.
struct SecondPointsSplit {
    // Keeps a reference to the index of the first grid's points, which must therefore outlive this
    // object. Points of the second grid are compared with that index only, not with one another.
    SecondPointsSplit(const PointPlaces &first, const KVGIS_CoordinateSystem &cartesian,
                      const KVGIS_CoordinateSystem &target)
        : First(first), Cartesian(cartesian), Target(target) {}

    const PointPlaces &First;
    KVGIS_CoordinateSystem Cartesian, Target;
    KVGIS_CoordinateSystemTransformation ToCartesian{}, ToTarget{};
    int32_t NumTwins = 0;
    std::vector<KV_Point<double>> Locations;
    std::vector<double> Values;

    void BeginGrid(const SRBGF_GridInfoStruct &info) {
        // Two transformations are needed per grid: distances are measured in the Cartesian system,
        // while the points kept are stored in the target system.
        ToCartesian = KVGIS_GetTransformation(info.CoordinateSystem, Cartesian);
        ToTarget = KVGIS_GetTransformation(info.CoordinateSystem, Target);
    }
    void AddPoint(const SRBGF_GridPointInfoStruct &point) {
        if (First.HasPointNear(ToCartesian.Transform(point.Location))) {
            ++NumTwins;
            return;
        }
        // Locations and Values grow together, so one index names the same point in both.
        Locations.push_back(ToTarget.Transform(point.Location));
        Values.push_back(point.Value);
    }
};

KV_String MergeLongDescription(const KV_String &path) {
    KV_StringStream s;
    s << "This grid was modified by merging its grid points with the grid" << nl;
    s << "points from the file '" << path << "'." << nl;
    s << "Merging refers to taking the grid points from two sources and creating a" << nl;
    s << "single grid from them, consisting of the points from both source grids." << nl << nl;
    s << SRBGF_SectionUtil_GetOperationPerformanceDescription();
    return s;
}
} // namespace

void SRBGF_SectionTreeTransformation_MergeGrids::Transform(SRBGF_SectionTree &tree) {
    KV_ProgressReportService_Task task("Merging two grids", 0, 0);
    const SRBGF_SectionTree second = SRBGF_GetSectionTreeOfNamedFile(SecondGridFileName);
    task.Update();
    // Merging a tree with an equal one changes nothing and leaves no entry in the source history.
    if (second == tree)
        return;

    // Everything below changes only this copy, put in place when the merge is complete.
    SRBGF_SectionTree work = tree;
    const SRBGF_SectionTree &original = tree;
    const SRBGF_Section_SORC *secondSource = SRBGF_SectionTreeUtil_FindSection_SORC(second);
    const KV_String path = SecondGridFileName.GetAbsolutePathName();
    // The new history record carries a clone of the second file's own SORC section, if it has one.
    // The pointer is kept because the warnings written further down are attached to this record.
    SRBGF_Section_SORC *record = SRBGF_SectionTreeUtil_RecordSectionTreeModification(
        work, "Merge", "Merged with grid " + path, MergeLongDescription(path),
        secondSource ? secondSource->Clone(true) : nullptr);

    const KVGIS_CoordinateSystem c1 = SRBGF_SectionTreeUtil_GetSectionTreeCoordinateSystem(original);
    const KVGIS_CoordinateSystem s = SRBGF_SectionTreeUtil_GetStandardCartesianCoordinateSystem(original);
    const KVGIS_CoordinateSystem c2 = SRBGF_SectionTreeUtil_GetSectionTreeCoordinateSystem(second);
    const KVCG_Polygon area1 = SRBGF_SectionTreeUtil_GetDefinedAreaPolygon(original);
    task.Update();
    const KVCG_Polygon area2 = SRBGF_SectionTreeUtil_GetDefinedAreaPolygon(second);
    task.Update();
    // The two areas may be given in different coordinate systems, so both are brought into the
    // first tree's standard Cartesian system to be united, and the result goes back to c1.
    const KVCG_Polygon united = KVCG_Union(KVGIS_Transform(area1, c1, s), KVGIS_Transform(area2, c2, s), 0);
    task.Update();
    SRBGF_SectionTreeUtil_SetDefinedAreaPolygon(work, KVGIS_Transform(united, s, c1));

    const SourceLimits first = GetSourceLimits(original);
    const SourceLimits other = GetSourceLimits(second);
    // The common range spans both sources. The factor 0.9998 leaves room for the step outside the
    // limits taken below: 0.9998 times 1.0001 is about 0.9999, still within single precision.
    const double low = std::max(-0.9998 * LargestFloat, std::min(first.Low, other.Low));
    const double high = std::min(0.9998 * LargestFloat, std::max(first.High, other.High));
    // If neither source states limits, the merged tree is not given any.
    if (first.GTSH || other.GTSH)
        SRBGF_SectionTreeUtil_GridThresholds_Set(work, low, high);
    // The step is relative to the limit but never below 0.0001, so a limit of 0 still gets a
    // replacement value that lies outside the range.
    const double eLow = 0.0001 * std::max(1.0, std::fabs(low));
    const double eHigh = 0.0001 * std::max(1.0, std::fabs(high));
    // With first limits 40 to 90 and second limits 30 to 100, the merged range is 30 to 100. An
    // undefined 35 in the first grid would now count as valid, so it becomes 29.997, and a 95
    // becomes 100.01. The second grid's rules run from 30 to 30 and from 100 to 100 and match
    // nothing.
    SRBGF_ThresholdRemappingStruct firstLower{low, first.Low, low - eLow, false};
    SRBGF_ThresholdRemappingStruct firstUpper{first.High, high, high + eHigh, false};
    SRBGF_ThresholdRemappingStruct secondLower{low, other.Low, low - eLow, false};
    SRBGF_ThresholdRemappingStruct secondUpper{other.High, high, high + eHigh, false};

    SRBGF_ReadWriteSectionVisitor_GridMerger merger(work, " - " + SecondGridFileName.GetBase(),
                                                    KVGIS_GetTransformation(c2, c1), firstLower, firstUpper,
                                                    secondLower, secondUpper);
    // The first pass changes the sections it is shown: asking for the changeable iterator gives the
    // copy a body of its own first, so the caller's tree is never among them.
    work.GetPrimarySectionIterator();
    work.TourTopLevelSections(static_cast<SRBGF_ReadOnlySectionVisitor &>(merger));
    task.Update();
    // Where points of the second grid lie on points of this one, copying its grids would give two
    // values at one place (two grids of one lattice would double every node). This grid's value is
    // kept there, and the second grid's other valid points are carried over as one list of points.
    const PointPlaces firstPlaces(original, s);
    SecondPointsSplit split(firstPlaces, s, c1);
    SRBGF_SectionTreeUtil_ApplyToGridPoints(
        second, SRBGF_ConstGridInfoStructFunctor(&split, &SecondPointsSplit::BeginGrid),
        SRBGF_ConstGridPointInfoStructFunctor(&split, &SecondPointsSplit::AddPoint));
    // A single twin is enough to choose the point list over copying whole sections.
    if (split.NumTwins == 0) {
        // Copying has to wait until the first pass is over, because new names are checked against
        // the names it collected.
        merger.SetFirstPass(false);
        second.TourTopLevelSections(merger);
    } else {
        // May be 0, when every valid point of the second grid has a twin: no DPAL section is added
        // then, but the warning is still written. On this branch the visitor never tours the
        // second tree, so secondLower and secondUpper stay unchanged.
        const int32_t n = static_cast<int32_t>(split.Locations.size());
        if (n > 0) {
            KV_Array<KV_Point<double>> locations(n);
            KV_Array<double> values(n);
            for (int32_t k = 0; k < n; ++k) {
                locations[k] = split.Locations[k];
                values[k] = split.Values[k];
            }
            work.AddBeforeENDFSection(new SRBGF_Section_DPAL(n, locations, values));
        }
        KV_StringStream text;
        text << "Grid points at the same place were merged into one." << nl << nl;
        text << split.NumTwins << " grid points of the second grid lay within " << SamePointSeparationInMeters
             << " m of grid points of the first grid." << nl;
        text << "The first grid's values were kept at those places and the second grid's" << nl;
        text << "were left out; its other " << n << " valid grid points were added as a list of points."
             << nl;
        record->AddAsLastChild(new SRBGF_Section_WARN(text));
    }
    task.Update();

    SRBGF_SectionTreeUtil_IssueDifferentMetricsWarningIfNecessary(work, second);
    // One rule that moved a value is enough for the warning; the summaries of unused rules come
    // out empty.
    if (firstLower.Changed || firstUpper.Changed || secondLower.Changed || secondUpper.Changed) {
        KV_StringStream text;
        text << "Some grid points have had their values changed." << nl << nl;
        text << "One or both of the original grids being merged contained undefined" << nl;
        text << "grid points (ie, grid points with values below or above the limits" << nl;
        text << "specified by a GTSH Grid Threshold section in the grid file)." << nl;
        text << "Some of these grid points have had their values changed so that" << nl;
        text << "they lie outside of the grid threshold of the new grid file." << nl << nl;
        WriteSectionThresholdSummay(text, "first", first);
        WriteSectionThresholdSummay(text, "second", other);
        text << "The new, merged grid has been given a GTSH section that specifies"
             << " limits " << nl;
        text << "of " << low << " and " << high << " on the value of valid grid points." << nl << nl;
        WriteRemappingSummary(text, "first", firstLower, true);
        WriteRemappingSummary(text, "first", firstUpper, false);
        WriteRemappingSummary(text, "second", secondLower, true);
        WriteRemappingSummary(text, "second", secondUpper, false);
        record->AddAsLastChild(new SRBGF_Section_WARN(text));
    }
    // Must stay last: original is a reference to this same tree, and the GTSH pointer in first
    // refers into it, so reading from either has to be finished.
    tree = work;
}
