/*
 * Draws a colour with its name and lets the user change it through a list, keys, the wheel, the
 * clipboard or a dialog. The display child holds the one current value: the input reads and writes
 * it there and itself keeps only a saved copy for restoring. Letter, step, paste and dialog paths
 * set the value first and dispatch the change notification last, so a receiver reads the new
 * colour. The list is filled anew each time it is created, and the pointer to it is dropped once
 * the dropdown has been cancelled.
 */
#include "KVF_ColorInputGlyph.h"

#include "KVF_ClipboardTransfer.h"
#include "KVF_ColorQueryDialogBox.h"
#include "KVF_KeyCodes.h"
#include "KVF_ListGlyph.h"
#include "KVF_Message.h"
#include "KVF_Metrics.h"
#include "KVIMG_Image.h"
#include "KVLOW_Char.h"
#include "KVR_Clipboard.h"
#include "KV_Assert.h"
#include "KV_Exception.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

const char *const SourceFile = "lib/KVF/KVF_ColorInputGlyph";

// The display is this many average characters of the control font wide, plus its swatch.
constexpr int32_t DisplayWidthInCharacters = 20;

// Changes ASCII letters only, whatever the locale: 'b' gives 'B', while '7' stays as it is.
char ToUpper(char c) {
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

// Copies the named colours into a vector, keeping their order, so that callers can look at an
// entry's neighbours. Stepping and the letter search both depend on that order.
std::vector<KVR_NamedColorInfoType> NamedColors() {
    std::vector<KVR_NamedColorInfoType> colors;
    for (KV_ReadOnlyIterator<KVR_NamedColorInfoType> i = KVR_GetNamedColorIterator(); i.IsValid();
         i.Increment())
        colors.push_back(i.Value());
    return colors;
}

// An iterator over entries it keeps itself, for lists made on demand.
class OwnedColorEntriesIteratorReference : public KV_ReadOnlyIteratorReference<KVR_NamedColorInfoType> {
public:
    explicit OwnedColorEntriesIteratorReference(std::shared_ptr<std::vector<KVR_NamedColorInfoType>> entries)
        : Entries(std::move(entries)) {}
    bool Increment() override {
        // Stops one past the last entry: with three entries Index goes 0, 1, 2, 3 and stays at 3,
        // so further calls keep answering false.
        if (Index < Entries->size())
            ++Index;
        return IsValid();
    }
    bool IsValid() const override { return Index < Entries->size(); }
    void Reset() override { Index = 0; }
    KVR_NamedColorInfoType &Value() override {
        KV_AssertText(IsValid(), "IsValid()", SourceFile);
        // Past the end there is no entry to refer to, so the reference is bound to Dummy instead
        // of reaching outside the vector.
        return IsValid() ? (*Entries)[Index] : Dummy;
    }
    OwnedColorEntriesIteratorReference *Clone() const override {
        // The member-wise copy shares the entries and copies the position: a clone starts at the
        // same entry and then moves on its own.
        return new OwnedColorEntriesIteratorReference(*this);
    }

private:
    // Shared, so the entries live as long as the last iterator over them, after GetElementIterator
    // has returned.
    std::shared_ptr<std::vector<KVR_NamedColorInfoType>> Entries;
    size_t Index = 0;
    KVR_NamedColorInfoType Dummy;
};

// Takes the margin off all four sides. A rectangle too small for it ends with size 0 and not a
// negative one: width 10 inset by 6 gives 0, not -2.
KVF_Rectangle Inset(const KVF_Rectangle &r, KVF_Point by) {
    return KVF_Rectangle(r.x + by.x, r.y + by.y, std::max(0, r.width - 2 * by.x),
                         std::max(0, r.height - 2 * by.y));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Colour display

KVF_ColorDisplayGlyph::KVF_ColorDisplayGlyph(const KVR_Color &color) : Color(color) {}

KVF_ColorDisplayGlyph::~KVF_ColorDisplayGlyph() = default;

void KVF_ColorDisplayGlyph::SetValue(const KVR_Color &color) {
    Color = color;
    QueueVisualStateUpdate();
}

KVF_Point KVF_ColorDisplayGlyph::Cust_GetBorderMarginThickness() const {
    return KVF_GetSizeMetric(KVF_SizeMetric_Space2);
}

KVF_Coordinate KVF_ColorDisplayGlyph::Cust_GetColorAreaWidth() const {
    // Zero in name-only mode, which removes the swatch from both the desired width and the text's
    // offset.
    return NameOnly ? 0 : KVF_GetSizeMetric(KVF_SizeMetric_Space16).x;
}

KVF_Coordinate KVF_ColorDisplayGlyph::Cust_GetColorAreaTextMarginWidth() const {
    return NameOnly ? 0 : KVF_GetSizeMetric(KVF_SizeMetric_Space4).x;
}

void KVF_ColorDisplayGlyph::UpdateMyDesiredSize() {
    const KVR_ConcreteFont &font = KVF_GetFontMetric(KVF_FontMetric_Control);
    KVR_DeviceContext dc = KVF_GetMetricDC();
    const KVF_Point m = Cust_GetBorderMarginThickness();
    const KVF_Point t = KVF_Canvas::GetBorderThickness(Border);
    // The name itself is not measured, which keeps the width the same for every colour. With
    // 6-pixel average characters, border and margin of 4 together on each side, a swatch of 16 and
    // a gap of 4, for example, it is 120 + 8 + 20 = 148.
    const int32_t width = DisplayWidthInCharacters * font.GetAverageCharWidth(dc.GetDC()) + 2 * (t.x + m.x) +
                          Cust_GetColorAreaWidth() + Cust_GetColorAreaTextMarginWidth();
    const int32_t height = font.GetHeight(dc.GetDC()) + 2 * (m.y + t.y);
    DesiredSize.SetHorizontallyRigid(width);
    DesiredSize.SetVerticallyRigid(height);
}

void KVF_ColorDisplayGlyph::DrawSelf(KVF_Canvas &canvas) {
    KVF_Rectangle r = GetBorderRect();
    canvas.DrawBorder(r, Border, 0);
    r = Inset(r, KVF_Canvas::GetBorderThickness(Border));

    const bool enabled = IsEnabled();
    const bool focused = IsOnFocusPath();
    const KVF_ColorMetricType background = !enabled  ? KVF_ColorMetric_DialogBackground
                                           : focused ? KVF_ColorMetric_SelectionBackground
                                                     : KVF_ColorMetric_ControlBackground;
    canvas.Fill(r, KVF_GetColorMetric(background));

    r = Inset(r, Cust_GetBorderMarginThickness());
    // In name-only mode a colour without a standard name gives an empty string. The method then
    // returns with the border and background already painted, so nothing of the former name stays
    // visible.
    const KV_String name = NameOnly ? Color.GetNameIfStandardColor() : Color.GetName();
    if (name.IsEmpty())
        return;
    // Limited to the room left, so a narrow control shrinks the swatch. With 100 pixels, a swatch
    // of 16 and a gap of 4, the text starts 20 in and gets 80; with 10 pixels the swatch takes all
    // 10 and the text gets 0.
    const KVF_Coordinate A = std::min(Cust_GetColorAreaWidth(), r.width);
    const KVF_Coordinate G = Cust_GetColorAreaTextMarginWidth();
    const KVF_Rectangle colorArea(r.x, r.y, A, r.height);
    const KVF_Rectangle textArea(r.x + A + G, r.y, std::max(0, r.width - A - G), r.height);

    const KVR_Color text = KVF_GetColorMetric(!enabled  ? KVF_ColorMetric_3DShadow
                                              : focused ? KVF_ColorMetric_SelectionText
                                                        : KVF_ColorMetric_ControlText);
    canvas.SetTextColor(text);
    canvas.SetBackgroundColor(KVF_GetColorMetric(background));
    canvas.SetFont(KVF_GetFontMetric(KVF_FontMetric_Control));
    canvas.SetDrawMode(KVF_Canvas::DrawMode_Transparent);
    canvas.SetLineStyle(KVF_Canvas::LineStyle_Solid);
    // The pen is for the swatch's frame drawn at the end, which so has the same colour as the
    // text.
    canvas.SetPenColor(text);
    if (enabled)
        canvas.Draw(name, textArea, KVF_Canvas::HJustify_Left, KVF_Canvas::VJustify_Top);
    else
        canvas.DrawDisabled(name, textArea, KVF_Canvas::HJustify_Left, KVF_Canvas::VJustify_Top);

    if (NameOnly)
        return;
    // A disabled display keeps the frame and leaves the swatch empty.
    if (enabled)
        canvas.Fill(colorArea, Color);
    // Drawn after the fill, which would otherwise paint over the frame.
    canvas.Draw(colorArea);
}

// ---------------------------------------------------------------------------------------------
// List element

ColorListGlyphElement::ColorListGlyphElement(const KVR_NamedColorInfoType &info)
    : Name(info.Name), Color(info.Color) {
    KVIMG_Image image(KVIMG_Size(SwatchSize, SwatchSize), 24);
    // The whole square gets the frame colour first; the loop then overwrites all but the outermost
    // pixels.
    image.SetToColor(KVF_GetColorMetric(KVF_ColorMetric_DialogText));
    // The channels are given blue first, in the order of the 24-bit pixel structure.
    const KVIMG_RGB24Struct inner{Color.GetBlue(), Color.GetGreen(), Color.GetRed()};
    for (int32_t y = 1; y < SwatchSize - 1; ++y) {
        auto *row = reinterpret_cast<KVIMG_RGB24Struct *>(image.Get24BPPScanLine_ReadWrite(y));
        // The end of the range is exclusive: for a side of 16 this fills pixels 1 to 14 and leaves
        // 0 and 15 as the frame, just as the loop does with the rows.
        std::fill(row + 1, row + SwatchSize - 1, inner);
    }
    Swatch = KVIMG_ImageToBitmap(image, KVF_GetMetricDC().GetDC());
}

ColorListGlyphElement::~ColorListGlyphElement() = default;

// ---------------------------------------------------------------------------------------------
// Colour input

const char *const KVF_ColorInputGlyph::CurrentColorEntryName = "Current color";
const char *const KVF_ColorInputGlyph::CustomColorEntryName = "Custom color";

KVF_ColorInputGlyph::KVF_ColorInputGlyph(const KVR_Color &color) {
    auto *display = new KVF_ColorDisplayGlyph(color);
    // Switches off the sunken border that a display has by default.
    display->SetBorder(KVF_Canvas::Border_None);
    AddChild(display, Position_Beginning);
    SetFocusChild(display);
    AddHelpTopic("KVF_ColorControl_id", -1);
}

KVF_ColorInputGlyph::~KVF_ColorInputGlyph() = default;

KVF_ColorDisplayGlyph *KVF_ColorInputGlyph::GetColorDisplayGlyph() {
    // The cast gives null if the permanent glyph is of another type. GetValue and SetValue use the
    // result without a test, so that glyph must stay a KVF_ColorDisplayGlyph.
    auto *display = dynamic_cast<KVF_ColorDisplayGlyph *>(GetPermanentGlyph());
    KV_AssertText(display, "CDG", SourceFile);
    return display;
}

const KVF_ColorDisplayGlyph *KVF_ColorInputGlyph::GetColorDisplayGlyph() const {
    auto *display = dynamic_cast<const KVF_ColorDisplayGlyph *>(GetPermanentGlyph());
    KV_AssertText(display, "CDG", SourceFile);
    return display;
}

void KVF_ColorInputGlyph::SetValue(const KVR_Color &color) {
    GetColorDisplayGlyph()->SetColor(color);
    QueueVisualStateUpdate();
}

void KVF_ColorInputGlyph::SetAllowCustomColors(bool allow) {
    AllowCustomColors = allow;
    // The display's mode is the opposite of the flag: without custom colours it shows names only,
    // with them also the swatch.
    GetColorDisplayGlyph()->SetNameOnlyMode(!allow);
}

void KVF_ColorInputGlyph::DispatchControlChangeNotification() {
    // The message is a local object, so a receiver must not keep a pointer to it beyond the
    // dispatch.
    KVF_ColorInputChangeNotificationMessage message(this);
    Dispatch(message);
}

// ---- The list ----

KV_ReadOnlyIterator<KVR_NamedColorInfoType> KVF_ColorInputGlyph::GetElementIterator() const {
    auto entries = std::make_shared<std::vector<KVR_NamedColorInfoType>>();
    const KVR_Color current = GetValue();
    if (AllowCustomColors) {
        entries->push_back({KV_String(CurrentColorEntryName) + " (" + current.GetName() + ")", current});
        // Carries the current colour too, so picking this row leaves the value as it was and the
        // dialog then starts from it.
        entries->push_back({KV_String(CustomColorEntryName), current});
    }
    for (const KVR_NamedColorInfoType &named : NamedColors())
        entries->push_back(named);
    return KV_ReadOnlyIterator<KVR_NamedColorInfoType>(new OwnedColorEntriesIteratorReference(entries));
}

KVF_ListGlyph *KVF_ColorInputGlyph::CreateLoadedDropdownList() {
    auto *list = new KVF_ListGlyph(KVF_ListGlyph::ListMode_Flat);
    list->SetBorder(KVF_Canvas::Border_None);
    list->SetTrackMouse(true);
    for (KV_ReadOnlyIterator<KVR_NamedColorInfoType> i = GetElementIterator(); i.IsValid(); i.Increment())
        list->InsertAsLastRoot(new ColorListGlyphElement(i.Value()));
    // With custom colours allowed the top row is the current colour, so the list opens on the
    // value the control already has.
    list->SetFocusToTopElement();
    list->SelectFocusElement(true);
    OpenList = list;
    return list;
}

ColorListGlyphElement *KVF_ColorInputGlyph::GetOpenListFocusElement() const {
    // Both tests are needed: OpenList is set as soon as the list is created, and the dropdown must
    // also be active before its focus row counts.
    if (!DropdownActive() || !OpenList)
        return nullptr;
    return dynamic_cast<ColorListGlyphElement *>(OpenList->GetFocusElement());
}

KVF_DropdownControlGlyph::DropdownNotificationResponseType
KVF_ColorInputGlyph::GetDropdownNotificationResponse(KVF_NotificationMessage &message, bool) {
    return ListSelectionResponse(message);
}

void KVF_ColorInputGlyph::UpdateValueFromDropdown() {
    ColorListGlyphElement *element = GetOpenListFocusElement();
    KV_AssertText(element, "Element", SourceFile);
    if (element)
        SetValue(element->GetColor());
}

void KVF_ColorInputGlyph::SaveValue() {
    // RestoreValue and CurrentValueEqualToSavedValue work on this copy, so it has to be taken
    // before either is of use.
    SavedColor = GetValue();
}

void KVF_ColorInputGlyph::RestoreValue() {
    SetValue(SavedColor);
}

bool KVF_ColorInputGlyph::CurrentValueEqualToSavedValue() {
    return GetValue() == SavedColor;
}

void KVF_ColorInputGlyph::CancelDropdown(CancelDropdownMethodType method) {
    if (method == CancelDropdownMethod_RestoreValue) {
        // Restoring needs nothing from the list, so the focus row is not read on this path.
        KVF_DropdownControlGlyph::CancelDropdown(method);
        OpenList = nullptr;
        return;
    }
    ColorListGlyphElement *element = GetOpenListFocusElement();
    KV_AssertText(element, "Element", SourceFile);
    // The text is copied before the base class cancels the dropdown, because the row belongs to
    // the dropdown's tree and must not be read once that is closed. Without a focus row the text
    // is empty and no dialog is run.
    const KV_String chosen = element ? element->GetText() : KV_String();
    KVF_DropdownControlGlyph::CancelDropdown(method);
    OpenList = nullptr;
    // The flag is tested as well as the text, because the row that leads to the dialog is in the
    // list only while custom colours are allowed.
    if (AllowCustomColors && chosen == CustomColorEntryName)
        RunChooseCustomColorDialogBox();
}

// ---- Custom colour ----

bool KVF_ColorInputGlyph::Cust_CustomRespondToPermanentGlyphClick() {
    // Does not test AllowCustomColors itself; while that is off,
    // Cust_DropDownOnPermanentGlyphClick answers true and a click is meant to open the list.
    RunChooseCustomColorDialogBox();
    return true;
}

void KVF_ColorInputGlyph::RunChooseCustomColorDialogBox() {
    auto query = std::make_unique<KVF_ColorQueryDialogBox>();
    query->SetColor(GetValue());
    try {
        query->Run();
        // Cancelling leaves Run by an exception, which skips this line, so the colour stays. The
        // empty handler ends the cancel here; an exception of another type passes on without a
        // notification.
        SetValue(query->GetColor());
    } catch (const KV_CancelCurrentOperationException &) {
    }
    // Destroys the dialog before receivers of the notification run.
    query.reset();
    DispatchControlChangeNotification();
}

// ---- Keys, wheel, clipboard ----

bool KVF_ColorInputGlyph::IsLetterSelectionKey(const KVF_KeyMessage &message, bool secondTry) const {
    // Letters and digits are taken only on the second try, the clipboard and step keys only on the
    // first. HandleKey and HandleKeyUp share this test, so the release of a key is handled under
    // the same conditions as its press.
    return IsEnabled() && secondTry && !message.Control && !message.Alt &&
           KVLOW_Char::HasClass(message.Key, KVLOW_Char::CharClass_UpperCaseLetter |
                                                 KVLOW_Char::CharClass_LowerCaseLetter |
                                                 KVLOW_Char::CharClass_Digit);
}

void KVF_ColorInputGlyph::HandleKey(KVF_DownKeyMessage &message, bool secondTry) {
    if (IsLetterSelectionKey(message, secondTry)) {
        message.SetHandled();
        SelectByFirstLetter(message.Key);
        return;
    }
    if (IsEnabled() && !secondTry) {
        const char key = message.Key;
        const KVF_ClipboardKeyCommand command = KVF_GetClipboardKeyCommand(message);
        const bool copy = command == KVF_ClipboardKeyCommand::Copy;
        const bool paste = command == KVF_ClipboardKeyCommand::Paste;
        // With the list open, Up and Down are not taken here but go on to the base class.
        const bool step = (key == KVF_Key_Up || key == KVF_Key_Down) && !message.Control && !message.Alt &&
                          !DropdownActive();
        if (copy) {
            message.SetHandled();
            Copy();
            return;
        }
        if (paste) {
            message.SetHandled();
            Paste();
            return;
        }
        if (step) {
            message.SetHandled();
            ScrollSelection(key == KVF_Key_Down ? ScrollOperation_Next : ScrollOperation_Previous);
            return;
        }
    }
    KVF_DropdownControlGlyph::HandleKey(message, secondTry);
}

void KVF_ColorInputGlyph::HandleKeyUp(KVF_UpKeyMessage &message, bool secondTry) {
    if (IsLetterSelectionKey(message, secondTry)) {
        message.SetHandled();
        return;
    }
    KVF_DropdownControlGlyph::HandleKeyUp(message, secondTry);
}

void KVF_ColorInputGlyph::HandleMouseWheel(KVF_WheelMouseMessage &message, bool secondTry) {
    // ScrollSelection does nothing while the list is open, so the wheel cannot change the value
    // behind it.
    StepValueByWheel(message, secondTry, [this](bool next) {
        ScrollSelection(next ? ScrollOperation_Next : ScrollOperation_Previous);
    });
}

void KVF_ColorInputGlyph::SelectByFirstLetter(char key) {
    const char c = ToUpper(key);
    const KVR_Color current = GetValue();
    // Entries are compared by colour, so two names of one colour count as one entry; the search
    // starts after the current colour and wraps round to the first match before it.
    bool found = false;
    // Starts as the current colour, which therefore also stands for "no match" after the loop.
    KVR_NamedColorInfoType candidate{KV_String(), current};
    for (const KVR_NamedColorInfoType &named : NamedColors()) {
        // Clearing found lets a match after the current colour replace one from before it. With
        // Aqua, Black, Blue, Brown, current Blue and key 'b', Black is taken first and Brown then
        // replaces it. From Brown nothing follows, so Black stays and the search has wrapped.
        if (named.Color == current)
            found = false;
        else if (!found && !named.Name.IsEmpty() && ToUpper(named.Name.GetCharPtr()[0]) == c) {
            candidate = named;
            found = true;
        }
    }
    if (candidate.Color == current)
        return;
    SetValue(candidate.Color);
    if (DropdownActive() && OpenList) {
        for (KVF_ListGlyphElement *e = OpenList->GetFirst(); e;
             e = OpenList->GetNext(e, KVF_ListGlyph::Subset_All)) {
            auto *row = dynamic_cast<ColorListGlyphElement *>(e);
            // Compared by name and not by colour: the leading "Current color" row may hold the
            // same colour and would be met first.
            if (row && row->GetText() == candidate.Name) {
                OpenList->SetFocus(row, true);
                OpenList->SelectFocusElement(true);
                break;
            }
        }
    }
    DispatchControlChangeNotification();
}

void KVF_ColorInputGlyph::ScrollSelection(ScrollOperationType operation) {
    if (DropdownActive())
        return;
    const std::vector<KVR_NamedColorInfoType> colors = NamedColors();
    if (colors.empty())
        return;
    const KVR_Color current = GetValue();
    const auto at = std::find_if(colors.begin(), colors.end(),
                                 [&](const KVR_NamedColorInfoType &named) { return named.Color == current; });
    // Used when the current colour is not a named one: either direction then goes to the first
    // entry.
    KVR_Color next = colors.front().Color;
    if (at != colors.end()) {
        next = current;
        if (operation == ScrollOperation_Next && at + 1 != colors.end())
            next = (at + 1)->Color;
        else if (operation == ScrollOperation_Previous && at != colors.begin())
            next = (at - 1)->Color;
    }
    // At either end of the list next is still the current colour, so stepping stops there without
    // wrapping and without a notification.
    if (next == current)
        return;
    SetValue(next);
    DispatchControlChangeNotification();
}

void KVF_ColorInputGlyph::Copy() const {
    KVR_Clipboard::SetContents(GetValue().GetWebName());
}

void KVF_ColorInputGlyph::Paste() {
    if (!KVR_Clipboard::ContentsAvailableAsText())
        return;
    bool error = false;
    const KVR_Color color = KVR_ParseColorDescription(KVR_Clipboard::GetContentsAsText(), &error);
    // Text that is no colour leaves the value alone and sends no notification.
    if (error)
        return;
    SetValue(color);
    DispatchControlChangeNotification();
}

// ---------------------------------------------------------------------------------------------

KVF_ColorInputChangeNotificationMessage::~KVF_ColorInputChangeNotificationMessage() = default;

KVF_ColorInputGlyph *KVF_ColorInputChangeNotificationMessage::GetColorInputGlyph() const {
    // Null if the control is of another type; the constructor accepts only a KVF_ColorInputGlyph.
    auto *input = dynamic_cast<KVF_ColorInputGlyph *>(GetControl());
    KV_AssertText(input, "CIG", SourceFile);
    return input;
}
