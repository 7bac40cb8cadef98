#pragma once
// The modal message dialogs through which the programs tell or ask the user something: a picture
// (question, information, warning or error), a text that wraps, and a row of buttons the caller
// chooses. KVF_SimpleMessageDialogBox is the general form; the message (OK, optionally Cancel),
// error (pointing at the controls in error), confirmation and yes-or-no dialogs fill it in.
// Escape and the title bar's close are the user's cancel.

#include "KVF_SimpleBreakingTextDisplayGlyph.h"
#include "KVR_Bitmap.h"
#include "KV_Exception.h"
#include "KV_Iterator.h"
#include "KV_List.h"
#include "KV_Rectangle.h"
#include "KV_String.h"

#include <functional>
#include <memory>

class KVF_ButtonGlyph;
class KVF_Glyph;
class KVF_SimpleMessageDialogBoxImp;

class KVF_SimpleMessageDialogBox {
public:
    enum PredefinedBitmapType : int32_t {
        PredefinedBitmap_Question = 0,
        PredefinedBitmap_Information = 1,
        PredefinedBitmap_Warning = 2,
        PredefinedBitmap_Error = 3,
    };

    KVF_SimpleMessageDialogBox();
    virtual ~KVF_SimpleMessageDialogBox();
    KVF_SimpleMessageDialogBox(const KVF_SimpleMessageDialogBox &) = delete;
    KVF_SimpleMessageDialogBox &operator=(const KVF_SimpleMessageDialogBox &) = delete;

    void SetText(const KV_String &text);
    void SetTitle(const KV_String &title);
    const KV_String &GetTitle() const;
    const KV_String &GetText() const;
    void SetBitmap(PredefinedBitmapType type);
    void SetBitmap(const KVR_TransparentBitmap &bitmap);
    void SetBitmap(const KV_String &resourceName);
    void AddButton(const KV_String &text, int32_t id, bool isDefault);
    void AddCancelButton(const KV_String &text, int32_t id, bool isDefault);
    void SetDefaultButton(int32_t id);
    void AddPreciousArea(const KV_Rectangle<int32_t> &area);
    void ResetPreciousAreas();
    void SetLineBreakMode(KVF_SimpleBreakingTextDisplayGlyph::LineBreakModeType mode);
    void AddHelpTopics(const KV_String &topics);
    // A glyph below the text, made afresh for each run of the dialog: a sample of what the text
    // speaks of.
    void SetGlyphBelowText(std::function<KVF_Glyph *()> make);
    // What becomes of a character typed in the box that none of its buttons takes: by default
    // nothing. A handler that answers true for it closes the box, with no button pressed, and the
    // character goes on to the window that had the focus before the box opened, as typed there; so
    // a notice that opens while the user types loses none of the letters typed after it. Such a
    // box takes its buttons' mnemonics with Alt only: a letter typed alone is the handler's.
    // Enter, Escape and Space on the focused button keep their meaning.
    void SetUnusedCharacterHandler(std::function<bool(char character)> handler);

    // Modal; a cancel throws the user's cancel.
    virtual void Run();
    // The id of the button pressed, or -1.
    int32_t GetButtonPressed() const;

private:
    std::unique_ptr<KVF_SimpleMessageDialogBoxImp> Imp;
};

class KVF_MessageDialogBox : public KVF_SimpleMessageDialogBox {
public:
    enum SelectedButtonType : int32_t { SelectedButton_OK = 0, SelectedButton_Cancel = 1 };
    // An empty title shows the application's name.
    KVF_MessageDialogBox(const KV_String &text, const KV_String &title, PredefinedBitmapType bitmap,
                         SelectedButtonType selected, bool showCancel);
};

void KVF_DisplayMessage(const KV_String &text, const KV_String &title,
                        KVF_SimpleMessageDialogBox::PredefinedBitmapType bitmap);

// An error that points at the glyphs in error: they are tinted red and kept clear of while the
// message shows, and the first gets the focus afterwards. Its title is the application's name,
// ": " and the given title. Running it swallows the user's cancel.
class KVF_ErrorMessageDialogBox : public KVF_MessageDialogBox {
public:
    KVF_ErrorMessageDialogBox(const KV_String &title, const KV_String &text, KVF_Glyph *invalid,
                              PredefinedBitmapType bitmap, SelectedButtonType selected);
    KVF_ErrorMessageDialogBox(const KV_Exception &exception, KVF_Glyph *invalid, PredefinedBitmapType bitmap,
                              SelectedButtonType selected);

    void SetInvalidGlyph(KVF_Glyph *glyph);
    void AddInvalidGlyph(KVF_Glyph *glyph);
    void SetInvalidGlyphs(KV_ReadOnlyIterator<KVF_Glyph *> glyphs);
    void Run() override;

private:
    KV_List<KVF_Glyph *> InvalidGlyphs;
};

// Validates the tree; a validation failure (KVF_ValidationFailure.h) is shown in an error dialog
// pointing at the glyphs in error and becomes the user's cancel.
void KVF_InsureValidated(KVF_Glyph *glyph);

// Confirms an action (its button, default) or cancels; an empty title is the action and "?".
class KVF_ConfirmationDialogBox : public KVF_SimpleMessageDialogBox {
public:
    KVF_ConfirmationDialogBox(const KV_String &action, const KV_String &text, const KV_String &title);
};

// Returns when the user confirms; throws the user's cancel otherwise.
void KVF_ConfirmAction(const KV_String &action, const KV_String &text, const KV_String &title);

class KVF_YesOrNoDialogBox : public KVF_SimpleMessageDialogBox {
public:
    enum SelectedButtonType : int32_t {
        SelectedButton_Yes = 0,
        SelectedButton_No = 1,
        SelectedButton_Cancel = 2
    };
    // A button whose text is empty is left out.
    KVF_YesOrNoDialogBox(const KV_String &text, const KV_String &title, SelectedButtonType selected,
                         bool showCancel, const KV_String &yesText, const KV_String &noText,
                         const KV_String &cancelText);
    int32_t GetSelectedButton() const { return GetButtonPressed(); }
    bool AnswerWasYes() const { return GetButtonPressed() == SelectedButton_Yes; }
    bool AnswerWasNo() const { return GetButtonPressed() == SelectedButton_No; }
};
