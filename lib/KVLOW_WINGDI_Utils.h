#pragma once
// Two small device-context utilities of the Win32 wrapper layer. The clipping-region state saves
// a context's clipping region (or that it has none) and puts it back later, owning the saved copy.
// GetDeviceCaps_Safe answers a device capability, with the physical size worked out from the
// pixel count for devices that report none.

#include <w32_gdi.h>

class KVLOW_WINGDI_Utils_DeviceContextClippingRegionState {
public:
    KVLOW_WINGDI_Utils_DeviceContextClippingRegionState();
    KVLOW_WINGDI_Utils_DeviceContextClippingRegionState(
        const KVLOW_WINGDI_Utils_DeviceContextClippingRegionState &) = delete;
    KVLOW_WINGDI_Utils_DeviceContextClippingRegionState &
    operator=(const KVLOW_WINGDI_Utils_DeviceContextClippingRegionState &) = delete;
    // Deletes a region still held; a failure there ends the program.
    ~KVLOW_WINGDI_Utils_DeviceContextClippingRegionState();

    // Keeps a copy of the context's clipping region, or notes that it has none.
    void SaveClippingRegion(HDC hDC);
    // Selects the saved region back (none: clipping is removed) and frees the copy. Asserts that
    // a region state was saved.
    void RestoreClippingRegion(HDC hDC);

private:
    bool StateSaved;
    HRGN SavedRegion;
};

// GetDeviceCaps, except that a HORZSIZE or VERTSIZE of 0 is answered as the pixel count times
// 0.264 millimetres, rounded to the nearest millimetre.
int KVLOW_WINGDI_Utils_GetDeviceCaps_Safe(HDC hDC, int index);
