/*
 * Answers for a link from the linked chunk when there is one, and otherwise from the "None" label.
 */
#include "Dravik_LinkedChunkText.h"

#include "Dravik_Model.h"

KV_String Dravik_LinkedChunkSortingValue(const Dravik_Chunk *linked, const KV_String &previousName,
                                         bool showLostLinks) {
    if (linked)
        return linked->GetInstanceName();
    if (showLostLinks && !previousName.IsEmpty())
        return Dravik_GetNoneLabel() + " (was " + previousName + ")";
    return KV_String();
}

bool Dravik_ProcessLinkedChunkSymbol(const Dravik_Chunk *linked, const Dravik_SymbolInfo &linkedRecord,
                                     KV_String &symbolText, const KV_String &argument, bool units) {
    if (!linked) {
        symbolText = Dravik_GetNoneLabel();
        return true;
    }
    // The parameter carries the question in and the answer out, so it must hold the linked chunk's
    // own key before the call.
    symbolText = linkedRecord.SymbolUpperCase;
    return linked->ProcessPlainTextSymbol(symbolText, argument, units);
}
