#pragma once
// A CADRG map: a folder of Raster Product Format frame files with a table of contents, "A.TOC", at
// its root, any file possibly wrapped in an NITF header. The dataset reads the table of contents
// into boundary rectangles (areas of one scale and zone, each a grid of frames) and an index of
// frame files, and draws the frames that meet a view; a frame file is decoded into an 8-bit palette
// image the first time it is drawn, and the image stays in the dataset for its life. Datasets are
// shared through a cache keyed by their load options, so every CADRG layer with equal options
// shares one dataset and its decoded frames. GUI thread only: the frames are filled in by const
// draws and nothing is guarded.

#include "KVGIS_Canvas.h"

#include "KVIMG_Image.h"

#include "KV_Array.h"
#include "KV_Array2D.h"
#include "KV_BinaryStreamFormatter.h"
#include "KV_CachedDataManager.h"
#include "KV_FileName.h"
#include "KV_FileStreamSource.h"
#include "KV_MD4.h"
#include "KV_Point.h"
#include "KV_Rectangle.h"
#include "KV_String.h"

#include <cstdint>
#include <unordered_map>

struct KVGIS_CADRGLoadOptions {
    KV_FileName TableOfContentsFile;
    // Brightness and contrast changes of the colour tables, -100 to 100.
    double BrightnessAmount = 30.0;
    double ContrastAmount = -70.0;
    // Degrees added to every longitude (x) and latitude (y) the map's files give.
    KV_Point<double> CorrectionOffsetInLongLat = KV_Point<double>(0, 0);

    bool operator==(const KVGIS_CADRGLoadOptions &other) const;
    bool operator!=(const KVGIS_CADRGLoadOptions &other) const { return !(*this == other); }
};

uint32_t KV_Quick32BitHash(const KVGIS_CADRGLoadOptions &options);

class KVGIS_CADRGDataset {
public:
    // Component ids of the location sections.
    enum ComponentIdType : uint16_t {
        Component_CoverageSection = 130,
        Component_CompressionSectionSubheader = 131,
        Component_CompressionLookupSubsection = 132,
        Component_ColorGrayscaleSectionSubheader = 134,
        Component_ColormapSubsection = 135,
        Component_ImageDescriptionSubheader = 136,
        Component_ImageDisplayParametersSubheader = 137,
        Component_MaskSubsection = 138,
        Component_SpatialDataSubsection = 140,
        Component_BoundaryRectangleSectionSubheader = 148,
        Component_BoundaryRectangleTable = 149,
        Component_FrameFileIndexSectionSubheader = 150,
        Component_FrameFileIndexSubsection = 151,
    };

    // The reader of RPF binary values behind both the table of contents and the frame files: it
    // passes over an NITF wrapper, reads the byte-order indicator and swaps every later value of a
    // big-endian file. Positions are byte offsets from the start of the file, wrapper included.
    class FileParser {
    public:
        explicit FileParser(const KV_String &fileName);

        uint8_t GetUint1();
        uint16_t GetUint2();
        uint32_t GetUint4();
        double GetReal8();
        // The next n bytes, blanks stripped at both ends.
        KV_String GetAsci(int32_t n);

        // Throws the "Error loading CADRG map" exception: the message, a full stop, and where in
        // which file it happened.
        [[noreturn]] void RaiseError(const KV_String &message) const;

        int64_t GetPosition() const { return Source.GetPosition(); }
        int64_t GetLength() const { return Source.GetLength(); }
        // A position past the end of the file is a format error, raised here rather than left to
        // the next read.
        void SetPosition(int64_t position);
        void Advance(int64_t count) { SetPosition(GetPosition() + count); }
        // The whole file in memory, or null for a file too large to be mapped.
        const uint8_t *GetRawSourceData() const {
            return static_cast<const uint8_t *>(Source.GetRawSourceData());
        }
        // Copies count bytes at the current position and moves past them; a block that runs past
        // the end of the file is a format error named by the message.
        void GetBlock(uint8_t *buffer, int32_t count, const KV_String &message);
        // Bytes left after the current position.
        int64_t GetRemaining() const { return GetLength() - GetPosition(); }

    private:
        void SkipNITFHeaderIfNecessary();

        KV_String FileName;
        KV_SeekableStreamSource Source;
        KV_BinaryStreamParser Parser;
        bool ByteSwap = false;
    };

    struct FrameFileType {
        int32_t BoundaryRectangleIndex = 0;
        int32_t FrameLocationRow = 0;    // 0 = southernmost
        int32_t FrameLocationColumn = 0; // 0 = westernmost
        // Relative to the folder of the table of contents.
        KV_String FileName;
        double West = 0, South = 0, Width = 0, Height = 0;
        // Set before the first decoding, so that a frame is tried once.
        mutable bool Loaded = false;
        mutable KVIMG_Image Image = PlaceholderImage();
    };

