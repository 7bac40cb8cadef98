/*
 * Turns a GridFloat pair into a covered area and, on request, a field of heights in longitude and
 * latitude. The header is read first, since its counts, corner and cell size give both the area
 * and the exact length the raw file must have. The samples are then read row by row from the
 * north, put into the host's byte order, and the gaps are filled once the grid is complete. The
 * whole load runs under LoadGuarded, so an exception at any step leaves no partial result.
 */
#include "Dravik_ElevationDataSource_File_NED.h"

#include "KVCG_RegularGridScalarField.h"
#include "KVCG_ScalarFieldUtil.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVPORT_EndianToggle.h"
#include "KV_DelimitedColumnTextStreamParser.h"
#include "KV_Exception.h"
#include "KV_FileUtils.h"
#include "KV_FortranStyleTextStreamParser.h"
#include "KV_ProgressReportService.h"
#include "KV_SeekableStreamSource.h"
#include "KV_String.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace {
constexpr int32_t MaxCount = std::numeric_limits<int32_t>::max();

KV_String Lower(const KV_String &text) {
    return KV_ToLower(text);
}

// A row can exceed what one read takes; it is read in pieces.
void ReadRow(KV_SeekableStreamSource &stream, std::vector<unsigned char> &row) {
    // Pieces of 16,777,216 bytes keep each length within the 32-bit count that Get is passed. A
    // row of 5,000,000 samples is 20,000,000 bytes and takes two reads, the second of 3,222,784
    // bytes.
    constexpr size_t Piece = size_t(1) << 24;
    for (size_t done = 0; done < row.size(); done += Piece)
        stream.Get(row.data() + done, static_cast<int32_t>(std::min(Piece, row.size() - done)));
}
} // namespace

