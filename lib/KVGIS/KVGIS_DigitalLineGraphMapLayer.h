#pragma once
// The map layer of Digital Line Graph files (type code 2): each node, line and area is drawn by the
// first matching rule of a map display scheme, areas filled in the first draw stage, lines and area
// outlines in the second, point features in the third. For each file the layer keeps a compiled
// form of the scheme, the elements to draw with their rules, shared between layers through a cache
// and rebuilt only when the dataset's and scheme's checksum changes. The options dialog belongs to
// the GIS user interface, which reaches this layer through DigitalLineGraphMapLayerEditOptionsCallback.

#include "KVGIS_DigitalLineGraphFileDataset.h"
#include "KVGIS_MapDisplayScheme.h"
#include "KVGIS_MapLayer.h"

#include "KV_FileName.h"
#include "KV_InitializationService.h"
#include "KV_Vector.h"

// The scheme file a new layer names; the editor and the plotter ship it.
extern const KV_FileName DefaultMapFormattingSchemeFilename;

struct DigitalLineGraphMapLayerOptions {
    DigitalLineGraphMapLayerOptions();

    KV_String LayerName;
    KV_FileName MapDisplaySchemeFile;
    KVGIS_Datum Datum;
    KV_Vector<KV_FileName> DLGFiles;
    bool ShowPoints = true;
    bool ShowLines = true;
    bool ShowAreas = true;

    bool operator==(const DigitalLineGraphMapLayerOptions &other) const;
    bool operator!=(const DigitalLineGraphMapLayerOptions &other) const { return !(*this == other); }
};

// Shows the options dialog and edits the options in place; throws KV_CancelCurrentOperationException
// when the user cancels. Set by the GIS user interface.
using DigitalLineGraphMapLayerEditOptionsCallbackType = void (*)(DigitalLineGraphMapLayerOptions &options);
extern DigitalLineGraphMapLayerEditOptionsCallbackType DigitalLineGraphMapLayerEditOptionsCallback;

// The key of one compiled form: the names as the options give them, and the datum.
struct DLGFileDisplayOptionsSet {
    KV_FileName DLGFile;
    KV_FileName SchemeFile;
    KVGIS_Datum Datum{KVGIS_Datum_Default};

    bool operator==(const DLGFileDisplayOptionsSet &o) const {
        return DLGFile == o.DLGFile && SchemeFile == o.SchemeFile && Datum == o.Datum;
    }
    bool operator!=(const DLGFileDisplayOptionsSet &o) const { return !(*this == o); }
};
uint32_t KV_Quick32BitHash(const DLGFileDisplayOptionsSet &key);

// The elements of one file to draw, each with the rule that styles it, compiled on first use.
class DLGCompiledFormattingRules {
public:
    template <class Rule> struct Entry {
        int32_t Index = 0;
        Rule StyleRule;
    };

    explicit DLGCompiledFormattingRules(const DLGFileDisplayOptionsSet &key) : Key(key) {}

    // Reads the file and scheme on first use and recompiles when their checksum changed.
    void InsureRulesUpToDate() const;
    KV_UID GetChecksum() const;
    int32_t GetNumCompilations() const { return NumCompilations; }

    const KVGIS_DigitalLineGraphFileDataset &GetDataset() const { return DatasetHandle.GetDataset(); }
    const KV_Vector<Entry<KVGIS_MapDisplaySchemePointRule>> &GetNodes() const { return NodeStruct; }
    const KV_Vector<Entry<KVGIS_MapDisplaySchemePointRule>> &GetDegenerateLines() const {
        return DegenerateLineStruct;
    }
    const KV_Vector<Entry<KVGIS_MapDisplaySchemeLineRule>> &GetLines() const { return LineStruct; }
    const KV_Vector<Entry<KVGIS_MapDisplaySchemeAreaRule>> &GetAreaOutlines() const {
        return AreaOutlineStruct;
    }
    const KV_Vector<Entry<KVGIS_MapDisplaySchemeAreaRule>> &GetAreaFills() const { return AreaFillStruct; }

private:
    void CompileRules() const;

