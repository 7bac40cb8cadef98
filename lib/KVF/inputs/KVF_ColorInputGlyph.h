#pragma once
// KVF_ColorDisplayGlyph shows one colour as a small framed swatch followed by the colour's name,
// always the same size whatever the name. KVF_ColorInputGlyph is the colour chooser: a colour
// display with an arrow button that opens a list of the framework's named colours, each with its
// swatch, and, unless switched off, the entries that keep the current colour or open the colour
// query dialog for a custom one. Without opening the list the user steps through the named
// colours with Up, Down and the wheel, jumps to the next one by its first letter, and copies and
// pastes colours as text ("#rrggbb" out; a name, "#rgb", "#rrggbb" or "r,g,b" in). Every change
// the user makes ends in one KVF_ColorInputChangeNotificationMessage.

#include "KVF_Canvas.h"
#include "KVF_DropdownControlGlyph.h"
#include "KVF_Glyph.h"
#include "KVF_ListGlyphElements.h"
#include "KVR_Bitmap.h"
#include "KVR_Color.h"
#include "KV_Iterator.h"
#include "KV_String.h"

#include <cstdint>

class KVF_ListGlyph;

class KVF_ColorDisplayGlyph : public KVF_DrawableGlyph {
public:
    explicit KVF_ColorDisplayGlyph(const KVR_Color &color);
    ~KVF_ColorDisplayGlyph() override;

    const KVR_Color &GetValue() const { return Color; }
    const KVR_Color &GetColor() const { return Color; }
    // Both redraw; the size stays.
    void SetValue(const KVR_Color &color);
    void SetColor(const KVR_Color &color) { SetValue(color); }
    void SetBorder(KVF_Canvas::BorderType border) { Border = border; }
    KVF_Canvas::BorderType GetBorder() const { return Border; }
    // Name-only mode shows the name of a named colour and nothing for any other, without swatch.
    void SetNameOnlyMode(bool nameOnly) { NameOnly = nameOnly; }
    bool GetNameOnlyMode() const { return NameOnly; }

    // Sizing and drawing read the same three values.
    KVF_Point Cust_GetBorderMarginThickness() const;
    KVF_Coordinate Cust_GetColorAreaWidth() const;
    KVF_Coordinate Cust_GetColorAreaTextMarginWidth() const;

    void DrawSelf(KVF_Canvas &canvas) override;
    void UpdateMyDesiredSize() override;

private:
    KVR_Color Color;
    KVF_Canvas::BorderType Border = KVF_Canvas::Border_Sunken;
    bool NameOnly = false;
};

// One row of the colour list: a 16 x 16 swatch framed in the button-text colour, then the name.
class ColorListGlyphElement : public KVF_BitmapAndStringListGlyphElement {
public:
    explicit ColorListGlyphElement(const KVR_NamedColorInfoType &info);
    ~ColorListGlyphElement() override;

    KV_String GetText() const override { return Name; }
    KVR_Bitmap GetBitmap(const KVF_ListGlyphElementDrawState *) const override { return Swatch; }
    const KVR_Color &GetColor() const { return Color; }

    // The swatch's side in pixels.
    static constexpr int32_t SwatchSize = 16;

private:
    KV_String Name;
    KVR_Color Color;
    KVR_Bitmap Swatch;
};

class KVF_ColorInputGlyph : public KVF_DropdownControlGlyph {
public:
    enum ScrollOperationType : int32_t {
        ScrollOperation_Next = 0,
        ScrollOperation_Previous = 1,
    };
    // The names of the list's two leading entries while custom colours are allowed.
    static const char *const CurrentColorEntryName;
    static const char *const CustomColorEntryName;

    explicit KVF_ColorInputGlyph(const KVR_Color &color);
    ~KVF_ColorInputGlyph() override;

    KVR_Color GetValue() const { return GetColorDisplayGlyph()->GetColor(); }
    KVR_Color GetColor() const { return GetValue(); }
    // Program code: no notification.
    void SetValue(const KVR_Color &color);
    void SetColor(const KVR_Color &color) { SetValue(color); }
    KVF_ColorDisplayGlyph *GetColorDisplayGlyph();
    const KVF_ColorDisplayGlyph *GetColorDisplayGlyph() const;

    void SetAllowCustomColors(bool allow);
    bool GetAllowCustomColors() const { return AllowCustomColors; }

    void HandleMouseWheel(KVF_WheelMouseMessage &message, bool secondTry) override;
    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override;
    void HandleKeyUp(KVF_UpKeyMessage &message, bool secondTry) override;
    void CancelDropdown(CancelDropdownMethodType method) override;
    void DispatchControlChangeNotification() override;
    DropdownNotificationResponseType GetDropdownNotificationResponse(KVF_NotificationMessage &message,
                                                                     bool secondTry) override;
    KVF_Glyph *CreateDropdownGlyphTree() override { return CreateLoadedDropdownList(); }
    void UpdateValueFromDropdown() override;
    void SaveValue() override;
    void RestoreValue() override;
    bool CurrentValueEqualToSavedValue() override;
    bool Cust_DropDownOnPermanentGlyphClick() const override { return !AllowCustomColors; }
    bool Cust_ForwardGridMouseClicksToControl() const override { return AllowCustomColors; }
    bool Cust_CustomRespondToPermanentGlyphClick() override;

    // The list's entries in order: with custom colours the current colour and "Custom color",
    // then every named colour.
    virtual KV_ReadOnlyIterator<KVR_NamedColorInfoType> GetElementIterator() const;
    virtual KVF_ListGlyph *CreateLoadedDropdownList();

    // Runs the colour query on the current colour; OK and Cancel both end in one notification.
    void RunChooseCustomColorDialogBox();
    void ScrollSelection(ScrollOperationType operation);
    void Copy() const;
    // Takes a colour description from the clipboard; any other text is ignored.
    void Paste();

private:
    // A letter or digit picks the next named colour after the current one that starts with it.
    void SelectByFirstLetter(char key);
    // The open list's focus element as a colour row, or null.
    ColorListGlyphElement *GetOpenListFocusElement() const;
    bool IsLetterSelectionKey(const KVF_KeyMessage &message, bool secondTry) const;

    KVR_Color SavedColor;
    // Owned by the dropdown's tree; null while closed.
    KVF_ListGlyph *OpenList = nullptr;
    bool AllowCustomColors = true;
};

class KVF_ColorInputChangeNotificationMessage : public KVF_ControlChangeNotificationMessage {
public:
    explicit KVF_ColorInputChangeNotificationMessage(KVF_ColorInputGlyph *input)
        : KVF_ControlChangeNotificationMessage(input) {}
    ~KVF_ColorInputChangeNotificationMessage() override;
    KVF_ColorInputGlyph *GetColorInputGlyph() const;
};
