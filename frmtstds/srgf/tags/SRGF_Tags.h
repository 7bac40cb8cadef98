#pragma once
// The four-letter tags of the grid files: the sections of the tagged grid file (version 2, binary
// and ASCII), the records of the older lattice files (version 1.1 and the terrain grids the console
// programs read and write), and the four-letter words those sections and records hold. Every writer
// and reader of the suite names a tag from here, so that the tag a file is written with is the tag
// it is read by. A tag is four characters, upper case, without a terminating byte in the file.

namespace SRGF_Tags {

// Sections of the tagged grid file.
inline constexpr char TITL[] = "TITL"; // the title: Grid, Vers and the version
// The title's two words before its version.
inline constexpr char Grid[] = "Grid";
inline constexpr char Vers[] = "Vers";
inline constexpr char ENDF[] = "ENDF"; // the end of the file
inline constexpr char AREM[] = "AREM"; // an area of several polygons
inline constexpr char ARES[] = "ARES"; // a simple area
inline constexpr char ATRC[] = "ATRC"; // a named coordinate attribute
inline constexpr char ATRF[] = "ATRF"; // a named number attribute
inline constexpr char ATRI[] = "ATRI"; // a named whole-number attribute
inline constexpr char ATRS[] = "ATRS"; // a named text attribute
inline constexpr char ATRT[] = "ATRT"; // a named table attribute
inline constexpr char BKMP[] = "BKMP"; // a background map
inline constexpr char CART[] = "CART"; // the local X-Y coordinate system
inline constexpr char DAPY[] = "DAPY"; // a defined area polygon
inline constexpr char DATE[] = "DATE"; // a date
inline constexpr char DESL[] = "DESL"; // a long description
inline constexpr char DESS[] = "DESS"; // a short description
inline constexpr char DPAL[] = "DPAL"; // data points at arbitrary locations
inline constexpr char GRID[] = "GRID"; // a rectangular grid of data points
inline constexpr char GTSH[] = "GTSH"; // the valid limits of the data points
inline constexpr char HEAD[] = "HEAD"; // a heading
inline constexpr char LINC[] = "LINC"; // a complex line feature
inline constexpr char LINM[] = "LINM"; // a feature of several lines
inline constexpr char LINS[] = "LINS"; // a line segment feature
inline constexpr char MTRC[] = "MTRC"; // the metric of the data points
inline constexpr char PERS[] = "PERS"; // a person
inline constexpr char PNTM[] = "PNTM"; // a feature of several points
inline constexpr char PNTS[] = "PNTS"; // a point feature
inline constexpr char PROG[] = "PROG"; // a program
inline constexpr char SORC[] = "SORC"; // the source of the file
inline constexpr char SUBG[] = "SUBG"; // a nested subgrid
inline constexpr char TIME[] = "TIME"; // a time of day
inline constexpr char UTMC[] = "UTMC"; // the UTM coordinate system
inline constexpr char WARN[] = "WARN"; // a warning
inline constexpr char ZCRD[] = "ZCRD"; // an altitude or height

// Units of distance (CART, GRID, LINC), and of a height (ZCRD): above ground or mean sea level.
inline constexpr char FEET[] = "FEET";
inline constexpr char METR[] = "METR";
inline constexpr char FAGL[] = "FAGL";
inline constexpr char MAGL[] = "MAGL";
inline constexpr char FMSL[] = "FMSL";
inline constexpr char MMSL[] = "MMSL";
// The column types of a table attribute (ATRT); INTG and FLOT also name a lattice file's number form.
inline constexpr char STRN[] = "STRN";
inline constexpr char INTG[] = "INTG";
inline constexpr char FLOT[] = "FLOT";
inline constexpr char CORD[] = "CORD";
// The commands of a complex line's path (LINC): draws, moves and turns.
inline constexpr char DSTR[] = "DSTR";
inline constexpr char DARR[] = "DARR";
inline constexpr char DALA[] = "DALA";
inline constexpr char DARA[] = "DARA";
inline constexpr char DAPT[] = "DAPT";
inline constexpr char DAPH[] = "DAPH";
inline constexpr char MSTR[] = "MSTR";
inline constexpr char MARR[] = "MARR";
inline constexpr char MALA[] = "MALA";
inline constexpr char MARA[] = "MARA";
inline constexpr char MAPT[] = "MAPT";
inline constexpr char MAPH[] = "MAPH";
inline constexpr char TNRL[] = "TNRL";
inline constexpr char TNAH[] = "TNAH";
inline constexpr char TRFP[] = "TRFP";
inline constexpr char TL90[] = "TL90";
inline constexpr char TR90[] = "TR90";
inline constexpr char T180[] = "T180";

// Records of the lattice files (besides TITL, ENDF, GRID, SUBG, MTRC, DATE, TIME, DAPY, LINC,
// LINS, FEET and METR above).
inline constexpr char CASE[] = "CASE"; // the case title
inline constexpr char DECM[] = "DECM"; // the number form: INTG or FLOT and its decimals
inline constexpr char COOR[] = "COOR"; // positions in longitude and latitude
inline constexpr char DIDJ[] = "DIDJ"; // the spacing of the lattice
inline constexpr char IRJR[] = "IRJR"; // the reference node
inline constexpr char NINJ[] = "NINJ"; // the node counts, x first
inline constexpr char NJNI[] = "NJNI"; // the node counts, y first
inline constexpr char NXNY[] = "NXNY"; // the node counts of a terrain grid's title, x first
inline constexpr char NYNX[] = "NYNX"; // the same, y first
inline constexpr char XRYR[] = "XRYR"; // the reference node's X and Y
inline constexpr char LRLR[] = "LRLR"; // the reference point's longitude and latitude
inline constexpr char UTMZ[] = "UTMZ"; // a UTM zone
inline constexpr char GEO4[] = "GEO4"; // geographic positions
inline constexpr char USER[] = "USER"; // a user's coordinate system
inline constexpr char ZALT[] = "ZALT"; // a lattice of elevations
inline constexpr char FLOW[] = "FLOW"; // a lattice of flow resistivities (ground impedance)
inline constexpr char WEAT[] = "WEAT"; // the weather of a terrain grid's title
inline constexpr char GDRO[] = "GDRO"; // the grid's rotation
inline constexpr char ALTD[] = "ALTD"; // an altitude
inline constexpr char ASEC[] = "ASEC"; // an ASEC record, which is not converted
inline constexpr char CKSM[] = "CKSM"; // a checksum
inline constexpr char HUMD[] = "HUMD"; // the humidity
inline constexpr char TEMP[] = "TEMP"; // the temperature
inline constexpr char MAGN[] = "MAGN"; // the magnetic declination
inline constexpr char TEXT[] = "TEXT"; // a line of the long description
inline constexpr char FLTK[] = "FLTK"; // a flight track
inline constexpr char RNWY[] = "RNWY"; // a runway
inline constexpr char HPAD[] = "HPAD"; // a VTOL pad
inline constexpr char NAVA[] = "NAVA"; // a navigational aid
inline constexpr char RPAD[] = "RPAD"; // a static pad
inline constexpr char SPPT[] = "SPPT"; // a point of interest
inline constexpr char RAIL[] = "RAIL"; // a railway
inline constexpr char ROAD[] = "ROAD"; // a road
// The kinds of a flight track (FLTK): approach, departure and closed pattern.
inline constexpr char APRO[] = "APRO";
inline constexpr char DPAR[] = "DPAR";
inline constexpr char CLOS[] = "CLOS";

} // namespace SRGF_Tags
