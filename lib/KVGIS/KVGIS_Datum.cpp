/*
 * Looks up geodetic datums in a fixed table and builds the Molodensky shifts that carry long/lat
 * points between a datum and WGS 84, the base datum. A datum object is little more than a row
 * number; names, ellipsoid, shifts and error are read from its row on request. The number
 * KVGIS_Datum_Default is a placeholder that is replaced by the program-wide default datum when the
 * object is first resolved. That default is read from the configuration on first use and written
 * back during shutdown. Row numbers are also what gets stored and hashed, so the order of the rows
 * matters beyond this code.
 */
#include "KVGIS_Datum.h"

#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_Assert.h"
#include "KV_InitializationService.h"
#include "KV_Math.h"
#include "KV_Registry.h"
#include "KV_ToString.h"
#include "KV_UnitFactors.h"

#include <cmath>

static const char *const SourceFile = "KVGIS_Datum.cpp";

namespace {
// One row of the datum table. A row is found by its position alone, so the rows must stand in the
// order of KVGIS_Datum_StandardType. The same datum name can fill several rows, one for each
// region with its own shifts: rows 2 to 8 are all Adindan.
struct KVGIS_DatumInfo {
    // Byte offsets into DatumTextPool, each pointing at the first character of a text. "Default"
    // starts at 1 and takes 8 bytes with its zero, so "World-wide" is at 9 and "WGS 84" at 20.
    // Lengthening, inserting or removing a text moves the offsets of all texts behind it, while
    // one appended at the end disturbs nothing. Rows and columns may share a text: offset 376 is
    // the region of rows 25 and 28, and row 69 uses 1357 for both name and region.
    uint16_t Continent, Name, Region;
    // The rows give this as a bare number cast to the enumeration, so reordering the ellipsoid
    // enumeration would change the shape of many datums without a compile error.
    KVGIS_Ellipsoid_StandardType Ellipsoid;
    // Whole metres. The shifts are those that lead from the datum to WGS 84; the opposite
    // direction negates them. Sixteen bits leave ample room: among the largest entries are the
    // 1777 of row 209 and the -1262 of row 193. Error is an accuracy figure that is reported to
    // callers and takes no part in the shift.
    int16_t DX, DY, DZ, Error;
};
} // namespace

