/*
 * Answers the Win32 common-dialog calls with dialogs built from the framework's own glyphs. The
 * provider picks a handler by kind: file and font requests go to their own functions, while
 * colour, print and page setup each build a dialog here from the caller's record. Pressing OK runs
 * the dialog's Check, which reads the fields into locals of the handler; these are copied to the
 * answer once the dialog has closed. A cancel arrives as an exception and becomes an unconfirmed
 * answer, though the call itself still returns TRUE.
 */
#include "KVF_CommonDialogs.h"

#include "KVF_CheckBoxGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_FileDialog.h"
#include "KVF_FontDialog.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_StandardDialogBox.h"
#include "KVF_TextEditGlyph.h"
#include "KVF_ValidationFailure.h"
#include "KV_Exception.h"
#include "KV_String.h"
#include "KV_ToString.h"

#include <w32_user_api.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {
// Characters of average width a field shows.
constexpr int32_t FieldColumns = 32;

// A field is the framework's one-line edit, with its selection, caret keys and clipboard: a
// number typed over the one shown replaces it.
using TextFieldGlyph = KVF_TextEditGlyph;

TextFieldGlyph *NewTextField(const KV_String &text) {
    auto *field = new TextFieldGlyph(KVF_TextEditGlyph::LineMode_SingleLine);
    field->SetFixedSize(FieldColumns, 1, KVF_TextEditGlyph::HorizontallyStretchable,
                        KVF_TextEditGlyph::VerticallyFixed);
    field->SetValue(text);
    return field;
}

struct Field {
    KV_String Label;
    KVF_Glyph *Glyph;
};

// A common dialog: labelled fields, OK and Cancel; Run throws the user's cancel.
class CommonDialogBox : public KVF_SimpleDialogBox {
public:
    explicit CommonDialogBox(const KV_String &title) : KVF_SimpleDialogBox(title, ButtonsBelowRight, false) {}

    TextFieldGlyph *AddTextField(const KV_String &label, const KV_String &text) {
        TextFieldGlyph *field = NewTextField(text);
        AddField(field, label);
        return field;
    }
    void AddField(KVF_TextEditGlyph *field, const KV_String &label) {
        AddToClientArea(field, label);
        if (!FirstField)
            FirstField = field;
    }
    KVF_CheckBoxGlyph *AddCheckBox(const KV_String &label, bool checked) {
        auto *box = new KVF_CheckBoxGlyph(label, false,
                                          checked ? KVF_ButtonGlyph::State_Down : KVF_ButtonGlyph::State_Up);
        AddToClientArea(box, KV_String());
        return box;
    }
    // The focus starts in the field that was added first, so the order of the Add calls matters.
    // Check boxes do not count.
    void Init_AddClients() override {
        if (FirstField)
            SetInitiallySelectedControl(FirstField);
    }
    // Checks the fields when OK is pressed; a failure keeps the dialog open.
    std::function<void()> Check;
    void ValidateControls() override {
        KVF_SimpleDialogBox::ValidateControls();
        // Calling an empty std::function would throw, so a dialog without a Check stops after the
        // base class's validation.
        if (!Check)
            return;
        try {
            Check();
        } catch (const KVF_ValidationFailureException &failure) {
            ReportValidationError(failure.GetName(), failure.GetDescription(),
                                  failure.GetInvalidGlyphs().Value(), nullptr);
        }
    }

private:
    KVF_TextEditGlyph *FirstField = nullptr;
};

// Whether the dialog was confirmed; a cancel leaves the answer unconfirmed.
bool Confirmed(CommonDialogBox &dialog) {
    // Only the cancel exception is turned into a result; anything else thrown by Run passes
    // through to the caller.
    try {
        dialog.Run();
        return true;
    } catch (const KV_CancelCurrentOperationException &) {
        return false;
    }
}

// Reads a whole number, both bounds included: with 0 to 255, 255 passes and 256 throws. Call it
// from a Check, where ValidateControls catches the failure and reports it against the field.
int32_t IntegerIn(TextFieldGlyph *field, int32_t low, int32_t high, const char *what) {
    bool error = false;
    const int32_t value = KV_StringSubs::StringToInt32(field->GetText(), error);
    if (error || value < low || value > high)
        throw KVF_ValidationFailureException("Invalid Value",
                                             KV_String(what) + " must be a whole number from " +
                                                 KV_ToString(low) + " to " + KV_ToString(high) + ".",
                                             field);
    return value;
}

BOOL AskColor(const CHOOSECOLORA &cc, W32SI_CommonDialogAnswer *answer) {
    // Without CC_RGBINIT the caller's rgbResult is not read and the fields start at black.
    const COLORREF initial = (cc.Flags & CC_RGBINIT) ? cc.rgbResult : 0;
    CommonDialogBox dialog("Color");
    TextFieldGlyph *red = dialog.AddTextField("&Red (0 to 255):", KV_ToString(int32_t(GetRValue(initial))));
    TextFieldGlyph *green =
        dialog.AddTextField("&Green (0 to 255):", KV_ToString(int32_t(GetGValue(initial))));
    TextFieldGlyph *blue = dialog.AddTextField("&Blue (0 to 255):", KV_ToString(int32_t(GetBValue(initial))));
    COLORREF chosen = 0;
    // The assignment happens only after all three fields have passed, so a bad one leaves the
    // earlier colour in place. The captured locals outlive the dialog's run.
    dialog.Check = [&] {
        chosen = RGB(IntegerIn(red, 0, 255, "Red"), IntegerIn(green, 0, 255, "Green"),
                     IntegerIn(blue, 0, 255, "Blue"));
    };
    answer->confirm = Confirmed(dialog) ? TRUE : FALSE;
    answer->color = chosen;
    return TRUE;
}

