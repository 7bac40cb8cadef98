/*
 * Runs the dialog that picks a dash line pattern. The dialog keeps the pattern, while a column of
 * controls edits a working copy: LoadControls hands the pattern over and SaveControls takes the
 * result back. In between, the first pass of each notification rebuilds the working copy from the
 * controls and updates the example line. The value of the choice group is used directly as a
 * ChoiceType, so the enum, the stock table and the order in which choices are added must agree.
 */
#include "KVPICxKVF_DashLinePatternQueryDialogBox.h"

#include "KVF_CheckBoxGlyph.h"
#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_NumberListInputGlyph.h"
#include "KVF_RowGlyph.h"
#include "KVPICxKVF_DashLinePatternInputGlyph.h"
#include "KV_Assert.h"
#include "KV_List.h"

namespace {

const char *const SourceFile = "lib/KVPICxKVF/KVPICxKVF_DashLinePatternQueryDialogBox";
const char *const HelpTopic = "KVF_LinePatternControl_id";

using Manager = KVPICxKVF_DashLinePatternQueryDialogBox_ControlManager;

// Rows are indexed by ChoiceType, 0 to 5; Choice_Custom, 6, has no row.
struct ChoiceInfo {
    const char *Label;
    KVPIC_DashLinePattern::StockDashPatternType Stock;
};

// The choices before "Custom", in order; "Railroad" is the solid pattern made railroad.
constexpr ChoiceInfo StockChoices[] = {
    {"Solid", KVPIC_DashLinePattern::StockDashPattern_Solid},
    {"Dashed", KVPIC_DashLinePattern::StockDashPattern_Dash4},
    {"Long Dashed", KVPIC_DashLinePattern::StockDashPattern_Dash8},
    {"Dotted", KVPIC_DashLinePattern::StockDashPattern_Dot},
    {"Dot-Dash", KVPIC_DashLinePattern::StockDashPattern_DotDash},
    {"Railroad", KVPIC_DashLinePattern::StockDashPattern_Solid},
};

} // namespace

// A choice outside 0 to 5 asserts and, should execution go on, uses row 0, so the table is not
// read out of bounds. Choice_Railroad takes the solid pattern from row 5 and then turns it into a
// railroad.
KVPIC_DashLinePattern Manager::GetChoicePattern(ChoiceType choice) {
    KV_AssertText(choice >= Choice_Solid && choice <= Choice_Railroad, "false", SourceFile);
    KVPIC_DashLinePattern pattern(
        StockChoices[choice >= Choice_Solid && choice <= Choice_Railroad ? choice : 0].Stock);
    if (choice == Choice_Railroad)
        pattern.SetRailroad();
    return pattern;
}

Manager::KVPICxKVF_DashLinePatternQueryDialogBox_ControlManager()
    : KVF_ColumnGlyph(ColumnJustify_Left), Pattern(KVPIC_DashLinePattern::StockDashPattern_Solid) {
    SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space16).y);
    // The six table rows become values 0 to 5 and "Custom", added after them, becomes 6. A new
    // stock choice has to go into the table and the enum at the same position.
    Choice = new KVF_ExclusiveAlternativeControlGroupGlyph;
    for (const ChoiceInfo &info : StockChoices)
        Choice->AddToBottom(info.Label, nullptr,
                            KVF_ExclusiveAlternativeControlGroupGlyph::ClientPlacement_Below);

    auto *custom = new KVF_ColumnGlyph(ColumnJustify_Left);
    custom->SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space8).y);
    FirstSegmentVisible = new KVF_CheckBoxGlyph("First segment is visible");
    custom->AddToEnd(FirstSegmentVisible);
    auto *lengths = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    lengths->AddToEnd(new KVF_StoredLabelGlyph("Segment lengths (mm) : "));
    SegmentLengths = new KVF_FloatListInputGlyph(KV_List<double>().GetIterator(), 6, 0.1,
                                                 KVF_FloatListInputGlyph::GetMaxLimit(), 1);
    // Room for a few lengths; the list scrolls for more.
    SegmentLengths->SetFixedSize(24, 1, KVF_TextEditGlyph::HorizontallyFixed,
                                 KVF_TextEditGlyph::VerticallyFixed);
    lengths->AddToEnd(SegmentLengths);
    custom->AddToEnd(lengths);
    Choice->AddToBottom("Custom", custom, KVF_ExclusiveAlternativeControlGroupGlyph::ClientPlacement_Below);
    AddToEnd(Choice);

    auto *example = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    example->AddToEnd(new KVF_StoredLabelGlyph("Example of line pattern : "));
    Example = new KVPICxKVF_DashLinePatternDisplayGlyph(Pattern);
    example->AddToEnd(Example);
    AddToEnd(example);
}

