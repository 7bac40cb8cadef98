// Every edit page's inputs against the declarations of the fields they edit: each number the case
// check holds to its page's limits, found on its page as going to the field finds it, is edited by
// an input that takes exactly those limits, so that a value the page takes is never one the check
// refuses, and one the check takes is never refused by the page; an input of a quantity writes each
// limit as the messages that name it do, in its unit and to its digits. A page limit written beside the
// field's instead of taken from it shows here as soon as the two part. Each field with a label,
// found so, stands on the row its declaration names, so that going to a field that cannot be found
// by changing it (a link) finds its row by that label. The case has three daily periods, so that
// the evening's inputs show, and each page is built a second time with every noise model, so that
// the rows some models hide show; there a number held to limits or a labelled field that its page
// does not show is named too. Choices are their lists' (their dropdowns hold them). The numbers
// edited in a dialog that a page's button opens (a new ground cover, a scenario's changes) are
// compared in that dialog, opened from the page as a user opens it.
#include "DravikPageTestSupport.h"
#include "EveryEditPage.h"

#include "Dravik_AltitudeInputGlyph.h"
#include "Dravik_Case.h"
#include "Dravik_CaseModifier.h"
#include "Dravik_CaseModifierActionImp.h"
#include "Dravik_ChunkFieldKinds.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_Arc.h"
#include "Dravik_Chunk_Impedance.h"
#include "Dravik_Chunk_Scenario.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_ControlGridGlyph.h"
#include "Dravik_ControlGridGlyph_CaseModifierActions.h"
#include "Dravik_GoToField.h"
#include "Dravik_ImpedanceValueInputGlyph.h"
#include "Dravik_SelectedControl.h"
#include "Dravik_Subsystem_TextPane.h"
#include "Dravik_View.h"

#include "KVF_NumberListInputGlyph.h"
#include "KVF_NumericInputGlyph.h"
#include "KVPUxKVF_ValueWithUnitsInputGlyph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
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
        // An altitude's input holds a height above ground to its own lowest, the number's limits
        // otherwise.
        if (auto *altitude = dynamic_cast<Dravik_AltitudeInputGlyph *>(glyph)) {
            const KVPUxKVF_ValueWithUnitsInputGlyph *withUnits = altitude->GetValueInput();
            const KVF_FloatInputGlyph *number = withUnits->GetNumberInput();
            const double lowest = withUnits->GetUnits().ToBase(number->GetMinimumValue());
            const bool aboveGround = altitude->GetValue().GetReference() == Dravik_AltitudeReference_AGL;
            return std::pair{aboveGround && altitude->GetLowestAboveGround()
                                 ? std::max(lowest, *altitude->GetLowestAboveGround())
                                 : lowest,
                             withUnits->GetUnits().ToBase(number->GetMaximumValue())};
        }
        if (auto *withUnits = dynamic_cast<KVPUxKVF_ValueWithUnitsInputGlyph *>(glyph)) {
            const KVF_FloatInputGlyph *number = withUnits->GetNumberInput();
            return std::pair{withUnits->GetUnits().ToBase(number->GetMinimumValue()),
                             withUnits->GetUnits().ToBase(number->GetMaximumValue())};
        }
        if (auto *number = dynamic_cast<KVF_FloatInputGlyph *>(glyph))
            return std::pair{number->GetMinimumValue(), number->GetMaximumValue()};
        if (auto *count = dynamic_cast<KVF_IntegerInputGlyph *>(glyph))
            return std::pair{double(count->GetMinimumValue()), double(count->GetMaximumValue())};
        if (auto *list = dynamic_cast<KVF_FloatListInputGlyph *>(glyph))
            return std::pair{list->GetMinimumValue(), list->GetMaximumValue()};
    }
    return std::nullopt;
}

