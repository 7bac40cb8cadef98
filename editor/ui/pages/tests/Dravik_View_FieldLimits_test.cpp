// Every edit page's inputs against the declarations of the fields they edit: each number the case
// check holds to its page's limits, found on its page as going to the field finds it, is edited by
// an input that takes exactly those limits, so that a value the page takes is never one the check
// refuses, and one the check takes is never refused by the page. A page limit written beside the
// field's instead of taken from it shows here as soon as the two part. Each field with a label,
// found so, stands on the row its declaration names, so that going to a field that cannot be found
// by changing it (a link) finds its row by that label. The case has three daily periods, so that
// the evening's inputs show. Choices are their lists' (their dropdowns hold them); numbers that
// going to the field does not reach on the page (the weather's values, the terrain grids' options,
// the run's settings, the contour levels, the ground cover library) are not compared.
#include "DravikPageTestSupport.h"
#include "EveryEditPage.h"

#include "Dravik_Case.h"
#include "Dravik_ChunkFieldKinds.h"
#include "Dravik_Chunk_Arc.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_ControlGridGlyph.h"
#include "Dravik_GoToField.h"
#include "Dravik_SelectedControl.h"
#include "Dravik_Subsystem_TextPane.h"
#include "Dravik_View.h"

#include "KVF_NumericInputGlyph.h"
#include "KVPUxKVF_ValueWithUnitsInputGlyph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace pagetest;
using every_edit_page::PageCase;

namespace every_edit_page {
// The page's name, in place of its bytes, where gtest names a parameter.
void PrintTo(const PageCase &page, std::ostream *os);
} // namespace every_edit_page

