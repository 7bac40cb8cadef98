// Decoding of one CADRG frame file: the coverage checked against the table of contents, the
// vector-quantization codebook, the colour table with the map's brightness and contrast, the
// subframe mask, and the 12-bit codes of each subframe expanded into 4 x 4 blocks of palette
// indices of one 8-bit image.

#include "KVGIS_CADRGDataset.h"
#include "KVGIS_CADRGLocationSection.h"

#include "KVIMGPRO_Filters.h"

#include "KV_Assert.h"
#include "KV_ErrorReport.h"
#include "KV_Exception.h"
#include "KV_Format.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr char SourceFile[] = "lib/KVGIS_CADRGDataset";
// In degrees, about a millimetre on the ground. It absorbs the rounding of added offsets and of
// West + Width sums, so that equal edges still compare equal.
constexpr double CoverageTolerance = 1e-8;

// Vector quantization: 4096 codes of 4 x 4 palette indices, kernel row t from lookup table t + 1.
constexpr uint16_t VectorQuantizationAlgorithmId = 1;
constexpr int32_t NumLookupTables = 4;
constexpr int32_t NumCodes = 4096;
constexpr int32_t KernelSize = 4;
// 16 bytes for each code, so the whole codebook takes 4096 * 16 = 65536 bytes.
constexpr int32_t CodebookBytesPerCode = KernelSize * KernelSize;
constexpr int32_t LookupValueBitLength = 8;

// Colour tables.
constexpr uint16_t PrimaryColormapTableId = 2;
// Indices 0 to 216. The last one, 216, is also AbsentSubframePaletteIndex, so the palette must
// have this entry even when the file supplies only 216 colours.
constexpr int32_t NumPaletteColors = 217;
constexpr uint32_t MinPrimaryColors = 216;
constexpr uint32_t MaxPrimaryColors = 217;

// Subframes: 64 x 64 codes of 12 bits, two codes in three bytes, each code a 4 x 4 block.
constexpr int32_t SubframePixels = 256;
constexpr int32_t CodesPerSubframeSide = 64;
// 12 bits span 0 to 4095, exactly the NumCodes entries of the codebook, so no code read from a
// file can index outside it.
constexpr int32_t ImageCodeBitLength = 12;
// 64 codes are 32 pairs of three bytes, 96 bytes for a row of codes.
constexpr int32_t BytesPerCodeRow = CodesPerSubframeSide / 2 * 3;
constexpr int32_t CompressedSubframeBytes = BytesPerCodeRow * CodesPerSubframeSide; // 6144
// The same bit pattern as NoMaskTable but in another place: this one stands in a mask table record
// for one subframe, the other in the image description for the whole table.
constexpr uint32_t AbsentSubframeOffset = 0xFFFFFFFF;
constexpr uint32_t NoMaskTable = 0xFFFFFFFF;
// ReadMask takes a 4-byte offset from each record, so a shorter record would overlap the next one.
constexpr uint16_t MinSubframeSequenceRecordLength = 4;
// The most subframes one frame may hold (a real frame has 6 x 6): a bound on the image made
// before any of its spatial data is read.
constexpr int64_t MaxSubframesPerFrame = 256;

// Positions of the frame's components, ready for SetPosition; -1 marks one that the location
// section did not list. ReadFrameLocations guarantees all of them except MaskSubsection, which
// ReadMask checks only when the image description names a mask table.
struct FrameComponentLocations {
    int64_t CoverageSection = -1;
    int64_t CompressionSectionSubheader = -1;
    int64_t CompressionLookupSubsection = -1;
    int64_t ColorGrayscaleSectionSubheader = -1;
    int64_t ColormapSubsection = -1;
    int64_t ImageDescriptionSubheader = -1;
    int64_t ImageDisplayParametersSubheader = -1;
    int64_t MaskSubsection = -1;
    int64_t SpatialDataSubsection = -1;
};

struct ImageDescription {
    uint16_t NumSubframesEastWest = 0;
    uint16_t NumSubframesNorthSouth = 0;
    uint32_t OutputColumnsPerSubframe = 0;
    uint32_t OutputRowsPerSubframe = 0;
    uint32_t MaskTableOffset = NoMaskTable;
};

