/*
 * Turns a set of plot options and the grid file they name into what a drawing needs: contour
 * levels and polygons, a color gradient image, a projection and the home view area. Results are
 * computed on first request and kept behind validity flags, which InvalidateCaches drops together
 * when the options are opened for writing or the grid's data changes. The getters chain: automatic
 * contour levels need the extreme grid values, which need the grid tree, which needs the resolved
 * file name. They are const yet write these caches, so one plot must not be read from two threads
 * at once.
 */
#include "Lumara_Plot.h"

#include "KVCG_PolygonBinOp.h"
#include "KVGIS_ContinuousLongitudes.h"
#include "KVGIS_CoordinateSystemInputToken.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_FieldGradientImage.h"
#include "KVGIS_MapLayerList.h"
#include "KV_Assert.h"
#include "KV_ErrorReport.h"
#include "KV_Exception.h"
#include "KV_FileUtils.h"
#include "KV_Format.h"
#include "KV_MD4.h"
#include "KV_ProgressReportService.h"
#include "KV_ToString.h"
#include "SRBGF_SectionTreeUtil.h"
#include "SRBGF_SectionTreeUtil_AreaOfInterest.h"
#include "SRBGF_SectionTreeUtil_CoordinateSystem.h"
#include "SRBGF_SectionTreeUtil_GridAnalyses.h"
#include "SRBGF_SectionTreeUtil_GridScalarField.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

namespace {
constexpr const char *SourceName = "Lumara_Plot";
// Grid handles report a read error and go on with an empty grid (1), and report a missing file
// unless it carries the default name (2).
constexpr uint32_t GridLoadOptions = 3;
} // namespace

// In batch mode the title and text are folded into a single line on standard output, so that a
// notice stays one message among the run's output. Otherwise the same pair goes to the error
// reporter at warning level.
void Lumara_TellNotice(const KV_String &title, const KV_String &text) {
    if (KV_AreInBatchErrorMode())
        KV_WriteStandardOutputLine(KV_ErrorAsOneLine(KV_Exception("Note", title + ": " + text)));
    else
        KV_ReportError(title, text, KV_ReportErrorLevel_Warning);
}

LumaraPlot::LumaraPlot() {
    Initialize();
}

// The caches are copied together with their flags, so that a copy of a plot does not have to load
// its grid or work out its levels again. The two reported checksums come along too, which keeps
// the copy from repeating a warning already given for the same options. A member that a copy must
// share needs a line both here and in the assignment operator.
LumaraPlot::LumaraPlot(const LumaraPlot &other)
    : PlotOptionsSet(other.PlotOptionsSet), KeptFileParts(other.KeptFileParts),
      RelativeFileNames(other.RelativeFileNames), GridNamedByFile(other.GridNamedByFile),
      UnknownFilePartDescriptions(other.UnknownFilePartDescriptions),
      DefaultedKeyDescriptions(other.DefaultedKeyDescriptions),
      ValuesReadAtDefaultsDescriptions(other.ValuesReadAtDefaultsDescriptions),
      SectionTreeHandleCache(other.SectionTreeHandleCache),
      SectionTreeHandleCacheValid(other.SectionTreeHandleCacheValid),
      ContourLevelsCache(other.ContourLevelsCache),
      AreAnyContourLevelsDefinedCache(other.AreAnyContourLevelsDefinedCache),
      LowestContourLevelCache(other.LowestContourLevelCache),
      ContourLevelsCacheValid(other.ContourLevelsCacheValid), MinGridValueCache(other.MinGridValueCache),
      MaxGridValueCache(other.MaxGridValueCache),
      ExtremeGridValuesCacheValid(other.ExtremeGridValuesCacheValid),
      FieldGradientRastorImageCache(other.FieldGradientRastorImageCache),
      FieldGradientRastorImageCacheValid(other.FieldGradientRastorImageCacheValid),
      FieldGradientRastorImageInputsChecksum(other.FieldGradientRastorImageInputsChecksum),
      ChecksumCache(other.ChecksumCache), ChecksumCacheValid(other.ChecksumCacheValid),
      ReportedLevelSettingsChecksum(other.ReportedLevelSettingsChecksum),
      ReportedGridPointSettingsChecksum(other.ReportedGridPointSettingsChecksum) {
    // The data-changed callback is bound to one object's address, so the copy needs its own
    // binding. Without it a change of the grid would not reach the copy's caches.
    Initialize();
}

LumaraPlot &LumaraPlot::operator=(const LumaraPlot &other) {
    if (this == &other)
        return *this;
    PlotOptionsSet = other.PlotOptionsSet;
    KeptFileParts = other.KeptFileParts;
    RelativeFileNames = other.RelativeFileNames;
    GridNamedByFile = other.GridNamedByFile;
    UnknownFilePartDescriptions = other.UnknownFilePartDescriptions;
    DefaultedKeyDescriptions = other.DefaultedKeyDescriptions;
    ValuesReadAtDefaultsDescriptions = other.ValuesReadAtDefaultsDescriptions;
    // The handle's assignment keeps this plot's own data-changed binding.
    SectionTreeHandleCache = other.SectionTreeHandleCache;
    // The flags are assigned after the handle. Should assigning the handle fire this plot's
    // data-changed callback, the flags which that drops are set again from the other plot here and
    // below.
    SectionTreeHandleCacheValid = other.SectionTreeHandleCacheValid;
    ContourLevelsCache = other.ContourLevelsCache;
    AreAnyContourLevelsDefinedCache = other.AreAnyContourLevelsDefinedCache;
    LowestContourLevelCache = other.LowestContourLevelCache;
    ContourLevelsCacheValid = other.ContourLevelsCacheValid;
    MinGridValueCache = other.MinGridValueCache;
    MaxGridValueCache = other.MaxGridValueCache;
    ExtremeGridValuesCacheValid = other.ExtremeGridValuesCacheValid;
    FieldGradientRastorImageCache = other.FieldGradientRastorImageCache;
    FieldGradientRastorImageCacheValid = other.FieldGradientRastorImageCacheValid;
    FieldGradientRastorImageInputsChecksum = other.FieldGradientRastorImageInputsChecksum;
    ChecksumCache = other.ChecksumCache;
    ChecksumCacheValid = other.ChecksumCacheValid;
    ReportedLevelSettingsChecksum = other.ReportedLevelSettingsChecksum;
    ReportedGridPointSettingsChecksum = other.ReportedGridPointSettingsChecksum;
    return *this;
}