// Continent, name and region texts of the datum table, each ended by a zero byte (Windows-1252).
static const char DatumTextPool[] =
    "\0"
    "Default\0"
    "World-wide\0"
    "WGS 84\0"
    "Africa\0"
    "Adindan\0"
    "Ethiopia, Sudan\0"
    "Burkina Faso\0"
    "Cameroon\0"
    "Ethiopia\0"
    "Mali\0"
    "Senegal\0"
    "Sudan\0"
    "Afgooye\0"
    "Somalia\0"
    "Arc 1950\0"
    "Botswana, Lesotho, Malawi, Swaziland, Zaire, Zambia, Zimbabwe\0"
    "Botswana\0"
    "Burundi\0"
    "Lesotho\0"
    "Malawi\0"
    "Swaziland\0"
    "Zaire\0"
    "Zambia\0"
    "Zimbabwe\0"
    "Arc 1960\0"
    "Kenya, Tanzania\0"
    "Kenya\0"
    "Tanzania\0"
    "Ayabelle Lighthouse\0"
    "Djibouti\0"
    "Bissau\0"
    "Guinea-Bissau\0"
    "Cape\0"
    "South Africa\0"
    "Carthage\0"
    "Tunisia\0"
    "Dabola\0"
    "Guinea\0"
    "European 1950\0"
    "Egypt\0"
    "Leigon\0"
    "Ghana\0"
    "Liberia 1964\0"
    "Liberia\0"
    "Massawa\0"
    "Eritrea\0"
    "Merchich\0"
    "Morocco\0"
    "Minna\0"
    "Nigeria\0"
    "M'Poraloko\0"
    "Gabon\0"
    "North Sahara 1959\0"
    "Algeria\0"
    "Old Egyptian 1907\0"
    "Point 58\0"
    "Burkina Faso, Niger\0"
    "Pointe Noire 1948\0"
    "Congo\0"
    "Schwarzeck\0"
    "Namibia\0"
    "Sierra Leone 1960\0"
    "Sierra Leone\0"
    "Tananarive Observatory 1925\0"
    "Madagascar\0"
    "Voirol 1874\0"
    "Tunisia, Algeria\0"
    "Voirol 1960\0"
    "Asia\0"
    "Ain El Abd 1970\0"
    "Bahrain Island\0"
    "Saudi Arabia\0"
    "Bukit Rimpah\0"
    "Bangka and Belitung Islands (Indonesia)\0"
    "Djakarta (Batavia)\0"
    "Sumatra (Indonesia)\0"
    "Iran\0"
    "Iraq, Israel, Jordan, Kuwait, Lebanon, Saudi Arabia, Syria\0"
    "Gunung Segara\0"
    "Kalimantan (Indonesia)\0"
    "Herat North\0"
    "Afghanistan\0"
    "Hong Kong 1963\0"
    "Hong Kong\0"
    "Hu-Tzu-Shan\0"
    "Taiwan\0"
    "Indian\0"
    "Bangladesh\0"
    "India, Nepal\0"
    "Pakistan\0"
    "Indian 1954\0"
    "Thailand\0"
    "Indian 1960\0"
    "Vietnam (near 16\xB0"
    "N)\0"
    "Con Son Island (Vietnam)\0"
    "Indian 1975\0"
    "Indonesian 1974\0"
    "Indonesia\0"
    "Kandawala\0"
    "Sri Lanka\0"
    "Kertau 1948\0"
    "West Malaysia, Singapore\0"
    "Korean Geodetic System 1995\0"
    "South Korea\0"
    "Nahrwan\0"
    "Masirah Island (Oman)\0"
    "United Arab Emirates\0"
    "Oman\0"
    "Pulkovo 1942\0"
    "Russia\0"
    "Qatar National\0"
    "Qatar\0"
    "South Asia\0"
    "Singapore\0"
    "Timbalai 1948\0"
    "Brunei, East Malaysia (Sarawak and Sabah)\0"
    "Tokyo\0"
    "Japan, Okinawa, South Korea\0"
    "Japan\0"
    "Okinawa\0"
    "Australia\0"
    "Australian Geodetic 1966\0"
    "Australia, Tasmania\0"
    "Australian Geodetic 1984\0"
    "Europe\0"
    "Coord System 1937 Of Estonia\0"
    "Estonia\0"
    "Continental Europe\0"
    "Austria, Denmark, France, Germany, Netherlands, Switzerland\0"
    "Cyprus\0"
    "England, Channel Islands, Scotland, Shetland Islands\0"
    "England, Ireland, Scotland, Shetland Islands\0"
    "Greece\0"
    "Sardinia (Italy)\0"
    "Sicily (Italy)\0"
    "Malta\0"
    "Norway, Finland\0"
    "Portugal, Spain\0"
    "European 1979\0"
    "Austria, Finland, Netherlands, Norway, Spain, Sweden, Switzerland\0"
    "Hermannskogel\0"
    "Yugoslavia (prior to 1990), Slovenia, Croatia, Bosnia and Herzegovina, Serbia\0"
    "Ireland 1965\0"
    "Ireland\0"
    "Ord Surv of Great Britain 36\0"
    "England, Isle of Man, Scotland, Shetland Islands, Wales\0"
    "England\0"
    "England, Isle of Man, Wales\0"
    "Scotland, Shetland Islands\0"
    "Wales\0"
    "Rome 1940\0"
    "Sardinia\0"
    "S-42 (Pulkovo 1942)\0"
    "Hungary\0"
    "Poland\0"
    "Czechoslovakia (prior to 1 January 1993)\0"
    "Latvia\0"
    "Kazakhstan\0"
    "Albania\0"
    "Romania\0"
    "S-Jtsk\0"
    "North America\0"
    "Cape Canaveral\0"
    "Florida, Bahamas\0"
    "North American 1927\0"
    "Contiguous United States\0"
    "Contiguous United States west of Mississippi River\0"
    "Contiguous United States east of Mississippi River\0"
    "Alaska (excluding Aleutian Islands)\0"
    "Aleutian Islands (east of 180\xB0"
    "W)\0"
    "Aleutian Islands (west of 180\xB0"
    "W)\0"
    "Bahamas (excluding San Salvador Island)\0"
    "San Salvador Island\0"
    "Canada (Including Newfoundland)\0"
    "Alberta, British Columbia\0"
    "Newfoundland, New Brunswick, Nova Scotia, Quebec\0"
    "Manitoba, Ontario\0"
    "Northwest Territories, Saskatchewan\0"
    "Yukon\0"
    "Canal Zone\0"
    "Caribbean Sea\0"
    "Belize, Costa Rica, El Salvador, Guatemala, Honduras, Nicaragua\0"
    "Cuba\0"
    "Greenland (Hayes Peninsula)\0"
    "Mexico\0"
    "North American 1983\0"
    "Aleutian Islands\0"
    "Canada\0"
    "Hawaii\0"
    "Mexico, Central America\0"
    "South America\0"
    "Bogota Observatory\0"
    "Colombia\0"
    "Campo Inchauspe 1969\0"
    "Argentina\0"
    "Chua Astro\0"
    "Paraguay\0"
    "Corrego Alegre\0"
    "Brazil\0"
    "Provisional S. American 1956\0"
    "Bolivia, Chile, Colombia, Ecuador, Guyana, Peru, Venezuela\0"
    "Bolivia\0"
    "Northern Chile (near 19\xB0"
    "S)\0"
    "Southern Chile (near 43\xB0"
    "S)\0"
    "Ecuador\0"
    "Guyana\0"
    "Peru\0"
    "Venezuela\0"
    "Provisional S. Chilean 1963\0"
    "Southern Chile (near 53\xB0"
    "S)\0"
    "South American 1969\0"
    "Chile\0"
    "Ecuador (excluding Galapagos Islands)\0"
    "Baltra, Galapagos Islands\0"
    "Trinidad and Tobago\0"
    "Sirgas\0"
    "Yacare\0"
    "Uruguay\0"
    "Zanderij\0"
    "Suriname\0"
    "Atlantic Ocean\0"
    "Antigua Island Astro 1943\0"
    "Antigua, Leeward Islands\0"
    "Ascension Island 1958\0"
    "Ascension Island\0"
    "Astro Dos 71/4\0"
    "St. Helena Island\0"
    "Bermuda 1957\0"
    "Bermuda Islands\0"
    "Bahamas, Florida\0"
    "Deception Island\0"
    "Deception Island (Antarctica)\0"
    "Fort Thomas 1955\0"
    "Nevis, St. Kitts, Leeward Islands\0"
    "Graciosa Base Sw 1948\0"
    "Faial, Graciosa, Pico, Sao Jorge, Terceira Islands (Azores)\0"
    "Hjorsey 1955\0"
    "Iceland\0"
    "Ists 061 Astro 1968\0"
    "South Georgia Island\0"
    "L. C. 5 Astro 1961\0"
    "Cayman Brac Island\0"
    "Montserrat Island Astro 1958\0"
    "Montserrat, Leeward Islands\0"
    "Naparima, Bwi\0"
    "Observat. Meteorologico 1939\0"
    "Corvo and Flores Islands (Azores)\0"
    "Pico De Las Nieves\0"
    "Canary Islands\0"
    "Porto Santo 1936\0"
    "Porto Santo, Madeira Islands\0"
    "Puerto Rico\0"
    "Puerto Rico, Virgin Islands\0"
    "Qornoq\0"
    "South Greenland\0"
    "Sao Braz\0"
    "Sao Miguel, Santa Maria Islands (Azores)\0"
    "Sapper Hill 1943\0"
    "East Falkland Island\0"
    "Selvagem Grande 1938\0"
    "Salvage Islands\0"
    "Tristan Astro 1968\0"
    "Tristan da Cunha\0"
    "Indian Ocean\0"
    "Anna 1 Astro 1965\0"
    "Cocos Islands\0"
    "Gan 1970\0"
    "Republic of Maldives\0"
    "Ists 073 Astro 1969\0"
    "Diego Garcia\0"
    "Kerguelen Island 1949\0"
    "Kerguelen Island\0"
    "Mahe 1971\0"
    "Mahe Island\0"
    "Reunion\0"
    "Mascarene Islands\0"
    "Pacific Ocean\0"
    "American Samoa 1962\0"
    "American Samoa Islands\0"
    "Astro Beacon E 1945\0"
    "Iwo Jima\0"
    "Astro Tern Island (Frig) 61\0"
    "Tern Island\0"
    "Astronomical Station 1952\0"
    "Marcus Island\0"
    "Bellevue (Ign)\0"
    "Efate and Erromango Islands\0"
    "Camp Area Astro\0"
    "Camp Mcmurdo Area (Antarctica)\0"
    "Canton Astro 1966\0"
    "Phoenix Islands\0"
    "Chatham Island Astro 1971\0"
    "Chatham Island (New Zealand)\0"
    "Dos 1968\0"
    "Gizo Island (New Georgia Islands)\0"
    "Easter Island 1967\0"
    "Easter Island\0"
    "Geodetic Datum 1949\0"
    "New Zealand\0"
    "Guam 1963\0"
    "Guam\0"
    "Gux l Astro\0"
    "Guadalcanal Island\0"
    "Indonesian\0"
    "Johnston Island 1961\0"
    "Johnston Island\0"
    "Kusaie Astro 1951\0"
    "Caroline Islands, Federal States of Micronesia\0"
    "Luzon\0"
    "Philippines (excluding Mindanao Island)\0"
    "Mindanao Island\0"
    "Midway Astro 1961\0"
    "Midway Islands\0"
    "Old Hawaiian\0"
    "Hawaiian Islands\0"
    "Kauai\0"
    "Maui\0"
    "Oahu\0"
    "Pitcairn Astro 1967\0"
    "Pitcairn Island\0"
    "Santo (Dos) 1965\0"
    "Espirito Santo Island\0"
    "Viti Levu 1916\0"
    "Viti Levu Island (Fiji Islands)\0"
    "Wake-Eniwetok 1960\0"
    "Marshall Islands\0"
    "Wake Island Astro 1952\0"
    "Wake Atoll\0";

