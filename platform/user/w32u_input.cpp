// Input from the display: the events a back end delivers become the window messages of the
// window under the pointer, the capture window or the focus window.

#include "w32u_internal.h"

namespace w32u {
namespace {

class Sink final : public EventSink {
public:
    void PointerMoved(POINT) override {}
    void ButtonChanged(Button, bool, POINT) override {}
    void WheelTurned(int, POINT) override {}
    void KeyChanged(UINT, bool, unsigned char) override {}
    void FocusChanged(HWND, bool) override {}
    void Configured(HWND, const RECT &) override {}
    void StateChanged(HWND, int) override {}
    void CloseRequested(HWND) override {}
    void Exposed(HWND, const RECT &) override {}
};

} // namespace

EventSink &TheSink() {
    static Sink sink;
    return sink;
}

} // namespace w32u