using Parser = KVGIS_CADRGDataset::FileParser;

// Amounts outside -100 to 100 (and NaN) would break the conversion table's precondition.
double ClampAmount(double amount) {
    // NaN must be tested first: both comparisons below are false for it, so it would come through
    // the clamp unchanged.
    if (std::isnan(amount))
        return 0;
    return amount < -100 ? -100 : amount > 100 ? 100 : amount;
}

// Collects the positions through a callback run for the listed components. An id listed twice
// keeps its last position, and an unknown id is passed over. It throws on the first required
// component that is missing, so the later readers can use their positions unchecked.
FrameComponentLocations ReadFrameLocations(Parser &parser, int64_t sectionLocation) {
    FrameComponentLocations at;
    KVGIS_ReadCADRGLocationSection(parser, sectionLocation, [&](uint16_t id, int64_t location) {
        switch (id) {
        case KVGIS_CADRGDataset::Component_CoverageSection:
            at.CoverageSection = location;
            break;
        case KVGIS_CADRGDataset::Component_CompressionSectionSubheader:
            at.CompressionSectionSubheader = location;
            break;
        case KVGIS_CADRGDataset::Component_CompressionLookupSubsection:
            at.CompressionLookupSubsection = location;
            break;
        case KVGIS_CADRGDataset::Component_ColorGrayscaleSectionSubheader:
            at.ColorGrayscaleSectionSubheader = location;
            break;
        case KVGIS_CADRGDataset::Component_ColormapSubsection:
            at.ColormapSubsection = location;
            break;
        case KVGIS_CADRGDataset::Component_ImageDescriptionSubheader:
            at.ImageDescriptionSubheader = location;
            break;
        case KVGIS_CADRGDataset::Component_ImageDisplayParametersSubheader:
            at.ImageDisplayParametersSubheader = location;
            break;
        case KVGIS_CADRGDataset::Component_MaskSubsection:
            at.MaskSubsection = location;
            break;
        case KVGIS_CADRGDataset::Component_SpatialDataSubsection:
            at.SpatialDataSubsection = location;
            break;
        default:
            break;
        }
    });
    const struct {
        int64_t Location;
        const char *Message;
    } required[] = {
        {at.CoverageSection, "Missing CoverageSectionLocation"},
        {at.CompressionSectionSubheader, "Missing CompressionSectionSubheaderLocation"},
        {at.CompressionLookupSubsection, "Missing CompressionLookupSubsectionLocation"},
        {at.ColorGrayscaleSectionSubheader, "Missing ColorGrayscaleSectionSubheaderLocation"},
        {at.ColormapSubsection, "Missing ColormapSubsectionLocation"},
        {at.ImageDescriptionSubheader, "Missing ImageDescriptionSubheaderLocation"},
        {at.ImageDisplayParametersSubheader, "Missing ImageDisplayParametersSubheaderLocation"},
        {at.SpatialDataSubsection, "Missing SpatialDataSubsectionLocation"},
    };
    // The mask subsection is left out of the list because a frame with all its subframes stored
    // needs none.
    for (const auto &r : required)
        if (r.Location < 0)
            parser.RaiseError(r.Message);
    return at;
}

