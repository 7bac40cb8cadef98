/*
 * Shows grid data as text tables and feeds it to the checksum. GRID and SUBG share one table
 * writer and hand it a function for each cell, which lets the subgrid look up its packed values by
 * position while the grid reads its array directly. Stored sizes and counts may disagree with the
 * arrays, so the panes limit themselves to what both cover. In the hashes the order of the fields
 * and values is part of the result.
 */
#include "SRBGF_Section_GRID.h"

#include "KV_Assert.h"
#include "KV_MD4.h"
#include "KV_StringStream.h"
#include "KV_ToString.h"
#include "SRBGF_Section_Metadata.h"

#include <algorithm>

namespace {
// Push and pop confine the width to this one item, so the separators written next are not padded.
template <class T> void WriteWithWidth(KV_TextStreamFormatter &out, const T &item, int32_t width) {
    out << KV_Push << KV_TextFormatterAttributeType_Width(width) << item << KV_Pop;
}

// The table of a grid's points as the panes show it: the row of the highest j first, rows and columns
// labelled from 1. The cell writer shows the value of (i, j).
template <class Cell> KV_String PointTable(int32_t ni, int32_t nj, Cell cell) {
    KV_StringStream table;
    // For ni = 2 and nj = 3 the rows come out as j = 3, 2, 1, followed by a last line with i = 1
    // and i = 2. With nj = 0 just that last line is written.
    for (int32_t j = nj - 1; j >= 0; --j) {
        WriteWithWidth(table, "j = " + KV_ToString(j + 1), 8);
        table << "  ";
        for (int32_t i = 0; i < ni; ++i) {
            cell(table, i, j);
            table << " ";
        }
        table << "\n";
    }
    // Ten blanks match the row label of width 8 and its two spaces, so the column labels start
    // where the cells do.
    table << "          ";
    for (int32_t i = 1; i <= ni; ++i) {
        // Width 7 and one space, the same as the cells above, keep each label under its column.
        WriteWithWidth(table, "i = " + KV_ToString(i), 7);
        table << " ";
    }
    table << "\n";
    return table;
}
} // namespace

void SRBGF_Section_GRID::WritePaneDisplayDescription(KV_TextStreamFormatter &out) const {
    out << "Grid Name     : " << Name << "\n";
    out << "Grid Size     : (" << NI << ", " << NJ << ")\n";
    out << "Grid Spacing  : (" << DI << ", " << DJ << ") ";
    if (Unit == Unit_Feet)
        out << "feet";
    else if (Unit == Unit_Meters)
        out << "meters";
    else
        KV_AssertFailed("false", "SRBGF_Section_GRID");
    out << "\n";
    out << "Grid Origin   : " << Origin << "\n";
    out << "Grid Rotation : " << Rotation << " degrees counterclockwise\n";
    out << "Grid Points   : ";
    // The declared size and the array can differ; taking the smaller in each direction keeps the
    // cell function inside the array.
    const int32_t ni = NI < Values.GetNI() ? NI : Values.GetNI();
    const int32_t nj = NJ < Values.GetNJ() ? NJ : Values.GetNJ();
    WriteStringValue(out,
                     PointTable(ni, nj,
                                [this](KV_TextStreamFormatter &f, int32_t i, int32_t j) {
                                    WriteWithWidth(f, Values(i, j), 7);
                                }),
                     KV_String(' ', 16));
}

void SRBGF_Section_GRID::UpdateWithMyState(KV_Hasher &hasher) const {
    hasher << GetSectionName() << Name << NI << NJ << DI << DJ << static_cast<int32_t>(Unit) << Origin.x
           << Origin.y << Rotation;
    // Each row is fed in a few large pieces: the same bytes as value after value, without a call
    // per value (a large grid's checksum is most of the cost of its first contour).
    constexpr int32_t PieceValues = 1 << 16;
    // The loops run over the array's own size, while NI and NJ were hashed above as stored. The nj
    // > 0 test matters because an empty row has no first element to point to.
    const int32_t nj = Values.GetNJ();
    for (int32_t i = 0; i < Values.GetNI() && nj > 0; ++i) {
        // Walking on from the row's first value relies on the array keeping a row's j values next
        // to each other.
        const double *row = &Values(i, 0);
        // A row of 100000 values goes in as 65536 values (524288 bytes) and then 34464 values
        // (275712 bytes).
        for (int32_t j = 0; j < nj; j += PieceValues)
            hasher.Update(row + j, static_cast<int32_t>(std::min(PieceValues, nj - j) * sizeof(double)));
    }
}

