#pragma once
// A plot options chunk whose every setting differs from its default, for the tests that must see
// each setting stored, read back and hashed; and a comparison of single settings.

#include "Dravik_Chunk_PlotOptions.h"

// Gives every setting a value other than its default, each of its own (no two colours alike).
void ChangeEveryPlotOption(Dravik_Chunk_PlotOptions &options);

// Equality of one setting's values.
bool SamePlotOption(KVR_Color a, KVR_Color b);
bool SamePlotOption(const KVPIC_Symbol &a, const KVPIC_Symbol &b);
bool SamePlotOption(bool a, bool b);
bool SamePlotOption(const KVR_AbstractFont &a, const KVR_AbstractFont &b);
bool SamePlotOption(double a, double b);
bool SamePlotOption(int32_t a, int32_t b);
bool SamePlotOption(const KV_String &a, const KV_String &b);
bool SamePlotOption(const KVPIC_DashLinePattern &a, const KVPIC_DashLinePattern &b);
bool SamePlotOption(const Dravik_TableDisplayOptions &a, const Dravik_TableDisplayOptions &b);
bool SamePlotOption(const Dravik_Chunk_PlotOptions::ImpedanceContourList &a,
                    const Dravik_Chunk_PlotOptions::ImpedanceContourList &b);
bool SamePlotOption(const KVGIS_MapLayerList &a, const KVGIS_MapLayerList &b);
