#pragma once
// One plot: its options set and the primary grid it contours, reached through a grid handle shared
// with every other user of the grid file, plus caches of what is derived from the two (contour
// levels, extreme grid values, the colour-gradient image and a checksum). The caches are filled by
// the read-only accessors on first use and dropped together by InvalidateCaches, which also runs
// whenever the shared grid is changed through any handle. GUI thread only; not to be shared
// between threads.

#include "KVCG_Line.h"
#include "KVGIS_CoordinateSystem.h"
#include "KVGIS_GeoreferencedRastorImage.h"
#include "KVPIC_DrawStageType.h"
#include "KV_List.h"
#include "KV_UID.h"
#include "Lumara_PlotOptionsSet.h"
#include "SRBGF_SectionTreeDataHandle.h"

#include <memory>
#include <vector>

class KVGIS_Canvas;
class KV_RegistryItem;
class KV_RegistryFolder;

// A file name the plot file stored relative to the plot's folder, and the file it was found as
// there; a save into that folder writes the name back as it was stored.
struct LumaraPlotRelativeFileName {
    KV_String Stored;
    KV_String Found;
};

// A part of a plot file that this version does not read, kept to be written back at every save:
// its place (folder keys, or 1-based places in sequences) and a copy of it.
struct LumaraPlotKeptFilePart {
    struct Step {
        KV_String Key;
        int32_t Place = 0; // above 0: the element at that place of the sequence under Key
    };
    std::vector<Step> Steps;
    std::shared_ptr<const KV_RegistryItem> Item;
};

class LumaraPlot {
public:
    struct ContourLevelInfoType {
        ContourLevelInfoType() = default;
        ContourLevelInfoType(double level, const KV_NamedUID &styleID) : Level(level), StyleID(styleID) {}
        double Level = 0.0;
        KV_NamedUID StyleID;
        bool operator==(const ContourLevelInfoType &o) const {
            return Level == o.Level && StyleID == o.StyleID;
        }
        bool operator<(const ContourLevelInfoType &o) const { return Level < o.Level; }
    };

    // Level settings that could only come from a damaged or foreign plot file give no levels: more
    // levels than this per plot are never made.
    static constexpr int32_t MaxContourLevelSteps = 1000;
    // The bound holds for every level a method's settings make, the primaries and the secondaries
    // between them together, and is checked before any level is made, by the plot and by its
    // options page alike: each answers the reason the settings make too many levels, naming the
    // bound, or an empty text. Exact levels are counted as levels, not as the items of their lists.
    static KV_String FindTooManyAutomaticLevels(int32_t numPrimary, int32_t numSecondary);
    static KV_String FindTooManyManualLevels(double lowest, double highest, double spacing,
                                             int32_t numSecondary);
    static KV_String FindTooManyExactLevels(int64_t numLevels);

    LumaraPlot();
    LumaraPlot(const LumaraPlot &other);
    LumaraPlot &operator=(const LumaraPlot &other);
    ~LumaraPlot() = default;

    void InvalidateCaches() const;
    void SetOptionsToDefaultValues();
    const LumaraPlotOptionsSet &AccessPlotOptionsSet_ReadOnly() const { return PlotOptionsSet; }
    LumaraPlotOptionsSet &AccessPlotOptionsSet_ReadWrite();

    SRBGF_SectionTreeHandle GetSectionTreeHandle() const;
    const SRBGF_SectionTree &AccessPrimaryGridSectionTree_ReadOnly() const;
    bool IsPrimaryGridNull() const;
    KV_String GetGridMetricType() const;
    KV_String GetGridMetricUnit() const;
    KV_String GetGridShortDescription() const;
    KV_String GetGridLongDescription() const;

