/*
 * Finds the names an import would leave borne twice and puts them to the user in a single
 * question. Each entry is checked on its own against the current case, so names of one type are
 * compared with each other only when they stand in the same entry. Nothing is changed here: going
 * on or stopping is left to the caller.
 */
#include "Dravik_SameNamedImports.h"

#include "Dravik_Case.h"
#include "Dravik_CaseUserInterface.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Model.h"

#include "KV_Exception.h"
#include "KV_StringStream.h"

#include <set>
#include <string>

namespace {
std::string Bytes(const KV_String &text) {
    return std::string(text.GetCharPtr(), static_cast<size_t>(text.GetLength()));
}
} // namespace

std::vector<KV_String> Dravik_SameNamedImports(const Dravik_ImportedNames &imported) {
    // Dereferenced unchecked, so a current case must exist.
    const Dravik_Case &currentCase = *Dravik_GetCurrentCase();
    std::set<std::string> added, named;
    // With names A, B, A and B already in the case, B is caught by the lookup and the second A by
    // the failed insert, giving A, B. Without a type only repeats within the list count.
    for (const KV_String &name : imported.Names)
        if (!added.insert(Bytes(name)).second ||
            (imported.Type && currentCase.GetChunkByInstanceName(imported.Type->GetId(), name)))
            named.insert(Bytes(name));
    std::vector<KV_String> names;
    for (const std::string &name : named)
        names.push_back(KV_String(name.data(), static_cast<int32_t>(name.size())));
    return names;
}

void Dravik_AskAboutSameNamedImports(const std::vector<Dravik_ImportedNames> &imports,
                                     const KV_String &howToRename) {
    KV_StringStream list;
    bool any = false;
    for (const Dravik_ImportedNames &imported : imports)
        for (const KV_String &name : Dravik_SameNamedImports(imported)) {
            list << "    " << (imported.Type ? imported.Type->GetPluralName() : KV_String()) << ": " << name
                 << "\n";
            any = true;
        }
    if (!any)
        return;
    KV_StringStream text;
    text << "The objects below would be imported under names that objects of their type in the\n"
            "Dravik case (or other imported objects) already bear, so that the case would hold\n"
            "two objects of each name.  Press OK to import them all the same, or Cancel to import\n"
            "nothing"
         << howToRename << "\n\n"
         << list;
    // Any answer but Cancel returns normally, so ask before adding the first object.
    if (Dravik_GetCaseUserInterface().AskAboutReport(text, "Objects of the Same Name") ==
        Dravik_Answer::Cancel)
        throw KV_CancelCurrentOperationException();
}
