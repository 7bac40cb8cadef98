/*
 * Defines the text symbols of static profiles, each with its identifier, its descriptive text,
 * flags for the summary and detail tables and a short title. The header's extern declarations must
 * be seen first, since a namespace-scope const would otherwise be local to this unit.
 */
#include "Dravik_StaticProfileSymbols.h"

namespace {
constexpr uint32_t Summary = Dravik_SymbolInfo::IncludeInSummaryTableFlag;
constexpr uint32_t Detail = Dravik_SymbolInfo::IncludeInDetailTableFlag;
} // namespace

const Dravik_SymbolInfo Dravik_Symbol_StaticProfile_Name("Name", "Name", Summary, "Name");
// A flag value of 0 puts the symbol in neither table.
const Dravik_SymbolInfo Dravik_Symbol_StaticProfile_LongName("LongName", "Long name", 0, "Long Name");
const Dravik_SymbolInfo Dravik_Symbol_StaticProfile_Names("Names", "Name and long name", 0, "Name");
const Dravik_SymbolInfo Dravik_Symbol_StaticProfile_Notes("Notes", "Notes", Detail, "Notes");
const Dravik_SymbolInfo Dravik_Symbol_StaticProfile_Aircraft("Aircraft", "Aircraft", Summary | Detail,
                                                             "Aircraft");
const Dravik_SymbolInfo Dravik_Symbol_StaticProfile_Engine("Engine", "Engine", Summary | Detail, "Engine");
const Dravik_SymbolInfo Dravik_Symbol_StaticProfile_NoiseSuppressor("NoiseSuppressor", "Noise suppressor",
                                                                    Summary | Detail, "Suppressor");
// The two pad symbols share the title "Pad" but carry different flags: the summary table takes the
// short name and the detail table the one with the long name.
const Dravik_SymbolInfo Dravik_Symbol_StaticProfile_PadName("PadName", "Static pad name", Summary, "Pad");
const Dravik_SymbolInfo Dravik_Symbol_StaticProfile_PadNames("PadNames", "Static pad name and long name",
                                                             Detail, "Pad");
const Dravik_SymbolInfo Dravik_Symbol_StaticProfile_Location("Location", "Location", 0, "Location");
// The units are the degree sign of the single-byte character set and " mag".
const Dravik_SymbolInfo Dravik_Symbol_StaticProfile_Heading("Heading", "Heading", Summary | Detail, "Heading",
                                                            "\xB0 mag");
// The line break in the title splits it over two lines.
const Dravik_SymbolInfo Dravik_Symbol_StaticProfile_ProfileSegmentTable("ProfileSegmentTable",
                                                                        "Static profile segment table",
                                                                        Detail, "Profile\nSegments");