void LumaraPlot::Initialize() {
    // The handle calls back when the grid's data changes, which is how an edit made elsewhere to a
    // shared grid makes the levels, extremes, image and checksum of this plot stale.
    SectionTreeHandleCache.SetDataChangedCallback(KV_Functor<void>(this, &LumaraPlot::InvalidateCaches));
    FieldGradientRastorImageInputsChecksum.SetToNull();
}

// Only the flags are dropped; the old values stay in place. Two of them are still of use: the grid
// handle, which is kept if the file name turns out the same, and the gradient image, which is kept
// if its inputs hash to the same digest. A new cache with a flag must be added here, or it will
// outlive changes to the options and the grid.
void LumaraPlot::InvalidateCaches() const {
    SectionTreeHandleCacheValid = false;
    ContourLevelsCacheValid = false;
    ExtremeGridValuesCacheValid = false;
    FieldGradientRastorImageCacheValid = false;
    ChecksumCacheValid = false;
}

void LumaraPlot::SetOptionsToDefaultValues() {
    // The checksum before and after tells whether the reset changed anything. A plot already at
    // its defaults keeps its caches and need not compute them again.
    const KV_UID before = PlotOptionsSet.GetChecksum();
    PlotOptionsSet.SetToDefaultValues();
    if (PlotOptionsSet.GetChecksum() != before)
        InvalidateCaches();
}

LumaraPlotOptionsSet &LumaraPlot::AccessPlotOptionsSet_ReadWrite() {
    // The caches are dropped when the reference is handed out, before the caller has written
    // anything. The caller must therefore finish its changes before calling a getter of the plot:
    // a getter in between fills its cache from the half-changed options, and a later write through
    // the same reference would not drop it again.
    InvalidateCaches();
    return PlotOptionsSet;
}

void LumaraPlot::ValidateSectionTreeHandleCache() const {
    KV_Assert(!SectionTreeHandleCacheValid, SourceName);
    SectionTreeHandleCacheValid = true;
    // The name in the options is resolved to an absolute path first, since that is what the
    // handle's own file name is compared with. The flag falls with every change of the options,
    // even one of a color, so this comparison is what spares the grid from being taken up anew
    // each time.
    const KV_FileName name =
        KV_FileUtils::StandardSearchForAbsolutePath(PlotOptionsSet.GetPrimaryGridFilename(), "", "", ';');
    // The grid the plot holds already stays, shared or its own copy of the file; a grid the plot
    // takes up anew is the file's, or the open grid where it has unsaved changes and the user
    // chooses so. Assignment keeps the handle's data-changed binding to this plot.
    if (SectionTreeHandleCache.IsNotNull() && SectionTreeHandleCache.GetFileName() == name)
        return;
    SectionTreeHandleCache = SRBGF_GetSectionTreeHandleOfNamedFile(name, GridLoadOptions);
}

SRBGF_SectionTreeHandle LumaraPlot::GetSectionTreeHandle() const {
    if (!SectionTreeHandleCacheValid)
        ValidateSectionTreeHandleCache();
    return SectionTreeHandleCache;
}

const SRBGF_SectionTree &LumaraPlot::AccessPrimaryGridSectionTree_ReadOnly() const {
    if (!SectionTreeHandleCacheValid)
        ValidateSectionTreeHandleCache();
    if (SectionTreeHandleCache.IsNull()) {
        // A plot without a grid answers one shared empty tree, so callers get a valid reference
        // and test the tree itself for null, as IsPrimaryGridNull does. For a loaded grid the
        // reference comes from the cached handle, so it should be fetched again after the options
        // change rather than kept.
        static const SRBGF_SectionTree none;
        return none;
    }
    return SectionTreeHandleCache.AccessData_ReadOnly();
}

bool LumaraPlot::IsPrimaryGridNull() const {
    return AccessPrimaryGridSectionTree_ReadOnly().IsNull();
}

KV_String LumaraPlot::GetGridMetricType() const {
    // The metric's name and unit come from the grid's MTRC section. A grid without that section,
    // or a plot without a grid, gives an empty string and no error.
    const SRBGF_Section_MTRC *m =
        SRBGF_SectionTreeUtil_FindSection_MTRC(AccessPrimaryGridSectionTree_ReadOnly());
    return m ? m->MetricName : KV_String();
}

KV_String LumaraPlot::GetGridMetricUnit() const {
    const SRBGF_Section_MTRC *m =
        SRBGF_SectionTreeUtil_FindSection_MTRC(AccessPrimaryGridSectionTree_ReadOnly());
    return m ? m->Units : KV_String();
}

KV_String LumaraPlot::GetGridShortDescription() const {
    return SRBGF_SectionTreeUtil_GetGridShortDescription(AccessPrimaryGridSectionTree_ReadOnly());
}

KV_String LumaraPlot::GetGridLongDescription() const {
    return SRBGF_SectionTreeUtil_GetGridLongDescription(AccessPrimaryGridSectionTree_ReadOnly());
}

namespace {
// The value on the decimal grid of a millionth of the step between levels when it lies within a
// rounding error of it: a level made as a sum of steps (lowest + 3 x 0.1) carries the binary
// rounding of each term, which would show in every label and export as 0.30000000000000004 or
// 3.55271E-15. A level that is no such decimal (a third of a step) keeps its value.
double RoundNumberOfLevel(double value, double step) {
    // The negated comparison also catches a step that is not a number. Such a step, or an infinite
    // value, has no decimal grid to round to.
    if (!(step > 0) || !std::isfinite(step) || !std::isfinite(value))
        return value;
    // The exponent is that of the step's leading digit less six. For a step of 0.2 it is -1 - 6 =
    // -7, so a level of 0.6000000000000001 is multiplied by 1e7, rounded to 6000000 and divided
    // again, giving 0.6.
    const int32_t exponent = static_cast<int32_t>(std::floor(std::log10(step))) - 6;
    // The power is taken of the positive exponent and then divided by when the exponent is
    // negative. 1e7 is exact in binary while 1e-7 is not, and multiplying by the latter would
    // bring back the rounding error being removed.
    const double unit = std::pow(10.0, std::abs(exponent));
    const double rounded = exponent < 0 ? std::round(value * unit) / unit : std::round(value / unit) * unit;
    // The tolerance is far finer than the decimal grid, which tells noise from a real difference.
    // With a step of 1/3 the level 0.333333333 would round to 0.3333333, off by about 3e-8 against
    // a tolerance of about 3e-10, so it stays as it is.
    return std::fabs(rounded - value) <= 1e-9 * step ? rounded : value;
}
} // namespace