// Columns: continent, name and region (offsets into the pool), ellipsoid, DX, DY, DZ and the error, in
// metres.
static const KVGIS_DatumInfo DatumInfoTable[KVGIS_Datum_Num] = {
    {0, 1, 0, KVGIS_Ellipsoid_StandardType(12), 0, 0, 0, 0},                // 0 Default
    {9, 20, 0, KVGIS_Ellipsoid_StandardType(12), 0, 0, 0, 0},               // 1 WGS 84
    {27, 34, 42, KVGIS_Ellipsoid_StandardType(1), -166, -15, 204, 8},       // 2 Adindan
    {27, 34, 58, KVGIS_Ellipsoid_StandardType(1), -118, -14, 218, 43},      // 3 Adindan
    {27, 34, 71, KVGIS_Ellipsoid_StandardType(1), -134, -2, 210, 43},       // 4 Adindan
    {27, 34, 80, KVGIS_Ellipsoid_StandardType(1), -165, -11, 206, 5},       // 5 Adindan
    {27, 34, 89, KVGIS_Ellipsoid_StandardType(1), -123, -20, 220, 43},      // 6 Adindan
    {27, 34, 94, KVGIS_Ellipsoid_StandardType(1), -128, -18, 224, 43},      // 7 Adindan
    {27, 34, 102, KVGIS_Ellipsoid_StandardType(1), -161, -14, 205, 7},      // 8 Adindan
    {27, 108, 116, KVGIS_Ellipsoid_StandardType(15), -43, -163, 45, 43},    // 9 Afgooye
    {27, 124, 133, KVGIS_Ellipsoid_StandardType(1), -143, -90, -294, 43},   // 10 Arc 1950
    {27, 124, 195, KVGIS_Ellipsoid_StandardType(1), -138, -105, -289, 7},   // 11 Arc 1950
    {27, 124, 204, KVGIS_Ellipsoid_StandardType(1), -153, -5, -292, 35},    // 12 Arc 1950
    {27, 124, 212, KVGIS_Ellipsoid_StandardType(1), -125, -108, -295, 9},   // 13 Arc 1950
    {27, 124, 220, KVGIS_Ellipsoid_StandardType(1), -161, -73, -317, 27},   // 14 Arc 1950
    {27, 124, 227, KVGIS_Ellipsoid_StandardType(1), -134, -105, -295, 26},  // 15 Arc 1950
    {27, 124, 237, KVGIS_Ellipsoid_StandardType(1), -169, -19, -278, 43},   // 16 Arc 1950
    {27, 124, 243, KVGIS_Ellipsoid_StandardType(1), -147, -74, -283, 40},   // 17 Arc 1950
    {27, 124, 250, KVGIS_Ellipsoid_StandardType(1), -142, -96, -293, 14},   // 18 Arc 1950
    {27, 259, 268, KVGIS_Ellipsoid_StandardType(1), -160, -6, -302, 35},    // 19 Arc 1960
    {27, 259, 284, KVGIS_Ellipsoid_StandardType(1), -157, -2, -299, 6},     // 20 Arc 1960
    {27, 259, 290, KVGIS_Ellipsoid_StandardType(1), -175, -23, -303, 15},   // 21 Arc 1960
    {27, 299, 319, KVGIS_Ellipsoid_StandardType(1), -79, -129, 145, 43},    // 22 Ayabelle Lighthouse
    {27, 328, 335, KVGIS_Ellipsoid_StandardType(4), -173, 253, 27, 43},     // 23 Bissau
    {27, 349, 354, KVGIS_Ellipsoid_StandardType(1), -136, -108, -292, 9},   // 24 Cape
    {27, 367, 376, KVGIS_Ellipsoid_StandardType(1), -263, 6, 431, 13},      // 25 Carthage
    {27, 384, 391, KVGIS_Ellipsoid_StandardType(1), -83, 37, 124, 26},      // 26 Dabola
    {27, 398, 412, KVGIS_Ellipsoid_StandardType(4), -130, -117, -151, 13},  // 27 European 1950
    {27, 398, 376, KVGIS_Ellipsoid_StandardType(4), -112, -77, -145, 43},   // 28 European 1950
    {27, 418, 425, KVGIS_Ellipsoid_StandardType(1), -130, 29, 364, 4},      // 29 Leigon
    {27, 431, 444, KVGIS_Ellipsoid_StandardType(1), -90, 40, 88, 26},       // 30 Liberia 1964
    {27, 452, 460, KVGIS_Ellipsoid_StandardType(26), 639, 405, 60, 43},     // 31 Massawa
    {27, 468, 477, KVGIS_Ellipsoid_StandardType(1), 31, 146, 47, 7},        // 32 Merchich
    {27, 485, 71, KVGIS_Ellipsoid_StandardType(1), -81, -84, 115, 43},      // 33 Minna
    {27, 485, 491, KVGIS_Ellipsoid_StandardType(1), -92, -93, 122, 8},      // 34 Minna
    {27, 499, 510, KVGIS_Ellipsoid_StandardType(1), -74, -130, 42, 43},     // 35 M'Poraloko
    {27, 516, 534, KVGIS_Ellipsoid_StandardType(1), -186, -93, 310, 43},    // 36 North Sahara 1959
    {27, 542, 412, KVGIS_Ellipsoid_StandardType(22), -130, 110, -13, 10},   // 37 Old Egyptian 1907
    {27, 560, 569, KVGIS_Ellipsoid_StandardType(1), -106, -129, 165, 43},   // 38 Point 58
    {27, 589, 607, KVGIS_Ellipsoid_StandardType(1), -148, 51, -291, 43},    // 39 Pointe Noire 1948
    {27, 613, 624, KVGIS_Ellipsoid_StandardType(2), 616, 97, -251, 35},     // 40 Schwarzeck
    {27, 632, 650, KVGIS_Ellipsoid_StandardType(1), -88, 4, 101, 26},       // 41 Sierra Leone 1960
    {27, 663, 691, KVGIS_Ellipsoid_StandardType(4), -189, -242, -91, 2},    // 42 Tananarive Observatory 1925
    {27, 702, 714, KVGIS_Ellipsoid_StandardType(1), -73, -247, 227, 2},     // 43 Voirol 1874
    {27, 731, 534, KVGIS_Ellipsoid_StandardType(1), -123, -206, 219, 43},   // 44 Voirol 1960
    {743, 748, 764, KVGIS_Ellipsoid_StandardType(4), -150, -250, -1, 43},   // 45 Ain El Abd 1970
    {743, 748, 779, KVGIS_Ellipsoid_StandardType(4), -143, -236, 7, 17},    // 46 Ain El Abd 1970
    {743, 792, 805, KVGIS_Ellipsoid_StandardType(2), -384, 664, -48, 2},    // 47 Bukit Rimpah
    {743, 845, 864, KVGIS_Ellipsoid_StandardType(2), -377, 681, -50, 5},    // 48 Djakarta (Batavia)
    {743, 398, 884, KVGIS_Ellipsoid_StandardType(4), -117, -132, -164, 19}, // 49 European 1950
    {743, 398, 889, KVGIS_Ellipsoid_StandardType(4), -103, -106, -141, 2},  // 50 European 1950
    {743, 948, 962, KVGIS_Ellipsoid_StandardType(2), -403, 684, 41, 2},     // 51 Gunung Segara
    {743, 985, 997, KVGIS_Ellipsoid_StandardType(4), -333, -222, 114, 2},   // 52 Herat North
    {743, 1009, 1024, KVGIS_Ellipsoid_StandardType(4), -156, -271, -189, 43}, // 53 Hong Kong 1963
    {743, 1034, 1046, KVGIS_Ellipsoid_StandardType(4), -637, -549, -203, 26}, // 54 Hu-Tzu-Shan
    {743, 1053, 1060, KVGIS_Ellipsoid_StandardType(6), 282, 726, 254, 18},    // 55 Indian
    {743, 1053, 1071, KVGIS_Ellipsoid_StandardType(29), 295, 736, 257, 22},   // 56 Indian
    {743, 1053, 1084, KVGIS_Ellipsoid_StandardType(6), 283, 682, 231, 2},     // 57 Indian
    {743, 1093, 1105, KVGIS_Ellipsoid_StandardType(6), 217, 823, 299, 20},    // 58 Indian 1954
    {743, 1114, 1126, KVGIS_Ellipsoid_StandardType(6), 198, 881, 317, 43},    // 59 Indian 1960
    {743, 1114, 1146, KVGIS_Ellipsoid_StandardType(6), 182, 915, 344, 43},    // 60 Indian 1960
    {743, 1171, 1105, KVGIS_Ellipsoid_StandardType(6), 209, 818, 290, 20},    // 61 Indian 1975
    {743, 1183, 1199, KVGIS_Ellipsoid_StandardType(27), -24, -15, 5, 43},     // 62 Indonesian 1974
    {743, 1209, 1219, KVGIS_Ellipsoid_StandardType(6), -97, 787, 86, 35},     // 63 Kandawala
    {743, 1229, 1241, KVGIS_Ellipsoid_StandardType(31), -11, 851, 5, 14},     // 64 Kertau 1948
    {743, 1266, 1294, KVGIS_Ellipsoid_StandardType(12), 0, 0, 0, 2},         // 65 Korean Geodetic System 1995
    {743, 1306, 1314, KVGIS_Ellipsoid_StandardType(1), -247, -148, 369, 43}, // 66 Nahrwan
    {743, 1306, 1336, KVGIS_Ellipsoid_StandardType(1), -249, -156, 381, 43}, // 67 Nahrwan
    {743, 1306, 779, KVGIS_Ellipsoid_StandardType(1), -243, -192, 477, 41},  // 68 Nahrwan
    {743, 1357, 1357, KVGIS_Ellipsoid_StandardType(1), -346, -1, 224, 10},   // 69 Oman
    {743, 1362, 1375, KVGIS_Ellipsoid_StandardType(15), 28, -130, -95, 2},   // 70 Pulkovo 1942
    {743, 1382, 1397, KVGIS_Ellipsoid_StandardType(4), -128, -283, 22, 35},  // 71 Qatar National
    {743, 1403, 1414, KVGIS_Ellipsoid_StandardType(23), 7, -10, -26, 43},    // 72 South Asia
    {743, 1424, 1438, KVGIS_Ellipsoid_StandardType(6), -679, 669, -48, 19},  // 73 Timbalai 1948
    {743, 1480, 1486, KVGIS_Ellipsoid_StandardType(2), -148, 507, 685, 29},  // 74 Tokyo
    {743, 1480, 1514, KVGIS_Ellipsoid_StandardType(2), -148, 507, 685, 12},  // 75 Tokyo
    {743, 1480, 1520, KVGIS_Ellipsoid_StandardType(2), -158, 507, 676, 29},  // 76 Tokyo
    {743, 1480, 1294, KVGIS_Ellipsoid_StandardType(2), -146, 507, 687, 12},  // 77 Tokyo
    {1528, 1538, 1563, KVGIS_Ellipsoid_StandardType(14), -133, -48, 148, 5}, // 78 Australian Geodetic 1966
    {1528, 1583, 1563, KVGIS_Ellipsoid_StandardType(14), -134, -48, 149, 3}, // 79 Australian Geodetic 1984
    {1608, 1615, 1644, KVGIS_Ellipsoid_StandardType(2), 374, 150, 588, 5},  // 80 Coord System 1937 Of Estonia
    {1608, 398, 1652, KVGIS_Ellipsoid_StandardType(4), -87, -98, -121, 10}, // 81 European 1950
    {1608, 398, 1671, KVGIS_Ellipsoid_StandardType(4), -87, -96, -120, 5},  // 82 European 1950
    {1608, 398, 1731, KVGIS_Ellipsoid_StandardType(4), -104, -101, -140, 26}, // 83 European 1950
    {1608, 398, 1738, KVGIS_Ellipsoid_StandardType(4), -86, -96, -120, 5},    // 84 European 1950
    {1608, 398, 1791, KVGIS_Ellipsoid_StandardType(4), -86, -96, -120, 5},    // 85 European 1950
    {1608, 398, 1836, KVGIS_Ellipsoid_StandardType(4), -84, -95, -130, 43},   // 86 European 1950
    {1608, 398, 1843, KVGIS_Ellipsoid_StandardType(4), -97, -103, -120, 43},  // 87 European 1950
    {1608, 398, 1860, KVGIS_Ellipsoid_StandardType(4), -97, -88, -135, 35},   // 88 European 1950
    {1608, 398, 1875, KVGIS_Ellipsoid_StandardType(4), -107, -88, -149, 43},  // 89 European 1950
    {1608, 398, 1881, KVGIS_Ellipsoid_StandardType(4), -87, -95, -120, 7},    // 90 European 1950
    {1608, 398, 1897, KVGIS_Ellipsoid_StandardType(4), -84, -107, -120, 8},   // 91 European 1950
    {1608, 1913, 1927, KVGIS_Ellipsoid_StandardType(4), -86, -98, -119, 5},   // 92 European 1979
    {1608, 1993, 2007, KVGIS_Ellipsoid_StandardType(2), 682, -203, 480, 2},   // 93 Hermannskogel
    {1608, 2085, 2098, KVGIS_Ellipsoid_StandardType(11), 506, -122, 611, 5},  // 94 Ireland 1965
    {1608, 2106, 2135, KVGIS_Ellipsoid_StandardType(9), 375, -111, 431,
     21},                                                                   // 95 Ord Surv of Great Britain 36
    {1608, 2106, 2191, KVGIS_Ellipsoid_StandardType(9), 371, -112, 434, 9}, // 96 Ord Surv of Great Britain 36
    {1608, 2106, 2199, KVGIS_Ellipsoid_StandardType(9), 371, -111, 434,
     21}, // 97 Ord Surv of Great Britain 36
    {1608, 2106, 2227, KVGIS_Ellipsoid_StandardType(9), 384, -111, 425,
     17}, // 98 Ord Surv of Great Britain 36
    {1608, 2106, 2254, KVGIS_Ellipsoid_StandardType(9), 370, -108, 434,
     35},                                                                   // 99 Ord Surv of Great Britain 36
    {1608, 2260, 2270, KVGIS_Ellipsoid_StandardType(4), -225, -65, 9, 43},  // 100 Rome 1940
    {1608, 2279, 2299, KVGIS_Ellipsoid_StandardType(15), 28, -121, -77, 3}, // 101 S-42 (Pulkovo 1942)
    {1608, 2279, 2307, KVGIS_Ellipsoid_StandardType(15), 23, -124, -82, 6}, // 102 S-42 (Pulkovo 1942)
    {1608, 2279, 2314, KVGIS_Ellipsoid_StandardType(15), 26, -121, -78, 5}, // 103 S-42 (Pulkovo 1942)
    {1608, 2279, 2355, KVGIS_Ellipsoid_StandardType(15), 24, -124, -82, 3}, // 104 S-42 (Pulkovo 1942)
    {1608, 2279, 2362, KVGIS_Ellipsoid_StandardType(15), 15, -130, -84, 43}, // 105 S-42 (Pulkovo 1942)
    {1608, 2279, 2373, KVGIS_Ellipsoid_StandardType(15), 24, -130, -92, 5},  // 106 S-42 (Pulkovo 1942)
    {1608, 2279, 2381, KVGIS_Ellipsoid_StandardType(15), 28, -121, -77, 7},  // 107 S-42 (Pulkovo 1942)
    {1608, 2389, 2314, KVGIS_Ellipsoid_StandardType(2), 589, 76, 480, 5},    // 108 S-Jtsk
    {2396, 2410, 2425, KVGIS_Ellipsoid_StandardType(0), -2, 151, 181, 5},    // 109 Cape Canaveral
    {2396, 2442, 2462, KVGIS_Ellipsoid_StandardType(0), -8, 160, 176, 9},    // 110 North American 1927
    {2396, 2442, 2487, KVGIS_Ellipsoid_StandardType(0), -8, 159, 175, 7},    // 111 North American 1927
    {2396, 2442, 2538, KVGIS_Ellipsoid_StandardType(0), -9, 161, 179, 11},   // 112 North American 1927
    {2396, 2442, 2589, KVGIS_Ellipsoid_StandardType(0), -5, 135, 172, 11},   // 113 North American 1927
    {2396, 2442, 2625, KVGIS_Ellipsoid_StandardType(0), -2, 152, 149, 14},   // 114 North American 1927
    {2396, 2442, 2658, KVGIS_Ellipsoid_StandardType(0), 2, 204, 105, 17},    // 115 North American 1927
    {2396, 2442, 2691, KVGIS_Ellipsoid_StandardType(0), -4, 154, 178, 8},    // 116 North American 1927
    {2396, 2442, 2731, KVGIS_Ellipsoid_StandardType(0), 1, 140, 165, 43},    // 117 North American 1927
    {2396, 2442, 2751, KVGIS_Ellipsoid_StandardType(0), -10, 158, 187, 20},  // 118 North American 1927
    {2396, 2442, 2783, KVGIS_Ellipsoid_StandardType(0), -7, 162, 188, 13},   // 119 North American 1927
    {2396, 2442, 2809, KVGIS_Ellipsoid_StandardType(0), -22, 160, 190, 9},   // 120 North American 1927
    {2396, 2442, 2858, KVGIS_Ellipsoid_StandardType(0), -9, 157, 184, 11},   // 121 North American 1927
    {2396, 2442, 2876, KVGIS_Ellipsoid_StandardType(0), 4, 159, 188, 8},     // 122 North American 1927
    {2396, 2442, 2912, KVGIS_Ellipsoid_StandardType(0), -7, 139, 181, 10},   // 123 North American 1927
    {2396, 2442, 2918, KVGIS_Ellipsoid_StandardType(0), 0, 125, 201, 35},    // 124 North American 1927
    {2396, 2442, 2929, KVGIS_Ellipsoid_StandardType(0), -3, 142, 183, 15},   // 125 North American 1927
    {2396, 2442, 2943, KVGIS_Ellipsoid_StandardType(0), 0, 125, 194, 10},    // 126 North American 1927
    {2396, 2442, 3007, KVGIS_Ellipsoid_StandardType(0), -9, 152, 178, 43},   // 127 North American 1927
    {2396, 2442, 3012, KVGIS_Ellipsoid_StandardType(0), 11, 114, 195, 43},   // 128 North American 1927
    {2396, 2442, 3040, KVGIS_Ellipsoid_StandardType(0), -12, 130, 190, 12},  // 129 North American 1927
    {2396, 3047, 2589, KVGIS_Ellipsoid_StandardType(8), 0, 0, 0, 3},         // 130 North American 1983
    {2396, 3047, 3067, KVGIS_Ellipsoid_StandardType(8), -2, 0, 4, 7},        // 131 North American 1983
    {2396, 3047, 3084, KVGIS_Ellipsoid_StandardType(8), 0, 0, 0, 3},         // 132 North American 1983
    {2396, 3047, 2462, KVGIS_Ellipsoid_StandardType(8), 0, 0, 0, 3},         // 133 North American 1983
    {2396, 3047, 3091, KVGIS_Ellipsoid_StandardType(8), 1, 1, -1, 3},        // 134 North American 1983
    {2396, 3047, 3098, KVGIS_Ellipsoid_StandardType(8), 0, 0, 0, 3},         // 135 North American 1983
    {3122, 3136, 3155, KVGIS_Ellipsoid_StandardType(4), 307, 304, -318, 10}, // 136 Bogota Observatory
    {3122, 3164, 3185, KVGIS_Ellipsoid_StandardType(4), -148, 136, 90, 9},   // 137 Campo Inchauspe 1969
    {3122, 3195, 3206, KVGIS_Ellipsoid_StandardType(4), -134, 229, -29, 12}, // 138 Chua Astro
    {3122, 3215, 3230, KVGIS_Ellipsoid_StandardType(4), -206, 172, -6, 8},   // 139 Corrego Alegre
    {3122, 3237, 3266, KVGIS_Ellipsoid_StandardType(4), -288, 175, -376,
     42}, // 140 Provisional S. American 1956
    {3122, 3237, 3325, KVGIS_Ellipsoid_StandardType(4), -270, 188, -388,
     18}, // 141 Provisional S. American 1956
    {3122, 3237, 3333, KVGIS_Ellipsoid_StandardType(4), -270, 183, -390,
     43}, // 142 Provisional S. American 1956
    {3122, 3237, 3360, KVGIS_Ellipsoid_StandardType(4), -305, 243, -442,
     35}, // 143 Provisional S. American 1956
    {3122, 3237, 3155, KVGIS_Ellipsoid_StandardType(4), -282, 169, -371,
     26}, // 144 Provisional S. American 1956
    {3122, 3237, 3387, KVGIS_Ellipsoid_StandardType(4), -278, 171, -367,
     7}, // 145 Provisional S. American 1956
    {3122, 3237, 3395, KVGIS_Ellipsoid_StandardType(4), -298, 159, -369,
     16}, // 146 Provisional S. American 1956
    {3122, 3237, 3402, KVGIS_Ellipsoid_StandardType(4), -279, 175, -379,
     16}, // 147 Provisional S. American 1956
    {3122, 3237, 3407, KVGIS_Ellipsoid_StandardType(4), -295, 173, -371,
     22},                                                                  // 148 Provisional S. American 1956
    {3122, 3417, 3445, KVGIS_Ellipsoid_StandardType(4), 16, 196, 93, 43},  // 149 Provisional S. Chilean 1963
    {3122, 3472, 3122, KVGIS_Ellipsoid_StandardType(24), -57, 1, -41, 18}, // 150 South American 1969
    {3122, 3472, 3185, KVGIS_Ellipsoid_StandardType(24), -62, -1, -37, 9}, // 151 South American 1969
    {3122, 3472, 3325, KVGIS_Ellipsoid_StandardType(24), -61, 2, -48, 26}, // 152 South American 1969
    {3122, 3472, 3230, KVGIS_Ellipsoid_StandardType(24), -60, -2, -41, 8}, // 153 South American 1969
    {3122, 3472, 3492, KVGIS_Ellipsoid_StandardType(24), -75, -1, -44, 20},   // 154 South American 1969
    {3122, 3472, 3155, KVGIS_Ellipsoid_StandardType(24), -44, 6, -36, 10},    // 155 South American 1969
    {3122, 3472, 3498, KVGIS_Ellipsoid_StandardType(24), -48, 3, -44, 5},     // 156 South American 1969
    {3122, 3472, 3536, KVGIS_Ellipsoid_StandardType(24), -47, 26, -42, 43},   // 157 South American 1969
    {3122, 3472, 3395, KVGIS_Ellipsoid_StandardType(24), -53, 3, -47, 11},    // 158 South American 1969
    {3122, 3472, 3206, KVGIS_Ellipsoid_StandardType(24), -61, 2, -33, 26},    // 159 South American 1969
    {3122, 3472, 3402, KVGIS_Ellipsoid_StandardType(24), -58, 0, -44, 9},     // 160 South American 1969
    {3122, 3472, 3562, KVGIS_Ellipsoid_StandardType(24), -45, 12, -33, 43},   // 161 South American 1969
    {3122, 3472, 3407, KVGIS_Ellipsoid_StandardType(24), -45, 8, -33, 7},     // 162 South American 1969
    {3122, 3582, 3122, KVGIS_Ellipsoid_StandardType(8), 0, 0, 0, 2},          // 163 Sirgas
    {3122, 3589, 3596, KVGIS_Ellipsoid_StandardType(4), -155, 171, 37, 2},    // 164 Yacare
    {3122, 3604, 3613, KVGIS_Ellipsoid_StandardType(4), -265, 120, -358, 11}, // 165 Zanderij
    {3622, 3637, 3663, KVGIS_Ellipsoid_StandardType(1), -270, 13, 62, 43},    // 166 Antigua Island Astro 1943
    {3622, 3688, 3710, KVGIS_Ellipsoid_StandardType(4), -205, 107, 53, 43},   // 167 Ascension Island 1958
    {3622, 3727, 3742, KVGIS_Ellipsoid_StandardType(4), -320, 550, -494, 43}, // 168 Astro Dos 71/4
    {3622, 3760, 3773, KVGIS_Ellipsoid_StandardType(0), -73, 213, 296, 35},   // 169 Bermuda 1957
    {3622, 2410, 3789, KVGIS_Ellipsoid_StandardType(0), -2, 151, 181, 5},     // 170 Cape Canaveral
    {3622, 3806, 3823, KVGIS_Ellipsoid_StandardType(1), 260, 12, -147, 35},   // 171 Deception Island
    {3622, 3853, 3870, KVGIS_Ellipsoid_StandardType(1), -7, 215, 225, 43},    // 172 Fort Thomas 1955
    {3622, 3904, 3926, KVGIS_Ellipsoid_StandardType(4), -104, 167, -38, 5},   // 173 Graciosa Base Sw 1948
    {3622, 3986, 3999, KVGIS_Ellipsoid_StandardType(4), -73, 46, -86, 7},     // 174 Hjorsey 1955
    {3622, 4007, 4027, KVGIS_Ellipsoid_StandardType(4), -794, 119, -298, 43}, // 175 Ists 061 Astro 1968
    {3622, 4048, 4067, KVGIS_Ellipsoid_StandardType(0), 42, 124, 147, 43},    // 176 L. C. 5 Astro 1961
    {3622, 4086, 4115, KVGIS_Ellipsoid_StandardType(1), 174, 359, 365,
     43}, // 177 Montserrat Island Astro 1958
    {3622, 4143, 3562, KVGIS_Ellipsoid_StandardType(4), -10, 375, 165, 26}, // 178 Naparima, Bwi
    {3622, 4157, 4186, KVGIS_Ellipsoid_StandardType(4), -425, -169, 81,
     35}, // 179 Observat. Meteorologico 1939
    {3622, 4220, 4239, KVGIS_Ellipsoid_StandardType(4), -307, -92, 127, 43},  // 180 Pico De Las Nieves
    {3622, 4254, 4271, KVGIS_Ellipsoid_StandardType(4), -499, -249, 314, 43}, // 181 Porto Santo 1936
    {3622, 4300, 4312, KVGIS_Ellipsoid_StandardType(0), 11, 72, -101, 5},     // 182 Puerto Rico
    {3622, 4340, 4347, KVGIS_Ellipsoid_StandardType(4), 164, 138, -189, 48},  // 183 Qornoq
    {3622, 4363, 4372, KVGIS_Ellipsoid_StandardType(4), -203, 141, 53, 43},   // 184 Sao Braz
    {3622, 4413, 4430, KVGIS_Ellipsoid_StandardType(4), -355, 21, 72, 2},     // 185 Sapper Hill 1943
    {3622, 4451, 4472, KVGIS_Ellipsoid_StandardType(4), -289, -124, 60, 43},  // 186 Selvagem Grande 1938
    {3622, 4488, 4507, KVGIS_Ellipsoid_StandardType(4), -632, 438, -609, 43}, // 187 Tristan Astro 1968
    {4524, 4537, 4555, KVGIS_Ellipsoid_StandardType(14), -491, -22, 435, 43}, // 188 Anna 1 Astro 1965
    {4524, 4569, 4578, KVGIS_Ellipsoid_StandardType(4), -133, -321, 50, 43},  // 189 Gan 1970
    {4524, 4599, 4619, KVGIS_Ellipsoid_StandardType(4), 208, -435, -229, 43}, // 190 Ists 073 Astro 1969
    {4524, 4632, 4654, KVGIS_Ellipsoid_StandardType(4), 145, -187, 103, 43},  // 191 Kerguelen Island 1949
    {4524, 4671, 4681, KVGIS_Ellipsoid_StandardType(1), 41, -220, -134, 43},  // 192 Mahe 1971
    {4524, 4693, 4701, KVGIS_Ellipsoid_StandardType(4), 94, -948, -1262, 43}, // 193 Reunion
    {4719, 4733, 4753, KVGIS_Ellipsoid_StandardType(0), -115, 118, 426, 43},  // 194 American Samoa 1962
    {4719, 4776, 4796, KVGIS_Ellipsoid_StandardType(4), 145, 75, -272, 43},   // 195 Astro Beacon E 1945
    {4719, 4805, 4833, KVGIS_Ellipsoid_StandardType(4), 114, -116, -333,
     43}, // 196 Astro Tern Island (Frig) 61
    {4719, 4845, 4871, KVGIS_Ellipsoid_StandardType(4), 124, -234, -25, 43},  // 197 Astronomical Station 1952
    {4719, 4885, 4900, KVGIS_Ellipsoid_StandardType(4), -127, -769, 472, 35}, // 198 Bellevue (Ign)
    {4719, 4928, 4944, KVGIS_Ellipsoid_StandardType(4), -104, -129, 239, 2},  // 199 Camp Area Astro
    {4719, 4975, 4993, KVGIS_Ellipsoid_StandardType(4), 298, -304, -375, 26}, // 200 Canton Astro 1966
    {4719, 5009, 5035, KVGIS_Ellipsoid_StandardType(4), 175, -38, 113, 26},   // 201 Chatham Island Astro 1971
    {4719, 5064, 5073, KVGIS_Ellipsoid_StandardType(4), 230, -199, -752, 43}, // 202 Dos 1968
    {4719, 5107, 5126, KVGIS_Ellipsoid_StandardType(4), 211, 147, 111, 43},   // 203 Easter Island 1967
    {4719, 5140, 5160, KVGIS_Ellipsoid_StandardType(4), 84, -22, 209, 8},     // 204 Geodetic Datum 1949
    {4719, 5172, 5182, KVGIS_Ellipsoid_StandardType(0), -100, -248, 259, 5},  // 205 Guam 1963
    {4719, 5187, 5199, KVGIS_Ellipsoid_StandardType(4), 252, -209, -751, 43}, // 206 Gux l Astro
    {4719, 5218, 1199, KVGIS_Ellipsoid_StandardType(27), -24, -15, 5, 43},    // 207 Indonesian
    {4719, 5229, 5250, KVGIS_Ellipsoid_StandardType(4), 189, -79, -202, 43},  // 208 Johnston Island 1961
    {4719, 5266, 5284, KVGIS_Ellipsoid_StandardType(4), 647, 1777, -1124, 43}, // 209 Kusaie Astro 1951
    {4719, 5331, 5337, KVGIS_Ellipsoid_StandardType(0), -133, -77, -51, 16},   // 210 Luzon
    {4719, 5331, 5377, KVGIS_Ellipsoid_StandardType(0), -133, -79, -72, 43},   // 211 Luzon
    {4719, 5393, 5411, KVGIS_Ellipsoid_StandardType(4), 912, -58, 1227, 43},   // 212 Midway Astro 1961
    {4719, 5426, 5439, KVGIS_Ellipsoid_StandardType(0), 61, -285, -181, 38},   // 213 Old Hawaiian
    {4719, 5426, 3091, KVGIS_Ellipsoid_StandardType(0), 89, -279, -183, 43},   // 214 Old Hawaiian
    {4719, 5426, 5456, KVGIS_Ellipsoid_StandardType(0), 45, -290, -172, 35},   // 215 Old Hawaiian
    {4719, 5426, 5462, KVGIS_Ellipsoid_StandardType(0), 65, -290, -190, 43},   // 216 Old Hawaiian
    {4719, 5426, 5467, KVGIS_Ellipsoid_StandardType(0), 58, -283, -182, 13},   // 217 Old Hawaiian
    {4719, 5472, 5492, KVGIS_Ellipsoid_StandardType(4), 185, 165, 42, 43},     // 218 Pitcairn Astro 1967
    {4719, 5508, 5525, KVGIS_Ellipsoid_StandardType(4), 170, 42, 84, 42},      // 219 Santo (Dos) 1965
    {4719, 5547, 5562, KVGIS_Ellipsoid_StandardType(1), 51, 391, -36, 43},     // 220 Viti Levu 1916
    {4719, 5594, 5613, KVGIS_Ellipsoid_StandardType(16), 102, 52, -38, 5},     // 221 Wake-Eniwetok 1960
    {4719, 5630, 5653, KVGIS_Ellipsoid_StandardType(4), 276, -57, 149, 43},    // 222 Wake Island Astro 1952
};

