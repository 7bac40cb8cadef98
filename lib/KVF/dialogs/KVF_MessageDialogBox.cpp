/*
 * Runs modal message boxes from a stored description: the setters fill a record, and each Run
 * builds a fresh standard dialog from it, which writes the pressed button's id back before it
 * closes. The derived boxes fill the record in their constructors, and the error box also tints
 * the glyphs in error around its run. A cancel travels as an exception and not as an id. The
 * helper functions at the end turn a refused action or a failed validation into that same
 * exception.
 */
#include "KVF_MessageDialogBox.h"

#include "KVF_BitmapGlyph.h"
#include "KVF_BorderGlyph.h"
#include "KVF_ButtonGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_MarginGlyph.h"
#include "KVF_Message.h"
#include "KVF_MessageHooks.h"
#include "KVF_Metrics.h"
#include "KVF_RedTintContainerGlyph.h"
#include "KVF_RowGlyph.h"
#include "KVF_StandardDialogBox.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_ValidationFailure.h"
#include "KVLOW_WINUSER.h"
#include "KV_Assert.h"

#include <w32_user.h>

#include <iterator>
#include <vector>

namespace {
const char *const SimpleSourceFile = "KVF_SimpleMessageDialogBox";
const char *const MessageSourceFile = "KVF_MessageDialogBox";
const char *const YesOrNoSourceFile = "KVF_YesOrNoDialogBox";
const char *const ErrorSourceFile = "KVF_ErrorMessageDialogBox";

struct PredefinedBitmap {
    KVF_BitmapMetricType Metric;
    const char *Resource;
};

// The pictures of the predefined bitmap types, in the order of the type's values.
constexpr PredefinedBitmap PredefinedBitmaps[] = {
    {KVF_BitmapMetric_Question, "KVF_QuestionBitmap"},
    {KVF_BitmapMetric_Information, "KVF_InformationBitmap"},
    {KVF_BitmapMetric_Warning, "KVF_WarningBitmap"},
    {KVF_BitmapMetric_Error, "KVF_ErrorBitmap"},
};

// Stored before each run and left in place when the box closes without an ordinary button. The ids
// of OK and Yes start at 0, so it cannot be confused with them.
constexpr int32_t NoButtonPressed = -1;

// Whether the key is a character typed as text: a character message (the framework's codes of
// other keys lie below the blank) without Control, which makes a shortcut, or Alt, which makes a
// mnemonic.
bool IsTypedCharacter(const KVF_DownKeyMessage &message) {
    // The cast puts the code in the range 0 to 255. As a signed char, 0xE9 would be -23 and fail
    // the comparison with the blank. 0x7F is the ASCII delete code, which is no text either.
    const auto code = static_cast<unsigned char>(message.Key);
    return code >= ' ' && code != 0x7F && !message.Control && !message.Alt;
}
} // namespace

// One button as the caller asked for it. AddButton and AddCancelButton fill the first four fields
// by position, so their order matters. Button is set anew by each run and points to a glyph of
// that run's dialog.
struct ButtonInfoStruct {
    KV_String Text;
    int32_t Id;
    bool Default;
    // A press of such a button takes the dialog's cancel path, and its Id is not stored as the
    // result.
    bool Cancel;
    KVF_ButtonGlyph *Button = nullptr;
};

// The state shared by the box the caller holds and the dialog of a run. It outlives the run, so a
// box can run again with the same text, buttons and picture.
class KVF_SimpleMessageDialogBoxImp {
public:
    KV_String Text;
    KV_String Title;
    KVR_TransparentBitmap Bitmap;
    bool HasBitmap = false;
    std::vector<ButtonInfoStruct> Buttons;
    int32_t ButtonPressed = NoButtonPressed;
    KV_List<KV_Rectangle<int32_t>> PreciousAreas;
    KVF_SimpleBreakingTextDisplayGlyph::LineBreakModeType LineBreakMode =
        KVF_SimpleBreakingTextDisplayGlyph::LineBreakMode_Automatic;
    KV_String HelpTopics;
    std::function<KVF_Glyph *()> MakeGlyphBelowText;
    std::function<bool(char)> UnusedCharacterHandler;
};

