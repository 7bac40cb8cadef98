/*
 * Serves shared image constants; the error image is loaded on first request, and a load that
 * throws is tried again next time.
 */
#include "KVFO_ErrorImage.h"

#include "KVIMGIO_ImageFile.h"

const KVIMG_Image &KVFO_GetErrorImage() {
    static const KVIMG_Image image = KVIMG_LoadFromResource_BMP("KVFO_DefaultErrorImage");
    return image;
}

KVR_Color KVFO_GetStandardBackgroundProxyColor() {
    return KVR_Color(255, 192, 255);
}

KVR_Color KVFO_GetStandardForegroundProxyColor() {
    return KVR_Color(64, 0, 64);
}