namespace {
// Does no range check of its own. It relies on the KVGIS_Datum constructor, which turns a number
// outside the table into KVGIS_Datum_Default, and on callers resolving the datum first; an
// unresolved one would read row 0 and show up as "Default" with zero shifts.
const KVGIS_DatumInfo &Info(KVGIS_Datum_StandardType i) {
    return DatumInfoTable[i];
}
// Reads from the offset up to the next zero byte. An offset that misses the start of a text still
// yields something plausible: 20 gives "WGS 84", but 21 gives "GS 84". The texts are Windows-1252,
// so the degree sign is the single byte B0.
KV_String PoolText(uint16_t offset) {
    return KV_String(DatumTextPool + offset);
}

// Holds the one default datum of the program. The lambda runs once, on the first call, and starts
// from WGS 84, which a usable stored datum then replaces. If the configuration cannot be read at
// that moment, WGS 84 stays for the rest of the run unless SetDefaultDatum changes it, since there
// is no second attempt. The returned reference is writable, and SetDefaultDatum assigns through
// it.
KVGIS_Datum &AccessDefaultDatum() {
    static KVGIS_Datum defaultDatum = [] {
        KVGIS_Datum d(KVGIS_Datum_WGS84);
        if (KV_ApplicationConfigurationRegistryUsable()) {
            const KV_RegistryFolder *config = KV_GetApplicationConfigurationRegistry_ReadingOnly();
            if (config) {
                // WGS 84 is passed as the fallback, so a missing folder or a number outside the
                // table ends up the same as having no configuration.
                KVGIS_Datum stored = KVGIS_GetDatum(config, "DefaultDatum", KVGIS_Datum(KVGIS_Datum_WGS84));
                // KVGIS_Datum_Default must not become the default datum, because resolving a
                // placeholder would then yield the placeholder again. The stored number is asked
                // for, not GetStandardType: that one resolves, and resolving a placeholder needs
                // this very static while it is still being initialised, which C++ leaves
                // undefined.
                if (stored.GetStoredStandardType() != KVGIS_Datum_Default)
                    d = stored;
            }
        }
        return d;
    }();
    return defaultDatum;
}

// Called for each stage and active in just one, during shutdown. If nothing has asked for the
// default datum before, GetDefaultDatum loads it here first, so a stored choice is written back
// and not overwritten with WGS 84.
void SaveDefaultDatum(KV_InitializationService::StageType stage) {
    if (stage != KV_InitializationService::Stage_DeinitializePackage)
        return;
    if (!KV_ApplicationConfigurationRegistryUsable())
        return;
    // Loading takes the read-only registry, while saving needs the writable one, which may be
    // null. The key must match the one in AccessDefaultDatum, or the choice would not survive to
    // the next run.
    if (KV_RegistryFolder *config = KV_GetApplicationConfigurationRegistry())
        KVGIS_SetDatum(config, "DefaultDatum", KVGIS_Datum::GetDefaultDatum());
}

// The variable exists so that its initialiser calls Register before main starts; the comma
// operator drops the result of the call and leaves true.
const bool Registered = (KV_InitializationService::Register(SaveDefaultDatum), true);

// Standard Molodensky shift at zero ellipsoidal height; the constants of the two ellipsoids are
// computed once so a long line costs one formula evaluation per point.
class KVGIS_Datum_MolodenskyDatumCoordinateSystemTransformationReference
    : public KVGIS_CoordinateSystemTransformationReference {
public:
    // The shifts lead from the first ellipsoid to the second, in metres. Axis, flattening and
    // eccentricity of the source are kept because the formula is evaluated there; of the target
    // only the differences DA and DF enter it. Swapping the two ellipsoids without negating the
    // shifts does not give the reverse transformation.
    KVGIS_Datum_MolodenskyDatumCoordinateSystemTransformationReference(const KVGIS_Ellipsoid &from,
                                                                       const KVGIS_Ellipsoid &to, double dx,
                                                                       double dy, double dz)
        : DX(dx), DY(dy), DZ(dz), A(from.GetSemimajorAxis()), F(from.GetFlattening()),
          Es(from.GetEccentricitySquared()), ToA(to.GetSemimajorAxis()), ToF(to.GetFlattening()),
          OneMinusF(1 - F), DA(ToA - A), DF(ToF - F) {}

    using KVGIS_CoordinateSystemTransformationReference::Transform;
    // Takes and returns degrees, with longitude in x and latitude in y, and works in radians in
    // between. As an example, take row 2 (-166, -15, 204) at longitude 0, latitude 0. The sines
    // are 0 and the cosines 1, so dphi is 204 / m and dlam is -15 / n. With m near 6,335,000 and n
    // near 6,378,000 metres that moves the point about 0.0018 degrees north and 0.00013 degrees
    // west.
    KVGIS_Point Transform(const KVGIS_Point &p) const override {
        double lon = p.x * KV_RadiansPerDegree;
        double lat = p.y * KV_RadiansPerDegree;
        double sphi = std::sin(lat), cphi = std::cos(lat), slam = std::sin(lon), clam = std::cos(lon);
        // This term is 1 on the equator and smallest at the poles, where it is 1 - Es. For an
        // ellipsoid shaped like the Earth it stays close to 1.
        double w = 1 - Es * sphi * sphi;
        // Only an eccentricity squared of 1 or more can bring w to zero or below. The test stands
        // before the square root, the 1.5 power and the divisions that depend on them.
        if (w <= 0)
            KV_Math_RaiseSqrtError();
        // Radius of curvature in the prime vertical, that is, across the meridian. It equals the
        // semimajor axis on the equator and grows towards the poles.
        double n = A / std::sqrt(w);
        // Radius of curvature along the meridian, A * (1 - Es) on the equator. North-south metres
        // are turned into an angle with this one and east-west metres with n; exchanging them
        // would skew the result slightly and be hard to notice.
        double m = A * (1 - Es) / std::pow(w, 1.5);
        // The first three terms are the northward part of the shift of the ellipsoid's centre. The
        // DA term accounts for the change in size and the DF term for the change in flattening,
        // where 1 - F stands for the ratio of the semiminor to the semimajor axis. Both carry sphi
        // * cphi, so they vanish on the equator and at the poles. The sum is in metres, and
        // dividing by m makes it radians. With height taken as zero, nothing is added to m.
        double dphi = (-DX * sphi * clam - DY * sphi * slam + DZ * cphi + DA * n * Es * sphi * cphi / A +
                       DF * (m / OneMinusF + n * OneMinusF) * sphi * cphi) /
                      m;
        // Eastward part of the centre shift, divided by the radius of the parallel at this
        // latitude. DZ, DA and DF do not appear, because a move along the axis or a change of
        // shape does not alter longitude.
        double dlam = (-DX * slam + DY * clam) / (n * cphi);
        // The adjustment works on radians, so it has to come before the conversion back to
        // degrees; the sum of longitude and shift may have stepped past the end of its range, as
        // just beside 180 degrees.
        KVGIS_Point r = KVGIS_CoordinateSystemUtils::adjust_point(KVGIS_Point(lon + dlam, lat + dphi));
        return KVGIS_Point(r.x * KV_DegreesPerRadian, r.y * KV_DegreesPerRadian);
    }

private:
    // Members are initialised in the order of this line, whatever the order in the constructor.
    // OneMinusF needs F, DA needs ToA and A, and DF needs ToF and F, so these three must stay
    // behind the values they are computed from.
    double DX, DY, DZ, A, F, Es, ToA, ToF, OneMinusF, DA, DF;
};
} // namespace

