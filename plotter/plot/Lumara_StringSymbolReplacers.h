#pragma once
// The text symbols of the plotter's templates: the plot context ("{Metric}", "{Units}", the grid's
// descriptions and file name, the date, time and program) and the contour context ("{Level}", the
// level being labelled). Contour labels pass through both. Names match without regard to case;
// a symbol neither knows stays for other replacers.

#include "KV_Iterator.h"
#include "KV_StringSymbolReplacer.h"

class LumaraPlot;

class Lumara_StringSymbolReplacers_PlotContext : public KV_AbstractStringSymbolReplacer {
public:
    explicit Lumara_StringSymbolReplacers_PlotContext(const LumaraPlot &plot) : Plot(plot) {}
    static KV_ReadOnlyIterator<KV_StringSymbolReplacer_SymbolInfoType> GetSymbolInfoIterator();
    bool ProcessSymbol(KV_String &symbol, const KV_String &parameters) override;

private:
    const LumaraPlot &Plot;
};

class Lumara_StringSymbolReplacers_ContourContext : public KV_AbstractStringSymbolReplacer {
public:
    explicit Lumara_StringSymbolReplacers_ContourContext(double level) : Level(level) {}
    static KV_ReadOnlyIterator<KV_StringSymbolReplacer_SymbolInfoType> GetSymbolInfoIterator();
    bool ProcessSymbol(KV_String &symbol, const KV_String &parameters) override;
    // The level as labels, layer names and reports show it: with as many digits as it has (the
    // fewest that read back as the level), no trailing zeros.
    static KV_String FormatLevel(double level);

private:
    double Level;
};