namespace {
// The standard dialog a simple message dialog runs.
class ConcreteSimpleMessageDialogBox : public KVF_StandardDialogBox {
public:
    // The record is held by reference and must outlive the dialog. The base initializer reads the
    // parameter, since the member Imp is bound only after the base is built.
    explicit ConcreteSimpleMessageDialogBox(KVF_SimpleMessageDialogBoxImp &imp)
        : KVF_StandardDialogBox(Modal, imp.Title, ButtonsBelowCentred, false), Imp(imp) {
        if (!Imp.HelpTopics.IsEmpty())
            AddHelpTopics(Imp.HelpTopics);
    }

    // Builds from the inside out: the text with the extra glyph beneath it, if there is one, then
    // the picture, an etched border around the row and a margin outside the border.
    void Init_AddClientControls(KVF_ColumnGlyph *organizer) override {
        auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
        auto *text = new KVF_SimpleBreakingTextDisplayGlyph(Imp.Text);
        text->SetLineBreakMode(Imp.LineBreakMode);
        if (Imp.MakeGlyphBelowText) {
            auto *column = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Center);
            column->AddToBottom(text);
            column->AddToBottom(new KVF_MarginGlyph(Imp.MakeGlyphBelowText(),
                                                    KVF_GetSizeMetric(KVF_SizeMetric_Space8).y, 0, 0, 0, 0));
            row->AddToRightEdge(column);
        } else {
            row->AddToRightEdge(text);
        }
        if (Imp.HasBitmap) {
            // The margin is needed only when the row holds two glyphs. The picture comes after the
            // text in time but goes to the left edge, so it stands before it.
            row->SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space16).x);
            row->AddToLeftEdge(new KVF_BitmapGlyph(Imp.Bitmap, false));
        }
        auto *border =
            new KVF_BorderGlyph(row, KV_String(), KVF_BorderGlyph::LabelPosition_TopLeft,
                                KVF_GetSizeMetric(KVF_SizeMetric_Space8), KVF_Canvas::Border_Etched, 0);
        const KV_Point<int32_t> side = KVF_GetSizeMetric(KVF_SizeMetric_Space8);
        const KV_Point<int32_t> topBottom = KVF_GetSizeMetric(KVF_SizeMetric_Space4);
        organizer->AddToTop(new KVF_MarginGlyph(border, topBottom.y, topBottom.y, side.x, side.x, 0));
    }

    void Init_AddButtons() override {
        for (ButtonInfoStruct &info : Imp.Buttons) {
            // The glyph is remembered so that RespondToButtonPress can find its entry by pointer;
            // two buttons with the same text or id stay distinct. A later run overwrites the
            // pointer.
            info.Button = new KVF_StandardTextButtonGlyph(info.Text, KVF_ButtonGlyph::ToggleMode_OneState,
                                                          KVF_ButtonGlyph::State_Up);
            AddButton(info.Button, info.Default, KV_Functor<void>());
        }
    }

    KVF_ControlGlyph *Init_GetInitiallySelectedControl() override { return GetDefaultDefaultButton(); }

    // Runs first on each try of a key, before the dialog's own keys and mnemonics; on the way back
    // up the focused button has declined it (Space presses it on the way down).
    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override {
        if (!secondTry || !Imp.UnusedCharacterHandler || !IsTypedCharacter(message))
            return;
        const char character = message.Key;
        // A handler that declines leaves the message unhandled, so the key goes on as if no
        // handler were set.
        if (!Imp.UnusedCharacterHandler(character))
            return;
        // The character is used up here, so the rest of the box must not act on it as well.
        // ButtonPressed stays at -1, which is how the caller can tell this close from a button.
        message.SetHandled();
        // Closing has to come before GetFocus: read earlier, the focus would still be in this box
        // and the character would be posted back to it. The unsigned cast in the post keeps a code
        // such as 0xE9 from being sign-extended.
        Close();
        // Close gives the focus back to the window that had it before the box opened.
        if (HWND focus = KVLOW_WINUSER::GetFocus())
            KVLOW_WINUSER::PostMessageA(focus, WM_CHAR, static_cast<unsigned char>(character), 1);
    }

    // Ordinary buttons store their id before Close, so GetButtonPressed has it once Run returns. A
    // cancel button goes through the base's cancel and leaves ButtonPressed at -1. A button that
    // is not in the list is answered with false.
    bool RespondToButtonPress(KVF_ButtonGlyph *button) override {
        for (const ButtonInfoStruct &info : Imp.Buttons) {
            if (info.Button != button)
                continue;
            if (info.Cancel) {
                RespondToCancelButton();
            } else {
                Imp.ButtonPressed = info.Id;
                Close();
            }
            return true;
        }
        return false;
    }