// Accepts the row numbers of the table and the placeholder KVGIS_Datum_Default, which is stored as
// it is and not resolved here. A number outside the table is reported; if the assertion lets the
// program go on, the object becomes the placeholder and later takes on the default datum.
KVGIS_Datum::KVGIS_Datum(KVGIS_Datum_StandardType aDatum_Standard) : Datum_Standard(aDatum_Standard) {
    if (!(aDatum_Standard >= 0 && aDatum_Standard < KVGIS_Datum_Num)) {
        KV_AssertFailed("aDatum_Standard < KVGIS_Datum_Num", SourceFile);
        // Never index outside the table, whatever the assertion action.
        Datum_Standard = KVGIS_Datum_Default;
    }
}

// Replaces the placeholder in this object for good, although the method is const. From then on the
// object keeps that datum: one resolved while WGS 84 is the default stays WGS 84 after
// SetDefaultDatum picks another, whereas one not yet resolved follows the new choice. To be called
// only while the number is still the placeholder.
void KVGIS_Datum::ResolveDefaultDatum() const {
    KV_AssertText(Datum_Standard == KVGIS_Datum_Default, "Datum_Standard == KVGIS_Datum_Default", SourceFile);
    // Copies the raw member of the default datum. That number is kept concrete by
    // AccessDefaultDatum and SetDefaultDatum, so no second round of resolving is needed, and the
    // assertion below checks just that.
    Datum_Standard = GetDefaultDatum().Datum_Standard;
    KV_AssertText(Datum_Standard != KVGIS_Datum_Default, "Datum_Standard != KVGIS_Datum_Default", SourceFile);
}

