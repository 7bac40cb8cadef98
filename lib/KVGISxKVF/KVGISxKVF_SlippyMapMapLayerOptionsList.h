#pragma once
// Web-tile layer options as the values of the framework's string-list dropdown and list: the
// presets dropdown of the web-tile layer dialog holds whole option records, shows each by its
// name and tells two records apart by every field, so two presets of the same name stay two
// choices. The three class templates are instantiated once, in this library.

#include "KVF_StringListDropdownGlyph.h"
#include "KVGIS_SlippyMapMapLayer.h"

// The text a preset is shown by: its name.
KV_String KVF_StringListElement_GetCorrespondingText(const KVGIS_SlippyMapMapLayerOptions &options);

extern template class KVF_ParameterizedStringListGlyphElement<KVGIS_SlippyMapMapLayerOptions>;
extern template class KVF_ParameterizedStringListGlyph<KVGIS_SlippyMapMapLayerOptions>;
extern template class KVF_ParameterizedStringListDropdownGlyph<KVGIS_SlippyMapMapLayerOptions>;
