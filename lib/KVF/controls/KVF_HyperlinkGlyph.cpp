#include "KVF_HyperlinkGlyph.h"

#include "KVF_Canvas.h"
#include "KVF_Message.h"
#include "KVF_Metrics.h"
#include "KVR_Cursor.h"
#include "KV_Assert.h"
#include "KV_URI.h"

#include <algorithm>

namespace {
constexpr const char *SourceFile = "lib/KVF/KVF_HyperlinkGlyph";

constexpr char SpaceKey = 32, EnterKey = 13;

bool IsActivationKey(char key) {
    return key == SpaceKey || key == EnterKey;
}
} // namespace

// ---- the control ------------------------------------------------------------------------------

KVF_HyperlinkGlyph::KVF_HyperlinkGlyph(const KV_String &text) : Text(text) {}

KVF_HyperlinkGlyph::~KVF_HyperlinkGlyph() = default;

KVR_Color KVF_HyperlinkGlyph::Cust_GetBackgroundColor() const {
    return KVF_GetColorMetric(KVF_ColorMetric_HyperlinkBackground);
}

KVR_Color KVF_HyperlinkGlyph::Cust_GetDrawingColor() const {
    return KVF_GetColorMetric(KVF_ColorMetric_Hyperlink);
}

const KVR_ConcreteFont &KVF_HyperlinkGlyph::Cust_GetFont() const {
    return KVF_GetFontMetric(KVF_FontMetric_Label);
}

void KVF_HyperlinkGlyph::UpdateMyDesiredSize() {
    // An empty link still takes the room of one blank, so that it can be seen and clicked.
    const KVR_DeviceContext dc = KVF_GetMetricDC();
    const KVF_Point text = Cust_GetFont().GetSize(Text.IsEmpty() ? KV_String(" ") : Text, dc.GetDC());
    const KVF_Point size(text.x + 2, text.y + 2 + (Cust_UnderlineLink() ? 1 : 0));
    DesiredSize.SetHorizontallyRigid(size.x);
    DesiredSize.SetVerticallyRigid(size.y);
}

void KVF_HyperlinkGlyph::DrawSelf(KVF_Canvas &canvas) {
    const KVR_Color drawing = Cust_GetDrawingColor();
    const KVR_Color background = Cust_GetBackgroundColor();
    canvas.SetFont(Cust_GetFont());
    canvas.SetTextColor(drawing);
    canvas.SetBackgroundColor(background);
    const KVF_Rectangle border = GetBorderRect();
    canvas.Fill(border, background);
    canvas.SetDrawMode(KVF_Canvas::DrawMode_Transparent);
    const KVF_Rectangle inside(border.x + 1, border.y + 1, std::max(0, border.width - 2),
                               std::max(0, border.height - 2));
    if (IsEnabled())
        canvas.Draw(Text, inside, KVF_Canvas::HJustify_Left, KVF_Canvas::VJustify_Top);
    else
        canvas.DrawDisabled(Text, inside, KVF_Canvas::HJustify_Left, KVF_Canvas::VJustify_Top);
    canvas.SetDrawMode(KVF_Canvas::DrawMode_Opaque);
    if (canvas.IsOnFocusPath())
        canvas.DrawFocusIndicator(border);
    if (Cust_UnderlineLink() && IsEnabled()) {
        const int32_t y = std::max(0, BoundingBox.height - 2);
        canvas.SetPenColor(drawing);
        canvas.SetLineStyle(KVF_Canvas::LineStyle_Solid);
        canvas.DrawLine(0, y, BoundingBox.width, y);
    }
}

void KVF_HyperlinkGlyph::HandleMouseLeftUp(KVF_LeftUpMouseMessage &message, bool secondTry) {
    if (!IsEnabled() || message.IsHandled()) {
        KVF_ControlGlyph::HandleMouseLeftUp(message, secondTry);
        return;
    }
    message.SetHandled();
    FollowLink();
}

void KVF_HyperlinkGlyph::HandleMouseSetCursor(KVF_SetCursorMouseMessage &message, bool) {
    KVR_Cursor::SetCursor(KVF_GetCursorMetric(KVF_CursorMetric_PointingHand));
    message.SetHandled();
}

void KVF_HyperlinkGlyph::HandleKey(KVF_DownKeyMessage &message, bool secondTry) {
    if (IsEnabled() && IsActivationKey(message.Key)) {
        message.SetHandled();
        return;
    }
    KVF_ControlGlyph::HandleKey(message, secondTry);
}

void KVF_HyperlinkGlyph::HandleKeyUp(KVF_UpKeyMessage &message, bool secondTry) {
    if (IsEnabled() && IsActivationKey(message.Key)) {
        message.SetHandled();
        FollowLink();
        return;
    }
    KVF_ControlGlyph::HandleKeyUp(message, secondTry);
}

// ---- links to addresses -----------------------------------------------------------------------

URL_LinkGlyph::URL_LinkGlyph(const KV_String &text, const KV_String &url)
    : KVF_HyperlinkGlyph(text), URL(url.IsEmpty() ? MakeURLFromText(text) : url) {}

URL_LinkGlyph::~URL_LinkGlyph() = default;

KV_String URL_LinkGlyph::MakeURLFromText(const KV_String &text) {
    if (text.FindIndexOfFirstOccurrence(':') != KV_NoMatch)
        return text;
    if (text.FindIndexOfFirstOccurrence('@') != KV_NoMatch)
        return "mailto:" + text;
    if (text.BeginsWith("//"))
        return "http:" + text;
    return "http://" + text;
}

void URL_LinkGlyph::FollowLink() const {
    KV_AbsoluteURI(URL, 0).Goto();
}

// ---- links that call back ---------------------------------------------------------------------

KVF_CallbackHyperlinkGlyph::KVF_CallbackHyperlinkGlyph(const KV_String &text,
                                                       const KV_Functor<void> &callback)
    : KVF_HyperlinkGlyph(text), Callback(callback) {
    KV_AssertText(!callback.IsEmpty(), "not aCallback.IsEmpty()", SourceFile);
}

KVF_CallbackHyperlinkGlyph::~KVF_CallbackHyperlinkGlyph() = default;

void KVF_CallbackHyperlinkGlyph::FollowLink() const {
    if (!Callback.IsEmpty())
        Callback();
}