const KVGIS_Datum &KVGIS_Datum::GetDefaultDatum() {
    return AccessDefaultDatum();
}

// Affects datums resolved from now on; those already resolved keep their number. The new default
// is also what SaveDefaultDatum stores at shutdown.
void KVGIS_Datum::SetDefaultDatum(const KVGIS_Datum &aDefaultDatum) {
    KV_AssertText(aDefaultDatum.Datum_Standard != KVGIS_Datum_Default,
                  "aDefaultDatum.Datum_Standard != KVGIS_Datum_Default", SourceFile);
    // Repeats the asserted condition because the assertion may return. The placeholder is then
    // ignored and the previous default stays, since a default that refers to the default could not
    // be resolved.
    if (aDefaultDatum.Datum_Standard != KVGIS_Datum_Default)
        AccessDefaultDatum() = aDefaultDatum;
}

// Compares row numbers after resolving both sides, so a placeholder equals the datum it stands
// for. Comparing thereby fixes both objects to a concrete datum. Equal effect is not enough: rows
// 84 and 85 have the same ellipsoid, shifts and error but differ in region, and count as
// different.
bool KVGIS_Datum::operator==(const KVGIS_Datum &other) const {
    Resolve();
    other.Resolve();
    return Datum_Standard == other.Datum_Standard;
}