// Appends the levels in rising order, each primary followed by the secondaries up to the next one.
// From 0 to 10 by 2 with one secondary there are five steps, hence six primaries and five
// secondaries: 0, 1, 2 and so on to 10. The count must have been checked before, since nothing
// here limits the length of the list.
void LumaraPlot::ComputeLevels(double lowest, double highest, double spacing, int32_t numSecondary,
                               KV_List<ContourLevelInfoType> &levels) {
    // The factor lets the highest level in despite rounding.
    const double steps = std::floor((highest - lowest) * 1.000001 / spacing);
    // Written as a negation so that a result that is not a number ends here too. A highest level
    // below the lowest gives negative steps and so no levels, without an error.
    if (!(steps >= 0))
        return;
    const auto count = static_cast<int32_t>(steps);
    const double secondarySpacing = spacing / (numSecondary + 1);
    for (int32_t i = 0; i <= count; ++i) {
        // Each primary is computed from its index and not by adding to the one before, so rounding
        // errors do not build up along a long list.
        const double primary = i * spacing + lowest;
        levels.AddToTail(ContourLevelInfoType(RoundNumberOfLevel(primary, secondarySpacing),
                                              LumaraPlotOptionsSet::GetContourStyleID_Primary()));
        // Secondaries lie only between two primaries, so none follow the last one, even if the
        // highest level would leave room for them.
        if (i < count)
            for (int32_t j = 1; j <= numSecondary; ++j)
                levels.AddToTail(
                    ContourLevelInfoType(RoundNumberOfLevel(primary + j * secondarySpacing, secondarySpacing),
                                         LumaraPlotOptionsSet::GetContourStyleID_Secondary()));
    }
}

KV_String LumaraPlot::FindTooManyAutomaticLevels(int32_t numPrimary, int32_t numSecondary) {
    // Both counts are widened before the arithmetic, since two large 32-bit settings would
    // overflow in the product. Ten primaries with four secondaries count as 10 x 5 = 50 levels;
    // the figure is an estimate, as the automatic method rounds its spacing and may make a few
    // more or fewer primaries.
    const int64_t levels = int64_t(numPrimary) * (int64_t(numSecondary) + 1);
    if (levels <= MaxContourLevelSteps)
        return KV_String();
    return KV_Format(
        "About {$1} primary contour levels with {$2} secondary levels between each make about {$3} "
        "levels, more than {$4}.",
        numPrimary, numSecondary, KV_ToString(levels), MaxContourLevelSteps);
}

KV_String LumaraPlot::FindTooManyManualLevels(double lowest, double highest, double spacing,
                                              int32_t numSecondary) {
    // The steps stay a floating point number until they are known to be small. A tiny spacing or a
    // huge range can give a quotient beyond any integer type, even infinity, and is refused here
    // before a cast.
    const double steps = (highest - lowest) / spacing;
    if (steps > MaxContourLevelSteps)
        return KV_Format("The primary contour levels from {$1} to {$2} by {$3} are more than {$4} levels.",
                         lowest, highest, spacing, MaxContourLevelSteps);
    // Counts every level but the lowest, which the message adds back. From 0 to 10 by 2 with one
    // secondary that is 5 x 2 = 10, reported as 11. A highest level below the lowest gives a
    // negative number and passes, since it makes no levels at all.
    const double levels = std::floor(steps) * (double(numSecondary) + 1);
    if (levels <= MaxContourLevelSteps)
        return KV_String();
    return KV_Format(
        "The primary contour levels from {$1} to {$2} by {$3} with {$4} secondary levels between each "
        "make {$5} levels, more than {$6}.",
        lowest, highest, spacing, numSecondary, KV_ToString(int64_t(levels) + 1), MaxContourLevelSteps);
}

KV_String LumaraPlot::FindTooManyExactLevels(int64_t numLevels) {
    if (numLevels <= MaxContourLevelSteps)
        return KV_String();
    return KV_Format("The exact contour levels (\"{$1}\") list {$2} levels, more than {$3}.",
                     TESSAM_PlotKey_ManualExactLevels, KV_ToString(numLevels), MaxContourLevelSteps);
}