private:
    KVF_SimpleMessageDialogBoxImp &Imp;
};
} // namespace

// ---- Simple message dialog ----

KVF_SimpleMessageDialogBox::KVF_SimpleMessageDialogBox() : Imp(new KVF_SimpleMessageDialogBoxImp) {}

// Defaulted here and not in the header, because destroying the unique_ptr needs the complete type
// of the record, which the header only declares.
KVF_SimpleMessageDialogBox::~KVF_SimpleMessageDialogBox() = default;

void KVF_SimpleMessageDialogBox::SetGlyphBelowText(std::function<KVF_Glyph *()> make) {
    Imp->MakeGlyphBelowText = std::move(make);
}

// An empty handler turns the feature off, since HandleKey tests it before use.
void KVF_SimpleMessageDialogBox::SetUnusedCharacterHandler(std::function<bool(char)> handler) {
    Imp->UnusedCharacterHandler = std::move(handler);
}

void KVF_SimpleMessageDialogBox::SetText(const KV_String &text) {
    Imp->Text = text;
}
void KVF_SimpleMessageDialogBox::SetTitle(const KV_String &title) {
    Imp->Title = title;
}
const KV_String &KVF_SimpleMessageDialogBox::GetTitle() const {
    return Imp->Title;
}
const KV_String &KVF_SimpleMessageDialogBox::GetText() const {
    return Imp->Text;
}

// Uses the type's value as an index into the table: Warning is 2 and picks the third entry. A
// value outside it, such as 4, asserts and leaves the earlier picture in place.
void KVF_SimpleMessageDialogBox::SetBitmap(PredefinedBitmapType type) {
    const bool known = type >= 0 && type < static_cast<int32_t>(std::size(PredefinedBitmaps));
    KV_AssertText(known, "false", SimpleSourceFile);
    if (!known)
        return;
    SetBitmap(KV_String(PredefinedBitmaps[type].Resource));
}

// The other two overloads end here, so this is the one place that sets HasBitmap.
void KVF_SimpleMessageDialogBox::SetBitmap(const KVR_TransparentBitmap &bitmap) {
    Imp->Bitmap = bitmap;
    Imp->HasBitmap = true;
}

void KVF_SimpleMessageDialogBox::SetBitmap(const KV_String &resourceName) {
    KVR_DeviceContext dc = KVF_GetMetricDC();
    SetBitmap(KVR_TransparentBitmap(resourceName, KVR_Transparent, dc.GetDC()));
}

void KVF_SimpleMessageDialogBox::AddButton(const KV_String &text, int32_t id, bool isDefault) {
    Imp->Buttons.push_back({text, id, isDefault, false});
}

// The id is kept for SetDefaultButton to match; it does not come back from GetButtonPressed.
void KVF_SimpleMessageDialogBox::AddCancelButton(const KV_String &text, int32_t id, bool isDefault) {
    Imp->Buttons.push_back({text, id, isDefault, true});
}

