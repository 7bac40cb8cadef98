/*
 * Moves the settings of a plot options chunk off their defaults in place, and compares single
 * settings by value. A macro list of settings drives the change: the getter's result goes through
 * one shared function object, which picks an overload by type, and back through the setter. A
 * counter in that object feeds the new values, so they depend on the order of the list. The
 * comparison overloads cover the same eleven types.
 */
#include "DravikPlotOptionsTestSupport.h"

#include "KVGIS_ShapefileMapLayer.h"

#include "KVLOW_WIN_Core.h"
#include "KV_InitializationService.h"

#include "w32_kernel.h"

namespace {
// A running number makes each changed value its own, so that two settings exchanged on the way
// through a file would be noticed.
struct Changer {
    int32_t n = 0;

    // Red always changes, as 255 - r equals r for no whole number. Green moves by 37 * n, which is
    // a multiple of 256 only when n is. Black gives (255, 37, 1) at n = 1 and (255, 74, 2) at n =
    // 2.
    KVR_Color operator()(KVR_Color c) {
        ++n;
        return KVR_Color(uint8_t(255 - c.GetRed()), uint8_t((c.GetGreen() + 37 * n) % 256),
                         uint8_t(c.GetBlue() ^ (n & 0x7f)));
    }
    KVPIC_Symbol operator()(const KVPIC_Symbol &s) {
        ++n;
        if (s.GetSymbolCategoryId() == KVPIC_SymbolCategoryId_Geometric) {
            KVPIC_Symbol changed(s);
            changed.SetGeometricSymbolSize(s.GetGeometricSymbolSize() + n % 7 + 1);
            return changed;
        }
        return KVPIC_Symbol(n % 22, 6, KVR_Color(200, 0, 0), KVR_Yellow, 2, 1);
    }
    bool operator()(bool b) {
        ++n;
        return !b;
    }
    KVR_AbstractFont operator()(const KVR_AbstractFont &f) {
        ++n;
        KVR_AbstractFont changed(f);
        changed.SetHeightInPoints(f.GetHeightInPoints() + 0.5f * (n % 9 + 1));
        changed.SetItalicStyle(KVR_AbstractFont::ItalicStyle_Italic);
        return changed;
    }
    double operator()(double d) {
        ++n;
        // The added term matters for a default of 0, which the factor alone would leave at 0: at n
        // = 4 it becomes 0.5, and 2.0 becomes 3.5.
        return d * 1.5 + 0.125 * n;
    }
    int32_t operator()(int32_t i) {
        ++n;
        return i + n;
    }
    KV_String operator()(const KV_String &s) {
        ++n;
        KV_String changed(s);
        changed.Append(("\n{Name} " + std::to_string(n)).c_str());
        return changed;
    }
    KVPIC_DashLinePattern operator()(const KVPIC_DashLinePattern &p) {
        ++n;
        // The result does not draw on n, but it differs from the input either way: Dash2 becomes
        // DotDash, and any other pattern becomes Dash2.
        return KVPIC_DashLinePattern(p == KVPIC_DashLinePattern(KVPIC_DashLinePattern::StockDashPattern_Dash2)
                                         ? KVPIC_DashLinePattern::StockDashPattern_DotDash
                                         : KVPIC_DashLinePattern::StockDashPattern_Dash2);
    }
    Dravik_TableDisplayOptions operator()(const Dravik_TableDisplayOptions &t) {
        ++n;
        Dravik_TableDisplayOptions changed(t);
        changed.Show = !t.Show;
        changed.ShowOnlyWhenPrinting = !t.ShowOnlyWhenPrinting;
        // The nested calls advance the same counter, so the parts get numbers of their own: if the
        // table took 11, the title gets 12, the font 13 and the two colours 14 and 15.
        changed.Title = (*this)(t.Title);
        changed.Location = Dravik_TableDisplayOptions::TableLocation_UpperRightCorner;
        changed.Font = (*this)(t.Font);
        changed.TextColor = (*this)(t.TextColor);
        changed.BackgroundColor = (*this)(t.BackgroundColor);
        return changed;
    }
    // The levels in reverse order, the last dropped, every field changed.
    Dravik_Chunk_PlotOptions::ImpedanceContourList
    operator()(const Dravik_Chunk_PlotOptions::ImpedanceContourList &levels) {
        Dravik_Chunk_PlotOptions::ImpedanceContourList changed;
        // Levels 60, 65 and 70 give two, 70.5 and 65.5. A single level gives an empty list, and an
        // empty list gives one default level, as the loop then has nothing to copy; so the length
        // always changes.
        const int32_t count = levels.GetLength() > 0 ? levels.GetLength() - 1 : 1;
        changed.SetLength(count, Dravik_Chunk_PlotOptions::Impedance_ContourInfoStruct());
        for (int32_t i = 0; i < count && i < levels.GetLength(); ++i) {
            const auto &from = levels[levels.GetLength() - 1 - i];
            changed[i] = {from.Impedance + 0.5, (*this)(from.FillColor), from.FillOpacity + 12.5};
        }
        return changed;
    }
    // A shapefile layer shown and a second one hidden.
    KVGIS_MapLayerList operator()(const KVGIS_MapLayerList &layers) {
        ++n;
        KVGIS_MapLayerList changed(layers);
        ShapefileMapLayerOptions roads;
        roads.ShapefileFilename = "roads.shp";
        roads.DrawColor = KVR_Color(200, 10, 10);
        changed.AddToTail({true, KVGIS_GetShapefileMapLayer(roads)});
        ShapefileMapLayerOptions rivers;
        rivers.ShapefileFilename = "rivers.shp";
        changed.AddToTail({false, KVGIS_GetShapefileMapLayer(rivers)});
        return changed;
    }
};
} // namespace

