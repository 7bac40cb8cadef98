#pragma once
// Hyperlinks: underlined text in the hyperlink colour that acts when clicked or activated from the
// keyboard (Space or Enter, at the release), with a pointing hand over it. KVF_HyperlinkGlyph is
// the control; what following the link does is its subclasses' business: URL_LinkGlyph opens a
// web or mail address with the desktop's opener, KVF_CallbackHyperlinkGlyph calls a functor.

#include "KVF_ControlGlyph.h"
#include "KVR_Color.h"
#include "KVR_ConcreteFont.h"
#include "KV_Functor.h"
#include "KV_String.h"

class KVF_HyperlinkGlyph : public KVF_ControlGlyph {
public:
    explicit KVF_HyperlinkGlyph(const KV_String &text);
    ~KVF_HyperlinkGlyph() override;

    void DrawSelf(KVF_Canvas &canvas) override;
    void UpdateMyDesiredSize() override;
    void HandleMouseLeftUp(KVF_LeftUpMouseMessage &message, bool secondTry) override;
    void HandleMouseSetCursor(KVF_SetCursorMouseMessage &message, bool secondTry) override;
    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override;
    void HandleKeyUp(KVF_UpKeyMessage &message, bool secondTry) override;

    virtual void FollowLink() const = 0;
    virtual bool Cust_UnderlineLink() const { return true; }
    virtual KVR_Color Cust_GetBackgroundColor() const;
    virtual KVR_Color Cust_GetDrawingColor() const;
    virtual const KVR_ConcreteFont &Cust_GetFont() const;

    const KV_String &GetText() const { return Text; }

private:
    KV_String Text;
};

// Opens its address with the program the desktop associates with it.
class URL_LinkGlyph : public KVF_HyperlinkGlyph {
public:
    // An empty URL is made from the text: the text itself when it has a colon, a mail address
    // when it has an at sign, otherwise a web address.
    URL_LinkGlyph(const KV_String &text, const KV_String &url);
    ~URL_LinkGlyph() override;
    void FollowLink() const override;
    const KV_String &GetURL() const { return URL; }

    static KV_String MakeURLFromText(const KV_String &text);

private:
    KV_String URL;
};

class KVF_CallbackHyperlinkGlyph : public KVF_HyperlinkGlyph {
public:
    // The functor must not be empty.
    KVF_CallbackHyperlinkGlyph(const KV_String &text, const KV_Functor<void> &callback);
    ~KVF_CallbackHyperlinkGlyph() override;
    void FollowLink() const override;

private:
    KV_Functor<void> Callback;
};
