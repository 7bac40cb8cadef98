#pragma once
// A memory device context with an image selected into it, for as long as a canvas draws into the
// image or measures on it; the image must outlive it.

#include "KVIMG_Image.h"
#include "KVLOW_WINGDI.h"

class KVFO_ImageDC {
public:
    explicit KVFO_ImageDC(const KVIMG_Image &image) : DC(KVLOW_WINGDI::CreateCompatibleDC(nullptr)) {
        Previous = KVLOW_WINGDI::SelectObject(DC, image.GetImageBitmapHandle());
    }
    KVFO_ImageDC(const KVFO_ImageDC &) = delete;
    KVFO_ImageDC &operator=(const KVFO_ImageDC &) = delete;
    ~KVFO_ImageDC() {
        KVLOW_WINGDI::SelectObject(DC, Previous);
        KVLOW_WINGDI::DeleteDC(DC);
    }
    HDC Get() const { return DC; }

private:
    HDC DC;
    HGDIOBJ Previous = nullptr;
};
