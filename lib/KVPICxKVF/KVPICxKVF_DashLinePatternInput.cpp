/*
 * Edits a line pattern by passing copies of it between a compact input, a modal dialog and the
 * dialog's controls. The input keeps the current pattern and mirrors it into its preview; its
 * popup button runs the dialog, which hands the pattern to its control manager when the controls
 * are loaded and takes it back when they are saved. In between, the manager rebuilds its own copy
 * from the controls on each first-try notification. Previews draw through a picture that asks for
 * its colours at drawing time, so focus and enabled state are not stored with the pattern. Setting
 * a value on the input is silent, and a change is announced separately.
 */
#include "KVPICxKVF_DashLinePatternInput.h"

#include "KVF_CheckBoxGlyph.h"
#include "KVF_ClipboardTransfer.h"
#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_KeyCodes.h"
#include "KVF_LabelGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_NumberListInputGlyph.h"
#include "KVF_RowGlyph.h"
#include "KVPIC_Canvas.h"
#include "KVPICxKVF_PictureGlyph.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_List.h"

#include <algorithm>

namespace {

// The width of the custom segment-length list, in average characters.
constexpr int32_t SegmentLengthsWidthInCharacters = 24;

const char *const SourceFile = "KVPICxKVF_DashLinePatternInput.cpp";
const char *const PatternKey = "DashLinePattern";
const char *const ClipboardDocumentUIDText = "0018-990c-0000-e33e-044c-2769-f390-d603";
const char *const HelpTopic = "KVF_LinePatternControl_id";

using Manager = KVPICxKVF_DashLinePatternQueryDialogBox_ControlManager;

// The choices of the dialog, in order, with the stock pattern each of the first five stands for.
struct ChoiceRow {
    // Must equal the row's position in the table, because the group's value is used both as a
    // choice and as an index.
    Manager::ChoiceType Choice;
    const char *Label;
    // Read only for rows that IsStockChoice accepts; the Solid in the Railroad and Custom rows is
    // a filler.
    KVPIC_DashLinePattern::StockDashPatternType Stock;
};

// The constructor adds the choices in this order and HandleNotification indexes the table with the
// group's value, so the rows must follow ChoiceType. For example, value 3 is Choice_Dotted and
// picks the fourth row, the Dot pattern. A row moved or inserted without changing the enum would
// pair labels with the wrong patterns.
const ChoiceRow ChoiceTable[] = {
    {Manager::Choice_Solid, "Solid", KVPIC_DashLinePattern::StockDashPattern_Solid},
    {Manager::Choice_Dashed, "Dashed", KVPIC_DashLinePattern::StockDashPattern_Dash4},
    {Manager::Choice_LongDashed, "Long Dashed", KVPIC_DashLinePattern::StockDashPattern_Dash8},
    {Manager::Choice_Dotted, "Dotted", KVPIC_DashLinePattern::StockDashPattern_Dot},
    {Manager::Choice_DotDash, "Dot-Dash", KVPIC_DashLinePattern::StockDashPattern_DotDash},
    {Manager::Choice_Railroad, "Railroad", KVPIC_DashLinePattern::StockDashPattern_Solid},
    {Manager::Choice_Custom, "Custom", KVPIC_DashLinePattern::StockDashPattern_Solid},
};

// Relies on the stock choices being the unbroken run 0 to 4. It also guards the table lookup in
// HandleNotification: -1 or 7 gives false and is never used as an index.
bool IsStockChoice(int32_t choice) {
    return Manager::Choice_Solid <= choice && choice <= Manager::Choice_DotDash;
}

// Railroad is set through a call of its own instead of a stock type, so it starts as a solid
// pattern and is then switched over.
KVPIC_DashLinePattern RailroadPattern() {
    KVPIC_DashLinePattern railroad(KVPIC_DashLinePattern::StockDashPattern_Solid);
    railroad.SetRailroad();
    return railroad;
}

// The colours of the preview: highlighted while the input holding it is on the focus path, greyed
// on the button face while disabled.
struct PreviewColours {
    KVR_Color Background;
    KVR_Color Line;
};

// Disabled is tested first and so wins over focus. The highlight depends on the glyph's immediate
// parent being a pattern input; a preview placed in another kind of parent, or a null owner, gets
// the plain window colours. A failed cast yields null and ends the condition before the parent is
// used.
PreviewColours ColoursFor(const KVF_Glyph *ownerGlyph) {
    if (ownerGlyph && !ownerGlyph->IsEnabled()) {
        const KVR_Color face = KVF_GetColorMetric(KVF_ColorMetric_ButtonFace);
        return {face,
                KVF_Canvas::GetDisabledDrawingColor(KVF_GetColorMetric(KVF_ColorMetric_WindowText), face)};
    }
    const KVF_Glyph *parent = ownerGlyph ? ownerGlyph->GetParent() : nullptr;
    if (dynamic_cast<const KVPICxKVF_DashLinePatternInputGlyph *>(parent) && parent->IsOnFocusPath())
        return {KVF_GetColorMetric(KVF_ColorMetric_SelectionBackground),
                KVF_GetColorMetric(KVF_ColorMetric_SelectionText)};
    return {KVF_GetColorMetric(KVF_ColorMetric_WindowBackground),
            KVF_GetColorMetric(KVF_ColorMetric_WindowText)};
}

} // namespace

