/*
 * Lists the symbols that plot and contour texts may use and replaces them with their values.
 * Listing and replacing are separate: the static lists carry names and descriptions, while
 * ProcessSymbol compares names in its own chain of tests, so a new symbol needs an entry in both.
 * A recognized symbol is overwritten in place and reported with true; an unrecognized one is left
 * as it was and reported with false.
 */
#include "Lumara_StringSymbolReplacers.h"

#include "KVF_ApplicationMetrics.h"
#include "KV_DateAndTime.h"
#include "KV_StringStream.h"
#include "KV_TextStreamFormatter.h"
#include "KV_ToString.h"
#include "KV_Vector.h"
#include "Lumara_Plot.h"

namespace {

using SymbolInfo = KV_StringSymbolReplacer_SymbolInfoType;
using SymbolInfoList = KV_StringSymbolReplacer_SymbolInfoListType;

const SymbolInfoList &PlotContextSymbols() {
    // Built on the first call and kept until the program ends, so iterators over it stay valid
    // after the function returns.
    static const SymbolInfoList list = [] {
        SymbolInfoList l;
        l.Append(
            SymbolInfo("Metric", "Metric of grid being plotted: i.e., what is being measured by the grid"));
        l.Append(SymbolInfo("Units", "Physical units of grid being plotted"));
        l.Append(
            SymbolInfo("ConciseGridDescription", "Short one-line description of the grid being plotted"));
        l.Append(
            SymbolInfo("DetailedGridDescription", "Long, detailed description of the grid being plotted"));
        // Held in a variable because it is used twice: as an entry of its own, then as the base
        // for the standard format entries. The date and time below follow the same pattern.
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

// The cast is there to call GetIterator on a const list; callers receive a read-only iterator. The
// list must outlive that iterator, which the function-static lists above do.
KV_ReadOnlyIterator<SymbolInfo> IteratorOver(const SymbolInfoList &list) {
    return const_cast<SymbolInfoList &>(list).GetIterator();
}

} // namespace

KV_ReadOnlyIterator<SymbolInfo> Lumara_StringSymbolReplacers_PlotContext::GetSymbolInfoIterator() {
    return IteratorOver(PlotContextSymbols());
}

// The listed spelling "GridFilename" therefore has to be tested as "GRIDFILENAME"; a mixed-case
// literal here would not match. Parameters matter only to the file name, date and time, which pass
// them on to their formatters.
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
    // Also reached when the value is empty, as for the application name without application
    // metrics: the symbol then counts as replaced, by nothing.
    return true;
}

KV_ReadOnlyIterator<SymbolInfo> Lumara_StringSymbolReplacers_ContourContext::GetSymbolInfoIterator() {
    return IteratorOver(ContourContextSymbols());
}

namespace {
KV_String LevelText(double level, int32_t precision) {
    KV_StringStream s;
    s << KV_TextFormatterAttributeType_Precision(precision) << level;
    return s;
}
} // namespace

// The fewest digits that read back as the level itself: 79.99999 and 80.000001 are two levels, not
// two labels "80"; 72.25 is not 72.2.
KV_String Lumara_StringSymbolReplacers_ContourContext::FormatLevel(double level) {
    // For 72.25, three digits give 72.2, which reads back as a different number, and four digits
    // give 72.25, which ends the search.
    for (int32_t precision = 1; precision < 17; ++precision) {
        const KV_String text = LevelText(level, precision);
        bool error = false;
        // The comparison is exact on purpose, since a tolerance would merge neighbouring levels
        // into one label.
        if (KV_StringSubs::StringToDouble(text, error) == level && !error)
            return text;
    }
    // Seventeen significant digits are enough to identify any finite double. The sum 0.1 + 0.2
    // gets here, because sixteen digits read back as 0.3. So does a NaN, which never equals
    // itself.
    return LevelText(level, 17);
}

bool Lumara_StringSymbolReplacers_ContourContext::ProcessSymbol(KV_String &symbol, const KV_String &) {
    if (symbol != "LEVEL")
        return false;
    symbol = FormatLevel(Level);
    return true;
}