// Confirms that the file covers the cell the table of contents gave it, before any pixel is
// decoded. The four corners are read as latitude then longitude, in the order northwest,
// southwest, northeast, southeast. The correction offset is added to each, since the frame's own
// rectangle is held in corrected coordinates.
void CheckCoverage(Parser &parser, int64_t location, const KVGIS_CADRGDataset::FrameFileType &frame,
                   KV_Point<double> offset) {
    parser.SetPosition(location);
    const double nwLat = parser.GetReal8() + offset.y, nwLon = parser.GetReal8() + offset.x;
    const double swLat = parser.GetReal8() + offset.y, swLon = parser.GetReal8() + offset.x;
    const double neLat = parser.GetReal8() + offset.y, neLon = parser.GetReal8() + offset.x;
    const double seLat = parser.GetReal8() + offset.y, seLon = parser.GetReal8() + offset.x;
    // The four pair checks establish that the corners form an upright rectangle; after them two
    // longitudes and two latitudes are enough to describe it.
    if (std::fabs(nwLat - neLat) > CoverageTolerance)
        parser.RaiseError("Northwest and northeast latitude mismatch");
    if (std::fabs(swLat - seLat) > CoverageTolerance)
        parser.RaiseError("Southwest and southeast latitude mismatch");
    if (std::fabs(nwLon - swLon) > CoverageTolerance)
        parser.RaiseError("Northwest and southwest longitude mismatch");
    if (std::fabs(neLon - seLon) > CoverageTolerance)
        parser.RaiseError("Northeast and southeast longitude mismatch");
    // Taking the smaller and larger value makes the box independent of which corner the file calls
    // west or north.
    const double west = std::fmin(swLon, seLon), east = std::fmax(swLon, seLon);
    const double south = std::fmin(nwLat, swLat), north = std::fmax(nwLat, swLat);
    // Each test is a negated <= and not a plain >, so that a NaN difference is refused too: a
    // comparison with NaN is false, and its negation true.
    if (!(std::fabs(west - frame.West) <= CoverageTolerance) ||
        !(std::fabs(south - frame.South) <= CoverageTolerance) ||
        !(std::fabs(east - (frame.West + frame.Width)) <= CoverageTolerance) ||
        !(std::fabs(north - (frame.South + frame.Height)) <= CoverageTolerance))
        parser.RaiseError("Bounding boxes do not match");
}

// The codebook: value j of record c of table id goes to byte c * 16 + (id - 1) * 4 + j.
std::vector<uint8_t> ReadCodebook(Parser &parser, const FrameComponentLocations &at) {
    parser.SetPosition(at.CompressionSectionSubheader);
    if (parser.GetUint2() != VectorQuantizationAlgorithmId)
        parser.RaiseError("Illegal Compression Algorithm Id");
    const uint16_t numOffsetRecords = parser.GetUint2();
    // Each of the four tables needs a record of its own. More records are allowed, and those with
    // other ids are skipped below.
    if (numOffsetRecords < NumLookupTables)
        parser.RaiseError("Illegal Number of Compression Lookup Offset Records");

    std::vector<uint8_t> codebook(static_cast<size_t>(NumCodes) * CodebookBytesPerCode, 0);
    bool tableRead[NumLookupTables] = {false, false, false, false};
    // The offsets in this subsection count from its start and not from the start of the file. The
    // sums are made in 64 bits, so a large 32-bit offset cannot wrap round to a valid position;
    // SetPosition refuses one past the end.
    const int64_t subsection = at.CompressionLookupSubsection;
    parser.SetPosition(subsection);
    const uint32_t tableOffset = parser.GetUint4();
    const uint16_t recordLength = parser.GetUint2();
    parser.SetPosition(subsection + tableOffset);
    for (uint16_t i = 0; i < numOffsetRecords; ++i) {
        // Remembered because reading a table moves the parser away from the offset records; the
        // step at the end of the loop returns from here.
        const int64_t start = parser.GetPosition();
        const uint16_t id = parser.GetUint2();
        const uint32_t numRecords = parser.GetUint4();
        const uint16_t valuesPerRecord = parser.GetUint2();
        const uint16_t bitLength = parser.GetUint2();
        const uint32_t lookupTableOffset = parser.GetUint4();
        if (id >= 1 && id <= NumLookupTables) {
            // The copy below relies on these three values: 4096 records of four one-byte values
            // fill the 16384 bytes of the local table exactly.
            if (numRecords != NumCodes)
                parser.RaiseError("Illegal NumCompressionLookupRecords");
            if (valuesPerRecord != KernelSize)
                parser.RaiseError("Illegal NumValuesPerCompressionLookupRecord");
            if (bitLength != LookupValueBitLength)
                parser.RaiseError("Illegal CompressionLookupValueBitLength");
            parser.SetPosition(subsection + lookupTableOffset);
            uint8_t table[NumCodes * KernelSize];
            parser.GetBlock(table, sizeof table,
                            KV_Format("Compression lookup table {$1} runs past the end of the file", id));
            // Interleaves the tables so that the 16 indices of one code lie together and
            // DecodeSubframe can copy them row by row. For table 3, code 5, value 2, the byte at 5
            // * 4 + 2 = 22 of the table goes to 5 * 16 + 2 * 4 + 2 = 90 of the codebook.
            for (int32_t c = 0; c < NumCodes; ++c)
                for (int32_t j = 0; j < KernelSize; ++j)
                    codebook[static_cast<size_t>(c) * CodebookBytesPerCode + (id - 1) * KernelSize + j] =
                        table[c * KernelSize + j];
            tableRead[id - 1] = true;
        }
        // Steps by the length the file declares and not by the 14 bytes read, so longer records
        // work. With a length of 0 the same record is read each time, and the check after the loop
        // then refuses the file.
        parser.SetPosition(start + recordLength);
    }
    // The record count alone does not prove that all four ids occurred, as some may be repeated or
    // unknown. Without this check a kernel row would stay at index 0 throughout.
    for (int32_t t = 0; t < NumLookupTables; ++t)
        if (!tableRead[t])
            parser.RaiseError(KV_Format("Missing compression lookup table {$1}", t + 1));
    return codebook;
}

