#include "KVF_CommonDialogs.h"

#include "KVF_Canvas.h"
#include "KVF_CheckBoxGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_ControlGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"
#include "KVF_StandardDialogBox.h"
#include "KVF_ValidationFailure.h"
#include "KV_Exception.h"
#include "KV_FileName.h"
#include "KV_FileUtils.h"
#include "KV_String.h"
#include "KV_ToString.h"

#include <w32_user_api.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {
constexpr char Key_Backspace = 8;
constexpr char Key_FirstPrintable = 32;
constexpr char Key_LastPrintable = 126;
// Characters of average width a field shows.
constexpr int32_t FieldColumns = 32;

// A one-line text field: typed characters go to its end, Backspace takes the last one away.
class TextFieldGlyph : public KVF_ControlGlyph {
public:
    explicit TextFieldGlyph(const KV_String &text) : Text(text) { SetShowFocusWithBorder(true); }

    const KV_String &GetText() const { return Text; }

    void UpdateMyDesiredSize() override {
        KVR_DeviceContext dc = KVF_GetMetricDC();
        const KVR_ConcreteFont &font = KVF_GetFontMetric(KVF_FontMetric_Control);
        const KV_Point<int32_t> sample = font.GetSize(KV_String('x', FieldColumns), dc.GetDC());
        const KVF_Point border = KVF_Canvas::GetBorderThickness(GetBorder());
        const KVF_Point margin = KVF_GetSizeMetric(KVF_SizeMetric_Space2);
        const int32_t w = sample.x + 2 * (border.x + margin.x), h = sample.y + 2 * (border.y + margin.y);
        DesiredSize.SetHorizontal(w, w / 2, GlyphSizeRequest::StretchableSize);
        DesiredSize.SetVerticallyRigid(h);
    }

    void DrawSelf(KVF_Canvas &canvas) override {
        const KVF_Rectangle r = GetBorderRect();
        canvas.Fill(r, KVF_GetColorMetric(KVF_ColorMetric_ControlBackground));
        DrawBorder(canvas, r);
        const KVF_Point border = KVF_Canvas::GetBorderThickness(GetBorder());
        const KVF_Point margin = KVF_GetSizeMetric(KVF_SizeMetric_Space2);
        KVF_Rectangle inner = r;
        inner.Inset(KVF_Point(border.x + margin.x, border.y + margin.y));
        canvas.SetFont(KVF_GetFontMetric(KVF_FontMetric_Control));
        canvas.SetTextColor(KVF_GetColorMetric(KVF_ColorMetric_ControlText));
        canvas.SetDrawMode(KVF_Canvas::DrawMode_Transparent);
        canvas.Draw(Text, inner, KVF_Canvas::HJustify_Left, KVF_Canvas::VJustify_Center);
        canvas.SetDrawMode(KVF_Canvas::DrawMode_Opaque);
        if (canvas.IsOnFocusPath()) {
            // The insertion point after the last character.
            KVR_DeviceContext dc = KVF_GetMetricDC();
            const int32_t x = inner.x + KVF_GetFontMetric(KVF_FontMetric_Control).GetSize(Text, dc.GetDC()).x;
            canvas.SetPenColor(KVF_GetColorMetric(KVF_ColorMetric_ControlText));
            canvas.DrawLine(x, inner.y, x, inner.y + inner.height);
        }
    }

    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override {
        if (secondTry || !IsOnFocusPath() || !IsEnabled() || message.Control || message.Alt)
            return;
        if (message.Key == Key_Backspace) {
            if (!Text.IsEmpty())
                Text = Text.Left(Text.GetLength() - 1);
        } else if (message.Key >= Key_FirstPrintable && message.Key <= Key_LastPrintable) {
            Text += message.Key;
        } else {
            return;
        }
        message.SetHandled();
        QueueVisualStateUpdate();
    }

    void HandleKeyboardInitiatedDialogFocusGain() override { QueueVisualStateUpdate(); }

private:
    KV_String Text;
};

struct Field {
    KV_String Label;
    KVF_Glyph *Glyph;
};

// A common dialog: labelled fields, OK and Cancel; Run throws the user's cancel.
class CommonDialogBox : public KVF_SimpleDialogBox {
public:
    explicit CommonDialogBox(const KV_String &title) : KVF_SimpleDialogBox(title, ButtonsBelowRight, false) {}