void ChangeEveryPlotOption(Dravik_Chunk_PlotOptions &options) {
    // The map layer kinds register themselves at the first start-up stage, as in the program.
    using IS = KV_InitializationService;
    // A process that has already completed this stage skips it, so the function can be called by
    // several tests in one run.
    if (IS::GetMostRecentStageCompleted() < IS::Stage_InitializeDefinition) {
        KVLOW_WIN_SetInstanceHandle(GetModuleHandleA(nullptr));
        IS::PerformStage(IS::Stage_InitializeDefinition);
    }
    Changer change;
#define CHANGE(type, key, value, kind) options.Set##key(change(options.Get##key()));
    DRAVIK_PLOTOPTIONS_SETTINGS(CHANGE)
#undef CHANGE
}

bool SamePlotOption(KVR_Color a, KVR_Color b) {
    return a == b;
}
bool SamePlotOption(const KVPIC_Symbol &a, const KVPIC_Symbol &b) {
    return a == b;
}
bool SamePlotOption(bool a, bool b) {
    return a == b;
}
bool SamePlotOption(const KVR_AbstractFont &a, const KVR_AbstractFont &b) {
    return a == b;
}
// Exact, with no tolerance: a number that lost digits on its way through a file counts as
// different.
bool SamePlotOption(double a, double b) {
    return a == b;
}
bool SamePlotOption(int32_t a, int32_t b) {
    return a == b;
}
bool SamePlotOption(const KV_String &a, const KV_String &b) {
    return a == b;
}
bool SamePlotOption(const KVPIC_DashLinePattern &a, const KVPIC_DashLinePattern &b) {
    return a == b;
}
bool SamePlotOption(const Dravik_TableDisplayOptions &a, const Dravik_TableDisplayOptions &b) {
    return a == b;
}
bool SamePlotOption(const Dravik_Chunk_PlotOptions::ImpedanceContourList &a,
                    const Dravik_Chunk_PlotOptions::ImpedanceContourList &b) {
    // Must come before the loop, which indexes both lists by the length of the first.
    if (a.GetLength() != b.GetLength())
        return false;
    for (int32_t i = 0; i < a.GetLength(); ++i)
        if (!(a[i] == b[i]))
            return false;
    return true;
}
bool SamePlotOption(const KVGIS_MapLayerList &a, const KVGIS_MapLayerList &b) {
    auto *x = a.GetHead();
    auto *y = b.GetHead();
    for (; x && y; x = x->Next, y = y->Next)
        if (x->Value != y->Value)
            return false;
    // Both ends are reached together only when the lists are equally long; two layers against
    // three leave y set and give false.
    return !x && !y;
}