    KV_ReadOnlyIterator<ContourLevelInfoType> GetContourLevels() const;
    const KV_List<ContourLevelInfoType> &GetContourLevelList() const;
    bool AreAnyContourLevelsDefined() const;
    double GetLowestContourLevel() const;
    double GetMinGridValue() const;
    double GetMaxGridValue() const;
    KVGIS_GeoreferencedRastorImage GetFieldGradientRastorImage() const;
    // The gradient image of the part of the grid within the area (in the grid's standard cartesian
    // system) at the given pixels along its longer side: a print's own picture. The last one built
    // is kept, so a page drawn again (a print preview's repaint) does not build it again.
    KVGIS_GeoreferencedRastorImage GetFieldGradientRastorImage(const KV_Rectangle<double> &area,
                                                               int32_t resolution) const;
    KV_UID GetChecksum() const;
    // How many times the gradient image has been built by this plot, for tests and benchmarks.
    int32_t GetNumFieldGradientImagesBuilt() const { return NumFieldGradientImagesBuilt; }

    double GetRotationAngle() const { return PlotOptionsSet.GetRotationAngle(); }
    KVGIS_CoordinateSystem GetSectionTreeCoordinateSystem() const;
    KVGIS_CoordinateSystem GetGridStandardCartesianCoordinateSystem() const;
    KVGIS_CoordinateSystem GetProjectionCoordinateSystem() const;
    KVGIS_CoordinateSystem GetCoordinateSystem(SRBGFOutputCoordinateSystemType code) const;
    KVCG_Polygon GetAreaOfInterestInSectionTreeCoordinateSystem() const;

    // The contour of a level: where the grid exceeds it, in the grid's standard cartesian system.
    KVCG_Polygon ComputeContour(double level) const;
    // The contours of many levels, element k that of levels[k], found together and cached, so that
    // ComputeContour of any of them then finds it.
    std::vector<KVCG_Polygon> ComputeContours(const std::vector<double> &levels) const;

    // Told within each drawing stage once the background maps are drawn and once the stage is done,
    // so that a caller tells what the plot draws of its grid from what its maps draw, in the one
    // drawing it makes.
    struct DrawObserver {
        virtual ~DrawObserver() = default;
        virtual void BackgroundMapsDrawn() = 0;
        virtual void StageDrawn() = 0;
    };
    // The whole plot (background, then areas, lines and points), and one drawing stage.
    void Draw(KVGIS_Canvas &canvas, DrawObserver *observer = nullptr) const;
    void Draw(KVGIS_Canvas &canvas, KVPIC_DrawStageType stage, DrawObserver *observer = nullptr) const;

    // The plot file (Lumara_PlotFile.cpp).
    void WriteToLumara4PlotFormatFile(const KV_FileName &fileName) const;
    // How a plot file's values are read: as stored, a value that cannot be read making the file
    // damaged; or with each such value at its default, named in
    // GetValuesReadAtDefaultsDescriptions, for the user who asked to open the file so.
    enum class FileValues { AsStored, UnreadableAtDefaults };
    // A grid given is the one the plot is drawn on in place of the one the file names (a batch
    // run's grid); a stored grid of the same name that it passes over is said.
    void ReadFromLumara4PlotFormatFile(const KV_FileName &fileName, FileValues values = FileValues::AsStored,
                                       const KV_FileName &grid = KV_FileName());
    static bool IsFileInLumara4PlotFormat(const KV_FileName &fileName);
    // The values of the file that cannot be read as stored, each with the default it would be read
    // as, found without telling the user anything; throws when the file is damaged otherwise.
    static std::vector<KV_String> FindValuesUnreadableAsStored(const KV_FileName &fileName);
    // The parts of the file last read that this version does not know, as the user is told of
    // them; they are written back by every save.
    const std::vector<KV_String> &GetUnknownFilePartDescriptions() const {
        return UnknownFilePartDescriptions;
    }
    // The keys the file last read lacked, each with its default, as the user is told of them: those
    // that change what is drawn or exported first, in the options' order, then the display keys,
    // the last entry counting those not named.
    const std::vector<KV_String> &GetDefaultedKeyDescriptions() const { return DefaultedKeyDescriptions; }
    // The grid the file last read names itself (the file beside the plot it stands for), whatever
    // grid the plot was read on.
    const KV_FileName &GetGridNamedByFile() const { return GridNamedByFile; }
    // The values of the file last read that could not be read as stored and were read at their
    // defaults (empty unless asked for), each with its default.
    const std::vector<KV_String> &GetValuesReadAtDefaultsDescriptions() const {
        return ValuesReadAtDefaultsDescriptions;
    }