// Answers why the current level settings cannot be used, or an empty string when they can.
// ValidateContourLevelsCache computes levels only after an empty answer, so the routines that make
// them lean on the checks here: a positive finite spacing, a bounded number of levels and lists
// that parse. A new levels method needs its checks here as well as its case there.
KV_String LumaraPlot::FindUnusableLevelSettings() const {
    const LumaraPlotOptionsSet &o = PlotOptionsSet;
    // Bounds the secondaries by themselves, before they enter a product with the primaries.
    // Settings with few or no primary steps would otherwise pass with an enormous secondary count.
    const auto usableSecondaries = [](int32_t n) { return n <= MaxContourLevelSteps; };
    switch (o.GetContourLevelsMethod()) {
    case LumaraPlotOptionsSet::ContourLevelsMethod_Automatic:
        if (!LumaraPlotOptionsSet::ContourLevels_Automatic_NumPrimaryLevelsLimits.Contain(
                o.GetContourLevels_Automatic_NumPrimaryLevels()))
            return KV_Format("The number of primary contour levels, {$1}, is not between {$2} and {$3}.",
                             o.GetContourLevels_Automatic_NumPrimaryLevels(),
                             LumaraPlotOptionsSet::ContourLevels_Automatic_NumPrimaryLevelsLimits.Lowest,
                             LumaraPlotOptionsSet::ContourLevels_Automatic_NumPrimaryLevelsLimits.Highest);
        if (!usableSecondaries(o.GetContourLevels_Automatic_NumSecondaryLevels()))
            return KV_Format("The number of secondary contour levels, {$1}, is above {$2}.",
                             o.GetContourLevels_Automatic_NumSecondaryLevels(), MaxContourLevelSteps);
        return FindTooManyAutomaticLevels(o.GetContourLevels_Automatic_NumPrimaryLevels(),
                                          o.GetContourLevels_Automatic_NumSecondaryLevels());
    case LumaraPlotOptionsSet::ContourLevelsMethod_Manual: {
        const double lowest = o.GetContourLevels_Manual_LowestPrimaryLevel();
        const double highest = o.GetContourLevels_Manual_HighestPrimaryLevel();
        const double spacing = o.GetContourLevels_Manual_PrimaryLevelSpacing();
        // Checked before the spacing and the counts, as the arithmetic on the range means nothing
        // with an infinite or undefined end.
        if (!std::isfinite(lowest) || !std::isfinite(highest))
            return KV_String("The lowest or highest primary contour level is not a number.");
        if (!(spacing > 0) || !std::isfinite(spacing))
            return KV_Format("The primary contour level spacing, {$1}, is not a positive number.", spacing);
        if (!usableSecondaries(o.GetContourLevels_Manual_NumSecondaryLevels()))
            return KV_Format("The number of secondary contour levels, {$1}, is above {$2}.",
                             o.GetContourLevels_Manual_NumSecondaryLevels(), MaxContourLevelSteps);
        return FindTooManyManualLevels(lowest, highest, spacing,
                                       o.GetContourLevels_Manual_NumSecondaryLevels());
    }
    case LumaraPlotOptionsSet::ContourLevelsMethod_ManualExact: {
        // Counted before any list is read, so that a list of a million levels is refused at once.
        int64_t count = 0;
        for (auto *l = o.GetContourLevels_ManualExact_Levels().GetHead(); l; l = l->Next)
            count += LumaraPlotOptionsSet::CountNumberListItems(l->Value.Levels);
        if (const KV_String tooMany = FindTooManyExactLevels(count); !tooMany.IsEmpty())
            return tooMany;
        // Every list is parsed here only to see whether it can be; the values are thrown away and
        // parsed again by ComputeExactLevels. That keeps a faulty row from surfacing as an
        // exception in the middle of a drawing.
        for (auto *l = o.GetContourLevels_ManualExact_Levels().GetHead(); l; l = l->Next) {
            try {
                const KV_List<double> values = LumaraPlotOptionsSet::ParseNumberList(l->Value.Levels);
                for (auto *v = values.GetHead(); v; v = v->Next)
                    if (!std::isfinite(v->Value))
                        return KV_Format(
                            "The contour level list \"{$1}\" holds a value that is not a number.",
                            l->Value.Levels);
            } catch (const KV_Exception &e) {
                // The reason without the example of a valid list that follows it.
                const KV_String why = e.GetDescription();
                // Only the first line of the description is quoted. A description without a line
                // break is taken whole, as there is no index to cut at.
                const int32_t line = why.FindIndexOfFirstOccurrence('\n');
                return KV_Format("The contour level list \"{$1}\" cannot be read: {$2}", l->Value.Levels,
                                 line == KV_NoMatch ? why : why.Left(line));
            }
        }
        return KV_String();
    }
    }
    return KV_String();
}

bool LumaraPlot::AreGridPointSettingsUsable() const {
    using Set = LumaraPlotOptionsSet;
    const int32_t step = PlotOptionsSet.GetGridPoints_GridPointStep();
    if (Set::GridPoints_GridPointStepLimits.Contain(step))
        return true;
    // The checksum of the whole options set marks what has been reported. A redraw with the same
    // options stays silent, while any change to them that leaves the step out of range brings the
    // warning once more.
    const KV_UID settings = PlotOptionsSet.GetChecksum();
    if (settings != ReportedGridPointSettingsChecksum) {
        ReportedGridPointSettingsChecksum = settings;
        KV_ReportError("Grid points not drawn",
                       KV_Format("The plot of \"{$1}\" draws no grid points: the grid point step, {$2}, is "
                                 "not between {$3} and {$4}.",
                                 PlotOptionsSet.GetPrimaryGridFilename().GetPathName(), step,
                                 Set::GridPoints_GridPointStepLimits.Lowest,
                                 Set::GridPoints_GridPointStepLimits.Highest),
                       KV_ReportErrorLevel_Warning);
    }
    return false;
}

// Picks a round spacing that gives roughly the wished number of primaries over the grid's range.
// For values from 3 to 47 and 8 levels the raw spacing is 44 / 8 = 5.5, which becomes 5; the first
// multiple at or above 3 is 5, so the primaries run 5, 10 and on to 45, nine in all.
void LumaraPlot::ComputeAutomaticLevels(KV_List<ContourLevelInfoType> &levels) const {
    const double min = GetMinGridValue();
    const double max = GetMaxGridValue();
    // A grid with one value throughout has no range to divide, and extremes that are not numbers
    // fail the comparison too. Either way the list stays empty.
    if (!(max - min > 0))
        return;
    const int32_t n = PlotOptionsSet.GetContourLevels_Automatic_NumPrimaryLevels();
    // The small factor lifts a quotient that rounding left just under one of the limits below:
    // 1.49999999999 counts as 1.5 and gets the spacing 2, not 1.
    const double c = (max - min) * 1.00000001 / n;
    if (!(c > 0) || !std::isfinite(c))
        return;
    // Splits the raw spacing into a power of ten and a leading part from 1 up to 10. For 0.055 the
    // exponent is -2, the power 100 and the leading part 5.5.
    const double k = std::floor(std::log10(c));
    // The power of ten exactly (10 to the k, not e to the k ln 10, which is 10.000000000000002 for
    // k = 1), so that the spacing is the round number it stands for.
    const double tens = std::pow(10.0, std::fabs(k));
    const double c1 = k < 0 ? c * tens : c / tens;
    KV_Assert(c1 >= 1.0 && c1 < 10.0, SourceName);
    // The leading part goes to 1, 2, 5 or 10, whichever its range assigns: 1.4 becomes 1, 2.9
    // becomes 2, 5.5 becomes 5 and 8 becomes 10. With the exponent -2 from above, 5.5 gives a
    // spacing of 5 / 100 = 0.05, divided and not multiplied by 0.01 so that it is the double
    // nearest to 0.05.
    const double m = c1 < 1.5 ? 1 : c1 < 3 ? 2 : c1 < 7.5 ? 5 : 10;
    const double s = k < 0 ? m / tens : m * tens;
    // The lowest level is the least multiple of the spacing at or above the minimum: the multiple
    // nearest to the minimum (exact halves going down), or the next one where that lies below it. It
    // stays a multiple of the spacing whatever the spacing, so a grid of -0.35 to 0.35 by 0.05 starts
    // at -0.30, not at the first whole number.
    const double h = std::ceil(min / s - 0.5);
    const double l = RoundNumberOfLevel(h * s, s);
    // The levels go into a list of their own first, so that those above the grid's highest value
    // can be dropped before they reach the caller's list.
    KV_List<ContourLevelInfoType> made;
    ComputeLevels(l < min ? RoundNumberOfLevel(l + s, s) : l, max, s,
                  PlotOptionsSet.GetContourLevels_Automatic_NumSecondaryLevels(), made);
    // The rounding that lets a manual highest level in makes one just above the grid's highest
    // value (1.4 over a 32-bit 1.39999998): the levels made from the grid stay within its values.
    for (auto *level = made.GetHead(); level; level = level->Next)
        if (level->Value.Level <= max)
            levels.AddToTail(level->Value);
}