// Where the control's input shows a quantity, each limit as the input writes it against the text a
// message names it by, as "key shows <page> where a message names <message>"; nothing where they
// agree or the control shows no quantity.
std::string ShownTextMismatches(KVF_Glyph *control, const Dravik_FieldOutsideLimits &field) {
    std::vector<KVF_Glyph *> glyphs{control};
    FindAll(control, glyphs);
    for (KVF_Glyph *glyph : glyphs)
        if (auto *input = dynamic_cast<KVPUxKVF_ValueWithUnitsInputGlyph *>(glyph)) {
            const std::string unit = Str(input->GetUnits().GetName());
            std::string mismatches;
            for (const double limit : {field.Lowest, field.Highest}) {
                const std::string page =
                    Str(input->GetNumberInput()->FormatValue(input->GetUnits().FromBase(limit))) +
                    (unit.empty() || unit[0] == '\xB0' ? "" : " ") + unit;
                const std::string message =
                    Str(Dravik_NumberWithUnit(Dravik_GetCurrentCase(), field.Unit, limit));
                if (page != message)
                    mismatches +=
                        Str(field.Key) + " shows " + page + " where a message names " + message + ";";
            }
            return mismatches;
        }
    return "";
}

// Where the field is shown in a fixed unit ("dB", "%", "\xB0") by a plain number input, that the
// input's refusal names the limits in another unit than the declaration's, as "key refuses in
// <unit> where its field is in <unit>"; nothing where they agree or the input shows a quantity.
std::string UnitMismatches(KVF_Glyph *control, const Dravik_FieldOutsideLimits &field) {
    if (!field.Unit.Quantity.IsEmpty() || field.Unit.Units.IsEmpty())
        return "";
    std::vector<KVF_Glyph *> glyphs{control};
    FindAll(control, glyphs);
    const auto stripped = [](const KV_String &unit) { return Str(KV_Strip(unit, Strip_Both, ' ')); };
    for (KVF_Glyph *glyph : glyphs) {
        if (dynamic_cast<KVPUxKVF_ValueWithUnitsInputGlyph *>(glyph))
            return "";
        std::optional<KV_String> unit;
        if (auto *number = dynamic_cast<KVF_FloatInputGlyph *>(glyph))
            unit = number->GetUnitName();
        else if (auto *count = dynamic_cast<KVF_IntegerInputGlyph *>(glyph))
            unit = count->GetUnitName();
        if (!unit)
            continue;
        // A refusal may name the unit more closely than the declaration ("dB SEL" for "dB").
        const std::string refused = stripped(*unit), declared = stripped(field.Unit.Units);
        if (refused == declared || refused.rfind(declared + " ", 0) == 0)
            return "";
        return Str(field.Key) + " refuses in '" + refused + "' where its field is in '" + declared + "';";
    }
    return "";
}

bool Same(double a, double b) {
    return a == b || std::fabs(a - b) <= 1e-6 * std::max(std::fabs(a), std::fabs(b));
}

const Dravik_Chunk *PageObject(const Dravik_View *view);

Dravik_NoiseModelIdSet EveryModel() {
    Dravik_NoiseModelIdSet every;
    for (const Dravik_NoiseModelIdType model :
         {Dravik_NoiseModelId_Tessam, Dravik_NoiseModelId_Rivvel, Dravik_NoiseModelId_Kaldo,
          Dravik_NoiseModelId_Orvat, Dravik_NoiseModelId_Brisan})
        every.Add(model);
    return every;
}

// A route point's label is placed by dragging it on the map: no page input edits its distance and
// direction from the point.
bool PlacedOnTheMap(const KV_String &key) {
    return std::string_view(key.GetCharPtr()).find("/ManualLabelLocation_") != std::string_view::npos;
}

// The lists whose declared label names no row of their page yet, by their type and key: their
// grids' rows are labelled otherwise.
bool LabelOnNoRowYet(const Dravik_Chunk &chunk, const KV_String &key) {
    const std::pair<const char *, const char *> lists[] = {{"Flight Profile", "Segments"},
                                                           {"Group", "Items"},
                                                           {"Military Operations Area", "Points"},
                                                           {"Grid", "Subgrids"}};
    for (const auto &[type, list] : lists)
        if (chunk.GetChunkType()->GetName() == KV_String(type) && key == KV_String(list))
            return true;
    return false;
}

