#pragma once
// The images a layout reads from URIs, kept by URI, requested pixel size and colour
// transformation, so that each image resource is read once, its header examined without decoding
// until pixels are needed, and each size and colour variant decoded once for as long as the cache
// lives. An image that cannot be read or decoded is held as the engine's error image.

#include "KVIMG_ColorQuantization.h"
#include "KVIMG_Image.h"
#include "KV_Map.h"
#include "KV_Point.h"
#include "KV_String.h"
#include "KV_URI.h"

#include <cstdint>

struct KVFO_Cache_ImageKeyType {
    KV_AbsoluteURI ImageURI;
    // An X of 0 asks for the image's own size.
    KV_Point<int32_t> ImageSize{0, 0};
    // No pairs: no recolouring.
    KVIMG_ColorTransformation ColorTransformation;

    bool operator==(const KVFO_Cache_ImageKeyType &other) const;
};

// The URI, the size and the transformation fed to one digest; its fourth word.
uint32_t KV_Quick32BitHash(const KVFO_Cache_ImageKeyType &key);

struct KVFO_Cache_ImageValueType {
    KVIMG_Image Img{KVIMG_Size(2, 2), 24};
    KV_Point<int32_t> Size{0, 0};
    bool ErrorLoadingImage = false;
    // True once Img holds the decoded picture.
    bool ImageDecoded = false;
    // The undecoded bytes between the first look at the header and the first decoding.
    KV_String RawImageData;

    void SetToErrorState();
};

class KVFO_Cache {
public:
    struct ImageInfoType {
        KV_Point<int32_t> Size{0, 0};
        bool ErrorLoadingImage = false;
    };

    KVFO_Cache();
    KVFO_Cache(const KVFO_Cache &) = delete;
    KVFO_Cache &operator=(const KVFO_Cache &) = delete;

    // The natural size, from the header alone; the bytes are kept for the first decoding.
    ImageInfoType GetImageInfo(const KV_AbsoluteURI &uri) const;
    // The image at the pixel size (X = 0: its own) with the transformation applied. Variants of an
    // unreadable image, and sizes the imaging kit cannot make, are the error image unresized.
    KVIMG_Image GetImage(const KV_AbsoluteURI &uri, const KV_Point<int32_t> &size,
                         const KVIMG_ColorTransformation &transformation) const;

    // A size the imaging kit can make an image of.
    static bool IsMakeableImageSize(const KV_Point<int32_t> &size);

    // Entries held, for callers that watch the cache grow.
    int32_t GetNumEntries() const { return Images.GetNumElements(); }

private:
    KVFO_Cache_ImageValueType MakeVariant(const KVFO_Cache_ImageKeyType &key) const;

    mutable KV_Map<KVFO_Cache_ImageKeyType, KVFO_Cache_ImageValueType> Images;
};