// Finds the first colour table with the primary id and 216 or 217 colours, and returns a palette
// that is already adjusted for brightness and contrast. The adjustment is thus fixed when the
// frame is decoded, and the pixel indices are never touched by it.
KVIMG_Palette ReadPalette(Parser &parser, const FrameComponentLocations &at, double brightness,
                          double contrast) {
    parser.SetPosition(at.ColorGrayscaleSectionSubheader);
    const uint8_t numOffsetRecords = parser.GetUint1();
    if (numOffsetRecords == 0)
        parser.RaiseError("Illegal NumColorGrayscaleOffsetRecords");

    const int64_t subsection = at.ColormapSubsection;
    parser.SetPosition(subsection);
    const uint32_t offsetTableOffset = parser.GetUint4();
    const uint16_t offsetRecordLength = parser.GetUint2();
    parser.SetPosition(subsection + offsetTableOffset);
    uint32_t numColors = 0;
    uint8_t elementLength = 0;
    uint32_t colorTableOffset = 0;
    bool found = false;
    for (int32_t i = 0; i < numOffsetRecords && !found; ++i) {
        const int64_t start = parser.GetPosition();
        const uint16_t id = parser.GetUint2();
        const uint32_t count = parser.GetUint4();
        const uint8_t length = parser.GetUint1();
        parser.GetUint2(); // histogram record length
        const uint32_t offset = parser.GetUint4();
        // A record with the right id but another colour count is passed over, not refused; the
        // error comes only when no record fits.
        if (id == PrimaryColormapTableId && count >= MinPrimaryColors && count <= MaxPrimaryColors) {
            numColors = count;
            elementLength = length;
            colorTableOffset = offset;
            found = true;
        }
        parser.SetPosition(start + offsetRecordLength);
    }
    if (!found)
        parser.RaiseError("Primary colormap not found");

    // One table serves all three channels: it is computed once and then indexed by each colour
    // byte.
    const KV_Array<uint8_t> table =
        KVIMG_ChangeBrightnessAndContrast_GetConversionTable(ClampAmount(brightness), ClampAmount(contrast));
    KVIMG_Palette palette(NumPaletteColors);
    // A file with 216 colours fills entries 0 to 215 and leaves entry 216 black, so its absent
    // subframes are drawn black. A file with 217 colours supplies that entry itself.
    for (int32_t i = 0; i < NumPaletteColors; ++i)
        palette[i] = KVR_Black;
    parser.SetPosition(subsection + colorTableOffset);
    for (uint32_t i = 0; i < numColors; ++i) {
        const int64_t start = parser.GetPosition();
        const uint8_t red = parser.GetUint1();
        const uint8_t green = parser.GetUint1();
        const uint8_t blue = parser.GetUint1();
        palette[static_cast<int32_t>(i)] = KVR_Color(table[red], table[green], table[blue]);
        // An element may be longer than the three bytes used: with a length of 4, the fourth byte
        // is passed over here.
        parser.SetPosition(start + elementLength);
    }
    return palette;
}

