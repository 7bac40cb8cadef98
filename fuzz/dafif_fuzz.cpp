// DAFIF datasets as the DAFIF imports read them: the first byte chooses the element (airfield,
// runways, VTOL pads, navigational aids, waypoints, operating areas, training routes), the rest
// splits into the tab-delimited tables that element reads. Everything the import offers near the
// case's reference point is chosen and added to the current case. The tables are kept for the
// run under their file, so inputs go to two dataset folders in turn, each read afresh.
#include "Dravik_Chunk_Site.h"
#include "Dravik_ImportFromDAFIF.h"
#include "FuzzCase.h"
#include "FuzzCaseInputs.h"

using namespace Dravik_ImportFromDAFIF;

namespace {

// What each element's import offers and how the chosen ones are added.
struct ElementImport {
    ImportElementType Kind;
    ChoiceList (*Offer)();
    KV_String (*Add)(const std::vector<int32_t> &);
};

ChoiceList OfferAirfields() {
    ChoiceList choices;
    const std::vector<ARPTElementType> &airfields = GetTable_ARPT();
    for (size_t i = 0; i < airfields.size(); ++i)
        choices.push_back({int32_t(i), GetAirfieldChoiceText(airfields[i])});
    return choices;
}
KV_String AddAirfield(const std::vector<int32_t> &ids) {
    if (!ids.empty())
        SetSiteFromAirfield(GetTable_ARPT()[size_t(ids.front())]);
    return KV_String();
}

const ElementImport Imports[FuzzDAFIF_NumElements] = {
    {ImportElement_Airfield, OfferAirfields, AddAirfield},
    {ImportElement_Runways, OfferRunways, AddRunways},
    {ImportElement_VTOLPads, OfferVTOLPads, AddVTOLPads},
    {ImportElement_NavAids, OfferNavAids, AddNavAids},
    {ImportElement_Waypoints, OfferWaypoints, AddWaypoints},
    {ImportElement_MilitaryOperatingAreas, OfferMilitaryOperatingAreas, AddMilitaryOperatingAreas},
    {ImportElement_MilitaryTrainingRoutes, OfferMilitaryTrainingRoutes, AddMilitaryTrainingRoutes},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1)
        return 0;
    static int dataset = 0;
    dataset = 1 - dataset;
    const std::string folder = "dafif" + std::to_string(dataset) + "/";
    const FuzzDAFIFElement element = FuzzDAFIFElement(data[0] % FuzzDAFIF_NumElements);
    const ElementImport &e = Imports[element];
    const std::vector<const char *> &tables = FuzzDAFIFTables(element);
    const std::vector<std::string> parts = FuzzSplitInto(data + 1, size - 1, int(tables.size()));
    std::filesystem::remove_all(FuzzScratchFolder() / folder);
    GetVersionFile() = FuzzScratchFileName(folder + "VERSION", "20240125202401250000"
                                                               "07"
                                                               "000000\r\n");
    for (size_t i = 0; i < tables.size(); ++i)
        FuzzScratchFileName(folder + tables[i], parts[i]);
    FuzzFreshCurrentCase();
    Dravik_GetSite(*Dravik_GetCurrentCase())
        ->SetReferencePointLocation(KV_Point<double>(FuzzDAFIFLongitude, FuzzDAFIFLatitude));
    ImportElement = e.Kind;
    SearchRadius = 100;
    SearchRadiusUnits = 1;
    bool added = false;
    FuzzRead([&] {
        std::vector<int32_t> ids;
        for (const SetSelectionDialogBox_ChoiceStruct &choice : e.Offer())
            ids.push_back(choice.Id);
        e.Add(ids);
        added = true;
    });
    if (added)
        FuzzCheckCaseRoundTrip(*Dravik_GetCurrentCase(), Dravik_CaseFileFormat_Binary);
    return 0;
}