// ---- Display picture ----

KVPICxKVF_DashLinePatternDisplayPicture::~KVPICxKVF_DashLinePatternDisplayPicture() = default;

void KVPICxKVF_DashLinePatternDisplayPicture::RenderPicture(KVPIC_Canvas &canvas) const {
    // Looked up at each rendering, so the picture follows its owner's focus and enabled state
    // without being told of a change.
    const PreviewColours colours = ColoursFor(OwnerGlyph);
    canvas.Clear(colours.Background);
    canvas.SetDrawingColor(colours.Line);
    canvas.SetDashLinePattern(Pattern);
    // Far beyond both ends of the box, so the pattern fills the width without a visible end.
    KVCG_Line line;
    line.BeginSegment();
    // The box spans x 0 to 100 and y 0 to 2, so y = 1 is its middle, and the line runs ten box
    // widths past the left edge and nine past the right.
    line.AddPoint(KVCG_Point(-1000, 1));
    line.AddPoint(KVCG_Point(1000, 1));
    line.EndSegment();
    canvas.Draw(line);
}

// ---- Display glyph ----

KVPICxKVF_DashLinePatternDisplayGlyph::KVPICxKVF_DashLinePatternDisplayGlyph(
    const KVPIC_DashLinePattern &pattern)
    : Picture(new KVPICxKVF_DashLinePatternDisplayPicture(pattern, this)) {
    auto *view = new KVPICxKVF_PictureGlyph(Picture, KVPICxKVF_PictureGlyph::InteractionMode_DisplayOnly);
    // This glyph draws the border itself in DrawSelf and AcceptLayout insets the view, so the view
    // adds neither a border nor a margin of its own.
    view->SetBorder(KVF_Canvas::Border_None);
    view->SetAutomaticHomeViewMargin(KVPIC_Point(0, 0));
    AddChild(view);
}

KVPICxKVF_DashLinePatternDisplayGlyph::~KVPICxKVF_DashLinePatternDisplayGlyph() {
    // The child picture glyph, deleted with the children after this, never reads its picture then.
    delete Picture;
}

// The desired size does not depend on the pattern, so a visual update is all that is queued.
void KVPICxKVF_DashLinePatternDisplayGlyph::SetValue(const KVPIC_DashLinePattern &pattern) {
    Picture->SetPattern(pattern);
    QueueVisualStateUpdate();
}

// Horizontal only: the sides are inset while the line keeps the full height. UpdateMyDesiredSize
// does not add this margin, so it is taken out of the fixed width.
KVF_Point KVPICxKVF_DashLinePatternDisplayGlyph::Cust_GetInsideMarginThickness() const {
    return KVF_Point(KVF_GetSizeMetric(KVF_SizeMetric_Space8).x, 0);
}