BOOL AskPrint(const PRINTDLGA &pd, W32SI_CommonDialogAnswer *answer) {
    CommonDialogBox dialog("Print");
    TextFieldGlyph *copies =
        dialog.AddTextField("Co&pies:", KV_ToString(int32_t(pd.nCopies > 0 ? pd.nCopies : 1)));
    // Stays null when either flag rules the box out, which the answer below has to test for.
    KVF_CheckBoxGlyph *toFile = nullptr;
    if (!(pd.Flags & (PD_DISABLEPRINTTOFILE | PD_HIDEPRINTTOFILE)))
        toFile = dialog.AddCheckBox("Print to &file", (pd.Flags & PD_PRINTTOFILE) != 0);
    int32_t count = 1;
    dialog.Check = [&] { count = IntegerIn(copies, 1, 999, "The number of copies"); };
    answer->confirm = Confirmed(dialog) ? TRUE : FALSE;
    // The dialog has no field for a page range, so the answer is all pages.
    answer->printChoice = PD_ALLPAGES;
    // The cast loses nothing, as count is 1 or a checked value of at most 999.
    answer->copies = static_cast<WORD>(count);
    answer->printToFile = (toFile && toFile->IsChecked()) ? TRUE : FALSE;
    return TRUE;
}

// The unit a person types margins in, and how many of the record's units make one: the record
// holds thousandths of an inch or hundredths of a millimetre, as its flag says, and keeps them.
struct MarginUnit {
    const char *Name;
    int32_t RecordUnitsPerUnit;
    // The upper limit in the typed unit, not the record's: 2540 mm and 100 in are the same length.
    double Largest;
};

BOOL AskPageSetup(const PAGESETUPDLGA &psd, W32SI_CommonDialogAnswer *answer) {
    const MarginUnit unit = (psd.Flags & PSD_INHUNDREDTHSOFMILLIMETERS) ? MarginUnit{"mm", 100, 2540}
                                                                        : MarginUnit{"in", 1000, 100};
    // One inch in the record's units, the margin on each side when the caller supplies none.
    const LONG inch = (psd.Flags & PSD_INHUNDREDTHSOFMILLIMETERS) ? 2540 : 1000;
    const RECT m = (psd.Flags & PSD_MARGINS) ? psd.rtMargin : RECT{inch, inch, inch, inch};
    CommonDialogBox dialog("Page Setup");
    const auto margin = [&](const char *side, LONG stored) {
        auto *field = new KVF_FloatInputGlyph(0, 6, 0, unit.Largest, 0);
        // Dividing as double keeps the fraction: 1250 thousandths show as 1.25 in, 2540 hundredths
        // as 25.4 mm.
        field->LoadStoredValue(double(stored) / unit.RecordUnitsPerUnit);
        dialog.AddField(field, KV_String(side) + " (" + unit.Name + "):");
        return field;
    };
    KVF_FloatInputGlyph *left = margin("&Left", m.left);
    KVF_FloatInputGlyph *top = margin("&Top", m.top);
    KVF_FloatInputGlyph *right = margin("&Right", m.right);
    KVF_FloatInputGlyph *bottom = margin("&Bottom", m.bottom);
    // Starts as the margins shown, so a cancel hands those back.
    RECT chosen = m;
    dialog.Check = [&] {
        const auto stored = [&](const KVF_FloatInputGlyph *field) {
            // Rounds because a product can fall just short of the whole number: 0.29 * 100 is
            // slightly under 29 in a double, and truncation would store 28.
            return LONG(std::lround(field->GetValue() * unit.RecordUnitsPerUnit));
        };
        chosen = RECT{stored(left), stored(top), stored(right), stored(bottom)};
    };
    answer->confirm = Confirmed(dialog) ? TRUE : FALSE;
    answer->setMargins = TRUE;
    answer->margins = chosen;
    return TRUE;
}
} // namespace

// The record is cast without a check, so it must be the structure that belongs to the kind.
BOOL KVF_CommonDialogProvider(int kind, const void *record, W32SI_CommonDialogAnswer *answer) {
    if (!record || !answer)
        return FALSE;
    switch (kind) {
    case W32SI_DIALOG_OPENFILE:
    case W32SI_DIALOG_SAVEFILE:
        return KVF_AskFileName(kind, *static_cast<const OPENFILENAMEA *>(record), answer);
    case W32SI_DIALOG_CHOOSECOLOR:
        return AskColor(*static_cast<const CHOOSECOLORA *>(record), answer);
    case W32SI_DIALOG_CHOOSEFONT:
        return KVF_AskFont(*static_cast<const CHOOSEFONTA *>(record), answer);
    case W32SI_DIALOG_PRINT:
        return AskPrint(*static_cast<const PRINTDLGA *>(record), answer);
    case W32SI_DIALOG_PAGESETUP:
        return AskPageSetup(*static_cast<const PAGESETUPDLGA *>(record), answer);
    default:
        return FALSE;
    }
}

void KVF_InstallCommonDialogs() {
    W32SI_SetCommonDialogProvider(&KVF_CommonDialogProvider);
}

void KVF_InstallCommonDialogsForDisplay() {
    // The backend's name is read once, at this call; a later change of backend does not alter what
    // was installed.
    if (std::strcmp(W32SI_GetDisplayBackendName(), "headless") != 0)
        KVF_InstallCommonDialogs();
}