// Relies on FindUnusableLevelSettings having parsed the same lists without an exception. The
// levels come in the order of the rows, each with its row's style, and are neither sorted nor rid
// of duplicates here.
void LumaraPlot::ComputeExactLevels(KV_List<ContourLevelInfoType> &levels) const {
    for (auto *l = PlotOptionsSet.GetContourLevels_ManualExact_Levels().GetHead(); l; l = l->Next) {
        const KV_List<double> values = LumaraPlotOptionsSet::ParseNumberList(l->Value.Levels);
        for (auto *v = values.GetHead(); v; v = v->Next)
            levels.AddToTail(ContourLevelInfoType(v->Value, l->Value.StyleID));
    }
}

// Rebuilds the level list in fixed stages: check the settings, make the levels, sort them, drop
// repeats, then leave out those the grid cannot draw. The code here and in
// LeaveOutLevelsOutsideTheGrid works on the cache member directly, because GetContourLevelList
// would see the flag still unset and start this method again.
void LumaraPlot::ValidateContourLevelsCache() const {
    ContourLevelsCache = KV_List<ContourLevelInfoType>();
    const KV_String unusable = FindUnusableLevelSettings();
    if (!unusable.IsEmpty()) {
        // The options' checksum is stored before the report, and the same field serves the notice
        // at the end. A grid change alone thus does not repeat a message; a change of the options
        // does.
        const KV_UID settings = PlotOptionsSet.GetChecksum();
        if (settings != ReportedLevelSettingsChecksum) {
            ReportedLevelSettingsChecksum = settings;
            KV_ReportError("Contour levels not drawn",
                           KV_Format("The plot of \"{$1}\" draws no contours: {$2}",
                                     PlotOptionsSet.GetPrimaryGridFilename().GetPathName(), unusable),
                           KV_ReportErrorLevel_Warning);
        }
    } else {
        switch (PlotOptionsSet.GetContourLevelsMethod()) {
        case LumaraPlotOptionsSet::ContourLevelsMethod_Automatic:
            ComputeAutomaticLevels(ContourLevelsCache);
            break;
        case LumaraPlotOptionsSet::ContourLevelsMethod_Manual:
            ComputeLevels(PlotOptionsSet.GetContourLevels_Manual_LowestPrimaryLevel(),
                          PlotOptionsSet.GetContourLevels_Manual_HighestPrimaryLevel(),
                          PlotOptionsSet.GetContourLevels_Manual_PrimaryLevelSpacing(),
                          PlotOptionsSet.GetContourLevels_Manual_NumSecondaryLevels(), ContourLevelsCache);
            break;
        case LumaraPlotOptionsSet::ContourLevelsMethod_ManualExact:
            ComputeExactLevels(ContourLevelsCache);
            break;
        default:
            KV_Assert(false, SourceName);
            break;
        }
        // Sorting has to come first, as KeepEachLevelOnce compares neighbors only. The later steps
        // need the order as well: the head of the list is taken as the lowest level and the tail
        // as the highest.
        KV_Sort(ContourLevelsCache);
        KeepEachLevelOnce(ContourLevelsCache);
    }
    // A plot that shows contours and cannot draw some of its levels says so, once for its options:
    // in the window a notice, in batch a note among the run's messages; one that draws not one line
    // is told as a warning (in batch the export's failure).
    const LevelsNotice notice = unusable.IsEmpty() ? LeaveOutLevelsOutsideTheGrid() : LevelsNotice();
    // Taken after the filtering, so that "any levels" means levels left to draw. The lowest level
    // is stored only if there is one, which is why GetLowestContourLevel asserts that flag before
    // answering.
    AreAnyContourLevelsDefinedCache = !ContourLevelsCache.IsEmpty();
    if (AreAnyContourLevelsDefinedCache)
        LowestContourLevelCache = ContourLevelsCache.GetHead()->Value.Level;
    KV_Assert(!ContourLevelsCacheValid, SourceName);
    ContourLevelsCacheValid = true;
    const KV_UID settings = PlotOptionsSet.GetChecksum();
    if (notice.Text.IsEmpty() || settings == ReportedLevelSettingsChecksum)
        return;
    ReportedLevelSettingsChecksum = settings;
    if (notice.DrawsSome)
        Lumara_TellNotice(notice.Title, notice.Text);
    else
        KV_ReportError(notice.Title, notice.Text, KV_ReportErrorLevel_Warning);
}

// A level listed twice (in two rows of the level list, or a secondary on a primary) is drawn and
// exported once, with the style of its first row.
void LumaraPlot::KeepEachLevelOnce(KV_List<ContourLevelInfoType> &levels) {
    // Needs a sorted list, in which equal levels are neighbors: 1, 2, 2, 3 becomes 1, 2, 3. The
    // comparison is exact, which works for a secondary landing on a listed primary only as far as
    // both are the same double.
    KV_List<ContourLevelInfoType> once;
    for (auto *l = levels.GetHead(); l; l = l->Next)
        if (once.IsEmpty() || once.GetTail()->Value.Level != l->Value.Level)
            once.AddToTail(l->Value);
    levels = once;
}

KV_String LumaraPlot::GetUncontourableGridText(const KV_FileName &grid) {
    return KV_Format("The grid file \"{$1}\" cannot be contoured: its data points lie on one line (a single "
                     "row or column of nodes), which encloses no area.",
                     grid.GetAbsolutePathName());
}

// Throws for a grid whose nodes lie on one line, but only if the plot has contour levels; without
// them nothing would be contoured and the grid may be used as it is.
void LumaraPlot::CheckGridCanBeContoured() const {
    if (AreAnyContourLevelsDefined() &&
        !SRBGF_SectionTreeUtil_CanBeContoured(AccessPrimaryGridSectionTree_ReadOnly()))
        throw KV_Exception("Grid cannot be contoured",
                           GetUncontourableGridText(PlotOptionsSet.GetPrimaryGridFilename()));
}