void KVPICxKVF_DashLinePatternDisplayGlyph::UpdateMyDesiredSize() {
    KVR_DeviceContext dc = KVF_GetMetricDC();
    const int32_t width = 3 * KVF_GetSizeMetric(KVF_SizeMetric_Space32).x;
    // One line of the control font plus a little space and the top and bottom borders. With a font
    // height of 16, a space of 4 and a border of 2 this gives 16 + 4 + 4 = 24. The border counts,
    // so it should be set before the size is worked out.
    const int32_t height = KVF_GetFontMetric(KVF_FontMetric_Control).GetHeight(dc.GetDC()) +
                           KVF_GetSizeMetric(KVF_SizeMetric_Space4).y +
                           2 * KVF_Canvas::GetBorderThickness(Border).y;
    DesiredSize.SetHorizontallyRigid(width);
    DesiredSize.SetVerticallyRigid(height);
}

void KVPICxKVF_DashLinePatternDisplayGlyph::AcceptLayout() {
    const KVF_Rectangle box = GetBorderRect();
    const KVF_Point border = KVF_Canvas::GetBorderThickness(Border);
    const KVF_Point margin = Cust_GetInsideMarginThickness();
    // A box 96 wide with a border of 2 and a margin of 8 leaves 96 - 2 * 10 = 76 for the view. A
    // box smaller than its borders and margins gives 0, never a negative size.
    const KVF_Rectangle inside(box.x + border.x + margin.x, box.y + border.y,
                               std::max(0, box.width - 2 * (border.x + margin.x)),
                               std::max(0, box.height - 2 * border.y));
    // The unchecked cast holds because the constructor adds the picture glyph as the first child;
    // a child put before it would break this.
    auto *view = static_cast<KVPICxKVF_PictureGlyph *>(GetFirstChild());
    if (!view)
        return;
    LayoutChild(view, inside);
    // Without a margin any size counts as reasonable, so the view taken before the first layout
    // (on a 1 mm canvas) would stay; the preview always shows the whole box at its present size.
    view->GotoHomeView();
}

void KVPICxKVF_DashLinePatternDisplayGlyph::DrawSelf(KVF_Canvas &canvas) {
    const KVF_Rectangle box = GetBorderRect();
    canvas.DrawBorder(box, Border, 0);
    const KVF_Point border = KVF_Canvas::GetBorderThickness(Border);
    // Fills the side margins too, which the child view does not cover, in the same background the
    // picture clears to, so that no seam shows between them.
    canvas.Fill(KVF_Rectangle(box.x + border.x, box.y + border.y, std::max(0, box.width - 2 * border.x),
                              std::max(0, box.height - 2 * border.y)),
                ColoursFor(this).Background);
}

// ---- Control manager ----

KVPICxKVF_DashLinePatternQueryDialogBox_ControlManager::
    KVPICxKVF_DashLinePatternQueryDialogBox_ControlManager()
    : KVF_ColumnGlyph(ColumnJustify_Left), Pattern(KVPIC_DashLinePattern::StockDashPattern_Solid) {
    SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space16).y);
    // The custom controls are built before the choice group, because the loop below hands their
    // column to the group as the client of the Custom row.
    FirstSegmentVisible = new KVF_CheckBoxGlyph("First segment is visible");
    const KV_List<double> noLengths;
    // The limits come from the pattern class, so the list and the pattern share one range of
    // lengths.
    SegmentLengths =
        new KVF_FloatListInputGlyph(noLengths.GetIterator(), 6, KVPIC_DashLinePattern::MinimumSegmentLength,
                                    KVPIC_DashLinePattern::MaximumSegmentLength, 1);
    // Room for a handful of lengths; left to itself the edit would ask for the whole screen.
    SegmentLengths->SetFixedSize(SegmentLengthsWidthInCharacters, 1,
                                 KVF_TextEditGlyph::HorizontallyStretchable,
                                 KVF_TextEditGlyph::VerticallyFixed);
    auto *custom = new KVF_ColumnGlyph(ColumnJustify_Left);
    custom->SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space8).y);
    custom->AddToEnd(FirstSegmentVisible);
    auto *lengths = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    lengths->AddToEnd(new KVF_InlineStoredLabelGlyph("Segment lengths (mm) : "));
    lengths->AddToEnd(SegmentLengths);
    custom->AddToEnd(lengths);

    Choice = new KVF_ExclusiveAlternativeControlGroupGlyph;
    for (const ChoiceRow &row : ChoiceTable)
        Choice->AddToBottom(row.Label, row.Choice == Choice_Custom ? custom : nullptr,
                            KVF_ExclusiveAlternativeControlGroupGlyph::ClientPlacement_Below);
    AddToEnd(Choice);

    // Stands outside the choice group, so it belongs to every choice, and starts solid like the
    // manager's own pattern.
    Example = new KVPICxKVF_DashLinePatternDisplayGlyph(
        KVPIC_DashLinePattern(KVPIC_DashLinePattern::StockDashPattern_Solid));
    auto *example = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    example->AddToEnd(new KVF_InlineStoredLabelGlyph("Example of line pattern : "));
    example->AddToEnd(Example);
    AddToEnd(example);
}

