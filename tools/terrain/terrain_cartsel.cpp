/*
 * Lists DLG names by category on a text screen, collects the marked ones, brings their header
 * corners into one UTM zone and writes the enclosing rectangle above the picked names.
 * CARTSEL_MAIN drives this: it picks RDOPTHDR or RDSTDHDR by the first record of each file and
 * calls ZONECORNERS when the zones differ. The header readers share one unit, so each file is
 * closed before the next is opened. The text screen is finished before the console questions
 * begin.
 */
#include "terrain_cartsel.h"

#include <algorithm>
#include <climits>

#include "terrain_files.h"
#include "terrain_utm.h"
#include "textscreen.h"

namespace terrain {

// The order here is the order of the menu and of the control file. With a zone answer of 0 the
// first picked file sets the zone, so a picked HP file decides before the other categories.
const std::array<CARTSEL_Category, 7> kCartselCategories = {{
    {"HP", ' ', 10},
    {"PL", ' ', 3},
    {"HY", ' ', 1},
    {"MT", ' ', 5},
    {"RD", 'p', 7},
    {"RR", ' ', 2},
    {"BD", ' ', 6},
}};

namespace {

constexpr std::size_t kMaxFiles = 200;
constexpr std::size_t kNameLength = 12;
constexpr fortrt::Unit kDlgUnit = 10;
constexpr fortrt::Unit kControlUnit = 11;
constexpr int kUtmZones = 60;

struct PickedFile {
    std::string name;
    int category = 0; // index into kCartselCategories
};

} // namespace

// After pass i the smallest remaining name stands at i: C, A, B becomes A, C, B and then A, B, C.
// The bound is written as i + 1 < first + count so that a count of 0 does not wrap the unsigned
// arithmetic.
void SORTNAMES(std::vector<std::string> &names, std::size_t first, std::size_t count) {
    for (std::size_t i = first; i + 1 < first + count; ++i)
        for (std::size_t j = i + 1; j < first + count; ++j)
            if (names[j] < names[i])
                std::swap(names[i], names[j]);
}

namespace {
// UTM zones run from 1 to 60, negated for the southern hemisphere; 0 asks for the first file's.
void CheckZone(const std::string &what, int zone) {
    if (zone < -kUtmZones || zone > kUtmZones)
        Fail(what + " is " + std::to_string(zone) + "; a zone is a number from -" +
             std::to_string(kUtmZones) + " to " + std::to_string(kUtmZones));
}
} // namespace

void RDOPTHDR(const std::string &file, int &zone, CARTSEL_Corners &corners) {
    OpenExisting(kDlgUnit, file);
    DLG_OptionalHeader header;
    DLG_ReadOptionalHeader(kDlgUnit, header);
    fortrt::close(kDlgUnit);
    zone = header.zone;
    corners = header.corners;
}

void RDSTDHDR(const std::string &file, int &zone, CARTSEL_Corners &corners) {
    static const fortrt::Format fmt1("(A144)");
    static const fortrt::Format fmt2("(3I6,5D24.15)");
    static const fortrt::Format fmt6("(6D24.15)");
    static const fortrt::Format fmt4("(4D24.15,I6,D24.15,2I6)");
    static const fortrt::Format fmt7("(4D24.15,I6)");
    static const fortrt::Format fmt8("(4(A2,2I6))");

    OpenExisting(kDlgUnit, file);
    std::string banner;
    fortrt::read(kDlgUnit, fmt1, banner);
    // Formatted reads move on record by record, so values that are not used are still read to
    // reach the later ones. Only the zone is kept from this record.
    int32_t level = 0, planimetric = 0, fileZone = 0;
    std::array<double, 5> r2{};
    fortrt::read(kDlgUnit, fmt2, level, planimetric, fileZone, r2);
    std::array<double, 6> r3{};
    fortrt::read(kDlgUnit, fmt6, r3);
    std::array<double, 4> r4a{};
    double r4b = 0.0;
    int32_t i4a = 0, i4b = 0, i4c = 0;
    fortrt::read(kDlgUnit, fmt4, r4a, i4a, r4b, i4b, i4c);
    std::array<double, 8> r5{};
    fortrt::read(kDlgUnit, fmt6, r5);
    double p1 = 0.0, p2 = 0.0, p3 = 0.0, p4 = 0.0;
    int32_t i7 = 0;
    fortrt::read(kDlgUnit, fmt7, p1, p2, p3, p4, i7);
    std::array<std::string, 4> labels;
    std::array<int32_t, 4> ix{}, iy{};
    fortrt::read(kDlgUnit, fmt8, labels[0], ix[0], iy[0], labels[1], ix[1], iy[1], labels[2], ix[2], iy[2],
                 labels[3], ix[3], iy[3]);
    fortrt::close(kDlgUnit);
    zone = fileZone;
    // A rotation and scale (p1, p2) with a shift (p3, p4). With p1 = 2.5, p2 = 0.1, p3 = 500000
    // and p4 = 4000000, the internal point (100, 200) becomes x = 250 + 20 + 500000 = 500270 and y
    // = 500 - 10 + 4000000 = 4000490.
    for (std::size_t k = 0; k < 4; ++k) {
        corners[k].label = labels[k];
        corners[k].x = static_cast<float>(p1 * ix[k] + p2 * iy[k] + p3);
        corners[k].y = static_cast<float>(p1 * iy[k] - p2 * ix[k] + p4);
    }
}

void ZONECORNERS(int targetZone, int sourceZone, CARTSEL_Corners &corners) {
    if (targetZone == sourceZone)
        return;
    for (DLG_Corner &c : corners) {
        char latChar = ' ', lonChar = ' ';
        int latDeg = 0, latMin = 0, lonDeg = 0, lonMin = 0;
        double latSec = 0.0, lonSec = 0.0;
        // UTMCONV takes the northing before the easting, and both come back converted in the same
        // variables. The degree, minute and second fields are not read afterwards.
        double northing = c.y, easting = c.x;
        int zone = sourceZone;
        UTMCONV(latChar, latDeg, latMin, latSec, lonChar, lonDeg, lonMin, lonSec, northing, easting, zone, 0,
                targetZone);
        c.x = static_cast<float>(easting);
        c.y = static_cast<float>(northing);
    }
}

int CARTSEL_MAIN(int argc, char **argv) {
    fortrt::init(argc, argv);

    // The text screen and the file lists, category by category.
    TXS_Start();
    TXS_SetDisplayOption(2, "on");
    TXS_SetHelpLine("Space or mouse to select/deselect files; Enter when done");
    std::vector<std::string> names;
    std::vector<int> categories;
    std::vector<std::string> tooLong;
    for (std::size_t c = 0; c < kCartselCategories.size(); ++c) {
        // The 200 places are shared in table order, so a full early category leaves fewer for the
        // later ones. With 190 names listed, 10 places are free, and the first 10 found are kept
        // before sorting.
        const std::size_t free = kMaxFiles - names.size();
        TXS_SetListingKind('f');
        std::vector<std::string> found;
        TXS_ListNames(std::string("???") + kCartselCategories[c].code + "*", found, INT_MAX);
        // A name that does not fit the 12-character list would be cut to a different file's name.
        std::erase_if(found, [&](const std::string &n) {
            if (n.size() <= kNameLength)
                return false;
            tooLong.push_back(n);
            return true;
        });
        if (found.size() > free)
            found.resize(free);
        if (found.empty())
            continue;
        const std::size_t first = names.size();
        names.insert(names.end(), found.begin(), found.end());
        categories.insert(categories.end(), found.size(), static_cast<int>(c));
        SORTNAMES(names, first, found.size());
    }
    std::vector<std::string> items;
    // Each item is 13 characters, a blank for the mark and then the padded name. Items share their
    // index with names and categories.
    for (const std::string &n : names)
        items.push_back(" " + n + std::string(kNameLength - n.size(), ' '));
    TXS_SetMarker(254);
    TXS_SetOption(34, 32);
    TXS_SetOption(35, 0);
    const int chosen = TXS_MultiChoiceMenu(items, "Select Files:", 0, 10, 10, 2, 1);
    TXS_Finish();
    for (const std::string &n : tooLong)
        Say("Not listed (name longer than 12 characters): " + n);
    if (chosen < 0)
        Fail("No usable file selection");

    std::vector<PickedFile> picked;
    // The mark stands in the first character of a chosen item. The cast matters because 254
    // becomes -2 where char is signed, and that would not equal the int 254.
    for (std::size_t k = 0; k < items.size(); ++k)
        if (items[k][0] == static_cast<char>(254))
            picked.push_back({names[k], categories[k]});

    fortrt::write(fortrt::star, "(I5,1X,A)", static_cast<int32_t>(picked.size()), "files selected");
    if (picked.empty())
        fortrt::stop("Nuthin for me to do!  Bye.");

    fortrt::write_record(fortrt::star, "Enter name of control file (including .ctl) to write:");
    std::string control;
    fortrt::read_record(fortrt::star, control);
    while (!control.empty() && (control.back() == ' ' || control.back() == '\t'))
        control.pop_back();
    control.erase(0, control.find_first_not_of(" \t"));
    CheckNameLength("Control file name", control, kNameLength);
    fortrt::write_record(fortrt::star, "Enter UTM zone to place data; 0 to align with zone of first file:");
    int32_t targetZone = 0;
    fortrt::read_list(fortrt::star, targetZone);
    CheckZone("The UTM zone answer", targetZone);

    // Every header is read before the control file is created, so that a file that cannot be read
    // stops the run without leaving a control file that lists only part of the selection.
    float xmin = 1.0e8f, ymin = 1.0e8f, xmax = 0.0f, ymax = 0.0f;
    for (std::size_t k = 0; k < picked.size(); ++k) {
        std::string first;
        OpenExisting(kDlgUnit, picked[k].name);
        fortrt::read(kDlgUnit, "(A80)", first);
        fortrt::close(kDlgUnit);
        int zone = 0;
        CARTSEL_Corners corners;
        // USGS in the first 80 characters tells the optional format. The file has been closed
        // again because both readers open it themselves and start at its first record.
        if (first.find("USGS") != std::string::npos)
            RDOPTHDR(picked[k].name, zone, corners);
        else
            RDSTDHDR(picked[k].name, zone, corners);
        if (k == 0 && targetZone == 0)
            targetZone = zone;
        CheckZone("The UTM zone of " + picked[k].name, zone);
        if (zone != targetZone)
            ZONECORNERS(targetZone, zone, corners);
        for (const DLG_Corner &c : corners) {
            xmin = std::min(xmin, c.x);
            xmax = std::max(xmax, c.x);
            ymin = std::min(ymin, c.y);
            ymax = std::max(ymax, c.y);
        }
    }

    OpenReplacing(kControlUnit, control);
    // elvrak skips the three letters and reads the zone from the next seven columns, so the two
    // layouts must change together.
    fortrt::write(kControlUnit, "(A3,I7)", "utm", targetZone);
    // F10.0 rounds to whole metres: 500270.4 is written as 500270 with a trailing point.
    fortrt::write(kControlUnit, "(2F10.0)", xmin, xmax);
    fortrt::write(kControlUnit, "(2F10.0)", ymin, ymax);
    // The name fills columns 1 to 12, the flag column 21 and the number columns 50 and 51. elvrak
    // reads only the name.
    static const fortrt::Format fmtFile("(A12,8X,A1,28X,I2)");
    for (const PickedFile &p : picked) {
        const CARTSEL_Category &cat = kCartselCategories[p.category];
        fortrt::write(kControlUnit, fmtFile, fortrt::chars(p.name, kNameLength), cat.flag,
                      static_cast<int32_t>(cat.number));
    }
    fortrt::close(kControlUnit);
    return 0;
}

} // namespace terrain