// A level's contour is where the grid exceeds it: a level at or above the grid's highest value
// has none, and one below its lowest value would be the outline of the whole grid, which is no
// contour of the grid's values. Both are left out of the levels drawn, and named.
LumaraPlot::LevelsNotice LumaraPlot::LeaveOutLevelsOutsideTheGrid() const {
    // With contours hidden or no grid there is nothing to tell, and the level list stays
    // unfiltered. Showing the contours later changes the options, which drops the cache and brings
    // the plot back here.
    if (!PlotOptionsSet.GetShowContours() || IsPrimaryGridNull())
        return {};
    const double lowest = GetMinGridValue(), highest = GetMaxGridValue();
    // Extremes that are not numbers fail this comparison and give no range to measure the levels
    // against, so all levels are kept.
    if (!(lowest <= highest))
        return {};
    const KV_String grid = PlotOptionsSet.GetPrimaryGridFilename().GetPathName();
    const auto noLine = [&](const KV_String &why) {
        return LevelsNotice{"Contour levels not drawn",
                            KV_Format("The plot of \"{$1}\" draws no contour line: {$2}", grid, why), false};
    };
    if (ContourLevelsCache.IsEmpty())
        return noLine("the plot has no contour levels.");
    // This returns before the level list is replaced. The levels thus stay defined, and
    // CheckGridCanBeContoured still finds some and throws for such a grid.
    if (!SRBGF_SectionTreeUtil_CanBeContoured(AccessPrimaryGridSectionTree_ReadOnly()))
        return {"Grid cannot be contoured", GetUncontourableGridText(PlotOptionsSet.GetPrimaryGridFilename()),
                false};
    // A level at the grid's highest value lies within its values but has no contour: it is left out
    // without a word while another level draws.
    KV_List<ContourLevelInfoType> inside;
    std::vector<KV_String> outside;
    for (auto *l = ContourLevelsCache.GetHead(); l; l = l->Next) {
        // For a grid from 0 to 10 and the levels -5, 0, 5, 10 and 15, the levels 0 and 5 are kept,
        // 10 is dropped silently, and -5 and 15 are named in the notice.
        if (l->Value.Level >= lowest && l->Value.Level < highest)
            inside.AddToTail(l->Value);
        else if (l->Value.Level != highest)
            outside.push_back(KV_ToString(l->Value.Level));
    }
    // An extreme that reads as one of the levels named outside it (the grid's 32-bit 0.1 lies just
    // above the level 0.1) is written with the digits that tell them apart.
    const auto extreme = [&outside](double value) {
        const KV_String shown = KV_ToString(value);
        if (std::find(outside.begin(), outside.end(), shown) == outside.end())
            return shown;
        // Nine significant digits are enough to tell any two 32-bit floats apart, so the grid's
        // 0.1 is written as 0.100000001 beside a level shown as 0.1.
        char text[32];
        std::snprintf(text, sizeof text, "%.9g", value);
        return KV_String(text);
    };
    const KV_String range = KV_Format("{$1} to {$2}", extreme(lowest), extreme(highest));
    if (inside.IsEmpty()) {
        // The message reads the first and last level from the cache, so it must be built before
        // the cache is replaced by the empty list.
        const LevelsNotice none =
            noLine(KV_Format("no contour level ({$1} to {$2}) lies within the range of the grid's values, "
                             "{$3}.",
                             KV_ToString(ContourLevelsCache.GetHead()->Value.Level),
                             KV_ToString(ContourLevelsCache.GetTail()->Value.Level), range));
        ContourLevelsCache = inside;
        return none;
    }
    ContourLevelsCache = inside;
    if (outside.empty())
        return {};
    KV_String list;
    // Joins the levels as in a sentence: one stands alone, two read "-5 and 15", three read "-5,
    // 15 and 20".
    for (size_t i = 0; i < outside.size(); ++i)
        list += (i == 0 ? "" : i + 1 == outside.size() ? " and " : ", ") + outside[i];
    return {"Contour levels not drawn",
            KV_Format("The plot of \"{$1}\" draws no contour line at {$2} {$3}: outside the range of the "
                      "grid's values, {$4}, no contour lies there.",
                      grid, outside.size() == 1 ? KV_String("the level") : KV_String("the levels"), list,
                      range),
            true};
}

// The reference leads into the cache itself, so a later rebuild changes the list under a caller
// that still holds it. It should be read through before the plot's options are touched.
const KV_List<LumaraPlot::ContourLevelInfoType> &LumaraPlot::GetContourLevelList() const {
    if (!ContourLevelsCacheValid)
        ValidateContourLevelsCache();
    return ContourLevelsCache;
}

KV_ReadOnlyIterator<LumaraPlot::ContourLevelInfoType> LumaraPlot::GetContourLevels() const {
    return GetContourLevelList().GetIterator();
}

bool LumaraPlot::AreAnyContourLevelsDefined() const {
    if (!ContourLevelsCacheValid)
        ValidateContourLevelsCache();
    return AreAnyContourLevelsDefinedCache;
}

double LumaraPlot::GetLowestContourLevel() const {
    if (!ContourLevelsCacheValid)
        ValidateContourLevelsCache();
    // Callers must ask AreAnyContourLevelsDefined first. With no levels the stored number is left
    // over from an earlier state or was never set.
    KV_AssertText(AreAnyContourLevelsDefinedCache, "AreAnyContourLevelsDefinedCache", SourceName);
    return LowestContourLevelCache;
}

void LumaraPlot::ValidateExtremeGridValuesCache() const {
    KV_Assert(!ExtremeGridValuesCacheValid, SourceName);
    ExtremeGridValuesCacheValid = true;
    // One search of the grid fills both extremes, so the minimum and the maximum share a flag and
    // always belong to the same state of the grid.
    const SRBGF_SectionTreeUtil_ExtremeGridPointsStruct extremes =
        SRBGF_SectionTreeUtil_FindExtremeGridPoints(AccessPrimaryGridSectionTree_ReadOnly());
    MinGridValueCache = extremes.Minimum;
    MaxGridValueCache = extremes.Maximum;
}

double LumaraPlot::GetMinGridValue() const {
    if (!ExtremeGridValuesCacheValid)
        ValidateExtremeGridValuesCache();
    return MinGridValueCache;
}

double LumaraPlot::GetMaxGridValue() const {
    if (!ExtremeGridValuesCacheValid)
        ValidateExtremeGridValuesCache();
    return MaxGridValueCache;
}

