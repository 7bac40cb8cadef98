#pragma once
// What the kinds of map layer whose whole stored state is one options value have in common: the
// body that streams, stores and hashes those options, the run of the kind's options dialog, and
// the default coordinate system a kind keeps in the configuration store between runs.

#include "KVGIS_CoordinateSystemInputToken.h"
#include "KVGIS_MapLayer.h"

#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_InitializationService.h"

// Runs a kind's options dialog on the options. `edit` is null until the GIS user interface sets
// it, which `editName` (the assertion's text) reports; a cancel keeps whatever the dialog left in
// the options.
template <class Options>
void KVGIS_EditMapLayerOptions(void (*edit)(Options &), Options &options, const char *editName,
                               const char *sourceFile) {
    KV_AssertText(edit, editName, sourceFile);
    if (!edit)
        return;
    try {
        edit(options);
    } catch (const KV_CancelCurrentOperationException &) {
        // The user cancelled; whatever the dialog left in the options stays.
    }
}

// The body of a layer of class Derived whose state is its options: the stream form is the options
// stored by the kind's setter `Set` (KVGIS_PutOptionsAsState), the registry form is the same setter
// and getter `Get` on the folder itself with fresh defaults, and the digest is the options' own.
template <class Derived, class OptionsStruct,
          void (*Set)(KV_RegistryFolder *, const KV_String &, const OptionsStruct &),
          OptionsStruct (*Get)(const KV_RegistryFolder *, const KV_String &, const OptionsStruct &)>
class KVGIS_OptionsMapLayerRef : public KVGIS_MapLayerRef {
public:
    explicit KVGIS_OptionsMapLayerRef(const KVGIS_MapLayerType &type) : KVGIS_MapLayerRef(type) {}

    KVGIS_MapLayerRef *Clone() const override { return new Derived(static_cast<const Derived &>(*this)); }
    void PutState(KV_BinaryStreamFormatter &f) const override { KVGIS_PutOptionsAsState(f, Options, Set); }
    void GetState(KV_BinaryStreamParser &p) override { Options = KVGIS_GetOptionsFromState(p, Get); }
    void SaveTo(KV_RegistryFolder *folder) const override { Set(folder, "", Options); }
    void LoadFrom(const KV_RegistryFolder *folder) override { Options = Get(folder, "", OptionsStruct()); }
    void Hash(KV_Hasher &h) const override { h << Options; }

    const OptionsStruct &GetOptions() const { return Options; }
    void SetOptions(const OptionsStruct &options) { Options = options; }

protected:
    OptionsStruct Options;
};

// Reads the kind's default coordinate system from its configuration topic when the package starts
// and writes it back there when the package is taken down; other stages leave it alone.
void KVGIS_KeepDefaultCoordinateSystemInConfiguration(KV_InitializationService::StageType stage,
                                                      const char *configurationTopic,
                                                      KVGIS_CoordinateSystemInputToken &token);
