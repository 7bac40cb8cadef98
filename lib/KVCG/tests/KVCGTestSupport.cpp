#include "KV_Assert.h"

namespace {

// A failed assertion throws, so that a test sees it instead of a message box.
struct GeometryTestSettings {
    GeometryTestSettings() { KV_SetBadAssertAction(KV_BadAssertAction_ThrowException); }
} Settings;

} // namespace