// Guards the image twice. The flag falls with every change of the plot, and then the digest of
// what the image is made from decides whether it has to be drawn again. Changing a contour style,
// for instance, costs a hash of the inputs but no new image.
void LumaraPlot::ValidateFieldGradientRastorImageCache() const {
    KV_Assert(!FieldGradientRastorImageCacheValid, SourceName);
    FieldGradientRastorImageCacheValid = true;
    const SRBGF_SectionTree &tree = AccessPrimaryGridSectionTree_ReadOnly();
    const SRBGF_GridScalarFieldHandle field = SRBGF_SectionTreeUtil_GetGridScalarField(tree);
    const KVGIS_CoordinateSystem projection = GetProjectionCoordinateSystem();
    const KVGIS_CoordinateSystem cartesian = GetGridStandardCartesianCoordinateSystem();
    const double rotation = -GetRotationAngle();
    KV_Hasher h;
    // Whatever the image depends on must enter the digest. An input handed to the image maker but
    // left out here would let an old image pass as current.
    h << static_cast<const KVCG_ScalarField &>(*field) << cartesian << projection
      << PlotOptionsSet.GetColorGradient_Options() << rotation;
    const KV_UID digest = h.GetHash();
    if (digest == FieldGradientRastorImageInputsChecksum)
        return;
    FieldGradientRastorImageInputsChecksum = digest;
    FieldGradientRastorImageCache = KVGIS_CreateFieldGradientGeoreferencedRastorImage(
        *field, cartesian, KV_Rectangle<double>(0, 0, 0, 0), projection,
        PlotOptionsSet.GetColorGradient_Options(), rotation);
    ++NumFieldGradientImagesBuilt;
    // A canceled build may have left an unfinished image. Clearing the digest keeps the next
    // validation from matching it and taking that image for the finished one.
    if (KV_CurrentOperationCanceled())
        FieldGradientRastorImageInputsChecksum.SetToNull();
}

KVGIS_GeoreferencedRastorImage LumaraPlot::GetFieldGradientRastorImage() const {
    if (!FieldGradientRastorImageCacheValid)
        ValidateFieldGradientRastorImageCache();
    return FieldGradientRastorImageCache;
}

// Makes the image for one area at a given resolution and remembers the last one only. No flag is
// involved: each call hashes the field and the other inputs, so a repeated call with the same area
// answers from memory, while two areas asked for in turn build an image every time.
KVGIS_GeoreferencedRastorImage LumaraPlot::GetFieldGradientRastorImage(const KV_Rectangle<double> &area,
                                                                       int32_t resolution) const {
    const SRBGF_GridScalarFieldHandle field =
        SRBGF_SectionTreeUtil_GetGridScalarField(AccessPrimaryGridSectionTree_ReadOnly());
    const KVGIS_CoordinateSystem projection = GetProjectionCoordinateSystem();
    const KVGIS_CoordinateSystem cartesian = GetGridStandardCartesianCoordinateSystem();
    const double rotation = -GetRotationAngle();
    // A copy of the options, so that the resolution asked for replaces the plot's own setting in
    // this image only and neither alters the plot nor its checksum.
    KVGIS_FieldGradientImageOptions options = PlotOptionsSet.GetColorGradient_Options();
    options.Resolution = resolution;
    KV_Hasher h;
    h << static_cast<const KVCG_ScalarField &>(*field) << cartesian << projection << options << rotation
      << area.x << area.y << area.width << area.height;
    const KV_UID digest = h.GetHash();
    if (digest == AreaGradientRastorImageInputsChecksum)
        return AreaGradientRastorImageCache;
    AreaGradientRastorImageInputsChecksum = digest;
    AreaGradientRastorImageCache = KVGIS_CreateFieldGradientGeoreferencedRastorImage(
        *field, cartesian, area, projection, options, rotation);
    ++NumFieldGradientImagesBuilt;
    // As there is no flag here, clearing the digest makes the very next call build the image again
    // after a cancel.
    if (KV_CurrentOperationCanceled())
        AreaGradientRastorImageInputsChecksum.SetToNull();
    return AreaGradientRastorImageCache;
}

void LumaraPlot::ValidateChecksumCache() const {
    KV_Assert(!ChecksumCacheValid, SourceName);
    ChecksumCacheValid = true;
    // The grid enters by its state key, which changes whenever its checksum would: the views' check
    // for a change of the plot then never hashes every node of the grid.
    KV_Hasher h;
    // Either part alone would miss changes: the options do not tell of an edited grid, and the
    // grid's state does not tell of a new color or level.
    h << PlotOptionsSet.GetChecksum() << AccessPrimaryGridSectionTree_ReadOnly().GetStateKey();
    ChecksumCache = h.GetHash();
}

KV_UID LumaraPlot::GetChecksum() const {
    if (!ChecksumCacheValid)
        ValidateChecksumCache();
    return ChecksumCache;
}

KVGIS_CoordinateSystem LumaraPlot::GetSectionTreeCoordinateSystem() const {
    return SRBGF_SectionTreeUtil_GetSectionTreeCoordinateSystem(AccessPrimaryGridSectionTree_ReadOnly());
}

KVGIS_CoordinateSystem LumaraPlot::GetGridStandardCartesianCoordinateSystem() const {
    return SRBGF_SectionTreeUtil_GetStandardCartesianCoordinateSystem(
        AccessPrimaryGridSectionTree_ReadOnly());
}

// The projection follows the middle of the grid's area, found in the grid's own coordinate system,
// so a grid elsewhere on the globe may be drawn in a different projection. Without a grid there is
// no middle, and the background map layers alone recommend one.
KVGIS_CoordinateSystem LumaraPlot::GetProjectionCoordinateSystem() const {
    const auto &layers = PlotOptionsSet.GetBackgroundMaps_Layers();
    if (IsPrimaryGridNull())
        return KVGIS_MapLayerList_GetRecommendedProjectionCoordinateSystem(layers);
    const KVGIS_CoordinateSystem treeSystem = GetSectionTreeCoordinateSystem();
    const KVGIS_BBox area =
        SRBGF_SectionTreeUtil_FindAreaOfInterest(AccessPrimaryGridSectionTree_ReadOnly(), treeSystem);
    const KVGIS_Point centre(area.x + area.width / 2, area.y + area.height / 2);
    KVGIS_CoordinateSystem projection = KVGIS_GetDefaultProjectionCoordinateSystem(centre, treeSystem);
    KVGIS_MapLayerList_RequiresProjection(layers, projection, centre, treeSystem);
    return projection;
}

