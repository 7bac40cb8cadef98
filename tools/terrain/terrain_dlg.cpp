/*
 * Walks through the fourteen header records in order and keeps only the zone, the resolution and
 * the corners. The unit stays open just after the last corner record, where RDNODES goes on with
 * the category record.
 */
#include "terrain_dlg.h"

namespace terrain {

void DLG_ReadOptionalHeader(fortrt::Unit unit, DLG_OptionalHeader &header) {
    static const fortrt::Format fmt1("(A80)");
    static const fortrt::Format fmt2("(A40,1X,A10,A1,I8,3X,A3)");
    static const fortrt::Format fmt3("(41X,A4,1X,A4,1X,A4,1X,A4,A4,A8)");
    static const fortrt::Format fmt4("(4I6,D18.11,4I6)");
    static const fortrt::Format fmt5("(3D24.15)");
    static const fortrt::Format fmt10("(4D18.11)");
    static const fortrt::Format fmtCorner("(A2,4X,2F12.6,6X,2F12.2)");

    std::string banner, name, date, qualifier, scale, t1, t2, t3, t4, t5, t6;
    int32_t scaleNumber = 0;
    fortrt::read(unit, fmt1, banner);
    fortrt::read(unit, fmt2, name, date, qualifier, scaleNumber, scale);
    fortrt::read(unit, fmt3, t1, t2, t3, t4, t5, t6);

    int32_t level = 0, planimetric = 0, zone = 0, units = 0, transforms = 0, accuracy = 0, control = 0,
            categories = 0;
    double resolution = 0.0;
    fortrt::read(unit, fmt4, level, planimetric, zone, units, resolution, transforms, accuracy, control,
                 categories);
    std::array<double, 15> projection{};
    // Three values go to a record, so the fifteen fill five records, 5 to 9 of the header.
    fortrt::read(unit, fmt5, projection);
    std::array<double, 4> internal{};
    fortrt::read(unit, fmt10, internal);
    // These are records 11 to 14. Corners are stored in file order, so RDNODES finds SW and SE by
    // label.
    for (DLG_Corner &c : header.corners) {
        float latitude = 0.0f, longitude = 0.0f;
        fortrt::read(unit, fmtCorner, c.label, latitude, longitude, c.x, c.y);
    }
    header.zone = zone;
    header.resolution = resolution;
}

} // namespace terrain