// Marks the buttons with this id and clears the mark on the others, so it must follow the calls
// that add them. An id that no button has leaves the box without a default.
void KVF_SimpleMessageDialogBox::SetDefaultButton(int32_t id) {
    for (ButtonInfoStruct &info : Imp->Buttons)
        info.Default = info.Id == id;
}

// Areas stay in the record after a run, so they apply to the next one too unless
// ResetPreciousAreas is called.
void KVF_SimpleMessageDialogBox::AddPreciousArea(const KV_Rectangle<int32_t> &area) {
    Imp->PreciousAreas.AddToTail(area);
}

void KVF_SimpleMessageDialogBox::ResetPreciousAreas() {
    Imp->PreciousAreas = KV_List<KV_Rectangle<int32_t>>();
}

void KVF_SimpleMessageDialogBox::SetLineBreakMode(
    KVF_SimpleBreakingTextDisplayGlyph::LineBreakModeType mode) {
    Imp->LineBreakMode = mode;
}

// Joins the additions with a semicolon: "a" and then "b" gives "a;b", with no separator before the
// first.
void KVF_SimpleMessageDialogBox::AddHelpTopics(const KV_String &topics) {
    if (!Imp->HelpTopics.IsEmpty())
        Imp->HelpTopics += ";";
    Imp->HelpTopics += topics;
}

// The result is reset first, or the id of an earlier run would survive a close without a button.
// The dialog is a local, so it is destroyed when Run ends, also when a cancel is thrown through
// it.
void KVF_SimpleMessageDialogBox::Run() {
    Imp->ButtonPressed = NoButtonPressed;
    ConcreteSimpleMessageDialogBox dialog(*Imp);
    for (KV_Iterator<KV_Rectangle<int32_t>> it = Imp->PreciousAreas.GetIterator(); it.IsValid();
         it.Increment())
        dialog.AddPreciousArea(it.Value());
    dialog.Run();
}

int32_t KVF_SimpleMessageDialogBox::GetButtonPressed() const {
    return Imp->ButtonPressed;
}

// ---- Message dialog ----

KVF_MessageDialogBox::KVF_MessageDialogBox(const KV_String &text, const KV_String &title,
                                           PredefinedBitmapType bitmap, SelectedButtonType selected,
                                           bool showCancel) {
    // Without a Cancel button, the Cancel id would match nothing in SetDefaultButton and no button
    // would be the default.
    KV_AssertText(showCancel || selected != SelectedButton_Cancel,
                  "ShowCancelButton or (InitiallySelectedButton != SelectedButton_Cancel)",
                  MessageSourceFile);
    SetText(text);
    SetTitle(title.IsEmpty() ? KVF_GetAppName() : title);
    SetBitmap(bitmap);
    AddButton("&OK", SelectedButton_OK, false);
    if (showCancel)
        AddCancelButton("&Cancel", SelectedButton_Cancel, false);
    SetDefaultButton(selected);
}

// The box has no Cancel button, yet Escape still ends Run with the user's cancel, which passes
// through to the caller.
void KVF_DisplayMessage(const KV_String &text, const KV_String &title,
                        KVF_SimpleMessageDialogBox::PredefinedBitmapType bitmap) {
    KVF_MessageDialogBox box(text, title, bitmap, KVF_MessageDialogBox::SelectedButton_OK, false);
    box.Run();
}

// ---- Error message dialog ----

KVF_ErrorMessageDialogBox::KVF_ErrorMessageDialogBox(const KV_String &title, const KV_String &text,
                                                     KVF_Glyph *invalid, PredefinedBitmapType bitmap,
                                                     SelectedButtonType selected)
    : KVF_MessageDialogBox(text, KVF_GetAppName() + ": " + title, bitmap, selected, false) {
    // Null is allowed here and gives an error box that points at nothing, whereas AddInvalidGlyph
    // asserts on it.
    if (invalid)
        InvalidGlyphs.AddToTail(invalid);
}

