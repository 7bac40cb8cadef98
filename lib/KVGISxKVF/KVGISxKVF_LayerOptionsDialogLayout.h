#pragma once
// What the map layer option dialogs share when they fill a client column: rigid gaps as high as
// a size metric, controls under their labels, the one-line file name input of a layer's file
// with its filter, and number inputs loaded with a stored value kept within their limits (a
// hand-edited layer record may hold any number; shown clamped, it can still be confirmed, and
// the record changes only when the dialog saves the controls).

#include "KVF_ClientLabelGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_FileNameInputGlyph.h"
#include "KVF_GlueGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_NumericInputGlyph.h"

#include <algorithm>

inline void KVGISxKVF_AddGap(KVF_ColumnGlyph *column, KVF_SizeMetricType metric) {
    column->AddToBottom(new KVF_VerticalGlueGlyph(metric));
}

inline void KVGISxKVF_AddLabelled(KVF_ColumnGlyph *column, KVF_Glyph *control, const KV_String &label) {
    column->AddToBottom(new KVF_StoredTextClientLabelGlyph(
        control, label, KVF_ClientLabelGlyph::LabelPosition_AboveIndented));
}

// An input starting with an empty name, its own settings under the options folder name, with one
// filter of one extension.
inline KVF_FileNameInputGlyph *KVGISxKVF_NewLayerFileInput(const char *optionsFolderName,
                                                           const char *filterName, const char *extension) {
    auto *input = new KVF_FileNameInputGlyph(KV_FileName());
    input->SetOptionsFolderName(optionsFolderName);
    input->AddFilter(filterName, extension, nullptr, false);
    return input;
}

inline void KVGISxKVF_LoadClamped(KVF_FloatInputGlyph *input, double value) {
    input->SetValue(std::min(std::max(value, input->GetMinimumValue()), input->GetMaximumValue()));
}

inline void KVGISxKVF_LoadClamped(KVF_IntegerInputGlyph *input, int32_t value) {
    input->SetValue(std::min(std::max(value, input->GetMinimumValue()), input->GetMaximumValue()));
}