Dravik_GridFloatHeader Dravik_ReadGridFloatHeader(const KV_FileName &headerFileName) {
    KV_DelimitedColumnTextStreamParser::Options options{};
    options.DataSourceName = KV_String();
    options.ShowProgress = false;
    options.Delimiter = ' ';
    options.QuoteChar = '"';
    // Headers pad the gap between name and value with several blanks. Merged, they count as one
    // delimiter, so the value is in column 2; columns are counted from 1.
    options.MergeAdjacentDelimiters = true;
    options.StripDoubleQuotes = true;
    options.StripSingleQuotes = false;
    options.TrimWhiteSpace = true;
    options.AllowQuotedCells = false;
    options.DefaultStringStripping = KV_DelimitedColumnTextStreamParserOptions::StringStripping_Both;
    KV_DelimitedColumnTextStreamParser parser(headerFileName, options);

    Dravik_GridFloatHeader header;
    // Optionals tell a missing entry from a zero one: a corner at 0 is valid, so 0 could not stand
    // for "not given".
    std::optional<int32_t> ncols, nrows;
    std::optional<double> xll, yll, cellSize;
    for (; parser.RowAvailable(); parser.AdvanceToNextRow()) {
        // A blank line or a lone word holds no name and value pair and is passed over. Names not
        // listed below are ignored as well, and a repeated name keeps its last value.
        if (parser.GetNumColumnsInCurrentRow() < 2)
            continue;
        const KV_String key = Lower(parser.GetCellText(1));
        // At least 2 columns, and likewise 2 rows, because LoadFile divides by the count less one
        // to get the spacing.
        if (key == "ncols")
            ncols = parser.GetInt32(2, 2, MaxCount);
        else if (key == "nrows")
            nrows = parser.GetInt32(2, 2, MaxCount);
        else if (key == "xllcorner")
            xll = parser.GetDouble(2, -180.0, 180.0);
        else if (key == "yllcorner")
            yll = parser.GetDouble(2, -90.0, 90.0);
        else if (key == "cellsize") {
            // The range is in degrees and lets 0 through, which is why zero is refused separately.
            cellSize = parser.GetDouble(2, 0.0, 1.0);
            // A regular grid needs a positive spacing.
            if (*cellSize <= 0.0)
                parser.RaiseError("The cell size must be greater than 0.");
        } else if (key == "byteorder") {
            // The stripped value keeps its own case for the error text; only the lowered copy is
            // compared.
            const KV_String value = KV_StripBlanks(
                parser.GetCellText(2), KV_DelimitedColumnTextStreamParserOptions::StringStripping_Both);
            const KV_String lower = Lower(value);
            if (lower == "lsbfirst")
                header.MostSignificantByteFirst = false;
            else if (lower == "msbfirst")
                header.MostSignificantByteFirst = true;
            else
                parser.RaiseError("Unexpected byte order " + value +
                                  ".  Expected either LSBFIRST or MSBFIRST.");
        } else if (key == "nodata_value")
            header.NoDataValue =
                parser.GetDouble(2, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
    }
    // These five entries have no usable default. The byte order and the no-data value may be
    // absent and then keep the structure's values, least significant byte first and -9999.
    if (!ncols)
        parser.RaiseError("ncols parameter not specified in header file.");
    if (!nrows)
        parser.RaiseError("nrows parameter not specified in header file.");
    if (!xll)
        parser.RaiseError("xllcorner parameter not specified in header file.");
    if (!yll)
        parser.RaiseError("yllcorner parameter not specified in header file.");
    if (!cellSize)
        parser.RaiseError("cellsize parameter not specified in header file.");
    header.NCols = *ncols;
    header.NRows = *nrows;
    header.XLLCorner = *xll;
    header.YLLCorner = *yll;
    header.CellSize = *cellSize;
    return header;
}

void Dravik_ElevationDataSourceImp_File_NED::LoadFile(const KV_FileName &fileName,
                                                      KVCG_Polygon &boundingPolygon,
                                                      ScalarFieldHandle &scalarField,
                                                      KVGIS_CoordinateSystem &coordinateSystem,
                                                      bool loadScalarField) const {
    LoadGuarded(boundingPolygon, scalarField, [&] {
        if (!KV_FileUtils::FileExists(fileName))
            throw KV_Exception(
                "Missing Elevation File",
                Dravik_TerrainFileErrorText("Elevation file \"", fileName, "\" does not exist."));
        // The header is looked for beside the raw file, under the same name with only the
        // extension changed.
        const KV_FileName headerFileName = KV_SetExtension(fileName, "hdr");
        if (!KV_FileUtils::FileExists(headerFileName))
            throw KV_Exception(
                "Missing Header File",
                Dravik_TerrainFileErrorText(
                    "The header file \"", headerFileName,
                    "\" does not exist.  National Elevation Dataset GridFloat files must be "
                    "accompanied by a header file that has the same name as the elevation file, but "
                    "with the extension \".hdr\"."));
        const Dravik_GridFloatHeader header = Dravik_ReadGridFloatHeader(headerFileName);
        // The header gives cells, so the extent is count times cell size: 5 columns of 0.2 degrees
        // are 1.0 degree wide. The field below spreads its 5 samples over that width at 1.0 / 4 =
        // 0.25.
        const double width = header.NCols * header.CellSize;
        const double height = header.NRows * header.CellSize;
        // The header's corner can be in range while the far edge is not: yllcorner 89.5 with 10
        // rows of 0.1 ends at latitude 90.5, which is refused here. The header's name is passed
        // because the numbers come from it.
        boundingPolygon = Dravik_TerrainFile_AreaInStoreageCoords(
            KVCG_Polygon(KV_Rectangle<double>(header.XLLCorner, header.YLLCorner, width, height)),
            KVGIS_CreateCoordinateSystem_LongLat(), headerFileName);

        KV_SeekableStreamSource stream = KV_CreateFileStreamSource(fileName, 0);
        // Both counts are below 2^31, so the product fits in 64 bits; four times it is compared by
        // division so that it cannot overflow either.
        const int64_t samples = static_cast<int64_t>(header.NCols) * header.NRows;
        const int64_t length = stream.GetLength();
        // The remainder is tested too, as division drops it: 3 by 2 samples need 24 bytes, and 26
        // / 4 is also 6.
        if (length % 4 != 0 || length / 4 != samples)
            throw KV_Exception("Unexpected File Length",
                               "The National Elevation Dataset GridFloat file is corrupt.  "
                               "It has an improper file length.");
        // Owned here until the load is complete, so an exception part way through frees the grid.
        std::unique_ptr<KVCG_RegularGridScalarField> field;
        if (loadScalarField)
            field = std::make_unique<KVCG_RegularGridScalarField>(
                header.NCols, header.NRows, width / (header.NCols - 1), height / (header.NRows - 1),
                KV_Point<double>(header.XLLCorner, header.YLLCorner), 0.0);
        std::vector<unsigned char> row(static_cast<size_t>(header.NCols) * 4);
        // The file starts with its northernmost row while the field's origin is the south-west
        // corner, so the rows are filled from the highest j down.
        for (int32_t j = header.NRows - 1; j >= 0; --j) {
            // Rows are read even when no field is wanted, so a trial load also meets a read error
            // anywhere in the file.
            ReadRow(stream, row);
            if (!field)
                continue;
            for (int32_t i = 0; i < header.NCols; ++i) {
                float sample;
                // Copying the bytes avoids reading a float through a pointer to bytes that may not
                // be aligned for it.
                std::memcpy(&sample, &row[static_cast<size_t>(i) * 4], 4);
                if (header.MostSignificantByteFirst)
                    sample = KVPORT_EndianToggle(sample);
                KV_ProgressReportService_Update();
                // A sample that is not a finite height (a NaN, an infinity) is no height at all: it
                // is filled in from its neighbours as the file's no-data samples are, never passed on
                // as a height.
                field->SetPoint(i, j, std::isfinite(sample) ? double(sample) : header.NoDataValue);
            }
        }
        if (field) {
            // Has to wait for the last row, since a gap may need neighbours from rows read after
            // it. It looks for the same no-data value that was stored for non-finite samples.
            KVCG_RegularGridScalarField_Util_InterpolateMissingData(*field, header.NoDataValue);
            coordinateSystem = KVGIS_CreateCoordinateSystem_LongLat();
            // The counted handle takes over the grid as the last step, so the caller gets a field
            // only when everything before it has succeeded.
            scalarField = ScalarFieldHandle(field.release());
        }
    });
}