int32_t SRBGF_Section_SUBG::CalculateN(int32_t ni, int32_t nj) {
    // Wrapping 32-bit arithmetic, as the file format defines the count.
    const uint32_t n = 3u * static_cast<uint32_t>(ni) * static_cast<uint32_t>(nj) -
                       static_cast<uint32_t>(ni) - static_cast<uint32_t>(nj) - 1u;
    // For 3 by 3 the sum is 27 - 3 - 3 - 1 = 20, giving 5: nine points less the four with both
    // indices even. The cast comes before the division so that a negative sum stays negative; 0 by
    // 0 gives -1, which truncates to 0.
    return static_cast<int32_t>(n) / 4;
}

void SRBGF_Section_SUBG::WritePaneDisplayDescription(KV_TextStreamFormatter &out) const {
    out << "Subgrid Name            : " << Name << "\n";
    out << "Parent Grid Name        : " << Parent << "\n";
    out << "Location in Parent Grid : (" << I0 << ", " << J0 << ")\n";
    out << "Subgrid Size            : (" << NI << ", " << NJ << ")\n";
    out << "\n";
    out << "Subgrid Points : ";
    // The k-th value belongs to the k-th included point with i outer and j inner; the table runs j
    // downward, so the index of each cell is worked out from the order rather than counted as we go.
    auto indexOf = [this](int32_t i, int32_t j) {
        // An odd i has a value at all NJ points, an even i just at its NJ / 2 odd ones. With NJ =
        // 5, point (3, 2) has 2 + 5 + 2 = 9 values before its column and two more at j = 0 and 1,
        // so its index is 11.
        int32_t k = 0;
        for (int32_t a = 0; a < i; ++a)
            k += (a % 2) ? NJ : NJ / 2;
        for (int32_t b = 0; b < j; ++b)
            if (IsIncludedGridPoint(i, b))
                ++k;
        return k;
    };
    WriteStringValue(out,
                     PointTable(NI, NJ,
                                [&](KV_TextStreamFormatter &f, int32_t i, int32_t j) {
                                    const int32_t k = indexOf(i, j);
                                    // Dashes mark points that coincide with the parent's, and also
                                    // points whose value lies beyond the end of the array.
                                    if (!IsIncludedGridPoint(i, j) || k >= Values.GetLength())
                                        WriteWithWidth(f, KV_String("-----"), 7);
                                    else
                                        WriteWithWidth(f, Values[k], 7);
                                }),
                     KV_String(' ', 17));
}

void SRBGF_Section_SUBG::UpdateWithMyState(KV_Hasher &hasher) const {
    hasher << GetSectionName() << Name << Parent << I0 << J0 << NI << NJ;
    // The size formula and the array may disagree, so the smaller one rules; a count of zero or
    // less hashes no values.
    const int32_t n = GetN() < Values.GetLength() ? GetN() : Values.GetLength();
    for (int32_t k = 0; k < n; ++k)
        hasher << Values[k];
}

KV_String SRBGF_Section_DPAL::GetInstanceDescription() const {
    return "Data Points with Arbitrary Locations" + SRBGF_SectionUtil_GetProperNameClause(*this);
}

void SRBGF_Section_DPAL::WritePaneDisplayDescription(KV_TextStreamFormatter &out) const {
    out << "Data Points : ";
    KV_StringStream text;
    const int32_t n = NumberOfPoints < Values.GetLength() ? NumberOfPoints : Values.GetLength();
    if (n <= 0)
        text << "None";
    // Locations can be shorter than Values, hence the second bound: a point is listed when it has
    // both.
    for (int32_t k = 0; k < n && k < Locations.GetLength(); ++k)
        text << Locations[k] << ",  " << Values[k] << "\n";
    WriteStringValue(out, text, KV_String(' ', 14));
}

void SRBGF_Section_DPAL::UpdateWithMyState(KV_Hasher &hasher) const {
    hasher << GetSectionName() << NumberOfPoints;
    // Location and value are hashed together point by point, so swapping two values between points
    // changes the checksum.
    for (int32_t k = 0; k < NumberOfPoints && k < Locations.GetLength() && k < Values.GetLength(); ++k)
        hasher << Locations[k].x << Locations[k].y << Values[k];
}

KV_String SRBGF_Section_GTSH::GetInstanceDescription() const {
    KV_StringStream s;
    s << "Valid data point value limits - Lower = " << MinimumValidValue << ", Upper = " << MaximumValidValue;
    return s;
}

void SRBGF_Section_GTSH::WritePaneDisplayDescription(KV_TextStreamFormatter &out) const {
    out << "Minimum valid data point value : " << MinimumValidValue << "\n";
    out << "Maximum valid data point value : " << MaximumValidValue << "\n";
}

void SRBGF_Section_GTSH::UpdateWithMyState(KV_Hasher &hasher) const {
    hasher << GetSectionName() << MinimumValidValue << MaximumValidValue;
}
