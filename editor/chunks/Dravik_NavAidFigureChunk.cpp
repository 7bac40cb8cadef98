/*
 * Implements what figures drawn from a navigational aid have in common. One field list drives
 * saving, loading and the three checksums, while symbols and sorting keys are tried here first and
 * passed to the base class when they do not match. The derived type supplies its symbol records,
 * its own extra symbols and its error text through virtual methods. The aid is looked up by its id
 * at each use, so the code has to cope with a link that finds nothing.
 */
#include "Dravik_NavAidFigureChunk.h"

#include "Dravik_ChunkFieldKinds.h"

#include "Dravik_CaseCoordinates.h"
#include "Dravik_Chunk_NavAid.h"
#include "Dravik_LinkedChunkText.h"
#include "Dravik_LocatedChunkSupport.h"
#include "Dravik_Message.h"
#include "Dravik_Model.h"
#include "Dravik_SortingAndFilteringKeys.h"

#include "KV_Registry.h"

const KV_FieldList<Dravik_NavAidFigureChunk> &Dravik_NavAidFigureChunk::GetFieldList() {
    using Figure = Dravik_NavAidFigureChunk;
    static const Dravik_ChunkFieldList<Figure> list([](KV_FieldList<Figure> &l) {
        AddLinkField(l, "NavAid", "Na&vAid");
        // A heading the page would refuse is read as stored and named by the case check.
        Dravik_HoldToPageLimits(
            l.Add("Heading", &Figure::Heading, KV_FieldKind_Double, 0.0, KV_FieldChecksum_UndoAndFull)
                .Label("Hea&ding")
                .Units("deg")
                .Quantity("Heading"),
            Dravik_GetMinHeading(), Dravik_GetMaxHeading());
    });
    return list;
}

void Dravik_NavAidFigureChunk::Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const {
    // The heading is declared for the undo and full checksums, so a change to it leaves the list
    // checksum as it was.
    GetFieldList().Hash(*this, {&undo, &list, &full});
}

void Dravik_NavAidFigureChunk::SaveToFolder(KV_RegistryFolder *folder) const {
    // Goes straight to Dravik_Chunk, passing over the linking class that loading calls; the link
    // is itself an entry of the field list saved next.
    Dravik_Chunk::SaveToFolder(folder);
    GetFieldList().Save(*this, folder);
}

void Dravik_NavAidFigureChunk::LoadFromFolder(const KV_RegistryFolder *folder) {
    Dravik_LinkingOperationChunk::LoadFromFolder(folder);
    GetFieldList().Load(*this, folder);
}

void Dravik_NavAidFigureChunk::CheckCase(Dravik_MessageSetGenerator &generator) const {
    Dravik_Chunk::CheckCase(generator);
    Dravik_Case *aCase = GetContainingCase();
    // A figure outside a case has nowhere to look up its aid and is reported like one whose link
    // finds nothing.
    if (!aCase || !Dravik_GetNavAid(GetNavAid(), *aCase))
        generator.AddError(GetMissingNavAidText(), GetInstanceId());
}

bool Dravik_NavAidFigureChunk::ProcessOwnSymbol(KV_String &, bool) const {
    return false;
}

bool Dravik_NavAidFigureChunk::ProcessPlainTextSymbol(KV_String &symbolText, const KV_String &argument,
                                                      bool units) const {
    // symbolText is both the question and the answer. ProcessOwnSymbol must therefore leave it
    // untouched when it returns false, because the tests after it read the same string.
    const Dravik_NavAidFigureSymbols &figure = GetFigureSymbols();
    if (Dravik_IsSymbol(symbolText, figure.Name)) {
        symbolText = GetInstanceName();
        return true;
    }
    if (Dravik_IsSymbol(symbolText, figure.Heading)) {
        symbolText = Dravik_FormatMagneticHeading(Heading, units);
        return true;
    }
    if (ProcessOwnSymbol(symbolText, units))
        return true;
    const bool name = Dravik_IsSymbol(symbolText, figure.NavAidName);
    if (name || Dravik_IsSymbol(symbolText, figure.NavAidNames)) {
        Dravik_Case *aCase = GetContainingCase();
        const Dravik_Chunk_NavAid *aid = aCase ? Dravik_GetNavAid(GetNavAid(), *aCase) : nullptr;
        // Translates the figure's symbol into the aid's own one, so the aid's code writes the
        // text. The aid may be null here, and the helper is handed that too.
        return Dravik_ProcessLinkedChunkSymbol(
            aid, name ? Dravik_Symbol_NavAid_Name : Dravik_Symbol_NavAid_Names, symbolText, argument, units);
    }
    return Dravik_Chunk::ProcessPlainTextSymbol(symbolText, argument, units);
}

bool Dravik_NavAidFigureChunk::ProcessFlowObjectSymbol(const KV_String &symbolText, const KV_String &argument,
                                                       KVFO_DocumentStream &stream) const {
    return Dravik_ProcessNotesFlowSymbol(*this, symbolText, stream) ||
           Dravik_Chunk::ProcessFlowObjectSymbol(symbolText, argument, stream);
}

KV_String Dravik_NavAidFigureChunk::GetSortingAndFilteringKeyValue(const KV_UID &key, Dravik_Case &aCase,
                                                                   bool flag) const {
    // Looks the aid up in the case passed in, not in the containing one.
    if (key == Dravik_GetSortingAndFilteringKey_NavAidName())
        return Dravik_LinkedChunkSortingValue(Dravik_GetNavAid(GetNavAid(), aCase),
                                              GetPreviousLinkedChunkName(), flag);
    return Dravik_Chunk::GetSortingAndFilteringKeyValue(key, aCase, flag);
}

KV_String Dravik_FormatMagneticHeading(double heading, bool units) {
    const KV_String text = Dravik_FormatAngle(heading);
    // The degree sign is the single byte B0, as in Latin-1, so text with units must be handled as
    // single-byte text, not as UTF-8.
    return units ? text + "\xB0 mag" : text;
}