    struct BoundaryRectangleType {
        KV_String ProductDataType;
        KV_String CompressionRatio;
        KV_String Scale;
        // The ARC zone, upper-cased; '-' for a zone that is not drawn.
        char Zone = '-';
        KV_String Producer;
        KV_Rectangle<double> BoundingBox;
        KV_Point<double> Resolution;
        KV_Point<double> Interval;
        int32_t NumColumns = 0;
        int32_t NumRows = 0;
        // The index of the frame file of each cell that the frame file index lists, keyed by
        // FrameKey (column, row); a cell it does not list holds no frame. Only the cells listed
        // take memory, so a damaged table declaring millions of cells costs nothing to refuse.
        std::unordered_map<int64_t, int32_t> Frames;
        int64_t FrameKey(int32_t column, int32_t row) const { return int64_t(column) * NumRows + row; }
        bool IsUsed = false;
    };

    // The most cells the grids of all boundary rectangles may hold together; more is a damaged
    // table (a real map has thousands).
    static constexpr int64_t MaxFrameCells = 4 * 1024 * 1024;
    // The palette index of an absent subframe.
    static constexpr uint8_t AbsentSubframePaletteIndex = 216;
    // The view a frame's image is widened by on each side, in image pixels, so that neighbouring
    // frames overlap by a little under one pixel.
    static constexpr double FrameOverlapInPixels = 0.9;

    KVGIS_CADRGDataset() = default;
    // Loads the table of contents when it exists; a missing or damaged one is reported.
    explicit KVGIS_CADRGDataset(const KVGIS_CADRGLoadOptions &options);
    KVGIS_CADRGDataset(const KVGIS_CADRGDataset &) = delete;
    KVGIS_CADRGDataset &operator=(const KVGIS_CADRGDataset &) = delete;

    static KV_String GetTableOfContentsFileName() { return "A.TOC"; }
    static bool IsTableOfContentsFile(const KV_FileName &) { return true; }
    // The image a frame shows until it is decoded, and after it failed: 2 x 2, 24 bits.
    static KVIMG_Image PlaceholderImage();

    void Clear();
    void Load();
    // Throws on a damaged table; Load reports.
    void LoadTableOfContentsFile();

    void Draw(KVGIS_Canvas &canvas) const;
    void DrawBoundaryRectangle(KVGIS_Canvas &canvas, const BoundaryRectangleType &rectangle,
                               const KVGIS_BBox &area) const;
    void DrawFrame(KVGIS_Canvas &canvas, const FrameFileType &frame) const;

    // Decodes a frame file into the frame's image; a failure is reported once and leaves the
    // placeholder. Never throws for a bad file.
    void LoadFrameFile(const FrameFileType &frame) const;
    // Throws KV_Exception on a damaged file.
    void ParseFrameFile(const FrameFileType &frame) const;

    const KVGIS_CADRGLoadOptions &GetLoadOptions() const { return Options; }
    const KV_Rectangle<double> &GetBoundingBox() const { return BoundingBox; }
    int32_t GetNumBoundaryRectangles() const { return NumBoundaryRectangles; }
    const BoundaryRectangleType &GetBoundaryRectangle(int32_t i) const { return BoundaryRectangles[i]; }
    int32_t GetNumFrameFiles() const { return NumFrameFiles; }
    const FrameFileType &GetFrameFile(int32_t i) const { return FrameFiles[i]; }
    // The frame in a rectangle's cell, or null.
    const FrameFileType *GetFrameAt(const BoundaryRectangleType &rectangle, int32_t column,
                                    int32_t row) const;

private:
    void ReadBoundaryRectangle(FileParser &parser, BoundaryRectangleType &rectangle);
    void ReadFrameFileIndexRecord(FileParser &parser, int64_t indexSubsectionLocation, FrameFileType &frame);
    // The folder of the table of contents, with its separator.
    KV_String GetMapFolder() const;
    void ReportMapError(KV_Exception &e) const;

    KVGIS_CADRGLoadOptions Options;
    KV_Rectangle<double> BoundingBox;
    int32_t NumBoundaryRectangles = 0;
    KV_Array<BoundaryRectangleType> BoundaryRectangles;
    int32_t NumFrameFiles = 0;
    KV_Array<FrameFileType> FrameFiles;
    // Cells of the grids read so far.
    int64_t FrameCells = 0;
};

using KVGIS_CADRGDatasetHandle = KV_CachedDataHandle<KVGIS_CADRGLoadOptions, KVGIS_CADRGDataset>;

KVGIS_CADRGDatasetHandle KVGIS_CADRGDataset_GetHandle(const KVGIS_CADRGLoadOptions &options);