KVGIS_CoordinateSystem LumaraPlot::GetCoordinateSystem(SRBGFOutputCoordinateSystemType code) const {
    // The longitude and latitude system takes over the global options of the grid's own system, so
    // that coordinates in it match the grid's.
    if (code == SRBGFOutputCoordinateSystem_LongitudeLatitude)
        return KVGIS_CreateCoordinateSystem_LongLat(
            KVGIS_CoordinateSystem_GetGlobalOptions(GetSectionTreeCoordinateSystem()));
    KV_AssertText(code == SRBGFOutputCoordinateSystem_PrimaryGrid,
                  "CoordinateSystemCode == SRBGFOutputCoordinateSystem_PrimaryGrid", SourceName);
    return GetSectionTreeCoordinateSystem();
}

// The level is narrowed to the grid's own number type before it is compared with the nodes. The
// polygon comes back in the grid's standard Cartesian system, so callers transform it, as the home
// view area below does.
KVCG_Polygon LumaraPlot::ComputeContour(double level) const {
    return SRBGF_SectionTreeUtil_ComputeContour(AccessPrimaryGridSectionTree_ReadOnly(),
                                                static_cast<SRBGF_Float>(level));
}

std::vector<KVCG_Polygon> LumaraPlot::ComputeContours(const std::vector<double> &levels) const {
    return SRBGF_SectionTreeUtil_ComputeContours(AccessPrimaryGridSectionTree_ReadOnly(),
                                                 std::vector<SRBGF_Float>(levels.begin(), levels.end()));
}

// Collects the home view as one polygon in the grid's coordinate system, either from the elements
// the options select or from the area given by hand. Each part is brought to that system before it
// is united, since parts in different systems could not be joined.
KVCG_Polygon LumaraPlot::GetAreaOfInterestInSectionTreeCoordinateSystem() const {
    const SRBGF_SectionTree &tree = AccessPrimaryGridSectionTree_ReadOnly();
    const KVGIS_CoordinateSystem treeSystem = GetSectionTreeCoordinateSystem();
    // In longitude and latitude, what is united lies about the grid's own longitudes, carried on
    // past 180 degrees as the grid's extent is, so that an area across the antimeridian is not
    // taken the long way round the globe.
    std::optional<KVGIS_ContinuousLongitudes> longitudes;
    if (treeSystem.IsLongLat()) {
        const KVGIS_BBox grid = SRBGF_SectionTreeUtil_FindAreaOfInterest(tree, treeSystem);
        // The middle of the grid is the longitude the other parts are laid around. For a grid from
        // 170 to 190 it is 180, so an annotation at -175 is carried to 185 and falls within the
        // grid's extent instead of stretching the view to 365 degrees.
        longitudes.emplace(grid.x + grid.width / 2);
    }
    const auto inTree = [&longitudes](const KVCG_Polygon &polygon) {
        return longitudes ? longitudes->Carry(polygon) : polygon;
    };
    KVCG_Polygon area;
    const auto unite = [&](const KVGIS_BBox &box) { area = KVCG_Union(area, inTree(KVCG_Polygon(box)), 0); };
    switch (PlotOptionsSet.GetHomeView()) {
    case LumaraPlotOptionsSet::HomeView_Automatic: {
        // The contours assign the area and the elements after them unite with it, so the contours
        // must stay first. The box is reused from element to element and counts only if the search
        // that fills it answers true.
        const uint32_t bits = PlotOptionsSet.GetHomeViewAutomaticElements();
        KVGIS_BBox box;
        // One contour is enough: it encloses where the grid exceeds the level, so the contour of
        // the lowest level takes in those of all higher ones. Asking for defined levels first is
        // needed, as GetLowestContourLevel asserts that there are some.
        if ((bits & LumaraPlotOptionsSet::HomeViewElement_Contours) && AreAnyContourLevelsDefined())
            area = inTree(KVGIS_Transform(ComputeContour(GetLowestContourLevel()),
                                          GetGridStandardCartesianCoordinateSystem(), treeSystem));
        if ((bits & LumaraPlotOptionsSet::HomeViewElement_PrimaryGrid) &&
            SRBGF_SectionTreeUtil_FindAreaOfInterest_UseGrids(tree, treeSystem, box))
            unite(box);
        if ((bits & LumaraPlotOptionsSet::HomeViewElement_DefinedAreaPolygon) &&
            SRBGF_SectionTreeUtil_FindAreaOfInterest_UseDefinedAreaPolygon(tree, treeSystem, treeSystem, box))
            unite(box);
        if ((bits & LumaraPlotOptionsSet::HomeViewElement_GeographicAnnotations) &&
            SRBGF_SectionTreeUtil_FindAreaOfInterest_UseGeographicFeatures(tree, treeSystem, box))
            unite(box);
        if (bits & LumaraPlotOptionsSet::HomeViewElement_BackgroundMaps) {
            // The layers give their extent in the plot's projection, so the box is transformed
            // before it joins the others.
            const KVGIS_CoordinateSystem projection = GetProjectionCoordinateSystem();
            if (KVGIS_MapLayerList_GetBoundingBox(PlotOptionsSet.GetBackgroundMaps_Layers(), projection, box))
                unite(KVGIS_TransformBoundingBox(box, projection, treeSystem));
        }
        break;
    }
    case LumaraPlotOptionsSet::HomeView_ManuallySpecifiedArea:
        // The area is read in whichever system the options name for it, longitude and latitude or
        // the grid's own, and then treated like the automatic elements, including the shift past
        // 180 degrees.
        area = inTree(KVGIS_Transform(
            KVCG_Polygon(PlotOptionsSet.GetHomeViewManuallySpecifiedArea()),
            GetCoordinateSystem(PlotOptionsSet.GetHomeViewManuallySpecifiedAreaCoordinateSystem()),
            treeSystem));
        break;
    default:
        KV_Assert(false, SourceName);
        break;
    }
    // An area without width or height cannot be shown as a view. It arises when no selected
    // element contributes, or from a manual area of zero size, and the grid's general area of
    // interest takes its place.
    const KVCG_BBox bounds = area.GetBoundingBox();
    if (bounds.width == 0 || bounds.height == 0)
        return KVCG_Polygon(SRBGF_SectionTreeUtil_FindAreaOfInterest(tree, treeSystem));
    return area;
}