KVPICxKVF_DashLinePatternQueryDialogBox_ControlManager::
    ~KVPICxKVF_DashLinePatternQueryDialogBox_ControlManager() = default;

// Also runs while a stock choice is selected, so these controls can hold values that are not being
// edited at the moment.
void KVPICxKVF_DashLinePatternQueryDialogBox_ControlManager::LoadCustomControls() {
    FirstSegmentVisible->SetState(
        Pattern.GetFirstSegmentIsPenDown() ? KVF_ButtonGlyph::State_Down : KVF_ButtonGlyph::State_Up, false);
    SegmentLengths->SetValue(Pattern.GetSegmentLengths());
}

// Finds the choice from the pattern's value: stock patterns by equality first, then railroad, and
// Custom for whatever is left. A pattern equal to the Dash8 stock pattern thus selects Long
// Dashed, and IsRailroad is not asked.
void KVPICxKVF_DashLinePatternQueryDialogBox_ControlManager::SetDashLinePattern(
    const KVPIC_DashLinePattern &pattern) {
    // Stored first, since LoadCustomControls and the example below read the member.
    Pattern = pattern;
    int32_t choice = Choice_Custom;
    for (const ChoiceRow &row : ChoiceTable)
        if (IsStockChoice(row.Choice) && pattern == KVPIC_DashLinePattern(row.Stock)) {
            choice = row.Choice;
            break;
        }
    if (choice == Choice_Custom && pattern.IsRailroad())
        choice = Choice_Railroad;
    Choice->SetValue(choice);
    LoadCustomControls();
    Example->SetValue(Pattern);
}

void KVPICxKVF_DashLinePatternQueryDialogBox_ControlManager::HandleNotification(
    KVF_NotificationMessage &message, bool secondTry) {
    // The sender is not examined: any first-try notification rereads the controls. This happens
    // before the base class gets the message, so whoever handles it from there finds the new
    // pattern. The second try skips it, as the work is already done.
    if (!secondTry) {
        const int32_t choice = Choice->GetValue();
        if (IsStockChoice(choice)) {
            Pattern = KVPIC_DashLinePattern(ChoiceTable[choice].Stock);
            // "Custom" starts from the stock pattern chosen last.
            LoadCustomControls();
        } else if (choice == Choice_Railroad) {
            // The custom controls are not reloaded here, so they keep the lengths they showed
            // before Railroad was chosen.
            Pattern = RailroadPattern();
        } else if (choice == Choice_Custom) {
            // Changes the present pattern in place through its two setters instead of building a
            // new one.
            Pattern.SetFirstSegmentIsPenDown(FirstSegmentVisible->GetState() == KVF_ButtonGlyph::State_Down);
            Pattern.SetSegmentLengths(SegmentLengths->GetValue());
        } else {
            // Reached for a value outside 0 to 6; this branch leaves the pattern as it was.
            KV_AssertFailed("false", SourceFile);
        }
        Example->SetValue(Pattern);
    }
    KVF_ColumnGlyph::HandleNotification(message, secondTry);
}

