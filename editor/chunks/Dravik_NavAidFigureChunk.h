#pragma once
// What radials and arcs share: the link to their navigational aid ("NavAid") and the heading from
// it (degrees magnetic), their checksums, keys and check, the aid's symbols and its sorting value.
// The arc adds its angle and radius.

#include "Dravik_OperationChunk.h"
#include "Dravik_SymbolInfo.h"

// The records that radials and arcs both answer, as records of the type.
struct Dravik_NavAidFigureSymbols {
    const Dravik_SymbolInfo &Name, &Notes, &NavAidName, &NavAidNames, &Heading;
};

class Dravik_NavAidFigureChunk : public Dravik_LinkingOperationChunk {
public:
    const char *GetLinkKey() const override { return "NavAid"; }
    KV_UID GetNavAid() const { return GetLinkedChunk(); }
    void SetNavAid(const KV_UID &id) { SetLinkedChunk(id); }
    double GetHeading() const { return Heading; }
    void SetHeading(double value) {
        NoteUpdate();
        Heading = value;
    }

    // The aid, which lists show, then the heading; the figure types' own lists take both in first.
    static const KV_FieldList<Dravik_NavAidFigureChunk> &GetFieldList();
    void Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const override;
    void SaveToFolder(KV_RegistryFolder *folder) const override;
    void LoadFromFolder(const KV_RegistryFolder *folder) override;
    void CheckCase(Dravik_MessageSetGenerator &generator) const override;
    bool ProcessPlainTextSymbol(KV_String &symbolText, const KV_String &argument, bool units) const override;
    bool ProcessFlowObjectSymbol(const KV_String &symbolText, const KV_String &argument,
                                 KVFO_DocumentStream &stream) const override;
    KV_String GetSortingAndFilteringKeyValue(const KV_UID &key, Dravik_Case &aCase, bool flag) const override;

protected:
    virtual const Dravik_NavAidFigureSymbols &GetFigureSymbols() const = 0;
    // The error for the type's chunks without an aid.
    virtual const char *GetMissingNavAidText() const = 0;
    // The type's own symbols, tried after the heading; false for a symbol that is not one of them.
    virtual bool ProcessOwnSymbol(KV_String &symbolText, bool units) const;

private:
    double Heading = 0.0;
};

// "Heading" in tenths of a degree, with "° mag" when asked.
KV_String Dravik_FormatMagneticHeading(double heading, bool units);