// Goes by the row number, not by the values in the row. Row 65 has the ellipsoid and zero shifts
// of row 1 and still answers false; its transformation is then computed and comes to a shift of
// zero. Callers also rely on the side effect that the datum is resolved on return.
bool KVGIS_Datum::FunctionallyEqualToBaseDatum() const {
    Resolve();
    return Datum_Standard == KVGIS_Datum_WGS84;
}

// The way to the row number for the table lookups below, because it never hands out the
// placeholder as long as the default datum is concrete. It may change the object, as resolving
// does.
KVGIS_Datum_StandardType KVGIS_Datum::GetStandardType() const {
    Resolve();
    return Datum_Standard;
}

KV_String KVGIS_Datum::GetContinent() const {
    return PoolText(Info(GetStandardType()).Continent);
}
// Not enough to identify a datum, since several rows can share a name; GetExpandedName adds the
// region that tells them apart.
KV_String KVGIS_Datum::GetName() const {
    return PoolText(Info(GetStandardType()).Name);
}
KV_String KVGIS_Datum::GetRegion() const {
    return PoolText(Info(GetStandardType()).Region);
}

// Row 6 becomes "Adindan - Mali". Rows 0 and 1 have region offset 0, where the pool starts with a
// zero byte, so their region is empty and row 1 gives "WGS 84" without a trailing dash.
KV_String KVGIS_Datum::GetExpandedName() const {
    KV_String region = GetRegion();
    if (region.GetLength() == 0)
        return GetName();
    return GetName() + " - " + region;
}