// ---- Query dialog ----

KVPICxKVF_DashLinePatternQueryDialogBox::KVPICxKVF_DashLinePatternQueryDialogBox(
    const KVPIC_DashLinePattern &pattern)
    : KVF_SimpleDialogBox("Select Line Pattern", ButtonsBelowRight, false), Pattern(pattern) {
    AddHelpTopic(HelpTopic, 0);
}

KVPICxKVF_DashLinePatternQueryDialogBox::~KVPICxKVF_DashLinePatternQueryDialogBox() = default;

void KVPICxKVF_DashLinePatternQueryDialogBox::Init_AddClientControls(KVF_ColumnGlyph *organizer) {
    // The manager is null until this runs, and LoadControls and SaveControls use it unchecked, so
    // both must come later.
    ControlManager = new KVPICxKVF_DashLinePatternQueryDialogBox_ControlManager;
    AddToClientArea(ControlManager, KV_String());
    KVF_SimpleDialogBox::Init_AddClientControls(organizer);
}

void KVPICxKVF_DashLinePatternQueryDialogBox::LoadControls() {
    KVF_SimpleDialogBox::LoadControls();
    ControlManager->SetDashLinePattern(Pattern);
}

// The dialog's own pattern changes here and not while the user edits, so until the controls are
// saved GetDashLinePattern returns the pattern that was set before.
void KVPICxKVF_DashLinePatternQueryDialogBox::SaveControls() {
    KVF_SimpleDialogBox::SaveControls();
    Pattern = ControlManager->GetDashLinePattern();
}

// ---- Input glyph ----

const char *const KVPICxKVF_DashLinePatternInputGlyph::ClipboardDocumentType = "DashLinePattern";

KV_UID KVPICxKVF_DashLinePatternInputGlyph::GetClipboardDocumentUID() {
    // Built on the first call, so it does not depend on the order in which static objects of
    // different files are initialised.
    static const KV_UID uid{KV_String(ClipboardDocumentUIDText)};
    return uid;
}

KVPICxKVF_DashLinePatternInputGlyph::KVPICxKVF_DashLinePatternInputGlyph(const KVPIC_DashLinePattern &pattern)
    : KVF_ClientWithPopupButtonControlGlyph(FocusCode_PopupButton), Pattern(pattern) {
    AddHelpTopic(HelpTopic, -1);
}

KVPICxKVF_DashLinePatternInputGlyph::~KVPICxKVF_DashLinePatternInputGlyph() = default;

// The display does not exist until CreateClientGlyph has run. A value set earlier is kept in the
// member, from which the display is then created.
void KVPICxKVF_DashLinePatternInputGlyph::SetValue(const KVPIC_DashLinePattern &pattern) {
    Pattern = pattern;
    if (Display)
        Display->SetValue(pattern);
}

KVF_Glyph *KVPICxKVF_DashLinePatternInputGlyph::CreateClientGlyph() {
    Display = new KVPICxKVF_DashLinePatternDisplayGlyph(Pattern);
    // The control draws the border round its client and button.
    Display->SetBorder(KVF_Canvas::Border_None);
    return Display;
}

void KVPICxKVF_DashLinePatternInputGlyph::ProcessPopupButtonPressed() {
    KVPICxKVF_DashLinePatternQueryDialogBox dialog{
        KVPIC_DashLinePattern(KVPIC_DashLinePattern::StockDashPattern_Solid)};
    dialog.SetDashLinePattern(Pattern);
    // Cancel throws the user's cancel, which the base catches: nothing changes or is announced.
    dialog.Run();
    // Reached only when Run returns normally. Unlike Paste, this method does not dispatch the
    // change notification itself.
    SetValue(dialog.GetDashLinePattern());
}

void KVPICxKVF_DashLinePatternInputGlyph::DispatchControlChangeNotification() {
    // The message lives on the stack for the length of the dispatch, so a receiver must not keep a
    // pointer to it.
    KVPICxKVF_DashLinePatternInputChangeNotificationMessage message(this);
    Dispatch(message);
}