    DLGFileDisplayOptionsSet Key;
    mutable KVGIS_DigitalLineGraphFileDatasetHandle DatasetHandle;
    mutable KVGIS_MapDisplaySchemeHandle SchemeHandle;
    mutable bool DataRead = false;
    mutable KV_UID CompiledChecksum;
    mutable int32_t NumCompilations = 0;
    mutable KV_Vector<Entry<KVGIS_MapDisplaySchemePointRule>> NodeStruct;
    mutable KV_Vector<Entry<KVGIS_MapDisplaySchemePointRule>> DegenerateLineStruct;
    mutable KV_Vector<Entry<KVGIS_MapDisplaySchemeLineRule>> LineStruct;
    mutable KV_Vector<Entry<KVGIS_MapDisplaySchemeAreaRule>> AreaOutlineStruct;
    mutable KV_Vector<Entry<KVGIS_MapDisplaySchemeAreaRule>> AreaFillStruct;
};

using DLGCompiledRulesHandle = KV_CachedDataHandle<DLGFileDisplayOptionsSet, DLGCompiledFormattingRules>;

class KVGIS_DigitalLineGraphMapLayerRef : public KVGIS_MapLayerRef {
public:
    explicit KVGIS_DigitalLineGraphMapLayerRef(const KVGIS_MapLayerType &type) : KVGIS_MapLayerRef(type) {}
    KVGIS_DigitalLineGraphMapLayerRef(const KVGIS_DigitalLineGraphMapLayerRef &other) = default;
    ~KVGIS_DigitalLineGraphMapLayerRef() override = default;

    KVGIS_MapLayerRef *Clone() const override { return new KVGIS_DigitalLineGraphMapLayerRef(*this); }
    KV_String GetName() const override;
    void DisplayOptionsDialogBox() override;
    KVGIS_BBox GetBoundingBox(const KVGIS_CoordinateSystem &coordinateSystem) const override;
    void Draw(KVGIS_Canvas &canvas, KVPIC_DrawStageType stage) const override;
    void PutState(KV_BinaryStreamFormatter &f) const override;
    void GetState(KV_BinaryStreamParser &p) override;
    void SaveTo(KV_RegistryFolder *folder) const override;
    void LoadFrom(const KV_RegistryFolder *folder) override;
    void Hash(KV_Hasher &h) const override;

    const DigitalLineGraphMapLayerOptions &GetOptions() const { return Options; }
    // Takes the options and rebuilds the compiled-rules list when they differ.
    void SetOptions(const DigitalLineGraphMapLayerOptions &options);
    void UpdateCompiledRules();
    const KV_Vector<DLGCompiledRulesHandle> &GetCompiledRules() const { return CompiledRules; }

private:
    void LoadOptionsFrom(const KV_RegistryFolder *folder);

    DigitalLineGraphMapLayerOptions Options;
    KV_Vector<DLGCompiledRulesHandle> CompiledRules;
};

class KVGIS_DigitalLineGraphMapLayerType : public KVGIS_MapLayerType {
public:
    KV_String GetTypeName() const override { return "Digital Line Graph (DLG)"; }
    int32_t GetTypeCode() const override { return 2; }
    KVGIS_MapLayerRef *CreateNewRef() const override { return new KVGIS_DigitalLineGraphMapLayerRef(*this); }
};
extern KVGIS_DigitalLineGraphMapLayerType KVGIS_DigitalLineGraphMapLayerTypeInstance;

KVGIS_MapLayer KVGIS_GetDigitalLineGraphMapLayer();

// Registers the layer type at the first stage and lets go of the previous options' compiled rules
// at the stage that takes down translation units.
void KVGIS_DigitalLineGraphMapLayer_InitializationServiceCallback(KV_InitializationService::StageType stage);