KVGIS_Ellipsoid KVGIS_Datum::GetEllipsoid() const {
    return KVGIS_Ellipsoid(Info(GetStandardType()).Ellipsoid);
}

// The base datum gets a row of dashes because nothing is converted. Row 2 reads "Molodensky: DX =
// -166 m, DY = -15 m, DZ = 204 m", the shifts towards WGS 84.
KV_String KVGIS_Datum::GetConversionMethodDescription() const {
    if (FunctionallyEqualToBaseDatum())
        return "-----";
    // The raw member can serve as index here because the test above has resolved it.
    // GetToBaseDatumTransformation and GetFromBaseDatumTransformation depend on the same order.
    const KVGIS_DatumInfo &i = Info(Datum_Standard);
    return KV_String("Molodensky: DX = ") + KV_ToString(i.DX) + " m, DY = " + KV_ToString(i.DY) +
           " m, DZ = " + KV_ToString(i.DZ) + " m";
}

// The figure from the table, 0 for WGS 84 and 48 for row 183, for example. It describes the
// datum's shifts as a whole and does not vary with the position of a point.
double KVGIS_Datum::GetConversionErrorInMeters() const {
    return Info(GetStandardType()).Error;
}

// Delivers the shifts in the direction from this datum to WGS 84, in metres; a caller going the
// other way must negate all three. The arguments are always overwritten.
void KVGIS_Datum::GetShifts(int32_t &dx, int32_t &dy, int32_t &dz) const {
    const KVGIS_DatumInfo &i = Info(GetStandardType());
    dx = i.DX;
    dy = i.DY;
    dz = i.DZ;
}

// General form for any pair of ellipsoids, also usable with shifts that are not in the table. The
// shifts must belong to the direction from the first ellipsoid to the second. The new object is
// handed straight to the transformation wrapper, and nothing here keeps a pointer to it.
KVGIS_CoordinateSystemTransformation KVGIS_CreateMolodenskyTransformation(const KVGIS_Ellipsoid &from,
                                                                          const KVGIS_Ellipsoid &to,
                                                                          double dx, double dy, double dz) {
    return KVGIS_CoordinateSystemTransformation(
        new KVGIS_Datum_MolodenskyDatumCoordinateSystemTransformationReference(from, to, dx, dy, dz));
}

// For the base datum the result is a default-constructed transformation with no Molodensky object
// behind it. Otherwise points are expected in long/lat degrees on this datum and come out on WGS
// 84.
KVGIS_CoordinateSystemTransformation KVGIS_Datum::GetToBaseDatumTransformation() const {
    if (FunctionallyEqualToBaseDatum())
        return KVGIS_CoordinateSystemTransformation();
    const KVGIS_DatumInfo &i = Info(Datum_Standard);
    // The table's signs fit this direction as they are, with the datum's own ellipsoid as the
    // source and that of WGS 84 as the target.
    return KVGIS_CreateMolodenskyTransformation(GetEllipsoid(), KVGIS_Datum(KVGIS_Datum_WGS84).GetEllipsoid(),
                                                i.DX, i.DY, i.DZ);
}

// Mirror image of GetToBaseDatumTransformation: the ellipsoids change places and the signs flip,
// so row 2 shifts by 166, 15 and -204. Both changes belong together. Going to WGS 84 and back does
// not return exactly the same coordinates, because the second formula is evaluated at the shifted
// point and on the other ellipsoid.
KVGIS_CoordinateSystemTransformation KVGIS_Datum::GetFromBaseDatumTransformation() const {
    if (FunctionallyEqualToBaseDatum())
        return KVGIS_CoordinateSystemTransformation();
    const KVGIS_DatumInfo &i = Info(Datum_Standard);
    // The 16-bit shifts are widened to int before the sign changes, so negating cannot overflow.
    return KVGIS_CreateMolodenskyTransformation(KVGIS_Datum(KVGIS_Datum_WGS84).GetEllipsoid(), GetEllipsoid(),
                                                -i.DX, -i.DY, -i.DZ);
}

KVGIS_Datum_StandardType KVGIS_GetDatum_WGS_84() {
    return KVGIS_Datum_WGS84;
}

// Hashes the resolved number, in line with operator==, so a placeholder and the datum it stands
// for get the same hash. Hashing the raw number would break that, and the value could change once
// the object is resolved.
KV_Hasher &operator<<(KV_Hasher &h, const KVGIS_Datum &d) {
    return h << int32_t(d.GetStandardType());
}

// Stores the resolved number, so a placeholder is saved as the datum it stands for at this moment
// and does not follow a later change of the default. Since stored folders hold bare row numbers,
// existing rows must keep their positions: a row inserted at the front would turn a saved 110 into
// the datum now at 109. New rows can go at the end.
void KVGIS_SetDatum(KV_RegistryFolder *folder, const KV_String &key, const KVGIS_Datum &d) {
    int32_t index = d.GetStandardType();
    KV_SetInt32(folder->GetFolder(key), "Datum_Standard", index);
}

// Reads what KVGIS_SetDatum wrote. The fallback is returned unchanged when the folder is absent or
// its number lies outside the table.
KVGIS_Datum KVGIS_GetDatum(const KV_RegistryFolder *folder, const KV_String &key,
                           const KVGIS_Datum &fallback) {
    const KV_RegistryFolder *sub = folder->GetFolderIfExists(key);
    if (!sub)
        return fallback;
    // A folder without this value yields the placeholder and not the fallback. AccessDefaultDatum
    // allows for that by checking the number it gets back.
    int32_t v = KV_GetInt32(sub, "Datum_Standard", KVGIS_Datum_Default);
    // Checked as an integer before the cast, so a damaged or foreign number, -1 for instance,
    // leads quietly to the fallback and does not set off the constructor's assertion.
    if (v < 0 || v >= KVGIS_Datum_Num)
        return fallback;
    return KVGIS_Datum(KVGIS_Datum_StandardType(v));
}
