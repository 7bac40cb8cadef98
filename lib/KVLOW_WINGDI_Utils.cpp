#include "KVLOW_WINGDI_Utils.h"

#include "KVLOW_WINGDI.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_FatalError.h"
#include "KV_StackTrace.h"

namespace {

const char *const SourceFile = "lib/KVLOW_WINGDI_Utils";

} // namespace

KVLOW_WINGDI_Utils_DeviceContextClippingRegionState::KVLOW_WINGDI_Utils_DeviceContextClippingRegionState()
    : StateSaved(false), SavedRegion(nullptr) {}

KVLOW_WINGDI_Utils_DeviceContextClippingRegionState::~KVLOW_WINGDI_Utils_DeviceContextClippingRegionState() {
    KV_TRACE_FUNCTION();
    if (SavedRegion == nullptr)
        return;
    try {
        KVLOW_WINGDI::DeleteObject(SavedRegion);
    } catch (const KV_Exception &e) {
        KV_ProcessFatalError(e);
    }
    SavedRegion = nullptr;
}

void KVLOW_WINGDI_Utils_DeviceContextClippingRegionState::SaveClippingRegion(HDC hDC) {
    KV_TRACE_FUNCTION();
    StateSaved = true;
    if (SavedRegion == nullptr)
        SavedRegion = KVLOW_WINGDI::CreateRectRgn(0, 0, 0, 0);
    if (KVLOW_WINGDI::GetClipRgn(hDC, SavedRegion) == 0) {
        // The context has no clipping region: restoring it removes clipping.
        KVLOW_WINGDI::DeleteObject(SavedRegion);
        SavedRegion = nullptr;
    }
}

void KVLOW_WINGDI_Utils_DeviceContextClippingRegionState::RestoreClippingRegion(HDC hDC) {
    KV_TRACE_FUNCTION();
    KV_Assert(StateSaved, SourceFile);
    KVLOW_WINGDI::SelectClipRgn(hDC, SavedRegion);
    if (SavedRegion != nullptr) {
        KVLOW_WINGDI::DeleteObject(SavedRegion);
        SavedRegion = nullptr;
    }
}

int KVLOW_WINGDI_Utils_GetDeviceCaps_Safe(HDC hDC, int index) {
    KV_TRACE_FUNCTION();
    const int value = KVLOW_WINGDI::GetDeviceCaps(hDC, index);
    if (index == HORZSIZE && value == 0)
        return static_cast<int>(KVLOW_WINGDI::GetDeviceCaps(hDC, HORZRES) * 0.264 + 0.5);
    if (index == VERTSIZE && value == 0)
        return static_cast<int>(KVLOW_WINGDI::GetDeviceCaps(hDC, VERTRES) * 0.264 + 0.5);
    return value;
}