// The fields of the page's object held to limits whose input takes other limits, each as "key
// page limits vs declared limits", or, where the site has every model and so the page every row,
// that the page does not show, as "key not on its page"; and how many inputs were compared. A
// field whose control holds no number (a set of boxes) is shown all the same.
std::string Mismatches(int &compared) {
    const Dravik_View *view = Dravik_Subsystem_TextPane_GetTextPaneGlyph()->GetCurrentView();
    const Dravik_Chunk *chunk = PageObject(view);
    if (!chunk)
        return "no object;";
    std::string mismatches;
    const bool everyRow = Dravik_GetSite(*Dravik_GetCurrentCase())->GetNoiseModels() == EveryModel();
    for (Dravik_FieldOutsideLimits field : Dravik_FieldsHeldToPageLimits(*chunk)) {
        // A choice's limits are its list's, which its dropdown holds; its row may hold a number too.
        const KV_FieldInfo *info = Dravik_FindFieldInfo(*chunk, field.Key);
        if (info && info->OutOfRange == KV_FieldOutOfRange::DamagedFile)
            continue;
        // The declination is shown as its size beside a choice of east or west.
        if (field.Key == KV_String("MagneticDeclination"))
            field = {field.Key,
                     field.Value,
                     0,
                     std::max(std::fabs(field.Lowest), std::fabs(field.Highest)),
                     std::nullopt,
                     field.Unit,
                     field.Label};
        KVF_Glyph *control = Dravik_FindFieldControlOnPage(*view, field.Key);
        if (!control) {
            if (everyRow && !PlacedOnTheMap(field.Key))
                mismatches += Str(field.Key) + " not on its page;";
            continue;
        }
        const std::optional<std::pair<double, double>> limits = InputLimits(control);
        if (!limits)
            continue;
        ++compared;
        if (!Same(limits->first, field.Lowest) || !Same(limits->second, field.Highest))
            mismatches += Str(field.Key) + " " + Num(limits->first) + " to " + Num(limits->second) + " vs " +
                          Num(field.Lowest) + " to " + Num(field.Highest) + ";";
        mismatches += ShownTextMismatches(control, field);
        mismatches += UnitMismatches(control, field);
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
    const bool everyRow = Dravik_GetSite(*Dravik_GetCurrentCase())->GetNoiseModels() == EveryModel();
    for (const KV_FieldInfo *info : Dravik_DeclaredFields(*chunk)) {
        if (info->Label.IsEmpty())
            continue;
        KVF_Glyph *control = Dravik_FindFieldControlOnPage(*view, info->Key);
        if (!control) {
            if (everyRow && !LabelOnNoRowYet(*chunk, info->Key))
                mismatches += Str(info->Key) + ": " + Str(info->Label) + " on no row;";
            continue;
        }
        // The labels the control stands under: its own row's on the page, and the labelled
        // envelopes it stands in, up to the first (a row of several controls names each within
        // it). The field's label must be one of them.
        KV_String rowLabel;
        bool labelled = false, inGrid = false;
        for (KVF_Glyph *glyph = control; glyph && !inGrid; glyph = glyph->GetParent()) {
            inGrid = dynamic_cast<const Dravik_ControlGridGlyph *>(glyph) != nullptr;
            const KV_String own = view->GetRowLabelOfControl(glyph);
            if (!own.IsEmpty()) {
                labelled = labelled || Dravik_PlainLabelText(own) == Dravik_PlainLabelText(info->Label);
                rowLabel = rowLabel.IsEmpty() ? own : rowLabel;
            }
            const auto *envelope = dynamic_cast<const Dravik_SelectedControl_Envelope *>(glyph);
            if (envelope && !envelope->GetRowLabel().IsEmpty()) {
                labelled = labelled || envelope->IsLabelled(info->Label);
                rowLabel = rowLabel.IsEmpty() ? envelope->GetRowLabel() : rowLabel;
                break;
            }
        }
        if (rowLabel.IsEmpty() || inGrid)
            continue;
        // The arc's start heading is the heading of the figures about an aid, which the radial's
        // page names as its heading.
        if (info->Key == KV_String("Heading") &&
            view->GetViewId().GetViewTypeId() == Dravik_GetArcChunkTypeId())
            continue;
        ++compared;
        if (!labelled)
            mismatches += Str(info->Key) + ": " + Str(info->Label) + " vs " + Str(rowLabel) + ";";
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

// Every page again with all the noise models, so that the rows that follow the site's models
// (the run's cutoffs of each model) show.
std::vector<PageCase> PagesWithEveryModel() {
    std::vector<PageCase> pages = every_edit_page::Pages();
    for (PageCase &page : pages)
        page.setup = [setup = page.setup](Dravik_Case &aCase) {
            setup(aCase);
            Dravik_GetSite(aCase)->SetNoiseModels(EveryModel());
        };
    return pages;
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
INSTANTIATE_TEST_SUITE_P(EditPagesWithEveryModel, EveryPageLimits, ::testing::ValuesIn(PagesWithEveryModel()),
                         PageName);

// A cover of the ground cover library is added in the dialog that the add button beside the
// default impedance opens: its impedance takes the limits the library's declaration holds each
// cover to.
TEST(GroundCoverLibraryLimits, TheAddDialogsImpedanceTakesTheLimitsOfTheLibrary) {
    RUN_IN_A_FRESH_PROCESS();
    PageCase page;
    for (const PageCase &each : every_edit_page::Pages())
        if (each.name == "GroundImpedance")
            page = each;
    ASSERT_TRUE(page.setup) << "no ground impedance page";
    const auto addButton = []() -> KVF_Glyph * {
        const Dravik_View *view = Dravik_Subsystem_TextPane_GetTextPaneGlyph()->GetCurrentView();
        auto *input = dynamic_cast<Dravik_ImpedanceValueInputGlyph *>(
            view ? Dravik_FindFieldControlOnPage(*view, "GroundCoverLibrary/1/Magnitude") : nullptr);
        return input ? input->GetAddButton() : nullptr;
    };
    EXPECT_EXIT(RunEditor(page.setup, Dravik_ViewId(),
                          {[page] {
                               Dravik_GoToView(page.view());
                               KeepGoing();
                           },
                           Idle(), Idle(),
                           [addButton] {
                               if (KVF_Glyph *add = addButton())
                                   dravik_dialog_test::ClickOn(add);
                               else {
                                   Note("no add button");
                                   KeepGoing();
                               }
                           },
                           [] {
                               const KV_FieldInfo &library =
                                   Dravik_DeclarationOf<Dravik_Chunk_Impedance>("GroundCoverLibrary");
                               const std::vector<KVPUxKVF_ValueWithUnitsInputGlyph *> inputs =
                                   dravik_dialog_test::InFrontDialog<KVPUxKVF_ValueWithUnitsInputGlyph>();
                               const auto limits = inputs.size() == 1 ? InputLimits(inputs[0]) : std::nullopt;
                               Note(!limits ? std::string("no impedance input")
                                    : Same(limits->first, library.Lowest) &&
                                            Same(limits->second, library.Highest)
                                        ? std::string("the cover takes the library's limits")
                                        : Num(limits->first) + " to " + Num(limits->second) + " vs " +
                                              Num(library.Lowest) + " to " + Num(library.Highest));
                               TypeKeyAndGoOn(VK_ESCAPE);
                           },
                           [] { KeepGoing(); }}),
                ::testing::ExitedWithCode(0), "the cover takes the library's limits;");
}

namespace {
// The limits of the number inputs of the dialog in front, in their order: its values with units, or
// else its plain numbers.
std::vector<std::pair<double, double>> DialogInputLimits() {
    std::vector<std::pair<double, double>> limits;
    for (KVPUxKVF_ValueWithUnitsInputGlyph *input :
         dravik_dialog_test::InFrontDialog<KVPUxKVF_ValueWithUnitsInputGlyph>())
        limits.push_back(*InputLimits(input));
    if (limits.empty())
        for (KVF_FloatInputGlyph *input : dravik_dialog_test::InFrontDialog<KVF_FloatInputGlyph>())
            limits.push_back(*InputLimits(input));
    return limits;
}

// The values of the scenario's change at the place (counted from one) held to limits, in their order.
std::vector<Dravik_FieldOutsideLimits> HeldValuesOfChange(const Dravik_Chunk &scenario, int place) {
    const std::string prefix = "CaseModifier/Actions/" + std::to_string(place) + "/";
    std::vector<Dravik_FieldOutsideLimits> held;
    for (const Dravik_FieldOutsideLimits &field : Dravik_FieldsHeldToPageLimits(scenario))
        if (Str(field.Key).rfind(prefix, 0) == 0)
            held.push_back(field);
    return held;
}
} // namespace

// The scenario's changes that hold numbers are edited in the dialog that each change's button on
// the scenario page opens: the dialog's inputs, in order, take the limits the case check holds the
// change's values to, in order.
TEST(CaseModifierLimits, EachChangesDialogTakesTheLimitsOfItsValues) {
    RUN_IN_A_FRESH_PROCESS();
    PageCase page;
    for (const PageCase &each : every_edit_page::Pages())
        if (each.name == "Scenario")
            page = each;
    ASSERT_TRUE(page.setup) << "no scenario page";
    using Action = Dravik_CaseModifierAction;
    const auto setup = [page](Dravik_Case &aCase) {
        WithThreePeriods(page.setup)(aCase);
        auto *scenario =
            dynamic_cast<Dravik_Chunk_Scenario *>(aCase.GetChunkByInstanceId(page.view().GetInstanceId()));
        KV_Array<Action> actions(2);
        actions[0] = Action(Action::TypeId_ChangeWeather);
        actions[1] = Action(Action::TypeId_ScaleFlightProfileOperations);
        Dravik_CaseModifier modifier;
        modifier.SetActions(actions);
        scenario->SetCaseModifier(modifier);
    };
    // Opens the dialog of the change at the place; the next step runs while it is in front.
    const auto open = [](int place) {
        return [place] {
            RunLater([place] {
                const auto controls = AllOnPage<Dravik_CaseModifierActionEditControl>();
                if (size_t(place) <= controls.size())
                    controls[size_t(place) - 1]->CallProcessPopupButtonPressed();
                KeepGoing();
            });
        };
    };
    const auto compare = [](int place) {
        return [place] {
            const Dravik_View *view = Dravik_Subsystem_TextPane_GetTextPaneGlyph()->GetCurrentView();
            const std::vector<Dravik_FieldOutsideLimits> held = HeldValuesOfChange(*PageObject(view), place);
            const std::vector<std::pair<double, double>> shown = DialogInputLimits();
            const std::vector<KVPUxKVF_ValueWithUnitsInputGlyph *> quantities =
                dravik_dialog_test::InFrontDialog<KVPUxKVF_ValueWithUnitsInputGlyph>();
            std::string mismatches;
            for (size_t i = 0; i < std::max(held.size(), shown.size()); ++i)
                if (i >= held.size() || i >= shown.size() || !Same(shown[i].first, held[i].Lowest) ||
                    !Same(shown[i].second, held[i].Highest))
                    mismatches += (i < held.size() ? Str(held[i].Key) : "an input") + " differs;";
                else if (i < quantities.size())
                    mismatches += ShownTextMismatches(quantities[i], held[i]);
            Note(held.empty()         ? "no values held"
                 : mismatches.empty() ? "the dialog takes its limits"
                                      : mismatches);
            TypeKeyAndGoOn(VK_ESCAPE);
        };
    };
    EXPECT_EXIT(RunEditor(setup, Dravik_ViewId(),
                          {[page] {
                               Dravik_GoToView(page.view());
                               KeepGoing();
                           },
                           Idle(), Idle(), open(1), compare(1), Idle(), open(2), compare(2), Idle()}),
                ::testing::ExitedWithCode(0), "the dialog takes its limits;.*the dialog takes its limits;");
}