KVF_ErrorMessageDialogBox::KVF_ErrorMessageDialogBox(const KV_Exception &exception, KVF_Glyph *invalid,
                                                     PredefinedBitmapType bitmap, SelectedButtonType selected)
    : KVF_ErrorMessageDialogBox(exception.GetName(), exception.GetDescription(), invalid, bitmap, selected) {}

void KVF_ErrorMessageDialogBox::SetInvalidGlyph(KVF_Glyph *glyph) {
    InvalidGlyphs = KV_List<KVF_Glyph *>();
    AddInvalidGlyph(glyph);
}

void KVF_ErrorMessageDialogBox::AddInvalidGlyph(KVF_Glyph *glyph) {
    KV_AssertText(glyph != nullptr, "InvalidGlyph", ErrorSourceFile);
    if (glyph)
        InvalidGlyphs.AddToTail(glyph);
}

// Replaces the earlier list and keeps the order given, which matters because Run gives the focus
// to the first glyph.
void KVF_ErrorMessageDialogBox::SetInvalidGlyphs(KV_ReadOnlyIterator<KVF_Glyph *> glyphs) {
    InvalidGlyphs = KV_List<KVF_Glyph *>();
    for (; glyphs.IsValid(); glyphs.Increment())
        AddInvalidGlyph(glyphs.Value());
}

namespace {
// The glyphs the error boxes now open mark (their tints and the invalid glyphs): the window behind
// a modal box may rebuild a page meanwhile, and a glyph it deletes is dropped from these lists, so
// that the box closing never touches it.
std::vector<std::vector<KVF_Glyph *> *> &MarkedGlyphLists() {
    // Holds pointers to vectors that are locals of the error boxes' Run calls. When one box opens
    // over another, the lists of both are here.
    static std::vector<std::vector<KVF_Glyph *> *> lists;
    return lists;
}

// Entries are set to null and not erased, because Run deletes its tints while walking one of these
// vectors, and erasing would shift the elements under its loop. The pointer is only compared, as
// its object is being destroyed.
void ForgetDeletedMarkedGlyph(KVF_Glyph *glyph) {
    for (std::vector<KVF_Glyph *> *list : MarkedGlyphLists())
        for (KVF_Glyph *&marked : *list)
            if (marked == glyph)
                marked = nullptr;
}

// Keeps a list among the watched ones while it lives.
class MarkedGlyphWatch {
public:
    // The first watch installs the hook, which then stays for good; later ones only add their
    // list. The list must outlive the watch.
    explicit MarkedGlyphWatch(std::vector<KVF_Glyph *> &list) : List(list) {
        static bool installed = false;
        if (!installed) {
            KVF_InstallGlyphDestructionHook(KV_Functor<void, KVF_Glyph *>(&ForgetDeletedMarkedGlyph));
            installed = true;
        }
        MarkedGlyphLists().push_back(&List);
    }
    ~MarkedGlyphWatch() { std::erase(MarkedGlyphLists(), &List); }
    // A copy would take the list off the registry in its destructor while the original still
    // relied on it.
    MarkedGlyphWatch(const MarkedGlyphWatch &) = delete;
    MarkedGlyphWatch &operator=(const MarkedGlyphWatch &) = delete;

private:
    std::vector<KVF_Glyph *> &List;
};
} // namespace

