#pragma once
// What the table of contents and the frame files share in their RPF framing: the header fields
// before the location section's position, and the location section itself, whose records name
// each component of the file by id and give its position.

#include "KVGIS_CADRGDataset.h"

#include <cstdint>

// A header section shorter than this cannot hold the fields read from it.
inline constexpr int32_t KVGIS_CADRGMinimumHeaderSectionLength = 48;
// File name, update indicator, governing standard and date, security fields.
inline constexpr int32_t KVGIS_CADRGHeaderFieldsBeforeLocationSection = 41;

// Reads the location section at sectionLocation and hands each record's component id and location
// to keep, in file order; ids the caller does not know are for it to pass over.
template <class Keep>
void KVGIS_ReadCADRGLocationSection(KVGIS_CADRGDataset::FileParser &parser, int64_t sectionLocation,
                                    Keep keep) {
    parser.SetPosition(sectionLocation);
    parser.GetUint2(); // section length
    const uint32_t tableOffset = parser.GetUint4();
    const uint16_t numRecords = parser.GetUint2();
    const uint16_t recordLength = parser.GetUint2();
    parser.SetPosition(sectionLocation + tableOffset);
    for (uint16_t i = 0; i < numRecords; ++i) {
        const int64_t start = parser.GetPosition();
        const uint16_t id = parser.GetUint2();
        parser.GetUint4(); // component length
        const uint32_t location = parser.GetUint4();
        keep(id, static_cast<int64_t>(location));
        parser.SetPosition(start + recordLength);
    }
}