    // The ComputeLevels step of the manual and automatic methods: primaries from lowest to
    // highest by spacing, each followed (but the last) by the secondaries between it and the next.
    static void ComputeLevels(double lowest, double highest, double spacing, int32_t numSecondary,
                              KV_List<ContourLevelInfoType> &levels);
    // Why a grid whose nodes lie on one line draws no contour, as the window and the batch say it.
    static KV_String GetUncontourableGridText(const KV_FileName &grid);
    // Throws "Grid cannot be contoured" when the plot has contour levels and its grid's nodes lie on
    // one line: an export of it would hold no contour.
    void CheckGridCanBeContoured() const;
    // Whether the grid-point options can be drawn. A step beyond its limits (a hand-edited file)
    // draws no grid point, and is reported once for the plot's options, not at every redraw.
    bool AreGridPointSettingsUsable() const;

private:
    void Initialize();
    void ReadOptionsFromFolder(const KV_RegistryFolder &folder, bool mayHoldNonFiniteNumbers,
                               const std::vector<KV_String> &readAtDefaults);
    void ValidateSectionTreeHandleCache() const;
    void ValidateContourLevelsCache() const;
    void ValidateExtremeGridValuesCache() const;
    void ValidateFieldGradientRastorImageCache() const;
    void ValidateChecksumCache() const;
    // Why the level settings give no levels, or empty when they are usable.
    KV_String FindUnusableLevelSettings() const;
    // What the plot's notice says of the levels it cannot draw (empty when it draws them all).
    struct LevelsNotice {
        KV_String Title, Text;
        bool DrawsSome = false; // some level is drawn: a notice, not a warning
    };
    // Leaves the levels outside the grid's values out of the level cache, and says which.
    LevelsNotice LeaveOutLevelsOutsideTheGrid() const;
    static void KeepEachLevelOnce(KV_List<ContourLevelInfoType> &levels);
    void ComputeAutomaticLevels(KV_List<ContourLevelInfoType> &levels) const;
    void ComputeExactLevels(KV_List<ContourLevelInfoType> &levels) const;

    LumaraPlotOptionsSet PlotOptionsSet;
    std::vector<LumaraPlotKeptFilePart> KeptFileParts;
    std::vector<LumaraPlotRelativeFileName> RelativeFileNames;
    KV_FileName GridNamedByFile;
    std::vector<KV_String> UnknownFilePartDescriptions;
    std::vector<KV_String> DefaultedKeyDescriptions;
    std::vector<KV_String> ValuesReadAtDefaultsDescriptions;
    // Whether reading a file tells the user what it took a default for and what it does not know.
    bool TellsOfFileReading = true;
    mutable SRBGF_SectionTreeHandle SectionTreeHandleCache;
    mutable bool SectionTreeHandleCacheValid = false;
    mutable KV_List<ContourLevelInfoType> ContourLevelsCache;
    mutable bool AreAnyContourLevelsDefinedCache = false;
    mutable double LowestContourLevelCache = 0.0;
    mutable bool ContourLevelsCacheValid = false;
    mutable double MinGridValueCache = 0.0;
    mutable double MaxGridValueCache = 0.0;
    mutable bool ExtremeGridValuesCacheValid = false;
    mutable KVGIS_GeoreferencedRastorImage FieldGradientRastorImageCache;
    mutable bool FieldGradientRastorImageCacheValid = false;
    mutable KV_UID FieldGradientRastorImageInputsChecksum;
    mutable KVGIS_GeoreferencedRastorImage AreaGradientRastorImageCache;
    mutable KV_UID AreaGradientRastorImageInputsChecksum;
    mutable KV_UID ChecksumCache;
    mutable bool ChecksumCacheValid = false;
    // The options checksum whose unusable level settings were reported, so that they are reported
    // once and not at every redraw.
    mutable KV_UID ReportedLevelSettingsChecksum;
    // The same for unusable grid-point settings.
    mutable KV_UID ReportedGridPointSettingsChecksum;
    mutable int32_t NumFieldGradientImagesBuilt = 0;
};

// A notice of the plot that lets the work go on: in batch a note on standard output among the run's
// messages, in the window a notice.
void Lumara_TellNotice(const KV_String &title, const KV_String &text);