void KVF_ErrorMessageDialogBox::Run() {
    std::vector<KVF_Glyph *> tints;
    std::vector<KVF_Glyph *> invalid;
    for (KV_Iterator<KVF_Glyph *> it = InvalidGlyphs.GetIterator(); it.IsValid(); it.Increment())
        invalid.push_back(it.Value());
    // Declared after both vectors, so the watches are destroyed first and no pointer to a dead
    // vector stays registered. They start before the tinting, so deletions from then on are
    // noticed.
    const MarkedGlyphWatch watchTints(tints), watchInvalid(invalid);
    for (KVF_Glyph *glyph : invalid) {
        glyph->MakeVisible();
        // The tint starts without a client, then takes the glyph's place in the tree and contains
        // it.
        auto *tint = new KVF_RedTintContainerGlyph(nullptr);
        tint->SpliceInToContain(glyph);
        tint->Resize();
        tint->QueueVisualStateUpdate();
        tints.push_back(tint);
        // Taken after MakeVisible, which may move the glyph on the screen.
        AddPreciousArea(glyph->GlyphToScreen(glyph->GetBorderRect()));
    }
    // The tints must come off however the box ends, so whatever the run throws is dropped here and
    // control goes on to the loop below.
    try {
        KVF_MessageDialogBox::Run();
    } catch (...) {
    }
    for (KVF_Glyph *tint : tints) {
        if (!tint)
            continue;
        // The parent is read while the tint is still in the tree, as it is needed after the tint
        // is gone. SpliceOut comes before the delete, so the glyph is no longer inside the tint
        // when that is destroyed.
        KVF_Glyph *parent = tint->GetParent();
        tint->SpliceOut();
        delete tint;
        if (parent) {
            parent->Resize();
            parent->QueueVisualStateUpdate();
        }
    }
    // The entry is null if the first glyph was deleted while the box was open; the focus is then
    // left alone and no other glyph is chosen.
    if (!invalid.empty() && invalid.front())
        invalid.front()->PutOnFocusPath();
}

// ---- Confirmation and yes-or-no dialogs ----

KVF_ConfirmationDialogBox::KVF_ConfirmationDialogBox(const KV_String &action, const KV_String &text,
                                                     const KV_String &title) {
    SetText(text);
    // With the action "Delete" and an empty title, the box is titled "Delete?".
    SetTitle(title.IsEmpty() ? action + "?" : title);
    SetBitmap(PredefinedBitmap_Question);
    // KVF_ConfirmAction tests for this id, so the two must change together.
    AddButton(action, 1, true);
    AddCancelButton("Cancel", -1, false);
}

// The error box swallows its own cancel, so the throw at the end is reached whether the user
// presses OK or Escape. Exceptions of other types from Validate pass through without a box.
void KVF_InsureValidated(KVF_Glyph *glyph) {
    try {
        glyph->Validate();
    } catch (const KVF_ValidationFailureException &failure) {
        KVF_ErrorMessageDialogBox box(failure.GetName(), failure.GetDescription(), nullptr,
                                      KVF_SimpleMessageDialogBox::PredefinedBitmap_Error,
                                      KVF_MessageDialogBox::SelectedButton_OK);
        box.SetInvalidGlyphs(failure.GetInvalidGlyphs());
        box.Run();
        throw KV_CancelCurrentOperationException();
    }
}

void KVF_ConfirmAction(const KV_String &action, const KV_String &text, const KV_String &title) {
    KVF_ConfirmationDialogBox box(action, text, title);
    box.Run();
    // Cancel already throws out of Run. This test turns a close without the action button into the
    // same exception.
    if (box.GetButtonPressed() != 1)
        throw KV_CancelCurrentOperationException();
}

KVF_YesOrNoDialogBox::KVF_YesOrNoDialogBox(const KV_String &text, const KV_String &title,
                                           SelectedButtonType selected, bool showCancel,
                                           const KV_String &yesText, const KV_String &noText,
                                           const KV_String &cancelText) {
    KV_AssertText(showCancel || selected != SelectedButton_Cancel,
                  "ShowCancelButton or (InitiallySelectedButton != SelectedButton_Cancel)",
                  YesOrNoSourceFile);
    SetText(text);
    SetTitle(title);
    SetBitmap(PredefinedBitmap_Question);
    if (!yesText.IsEmpty())
        AddButton(yesText, SelectedButton_Yes, false);
    if (!noText.IsEmpty())
        AddButton(noText, SelectedButton_No, false);
    if (showCancel && !cancelText.IsEmpty())
        AddCancelButton(cancelText, SelectedButton_Cancel, false);
    // Comes after the buttons exist. If the selected one was left out for its empty text, the box
    // has no default.
    SetDefaultButton(selected);
}