// Reads all the fields in file order first and checks them afterwards. What it returns is certain
// to describe 1 to 256 subframes of 256 x 256 pixels, which the image size and the row arithmetic
// of ParseFrameFile depend on.
ImageDescription ReadImageDescription(Parser &parser, int64_t location) {
    parser.SetPosition(location);
    const uint16_t spectralGroups = parser.GetUint2();
    const uint16_t subframeTables = parser.GetUint2();
    const uint16_t spectralBandTables = parser.GetUint2();
    const uint16_t spectralBandLines = parser.GetUint2();
    ImageDescription d;
    d.NumSubframesEastWest = parser.GetUint2();
    d.NumSubframesNorthSouth = parser.GetUint2();
    d.OutputColumnsPerSubframe = parser.GetUint4();
    d.OutputRowsPerSubframe = parser.GetUint4();
    d.MaskTableOffset = parser.GetUint4();
    if (spectralGroups != 1)
        parser.RaiseError("Illegal NumSpectralGroups");
    if (spectralBandTables != 1)
        parser.RaiseError("Illegal NumSpectralBandTables");
    if (spectralBandLines != 1)
        parser.RaiseError("Illegal NumSpectralBandLinesPerImageRow");
    // Widened before multiplying: two 16-bit counts are promoted to int, and 65535 * 65535 would
    // overflow it.
    const int64_t numSubframes = int64_t(d.NumSubframesEastWest) * d.NumSubframesNorthSouth;
    if (numSubframes < subframeTables)
        parser.RaiseError("Illegal NumSubframeTables");
    // Subframes are decoded as 256 x 256 blocks: any other size, or no subframes at all, would not
    // fill the image it names.
    if (d.OutputColumnsPerSubframe != SubframePixels)
        parser.RaiseError(KV_Format("Illegal NumOutputColumnsPerSubframe of {$1}; it must be {$2}",
                                    d.OutputColumnsPerSubframe, SubframePixels));
    if (d.OutputRowsPerSubframe != SubframePixels)
        parser.RaiseError(KV_Format("Illegal NumOutputRowsPerSubframe of {$1}; it must be {$2}",
                                    d.OutputRowsPerSubframe, SubframePixels));
    // The upper bound holds the 8-bit image to 256 * 65536 pixels, 16 MB, whatever counts a
    // damaged file declares. Zero in either direction gives a product of zero and is refused as
    // well.
    if (numSubframes == 0 || numSubframes > MaxSubframesPerFrame)
        parser.RaiseError(
            KV_Format("Illegal number of subframes, {$1} east-west by {$2} north-south; a frame "
                      "holds 1 to {$3}",
                      d.NumSubframesEastWest, d.NumSubframesNorthSouth, MaxSubframesPerFrame));
    return d;
}

// Indexed (east-west, north-south); true where the subframe's data are stored.
KV_Array2D<bool> ReadMask(Parser &parser, const FrameComponentLocations &at, const ImageDescription &d) {
    KV_Array2D<bool> present(d.NumSubframesEastWest, d.NumSubframesNorthSouth);
    // Everything counts as stored until a mask table says otherwise, which is the whole answer for
    // a frame without one.
    for (int32_t i = 0; i < d.NumSubframesEastWest; ++i)
        for (int32_t j = 0; j < d.NumSubframesNorthSouth; ++j)
            present(i, j) = true;
    if (d.MaskTableOffset == NoMaskTable)
        return present;
    // Only here does the mask subsection become necessary, so its absence is an error now and not
    // in ReadFrameLocations.
    if (at.MaskSubsection < 0)
        parser.RaiseError("The image description names a subframe mask table, but the frame has no "
                          "MaskSubsectionLocation");
    parser.SetPosition(at.MaskSubsection);
    const uint16_t recordLength = parser.GetUint2();
    if (recordLength < MinSubframeSequenceRecordLength)
        parser.RaiseError("Illegal SubframeSequenceRecordLength");
    parser.SetPosition(at.MaskSubsection + d.MaskTableOffset);
    for (int32_t i = 0; i < d.NumSubframesEastWest; ++i)
        for (int32_t j = 0; j < d.NumSubframesNorthSouth; ++j) {
            const int64_t start = parser.GetPosition();
            // Only the absent marker matters. The offset itself is not kept, because
            // ParseFrameFile reads the stored subframes one after another.
            present(i, j) = parser.GetUint4() != AbsentSubframeOffset;
            parser.SetPosition(start + recordLength);
        }
    return present;
}