namespace {

std::string PageName(const ::testing::TestParamInfo<PageCase> &info) {
    return info.param.name;
}

// The limits, in the stored unit, of the number input inside the control; nothing where it holds
// none.
std::optional<std::pair<double, double>> InputLimits(KVF_Glyph *control) {
    std::vector<KVF_Glyph *> glyphs{control};
    FindAll(control, glyphs);
    for (KVF_Glyph *glyph : glyphs) {
        if (auto *withUnits = dynamic_cast<KVPUxKVF_ValueWithUnitsInputGlyph *>(glyph)) {
            const KVF_FloatInputGlyph *number = withUnits->GetNumberInput();
            return std::pair{withUnits->GetUnits().ToBase(number->GetMinimumValue()),
                             withUnits->GetUnits().ToBase(number->GetMaximumValue())};
        }
        if (auto *number = dynamic_cast<KVF_FloatInputGlyph *>(glyph))
            return std::pair{number->GetMinimumValue(), number->GetMaximumValue()};
        if (auto *count = dynamic_cast<KVF_IntegerInputGlyph *>(glyph))
            return std::pair{double(count->GetMinimumValue()), double(count->GetMaximumValue())};
    }
    return std::nullopt;
}

bool Same(double a, double b) {
    return a == b || std::fabs(a - b) <= 1e-6 * std::max(std::fabs(a), std::fabs(b));
}

const Dravik_Chunk *PageObject(const Dravik_View *view);

// The fields of the page's object held to limits whose input takes other limits, each as "key
// page limits vs declared limits"; and how many inputs were compared.
std::string Mismatches(int &compared) {
    const Dravik_View *view = Dravik_Subsystem_TextPane_GetTextPaneGlyph()->GetCurrentView();
    const Dravik_Chunk *chunk = PageObject(view);
    if (!chunk)
        return "no object;";
    std::string mismatches;
    for (Dravik_FieldOutsideLimits field : Dravik_FieldsHeldToPageLimits(*chunk)) {
        // A choice's limits are its list's, which its dropdown holds; its row may hold a number too.
        const KV_FieldInfo *info = Dravik_FindFieldInfo(*chunk, field.Key);
        if (info && info->OutOfRange == KV_FieldOutOfRange::DamagedFile)
            continue;
        // The declination is shown as its size beside a choice of east or west.
        if (field.Key == KV_String("MagneticDeclination"))
            field = {
                field.Key,    field.Value, 0, std::max(std::fabs(field.Lowest), std::fabs(field.Highest)),
                std::nullopt, field.Unit};
        KVF_Glyph *control = Dravik_FindFieldControlOnPage(*view, field.Key);
        const std::optional<std::pair<double, double>> limits = control ? InputLimits(control) : std::nullopt;
        if (!limits)
            continue;
        ++compared;
        if (!Same(limits->first, field.Lowest) || !Same(limits->second, field.Highest))
            mismatches += Str(field.Key) + " " + Num(limits->first) + " to " + Num(limits->second) + " vs " +
                          Num(field.Lowest) + " to " + Num(field.Highest) + ";";
    }
    return mismatches;
}

// The page's object: the view's instance, or a single-instance type's one object.
const Dravik_Chunk *PageObject(const Dravik_View *view) {
    Dravik_Case &current = *Dravik_GetCurrentCase();
    const Dravik_Chunk *chunk =
        view ? current.GetChunkByInstanceId(view->GetViewId().GetInstanceId()) : nullptr;
    return view && !chunk ? current.GetAnyChunkOfType(view->GetViewId().GetViewTypeId()) : chunk;
}

// The fields of the page's object with a label whose input, found as going to the field finds it,
// stands on a row labelled otherwise, each as "key: declared label vs row label"; and how many
// labels were compared. A cell of a grid is named by its column, which the grid's own test pins.
std::string LabelMismatches(int &compared) {
    const Dravik_View *view = Dravik_Subsystem_TextPane_GetTextPaneGlyph()->GetCurrentView();
    const Dravik_Chunk *chunk = PageObject(view);
    if (!chunk)
        return "no object;";
    std::string mismatches;
    for (const KV_FieldInfo *info : Dravik_DeclaredFields(*chunk)) {
        KVF_Glyph *control =
            info->Label.IsEmpty() ? nullptr : Dravik_FindFieldControlOnPage(*view, info->Key);
        const Dravik_SelectedControl_Envelope *envelope = nullptr;
        bool inGrid = false;
        for (KVF_Glyph *glyph = control; glyph && !envelope && !inGrid; glyph = glyph->GetParent()) {
            envelope = dynamic_cast<const Dravik_SelectedControl_Envelope *>(glyph);
            inGrid = dynamic_cast<const Dravik_ControlGridGlyph *>(glyph) != nullptr;
        }
        if (!envelope || inGrid)
            continue;
        // The arc's start heading is the heading of the figures about an aid, which the radial's
        // page names as its heading.
        if (info->Key == KV_String("Heading") &&
            view->GetViewId().GetViewTypeId() == Dravik_GetArcChunkTypeId())
            continue;
        ++compared;
        if (!envelope->IsLabelled(info->Label))
            mismatches +=
                Str(info->Key) + ": " + Str(info->Label) + " vs " + Str(envelope->GetRowLabel()) + ";";
    }
    return mismatches;
}

// Three daily periods, as well as what the page's type needs.
std::function<void(Dravik_Case &)> WithThreePeriods(const std::function<void(Dravik_Case &)> &setup) {
    return [setup](Dravik_Case &aCase) {
        setup(aCase);
        Dravik_GetSite(aCase)->SetNumDailyPeriods(Dravik_Chunk_Site::NumDailyPeriods_3);
    };
}

class EveryPageLimits : public ::testing::TestWithParam<PageCase> {};

} // namespace

TEST_P(EveryPageLimits, EveryInputTakesTheLimitsOfItsField) {
    RUN_IN_A_FRESH_PROCESS();
    const PageCase page = GetParam();
    EXPECT_EXIT(RunEditor(WithThreePeriods(page.setup), Dravik_ViewId(),
                          {[page] {
                               Dravik_GoToView(page.view());
                               KeepGoing();
                           },
                           Idle(), Idle(),
                           [] {
                               int compared = 0, labelled = 0;
                               const std::string mismatches = Mismatches(compared);
                               Note(mismatches.empty() ? "every input takes its field's limits" : mismatches);
                               const std::string labels = LabelMismatches(labelled);
                               Note(labels.empty() ? "every input stands on its field's row" : labels);
                               GTEST_LOG_(INFO)
                                   << compared << " limits and " << labelled << " labels compared";
                               KeepGoing();
                           }}),
                ::testing::ExitedWithCode(0),
                "every input takes its field's limits;every input stands on its field's row;");
}

INSTANTIATE_TEST_SUITE_P(EditPages, EveryPageLimits, ::testing::ValuesIn(every_edit_page::Pages()), PageName);