// The key, document type and UID must match those in Paste, or the input could not read back what
// it copied.
void KVPICxKVF_DashLinePatternInputGlyph::Copy() const {
    KVF_CopyValueToClipboard(&KVPIC_SetDashLinePattern, PatternKey, Pattern, ClipboardDocumentType,
                             GetClipboardDocumentUID());
}

void KVPICxKVF_DashLinePatternInputGlyph::Paste() {
    // A document the reader refuses changes nothing.
    std::optional<KVPIC_DashLinePattern> pattern;
    // Only KV_Exception is absorbed; any other exception passes on to the caller.
    try {
        pattern = KVF_PasteValueFromClipboard(&KVPIC_GetDashLinePattern, PatternKey, Pattern,
                                              ClipboardDocumentType, GetClipboardDocumentUID());
    } catch (const KV_Exception &) {
        return;
    }
    if (!pattern)
        return;
    SetValue(*pattern);
    // SetValue is silent, so the change has to be announced here.
    DispatchControlChangeNotification();
}

void KVPICxKVF_DashLinePatternInputGlyph::HandleKey(KVF_DownKeyMessage &message, bool secondTry) {
    // The clipboard call comes last because it can run Copy or Paste, which must not happen for a
    // disabled input, a second try or a handled message. In those cases, and for other keys, the
    // base class gets the key.
    if (IsEnabled() && !secondTry && !message.IsHandled() &&
        KVF_HandleClipboardKey(
            message, [this] { Copy(); }, [this] { Paste(); }))
        return;
    KVF_ClientWithPopupButtonControlGlyph::HandleKey(message, secondTry);
}

KVPICxKVF_DashLinePatternInputChangeNotificationMessage::
    ~KVPICxKVF_DashLinePatternInputChangeNotificationMessage() = default;

KVPICxKVF_DashLinePatternInputGlyph *
KVPICxKVF_DashLinePatternInputChangeNotificationMessage::GetDashLinePatternInputGlyph() const {
    // The constructor accepts just this type of input, so the cast is expected to succeed;
    // otherwise the result is null.
    auto *input = dynamic_cast<KVPICxKVF_DashLinePatternInputGlyph *>(GetControl());
    KV_AssertText(input != nullptr, "DLPIG", SourceFile);
    return input;
}

// ---- Grid column ----

KVPICxKVF_GridColumn_DashLinePatternInput::~KVPICxKVF_GridColumn_DashLinePatternInput() = default;

// Gives the caller a new input on each call and keeps no pointer to it. SetValue works here even
// before the input has its display.
KVF_Glyph *KVPICxKVF_GridColumn_DashLinePatternInput::CreateNewElementGlyph() const {
    auto *input = new KVPICxKVF_DashLinePatternInputGlyph(
        KVPIC_DashLinePattern(KVPIC_DashLinePattern::StockDashPattern_Solid));
    input->SetBorder(KVF_Canvas::Border_None);
    input->SetValue(DefaultPattern);
    return input;
}

// A null glyph or one of another type fails the cast; past the assertion, the column's default
// pattern is returned for it.
KVPIC_DashLinePattern KVPICxKVF_GridColumn_DashLinePatternInput::GetValue(const KVF_Glyph *glyph) const {
    const auto *input = dynamic_cast<const KVPICxKVF_DashLinePatternInputGlyph *>(glyph);
    KV_AssertText(input != nullptr, "DLPIG", SourceFile);
    return input ? input->GetValue() : DefaultPattern;
}

// Announces nothing, since the input's SetValue is silent; a glyph of another type is left alone.
void KVPICxKVF_GridColumn_DashLinePatternInput::SetValue(KVF_Glyph *glyph,
                                                         const KVPIC_DashLinePattern &pattern) const {
    auto *input = dynamic_cast<KVPICxKVF_DashLinePatternInputGlyph *>(glyph);
    KV_AssertText(input != nullptr, "DLPIG", SourceFile);
    if (input)
        input->SetValue(pattern);
}