// DecodeSubframe has the 12-bit codes and the 64 x 64 layout built in, so a file that declares
// anything else must be refused before its spatial data are read.
void CheckDisplayParameters(Parser &parser, int64_t location) {
    parser.SetPosition(location);
    const uint32_t rows = parser.GetUint4();
    const uint32_t codesPerRow = parser.GetUint4();
    const uint8_t bitLength = parser.GetUint1();
    if (bitLength != ImageCodeBitLength)
        parser.RaiseError("Illegal ImageCodeBitLength");
    if (rows != CodesPerSubframeSide)
        parser.RaiseError("Illegal NumberOfImageRows");
    if (codesPerRow != CodesPerSubframeSide)
        parser.RaiseError("Illegal NumberOfImageCodesPerRow");
}

// Expands one subframe's codes into the rows of the image, top row first.
void DecodeSubframe(const uint8_t *data, const std::vector<uint8_t> &codebook, uint8_t *const *rows,
                    int32_t topRow, int32_t firstColumn) {
    // Each pass turns one row of 64 codes, 96 bytes, into four rows of 256 pixels. The caller must
    // provide 6144 readable bytes at data and rows down to topRow - 255; nothing is checked here.
    for (int32_t q = 0; q < CodesPerSubframeSide; ++q) {
        const uint8_t *b = data + q * BytesPerCodeRow;
        uint8_t *kernelRows[KernelSize];
        // Row numbers fall as the picture goes down. With topRow 1535, code row 2 and kernel row 1
        // land in row 1535 - 8 - 1 = 1526.
        for (int32_t t = 0; t < KernelSize; ++t)
            kernelRows[t] = rows[topRow - KernelSize * q - t] + firstColumn;
        for (int32_t k = 0; k < CodesPerSubframeSide; k += 2, b += 3) {
            // The middle byte is shared: its high half ends the first code and its low half begins
            // the second. Bytes 0x12, 0x34, 0x56 give the codes 0x123 and 0x456.
            const int32_t codes[2] = {(b[0] << 4) | (b[1] >> 4), ((b[1] & 0x0F) << 8) | b[2]};
            for (int32_t n = 0; n < 2; ++n) {
                const uint8_t *kernel =
                    codebook.data() + static_cast<size_t>(codes[n]) * CodebookBytesPerCode;
                // The second code of the pair at k = 2 starts at pixel 4 * 3 = 12 of the subframe.
                const int32_t column = KernelSize * (k + n);
                for (int32_t t = 0; t < KernelSize; ++t)
                    std::memcpy(kernelRows[t] + column, kernel + t * KernelSize, KernelSize);
            }
        }
    }
}

} // namespace

void KVGIS_CADRGDataset::LoadFrameFile(const FrameFileType &frame) const {
    KV_AssertText(!frame.Loaded, "not FF.Loaded", SourceFile);
    // Keeps a loaded frame from being decoded again where the assertion lets execution continue.
    if (frame.Loaded)
        return;
    frame.Loaded = true;
    // Only a KV_Exception is reported here; any other exception passes to the caller with Loaded
    // already set, so the frame is not tried again.
    try {
        ParseFrameFile(frame);
    } catch (KV_Exception &e) {
        ReportMapError(e);
        frame.Image = PlaceholderImage();
    }
}

