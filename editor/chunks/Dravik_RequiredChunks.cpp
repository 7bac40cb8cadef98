/*
 * Adds the scenario and the standard groups that a case lacks, and recognises those groups by
 * their ids. Each group is kept as registry XML; when its id is not found, a chunk is created
 * under that id, the text is parsed into a folder and the chunk loads itself from it. A second
 * call on a complete case adds nothing.
 */
#include "Dravik_RequiredChunks.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_Group.h"
#include "Dravik_Chunk_Scenario.h"

#include "KVXREG_XMLRegistrySupport.h"
#include "KV_Registry.h"

namespace {
// The standard groups as registry folder contents; "&#10;" is a line feed in the notes.
constexpr char AircraftCategoryGroupText[] =
    "<sequence name='ApplicableChunkTypes'><text value='0012-f2f0-0000-cdec-04e9-50fc-9d8d-a83b'/></sequence>"
    "<text name='Id' value='0012-f984-0000-ce02-04d1-3942-d156-1166'/>"
    "<sequence name='Items'>"
    "<folder><text name='Id' value='0012-d414-0000-ce03-03f8-61e8-28c2-26f7'/><text name='Name' "
    "value='Based'/>"
    "<text name='Notes' value='Operations by military aircraft permanently based at this airfield'/></folder>"
    "<folder><text name='Id' value='0012-d414-0000-ce03-03f8-61e8-28c2-26f8'/><text name='Name' "
    "value='Transient'/>"
    "<text name='Notes' value='Operations by military aircraft temporarily stationed at this "
    "airfield'/></folder>"
    "<folder><text name='Id' value='0012-d414-0000-ce03-03f8-61e8-28c2-26f9'/><text name='Name' "
    "value='Civilian'/>"
    "<text name='Notes' value='Operations by non-military aircraft that are privately owned and "
    "operated'/></folder>"
    "</sequence>"
    "<text name='LongName' value='Aircraft Category  (Based, Transient, etc.)'/>"
    "<text name='Name' value='A/C Category'/>"
    "<text name='Notes' value='Important: This is a standard Dravik group.  You should not delete this "
    "group&#10;"
    "or remove any of the pre-defined choices (Based, Transient, or Civilian).&#10;"
    "However, if you wish, you can add additional choices.'/>"
    "<text name='PluralName' value='A/C Categories'/>";

// Like the text above, this is a row of sibling elements without a root, which
// InsureSystemChunkIntact supplies. Each choice carries its own fixed Id. UNKNOWN stands first
// although its Id is the highest of the eight, so an Id cannot be worked out from a choice's
// position.
constexpr char NavAidTypeGroupText[] =
    "<sequence name='ApplicableChunkTypes'><text value='0012-0e58-0000-cdac-046a-eda3-b158-2067'/></sequence>"
    "<text name='Id' value='0015-10f8-0000-ce20-0499-200e-24fb-5e6d'/>"
    "<sequence name='Items'>"
    "<folder><text name='Id' value='0015-10f8-0000-ce20-0499-200e-24fb-5e75'/><text name='Name' "
    "value='UNKNOWN'/>"
    "<text name='Notes' value='Unknown NavAid type'/></folder>"
    "<folder><text name='Id' value='0015-10f8-0000-ce20-0499-200e-24fb-5e6e'/><text name='Name' value='VOR'/>"
    "<text name='Notes' value=''/></folder>"
    "<folder><text name='Id' value='0015-10f8-0000-ce20-0499-200e-24fb-5e6f'/><text name='Name' "
    "value='VORTAC'/>"
    "<text name='Notes' value=''/></folder>"
    "<folder><text name='Id' value='0015-10f8-0000-ce20-0499-200e-24fb-5e70'/><text name='Name' "
    "value='TACAN'/>"
    "<text name='Notes' value=''/></folder>"
    "<folder><text name='Id' value='0015-10f8-0000-ce20-0499-200e-24fb-5e71'/><text name='Name' "
    "value='VOR-DME'/>"
    "<text name='Notes' value=''/></folder>"
    "<folder><text name='Id' value='0015-10f8-0000-ce20-0499-200e-24fb-5e72'/><text name='Name' value='NDB'/>"
    "<text name='Notes' value=''/></folder>"
    "<folder><text name='Id' value='0015-10f8-0000-ce20-0499-200e-24fb-5e73'/><text name='Name' "
    "value='NDB-DME'/>"
    "<text name='Notes' value=''/></folder>"
    "<folder><text name='Id' value='0015-10f8-0000-ce20-0499-200e-24fb-5e74'/><text name='Name' value='DME'/>"
    "<text name='Notes' value=''/></folder>"
    "</sequence>"
    "<text name='LongName' value='NavAid Type  (TACAN, VOR, DME, etc.)'/>"
    "<text name='Name' value='NavAid Type'/>"
    "<text name='Notes' value='Important: This is a standard Dravik group.  You should not delete this "
    "group&#10;"
    "or remove any of the pre-defined navaid types (VOR, VORTAC, etc.).  However,&#10;"
    "if you wish, you can add additional navaid types.'/>"
    "<text name='PluralName' value='NavAid Types'/>";

// Creates the chunk and fills it from the text, unless the id is already in the case. The chunk
// joins the case before the text is parsed, because it is the chunk itself that reads the folder.
void InsureSystemChunkIntact(Dravik_Case &aCase, const KV_UID &typeId, const KV_UID &instanceId,
                             const char *text) {
    // Only the id is looked up. A group whose choices or notes the user has changed is therefore
    // found and left alone, and its contents are not compared with the text.
    if (aCase.GetChunkByInstanceId(instanceId))
        return;
    // If the case does not add the chunk, the function gives up without a message and the group
    // stays absent.
    Dravik_Chunk *chunk = aCase.AddChunk(typeId, instanceId);
    if (!chunk)
        return;
    // The wrapper turns the bare elements into a document with one folder. The folder's name has
    // to match the one given to GetFolder below, or the contents are not found.
    KV_String document(
        "<registry type='' type_id='0000-0000-0000-0000-0000-0000-0000-0000'><folder name='dummy'>");
    document.Append(text);
    document.Append("</folder></registry>");
    KV_RegistryFolder root;
    // The folder used below is reached through root, so root has to stay in scope until the name
    // has been read.
    KVXREG_LoadFolderFromStringInXMLFormat(document, root, KV_String(), KV_UID());
    const KV_RegistryFolder *folder = root.GetFolder("dummy");
    chunk->LoadFromFolder(folder);
    // The name is set in a step of its own, for example to "A/C Category". If the text had no
    // Name, the chunk would keep the name it has.
    chunk->SetInstanceName(KV_GetString(folder, "Name", chunk->GetInstanceName()));
}
} // namespace

void Dravik_InsureRequiredChunksPresent(Dravik_Case &aCase) {
    // A scenario of any id meets the need, while the groups below must be present under their own
    // ids.
    if (!aCase.GetAnyChunkOfType(Dravik_GetScenarioChunkTypeId()))
        Dravik_AddBaselineScenario(aCase);
    // Each call pairs an id with its text. Mixing the pairs would put one group's choices under
    // the other's id, and later calls would find that id and leave it so.
    InsureSystemChunkIntact(aCase, Dravik_GetGroupChunkTypeId(), Dravik_GetGroupId_AircraftCategory(),
                            AircraftCategoryGroupText);
    InsureSystemChunkIntact(aCase, Dravik_GetGroupChunkTypeId(), Dravik_GetGroupId_NavAidType(),
                            NavAidTypeGroupText);
}

// A scenario's id gives false: any scenario will do for a case, so no particular one is singled
// out.
bool Dravik_IsRequiredChunk(const KV_UID &id) {
    return id == Dravik_GetGroupId_AircraftCategory() || id == Dravik_GetGroupId_NavAidType();
}
