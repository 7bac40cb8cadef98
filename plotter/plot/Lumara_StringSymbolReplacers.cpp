#include "Lumara_StringSymbolReplacers.h"

#include "KVF_ApplicationMetrics.h"
#include "KV_DateAndTime.h"
#include "KV_StringStream.h"
#include "KV_TextStreamFormatter.h"
#include "KV_Vector.h"
#include "Lumara_Plot.h"

namespace {

using SymbolInfo = KV_StringSymbolReplacer_SymbolInfoType;
using SymbolInfoList = KV_StringSymbolReplacer_SymbolInfoListType;

const SymbolInfoList &PlotContextSymbols() {
    static const SymbolInfoList list = [] {
        SymbolInfoList l;
        l.Append(
            SymbolInfo("Metric", "Metric of grid being plotted: i.e., what is being measured by the grid"));
        l.Append(SymbolInfo("Units", "Physical units of grid being plotted"));
        l.Append(
            SymbolInfo("ConciseGridDescription", "Short one-line description of the grid being plotted"));
        l.Append(
            SymbolInfo("DetailedGridDescription", "Long, detailed description of the grid being plotted"));
        const SymbolInfo file("GridFilename", "Filename of primary grid being plotted");
        l.Append(file);
        KV_StringSymbolReplacer_FileNameDatatype::AppendStandardFormats(l, file);
        const SymbolInfo date("CurrentDate", "Current date");
        l.Append(date);
        KV_StringSymbolReplacer_DateDatatype::AppendStandardFormats(l, date);
        const SymbolInfo time("CurrentTime", "Current time");
        l.Append(time);
        KV_StringSymbolReplacer_TimeDatatype::AppendStandardFormats(l, time);
        l.Append(SymbolInfo("AppName", "Application name"));
        l.Append(SymbolInfo("AppVersion", "Application version"));
        return l;
    }();
    return list;
}

const SymbolInfoList &ContourContextSymbols() {
    static const SymbolInfoList list = [] {
        SymbolInfoList l;
        l.Append(SymbolInfo("Level", "Level of contour being drawn"));
        return l;
    }();
    return list;
}

KV_ReadOnlyIterator<SymbolInfo> IteratorOver(const SymbolInfoList &list) {
    return const_cast<SymbolInfoList &>(list).GetIterator();
}

} // namespace

KV_ReadOnlyIterator<SymbolInfo> Lumara_StringSymbolReplacers_PlotContext::GetSymbolInfoIterator() {
    return IteratorOver(PlotContextSymbols());
}

bool Lumara_StringSymbolReplacers_PlotContext::ProcessSymbol(KV_String &symbol, const KV_String &parameters) {
    // The framework hands the name over in upper case.
    if (symbol == "CONCISEGRIDDESCRIPTION")
        symbol = Plot.GetGridShortDescription();
    else if (symbol == "DETAILEDGRIDDESCRIPTION")
        symbol = Plot.GetGridLongDescription();
    else if (symbol == "UNITS" || symbol == "GRIDMETRIC")
        symbol = Plot.GetGridMetricUnit();
    else if (symbol == "METRIC")
        symbol = Plot.GetGridMetricType();
    else if (symbol == "GRIDFILENAME")
        symbol = KV_StringSymbolReplacer_FileNameDatatype::ProcessSymbol(
            Plot.GetSectionTreeHandle().GetFileName(), parameters);
    else if (symbol == "CURRENTDATE")
        symbol =
            KV_StringSymbolReplacer_DateDatatype::ProcessSymbol(KV_Date::GetCurrentLocalDate(), parameters);
    else if (symbol == "CURRENTTIME")
        symbol =
            KV_StringSymbolReplacer_TimeDatatype::ProcessSymbol(KV_Time::GetCurrentLocalTime(), parameters);
    else if (symbol == "APPNAME")
        symbol = KVF_GetApplicationMetrics() ? KVF_GetApplicationMetrics()->GetAppName() : KV_String();
    else if (symbol == "APPVERSION")
        symbol = KVF_GetApplicationMetrics() ? KVF_GetApplicationMetrics()->GetAppVersion() : KV_String();
    else
        return false;
    return true;
}

KV_ReadOnlyIterator<SymbolInfo> Lumara_StringSymbolReplacers_ContourContext::GetSymbolInfoIterator() {
    return IteratorOver(ContourContextSymbols());
}

KV_String Lumara_StringSymbolReplacers_ContourContext::FormatLevel(double level) {
    KV_StringStream s;
    s << KV_TextFormatterAttributeType_Precision(6) << level;
    return s;
}

bool Lumara_StringSymbolReplacers_ContourContext::ProcessSymbol(KV_String &symbol, const KV_String &) {
    if (symbol != "LEVEL")
        return false;
    symbol = FormatLevel(Level);
    return true;
}
