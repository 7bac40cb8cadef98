/*
 * Gives layer option records their display text and compiles the list templates that hold them.
 */
#include "KVGISxKVF_SlippyMapMapLayerOptionsList.h"

KV_String KVF_StringListElement_GetCorrespondingText(const KVGIS_SlippyMapMapLayerOptions &options) {
    return options.Name;
}

// Pairs with the header's extern template declarations; if one is dropped, code using that
// template can fail to link.
template class KVF_ParameterizedStringListGlyphElement<KVGIS_SlippyMapMapLayerOptions>;
template class KVF_ParameterizedStringListGlyph<KVGIS_SlippyMapMapLayerOptions>;
template class KVF_ParameterizedStringListDropdownGlyph<KVGIS_SlippyMapMapLayerOptions>;