// Checks everything but the spatial data before the image is made. Each reader sets its own
// position, so none depends on where the previous one stopped. The decoded image is built in a
// local and assigned to the frame last, so an exception leaves the frame's image as it was.
void KVGIS_CADRGDataset::ParseFrameFile(const FrameFileType &frame) const {
    Parser parser(GetMapFolder() + frame.FileName);

    const uint16_t headerLength = parser.GetUint2();
    // A header length of zero is accepted as a frame without a picture: it gets the placeholder
    // and no error is reported.
    if (headerLength == 0) {
        frame.Image = PlaceholderImage();
        return;
    }
    if (headerLength < KVGIS_CADRGMinimumHeaderSectionLength)
        parser.RaiseError(KV_Format("Frame header section length of {$1} is too short", headerLength));
    parser.Advance(KVGIS_CADRGHeaderFieldsBeforeLocationSection);
    // The four bytes after the skipped header fields give the position of the location section.
    const FrameComponentLocations at = ReadFrameLocations(parser, parser.GetUint4());

    CheckCoverage(parser, at.CoverageSection, frame, Options.CorrectionOffsetInLongLat);
    const std::vector<uint8_t> codebook = ReadCodebook(parser, at);
    const KVIMG_Palette palette = ReadPalette(parser, at, Options.BrightnessAmount, Options.ContrastAmount);
    const ImageDescription d = ReadImageDescription(parser, at.ImageDescriptionSubheader);
    const KV_Array2D<bool> present = ReadMask(parser, at, d);
    CheckDisplayParameters(parser, at.ImageDisplayParametersSubheader);

    // A frame of 6 x 6 subframes makes an image of 1536 x 1536 pixels. Neither side can exceed
    // 65536, since the subframe count is bounded.
    KVIMG_Image image(
        KVIMG_Size(SubframePixels * d.NumSubframesEastWest, SubframePixels * d.NumSubframesNorthSouth), 8);
    image.SetPalette(palette);
    const int32_t height = image.GetHeight();
    std::vector<uint8_t *> rows(static_cast<size_t>(height));
    for (int32_t y = 0; y < height; ++y)
        rows[y] = image.Get8BPPScanLine_ReadWrite(y);

    // Set once for all subframes. Their data lie back to back, row by row from the north and west
    // to east within a row, so the position must move only when a stored subframe is consumed.
    parser.SetPosition(at.SpatialDataSubsection);
    std::vector<uint8_t> copy;
    for (int32_t r = 0; r < d.NumSubframesNorthSouth; ++r)
        for (int32_t s = 0; s < d.NumSubframesEastWest; ++s) {
            // Row height - 1 is the top of the picture. In an image 1536 high, subframe row 1
            // starts at row 1535 - 256 = 1279 and goes down to 1024.
            const int32_t topRow = height - 1 - r * SubframePixels;
            const int32_t firstColumn = s * SubframePixels;
            // An absent subframe has no bytes in the file, so it is filled with one index and the
            // position stays put for the next stored one.
            if (!present(s, r)) {
                for (int32_t y = 0; y < SubframePixels; ++y)
                    std::memset(rows[topRow - y] + firstColumn, AbsentSubframePaletteIndex, SubframePixels);
                continue;
            }
            // Needed ahead of both branches: the mapped branch hands DecodeSubframe a bare
            // pointer, which would otherwise be read past the end of the mapping.
            if (parser.GetRemaining() < CompressedSubframeBytes)
                parser.RaiseError(
                    KV_Format("The spatial data of subframe {$1} of row {$2} run past the end of "
                              "the file",
                              s, r));
            const uint8_t *data = parser.GetRawSourceData();
            if (data) {
                // The position counts from the start of the file, as the mapping does, and must be
                // added before Advance moves it on.
                data += parser.GetPosition();
                parser.Advance(CompressedSubframeBytes);
            } else {
                // The buffer is declared outside the loops, so its memory is reused from one
                // subframe to the next.
                copy.resize(CompressedSubframeBytes);
                parser.GetBlock(copy.data(), CompressedSubframeBytes,
                                "Spatial data run past the end of the file");
                data = copy.data();
            }
            DecodeSubframe(data, codebook, rows.data(), topRow, firstColumn);
        }
    frame.Image = image;
}
