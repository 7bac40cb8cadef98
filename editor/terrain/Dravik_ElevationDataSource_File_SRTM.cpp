/*
 * Loads Shuttle Radar Topography Mission tiles, which carry no header: the position comes from the
 * file name and the grid size from the file length. Each tile covers one degree by one degree,
 * with the named corner at its south-west. The name is parsed before the data is opened, then the
 * rows are read from north to south and missing samples are filled in at the end. LoadGuarded
 * clears the results if any step throws.
 */
#include "Dravik_ElevationDataSource_File_SRTM.h"

#include "KVCG_RegularGridScalarField.h"
#include "KVCG_ScalarFieldUtil.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVPORT_EndianToggle.h"
#include "KV_Exception.h"
#include "KV_FileUtils.h"
#include "KV_ProgressReportService.h"
#include "KV_SeekableStreamSource.h"

#include <cctype>
#include <cstring>
#include <memory>
#include <vector>

namespace {
struct TileSize {
    int64_t FileLength;
    int32_t Samples;
};
// Each length is samples squared times 2 bytes: 1201 * 1201 * 2 = 2884802 and 3601 * 3601 * 2 =
// 25934402. A new size needs both numbers to agree, because the read loop relies on the count
// alone.
constexpr TileSize TileSizes[] = {{2884802, 1201}, {25934402, 3601}};
// The lowest 16-bit value marks a gap. It is exact as a double, so comparing it with stored
// samples is reliable.
constexpr double MissingSample = -32768.0;

[[noreturn]] void ThrowFileNameFormatError(const KV_String &baseName) {
    throw KV_Exception("Improper File Name",
                       KV_String("The file name \"") + baseName +
                           "\" does not follow the Shuttle Radar Topography Mission file name convention.\n"
                           "The geographic area covered by the file is encoded in the file name.  SRTM files "
                           "must begin with a N "
                           "or S\n(for north or south latitude), followed by digits encoding the latitude, "
                           "followed by W or E "
                           "(for west or east\nlongitude), followed by digits encoding the longitude.  An "
                           "example is N33W107.\n"
                           "SRTM files downloaded from the NASA website should already follow this naming "
                           "convention, and should "
                           "not be renamed.");
}

// The run of decimal digits at text[pos], as a number of degrees; pos moves past it.
bool ReadDegrees(const std::string &text, size_t &pos, int32_t &degrees) {
    const size_t start = pos;
    int64_t value = 0;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
        // More digits than any angle has are a malformed name, not a number to wrap around.
        if (value > 1000)
            return false;
        // The test above lets at most 1000 through, so the value never exceeds 10009 and fits the
        // 32-bit result.
        value = value * 10 + (text[pos] - '0');
        ++pos;
    }
    degrees = static_cast<int32_t>(value);
    // False when there was no digit at all, so "NW107" is refused instead of being read as
    // latitude 0.
    return pos > start;
}

} // namespace

// Returns longitude as x and latitude as y, the reverse of their order in the name: "n33w107"
// gives (-107, 33). Letter case does not matter, and text after the longitude digits is not looked
// at.
KV_Point<double> Dravik_SRTM_ParseTileName(const KV_String &baseName) {
    std::string text = baseName.GetCharPtr();
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold.
    for (char &c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    size_t pos = 0;
    if (text.empty() || (text[0] != 'S' && text[0] != 'N'))
        ThrowFileNameFormatError(baseName);
    const double latitudeSign = text[pos++] == 'S' ? -1.0 : 1.0;
    int32_t latitude = 0;
    if (!ReadDegrees(text, pos, latitude))
        ThrowFileNameFormatError(baseName);
    // The position is checked first, as the name may end right after the latitude digits.
    if (pos >= text.size() || (text[pos] != 'W' && text[pos] != 'E'))
        ThrowFileNameFormatError(baseName);
    const double longitudeSign = text[pos++] == 'W' ? -1.0 : 1.0;
    int32_t longitude = 0;
    if (!ReadDegrees(text, pos, longitude))
        ThrowFileNameFormatError(baseName);
    return {longitudeSign * longitude, latitudeSign * latitude};
}

void Dravik_ElevationDataSourceImp_File_SRTM::LoadFile(const KV_FileName &fileName,
                                                       KVCG_Polygon &boundingPolygon,
                                                       ScalarFieldHandle &scalarField,
                                                       KVGIS_CoordinateSystem &coordinateSystem,
                                                       bool loadScalarField) const {
    LoadGuarded(boundingPolygon, scalarField, [&] {
        if (!KV_FileUtils::FileExists(fileName))
            throw KV_Exception(
                "Missing Elevation File",
                Dravik_TerrainFileErrorText("Elevation file \"", fileName, "\" does not exist."));
        // The base name alone is parsed, without folder or extension. A renamed tile fails here,
        // before its data is opened.
        const KV_Point<double> corner = Dravik_SRTM_ParseTileName(fileName.GetBase());
        boundingPolygon = Dravik_TerrainFile_LongLatRectangleInStoreageCoords({corner.x, corner.y, 1.0, 1.0});

        KV_SeekableStreamSource stream = KV_CreateFileStreamSource(fileName, 0);
        int32_t n = 0;
        // The length must match a table entry exactly; otherwise n stays 0 and the file is
        // refused.
        for (const TileSize &size : TileSizes)
            if (stream.GetLength() == size.FileLength)
                n = size.Samples;
        if (n == 0)
            throw KV_Exception("Unexpected File Length",
                               "The Shuttle Radar Topography Mission file is corrupt.  It "
                               "has an improper file length.");
        std::unique_ptr<KVCG_RegularGridScalarField> field;
        // The samples lie on both edges of the degree, so n samples make n - 1 steps: 1201 samples
        // are 1/1200 degree apart.
        if (loadScalarField)
            field = std::make_unique<KVCG_RegularGridScalarField>(n, n, 1.0 / (n - 1), 1.0 / (n - 1), corner,
                                                                  0.0);
        std::vector<unsigned char> row(static_cast<size_t>(n) * 2);
        // The first row in the file is the northern edge, while row 0 of the field is the southern
        // one.
        for (int32_t j = n - 1; j >= 0; --j) {
            // The largest row is 3601 * 2 = 7202 bytes, so one read takes it. A trial load reads
            // every row as well, though it keeps none.
            stream.Get(row.data(), static_cast<int32_t>(row.size()));
            if (!field)
                continue;
            for (int32_t i = 0; i < n; ++i) {
                short sample;
                std::memcpy(&sample, &row[static_cast<size_t>(i) * 2], 2);
                KV_ProgressReportService_Update();
                // The bytes are swapped for every sample, since the format stores the most
                // significant byte first and has no entry to say otherwise.
                field->SetPoint(i, j, KVPORT_EndianToggle(sample));
            }
        }
        if (field) {
            // Runs after the swap and after all rows, so gaps are recognised by their true value
            // and have all their neighbours.
            KVCG_RegularGridScalarField_Util_InterpolateMissingData(*field, MissingSample);
            coordinateSystem = KVGIS_CreateCoordinateSystem_LongLat();
            // Ownership passes to the counted handle only once the field is complete.
            scalarField = ScalarFieldHandle(field.release());
        }
    });
}