Manager::~KVPICxKVF_DashLinePatternQueryDialogBox_ControlManager() = default;

// Copies from Pattern to the controls; the opposite direction is the custom branch of
// HandleNotification.
void Manager::FillCustomControls() {
    FirstSegmentVisible->SetValue(Pattern.GetFirstSegmentIsPenDown());
    SegmentLengths->SetValue(Pattern.GetSegmentLengths());
}

// Custom is the starting assumption and the loop ends at the first match. A pattern equal to the
// Dash8 stock pattern fails for 0 and 1, matches at 2 and opens as "Long Dashed". Railroad is left
// out of the loop and recognised by its flag, so a railroad pattern need not equal the stock one
// to open as "Railroad".
void Manager::SetDashLinePattern(const KVPIC_DashLinePattern &pattern) {
    Pattern = pattern;
    int32_t choice = Choice_Custom;
    for (int32_t c = Choice_Solid; c <= Choice_DotDash && choice == Choice_Custom; ++c)
        if (Pattern == GetChoicePattern(ChoiceType(c)))
            choice = c;
    if (choice == Choice_Custom && Pattern.IsRailroad())
        choice = Choice_Railroad;
    Choice->SetValue(choice);
    FillCustomControls();
    Example->SetValue(Pattern);
}

// The base class gets the message on both passes, and on the first one only after Pattern and the
// example are up to date, so code that reacts to it later can read the new pattern.
void Manager::HandleNotification(KVF_NotificationMessage &message, bool secondTry) {
    if (!secondTry) {
        const int32_t choice = Choice->GetValue();
        if (choice >= Choice_Solid && choice <= Choice_Railroad) {
            Pattern = GetChoicePattern(ChoiceType(choice));
            // "Custom" starts from the stock pattern last chosen.
            if (choice != Choice_Railroad)
                FillCustomControls();
        } else if (choice == Choice_Custom) {
            // Both custom controls are read whichever of them changed; the rest of Pattern stays
            // as it was.
            Pattern.SetFirstSegmentIsPenDown(FirstSegmentVisible->GetValue());
            Pattern.SetSegmentLengths(SegmentLengths->GetValue());
        } else {
            KV_AssertText(false, "false", SourceFile);
        }
        Example->SetValue(Pattern);
    }
    KVF_ColumnGlyph::HandleNotification(message, secondTry);
}

// ---- Dialog ----

KVPICxKVF_DashLinePatternQueryDialogBox::KVPICxKVF_DashLinePatternQueryDialogBox(
    const KVPIC_DashLinePattern &pattern)
    : KVF_SimpleDialogBox("Select Line Pattern", ButtonsBelowRight, false), Pattern(pattern) {
    AddHelpTopic(HelpTopic, -1);
}

KVPICxKVF_DashLinePatternQueryDialogBox::~KVPICxKVF_DashLinePatternQueryDialogBox() = default;

// LoadControls and SaveControls use ControlManager without a null test, so this has to run before
// either of them.
void KVPICxKVF_DashLinePatternQueryDialogBox::Init_AddClientControls(KVF_ColumnGlyph *organizer) {
    ControlManager = new KVPICxKVF_DashLinePatternQueryDialogBox_ControlManager;
    organizer->AddToEnd(ControlManager);
}

void KVPICxKVF_DashLinePatternQueryDialogBox::LoadControls() {
    ControlManager->SetDashLinePattern(Pattern);
}

// Until this runs, GetDashLinePattern of the dialog still returns the pattern it was given,
// whatever the controls show.
void KVPICxKVF_DashLinePatternQueryDialogBox::SaveControls() {
    Pattern = ControlManager->GetDashLinePattern();
}