    TextFieldGlyph *AddTextField(const KV_String &label, const KV_String &text) {
        auto *field = new TextFieldGlyph(text);
        AddToClientArea(field, label);
        if (!FirstField)
            FirstField = field;
        return field;
    }
    KVF_CheckBoxGlyph *AddCheckBox(const KV_String &label, bool checked) {
        auto *box = new KVF_CheckBoxGlyph(label, false,
                                          checked ? KVF_ButtonGlyph::State_Down : KVF_ButtonGlyph::State_Up);
        AddToClientArea(box, KV_String());
        return box;
    }
    void Init_AddClients() override {
        if (FirstField)
            SetInitiallySelectedControl(FirstField);
    }
    // Checks the fields when OK is pressed; a failure keeps the dialog open.
    std::function<void()> Check;
    void ValidateControls() override {
        KVF_SimpleDialogBox::ValidateControls();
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
    TextFieldGlyph *FirstField = nullptr;
};

// Whether the dialog was confirmed; a cancel leaves the answer unconfirmed.
bool Confirmed(CommonDialogBox &dialog) {
    try {
        dialog.Run();
        return true;
    } catch (const KV_CancelCurrentOperationException &) {
        return false;
    }
}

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

// The answer's file name lives here until the provider is asked again.
std::string &AnsweredFileName() {
    static std::string name;
    return name;
}

BOOL AskFileName(int kind, const OPENFILENAMEA &ofn, W32SI_CommonDialogAnswer *answer) {
    const bool save = kind == W32SI_DIALOG_SAVEFILE;
    const KV_String title =
        ofn.lpstrTitle && *ofn.lpstrTitle ? KV_String(ofn.lpstrTitle) : KV_String(save ? "Save As" : "Open");
    const KV_String folder = ofn.lpstrInitialDir ? KV_String(ofn.lpstrInitialDir) : KV_String();
    const KV_String initial = ofn.lpstrFile ? KV_String(ofn.lpstrFile) : KV_String();
    CommonDialogBox dialog(title);
    TextFieldGlyph *name = dialog.AddTextField("File &name:", initial);
    if (!folder.IsEmpty())
        dialog.AddToClientArea(new KVF_SimpleBreakingTextDisplayGlyph("In " + folder), KV_String());
    auto fullName = [&] {
        const KV_String text = name->GetText();
        const bool absolute = !text.IsEmpty() && (text.GetFirstChar() == '/' || text.GetFirstChar() == '\\');
        if (absolute || folder.IsEmpty())
            return text;
        const char last = folder.GetLastChar();
        return (last == '/' || last == '\\') ? folder + text : folder + "/" + text;
    };
    dialog.Check = [&] {
        if (name->GetText().IsEmpty())
            throw KVF_ValidationFailureException("No File Name", "Type the name of a file.", name);
        if ((ofn.Flags & OFN_FILEMUSTEXIST) && !KV_FileUtils::FileExists(KV_FileName(fullName())))
            throw KVF_ValidationFailureException("File Not Found",
                                                 "The file '" + fullName() + "' does not exist.", name);
    };
    answer->confirm = Confirmed(dialog) ? TRUE : FALSE;
    if (answer->confirm) {
        AnsweredFileName() = fullName().GetCharPtr();
        answer->fileName = AnsweredFileName().c_str();
    }
    return TRUE;
}

BOOL AskColor(const CHOOSECOLORA &cc, W32SI_CommonDialogAnswer *answer) {
    const COLORREF initial = (cc.Flags & CC_RGBINIT) ? cc.rgbResult : 0;
    CommonDialogBox dialog("Color");
    TextFieldGlyph *red = dialog.AddTextField("&Red (0 to 255):", KV_ToString(int32_t(GetRValue(initial))));
    TextFieldGlyph *green =
        dialog.AddTextField("&Green (0 to 255):", KV_ToString(int32_t(GetGValue(initial))));
    TextFieldGlyph *blue = dialog.AddTextField("&Blue (0 to 255):", KV_ToString(int32_t(GetBValue(initial))));
    COLORREF chosen = 0;
    dialog.Check = [&] {
        chosen = RGB(IntegerIn(red, 0, 255, "Red"), IntegerIn(green, 0, 255, "Green"),
                     IntegerIn(blue, 0, 255, "Blue"));
    };
    answer->confirm = Confirmed(dialog) ? TRUE : FALSE;
    answer->color = chosen;
    return TRUE;
}

BOOL AskFont(const CHOOSEFONTA &cf, W32SI_CommonDialogAnswer *answer) {
    LOGFONTA font{};
    if ((cf.Flags & CF_INITTOLOGFONTSTRUCT) && cf.lpLogFont)
        font = *cf.lpLogFont;
    const int32_t initialPoints = cf.iPointSize > 0 ? cf.iPointSize / 10 : 12;
    CommonDialogBox dialog("Font");
    TextFieldGlyph *face =
        dialog.AddTextField("&Font:", font.lfFaceName[0] ? KV_String(font.lfFaceName) : "Arial");
    TextFieldGlyph *size = dialog.AddTextField("&Size (points):", KV_ToString(initialPoints));
    KVF_CheckBoxGlyph *bold = dialog.AddCheckBox("&Bold", font.lfWeight >= 700);
    KVF_CheckBoxGlyph *italic = dialog.AddCheckBox("&Italic", font.lfItalic != 0);
    int32_t points = initialPoints;
    dialog.Check = [&] {
        if (face->GetText().IsEmpty() || face->GetText().GetLength() >= LF_FACESIZE)
            throw KVF_ValidationFailureException(
                "Invalid Font Name",
                "Type a font name of 1 to " + KV_ToString(int32_t(LF_FACESIZE - 1)) + " characters.", face);
        points = IntegerIn(size, 1, 1638, "The size");
    };
    answer->confirm = Confirmed(dialog) ? TRUE : FALSE;
    if (answer->confirm) {
        answer->font = font;
        std::memset(answer->font.lfFaceName, 0, sizeof answer->font.lfFaceName);
        std::memcpy(answer->font.lfFaceName, face->GetText().GetCharPtr(),
                    size_t(face->GetText().GetLength()));
        answer->font.lfHeight = -(points * KVF_GetPseudoPixelScalingFactors().Y.DotsPerInch + 36) / 72;
        answer->font.lfWeight = bold->IsChecked() ? 700 : 400;
        answer->font.lfItalic = italic->IsChecked() ? 1 : 0;
        answer->pointSize = points * 10;
        answer->fontColor = cf.rgbColors;
    }
    return TRUE;
}

BOOL AskPrint(const PRINTDLGA &pd, W32SI_CommonDialogAnswer *answer) {
    CommonDialogBox dialog("Print");
    TextFieldGlyph *copies =
        dialog.AddTextField("&Copies:", KV_ToString(int32_t(pd.nCopies > 0 ? pd.nCopies : 1)));
    KVF_CheckBoxGlyph *toFile = nullptr;
    if (!(pd.Flags & (PD_DISABLEPRINTTOFILE | PD_HIDEPRINTTOFILE)))
        toFile = dialog.AddCheckBox("Print to &file", (pd.Flags & PD_PRINTTOFILE) != 0);
    int32_t count = 1;
    dialog.Check = [&] { count = IntegerIn(copies, 1, 999, "The number of copies"); };
    answer->confirm = Confirmed(dialog) ? TRUE : FALSE;
    answer->printChoice = PD_ALLPAGES;
    answer->copies = static_cast<WORD>(count);
    answer->printToFile = (toFile && toFile->IsChecked()) ? TRUE : FALSE;
    return TRUE;
}

BOOL AskPageSetup(const PAGESETUPDLGA &psd, W32SI_CommonDialogAnswer *answer) {
    const bool millimetres = (psd.Flags & PSD_INHUNDREDTHSOFMILLIMETERS) != 0;
    const KV_String unit = millimetres ? " (0.01 mm):" : " (0.001 in):";
    const LONG inch = millimetres ? 2540 : 1000;
    const RECT m = (psd.Flags & PSD_MARGINS) ? psd.rtMargin : RECT{inch, inch, inch, inch};
    CommonDialogBox dialog("Page Setup");
    TextFieldGlyph *left = dialog.AddTextField("&Left" + unit, KV_ToString(int32_t(m.left)));
    TextFieldGlyph *top = dialog.AddTextField("&Top" + unit, KV_ToString(int32_t(m.top)));
    TextFieldGlyph *right = dialog.AddTextField("&Right" + unit, KV_ToString(int32_t(m.right)));
    TextFieldGlyph *bottom = dialog.AddTextField("&Bottom" + unit, KV_ToString(int32_t(m.bottom)));
    RECT chosen = m;
    dialog.Check = [&] {
        const int32_t limit = 100 * inch;
        chosen = RECT{
            IntegerIn(left, 0, limit, "The left margin"), IntegerIn(top, 0, limit, "The top margin"),
            IntegerIn(right, 0, limit, "The right margin"), IntegerIn(bottom, 0, limit, "The bottom margin")};
    };
    answer->confirm = Confirmed(dialog) ? TRUE : FALSE;
    answer->setMargins = TRUE;
    answer->margins = chosen;
    return TRUE;
}
} // namespace

BOOL KVF_CommonDialogProvider(int kind, const void *record, W32SI_CommonDialogAnswer *answer) {
    if (!record || !answer)
        return FALSE;
    switch (kind) {
    case W32SI_DIALOG_OPENFILE:
    case W32SI_DIALOG_SAVEFILE:
        return AskFileName(kind, *static_cast<const OPENFILENAMEA *>(record), answer);
    case W32SI_DIALOG_CHOOSECOLOR:
        return AskColor(*static_cast<const CHOOSECOLORA *>(record), answer);
    case W32SI_DIALOG_CHOOSEFONT:
        return AskFont(*static_cast<const CHOOSEFONTA *>(record), answer);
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
    if (std::strcmp(W32SI_GetDisplayBackendName(), "headless") != 0)
        KVF_InstallCommonDialogs();
}
