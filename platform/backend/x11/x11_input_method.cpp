// The keyboard's characters through an X input method: every layout, dead keys and compose
// sequences give their characters through Xutf8LookupString on an input context of each window,
// so a key whose symbol has no virtual key still types. The input method is opened for UTF-8
// whatever the program's own locale, since the window manager's text is Windows-1252 converted
// from it; without one (no input method at all), XLookupString gives ISO 8859-1 as before.

#include "x11_backend.h"

#include <cstdio>

#include <clocale>
#include <string>

#include "x11_keys.h"
#include "x11_text.h"

#include "w32si_refusedtext.h"

namespace x11 {
namespace {

// The locale whose compose table and text the input method uses: UTF-8, present on every glibc.
constexpr const char *kInputLocale = "C.UTF-8";

} // namespace

void X11Backend::OpenInputMethod() {
    const char *current = std::setlocale(LC_CTYPE, nullptr);
    const std::string saved = current ? current : "C";
    if (!std::setlocale(LC_CTYPE, kInputLocale))
        return;
    // The user's XMODIFIERS chooses the input method; the built-in one (compose only) otherwise.
    if (XSupportsLocale()) {
        XSetLocaleModifiers("");
        inputMethod_ = XOpenIM(display_, nullptr, nullptr, nullptr);
        if (!inputMethod_) {
            XSetLocaleModifiers("@im=none");
            inputMethod_ = XOpenIM(display_, nullptr, nullptr, nullptr);
        }
    }
    std::setlocale(LC_CTYPE, saved.c_str());
}

void X11Backend::CloseInputMethod() {
    for (auto &entry : windows_)
        if (entry.second->inputContext) {
            XDestroyIC(entry.second->inputContext);
            entry.second->inputContext = nullptr;
        }
    if (inputMethod_)
        XCloseIM(inputMethod_);
    inputMethod_ = nullptr;
}

void X11Backend::CreateInputContext(XWindow &w) {
    if (!inputMethod_ || w.topmostTool)
        return;
    // The window manager draws no preedit or status of its own.
    w.inputContext = XCreateIC(inputMethod_, XNInputStyle, XIMPreeditNothing | XIMStatusNothing,
                               XNClientWindow, w.xid, XNFocusWindow, w.xid, nullptr);
    if (!w.inputContext)
        return;
    // The input method may need events of its own from the window.
    long filtered = 0;
    if (!XGetICValues(w.inputContext, XNFilterEvents, &filtered, nullptr) && filtered) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display_, w.xid, &attributes))
            XSelectInput(display_, w.xid, attributes.your_event_mask | filtered);
    }
}

void X11Backend::DestroyInputContext(XWindow &w) {
    if (w.inputContext)
        XDestroyIC(w.inputContext);
    w.inputContext = nullptr;
}

void X11Backend::FocusInputContext(XWindow &w, bool in) {
    if (!w.inputContext)
        return;
    if (in)
        XSetICFocus(w.inputContext);
    else
        XUnsetICFocus(w.inputContext);
}

std::string X11Backend::LookUpKeyText(XWindow &w, XKeyEvent &event, KeySym *actual) {
    *actual = NoSymbol;
    if (!w.inputContext) {
        char latin1[32];
        const int length = XLookupString(&event, latin1, sizeof latin1, actual, nullptr);
        const unsigned char c = CharacterOf(*actual, latin1, length, 0);
        return c ? std::string(1, char(c)) : std::string();
    }
    std::string utf8(64, '\0');
    Status status = XLookupNone;
    int length = Xutf8LookupString(w.inputContext, &event, utf8.data(), int(utf8.size()), actual, &status);
    if (status == XBufferOverflow) {
        utf8.assign(size_t(length), '\0');
        length = Xutf8LookupString(w.inputContext, &event, utf8.data(), int(utf8.size()), actual, &status);
    }
    if (status != XLookupKeySym && status != XLookupBoth)
        *actual = NoSymbol;
    if (status != XLookupChars && status != XLookupBoth)
        return {};
    utf8.resize(size_t(length > 0 ? length : 0));
    // A character the code page cannot hold types nothing, and is named once on standard error.
    std::string text;
    W32SI_TextProblem problem;
    if (!Utf8ToCp1252(utf8, &text, &problem)) {
        std::fprintf(stderr, "The key typed %s, and is not taken.\n",
                     W32SI_DescribeTextProblemForSystem(problem).c_str());
        const std::string message =
            "The key typed " + W32SI_DescribeTextProblem(problem) + ", and is not taken.";
        W32SI_NoteRefusedText(message.c_str(), problem.codePoint);
        return {};
    }
    return text;
}

} // namespace x11
