/*
 * Serves images out of one map that is filled on demand, so even the const calls change state. An
 * image first enters undecoded, with its header's size and its raw bytes, through GetImageInfo;
 * GetImage decodes that entry in place when pixels are first wanted. Resized or recoloured
 * variants are entries of their own, which MakeVariant derives from the natural image after
 * fetching it through GetImage. A failure is stored as an entry holding the error image, so a bad
 * resource is not tried again.
 */
#include "KVFO_Cache.h"

#include "KVFO_ErrorImage.h"
#include "KVIMGIO_ImageFile.h"
#include "KVIMG_ImageTransformations.h"
#include "KV_Assert.h"
#include "KV_MD4.h"
#include "imgkit.h"

namespace {

const char *const SourceFile = "KVFO_Cache";

constexpr int32_t NumBuckets = 251;

} // namespace

bool KVFO_Cache_ImageKeyType::operator==(const KVFO_Cache_ImageKeyType &other) const {
    return ImageURI == other.ImageURI && ImageSize.x == other.ImageSize.x &&
           ImageSize.y == other.ImageSize.y && ColorTransformation == other.ColorTransformation;
}

// Feeds the same fields that operator== compares. A field added to the key belongs in both, or
// keys that differ only in it would share an entry.
uint32_t KV_Quick32BitHash(const KVFO_Cache_ImageKeyType &key) {
    KV_Hasher h;
    h << key.ImageURI << key.ImageSize << key.ColorTransformation;
    return h.GetHash().GetWord(3);
}

void KVFO_Cache_ImageValueType::SetToErrorState() {
    Img = KVFO_GetErrorImage();
    Size = Img.GetSize();
    ErrorLoadingImage = true;
    // Counts as decoded, so GetImage hands out Img as it stands and does not go to the bytes,
    // which are dropped next.
    ImageDecoded = true;
    RawImageData = KV_String();
}

bool KVFO_Cache::IsMakeableImageSize(const KV_Point<int32_t> &size) {
    // The product is taken in 64 bits: 65536 by 65536 gives 4294967296, which does not fit in 32.
    return size.x > 0 && size.y > 0 && int64_t(size.x) * int64_t(size.y) <= IMGKIT_MAX_DECODED_PIXELS;
}

KVFO_Cache::KVFO_Cache() {
    Images.InitTable(NumBuckets);
}

KVFO_Cache::ImageInfoType KVFO_Cache::GetImageInfo(const KV_AbsoluteURI &uri) const {
    const KVFO_Cache_ImageKeyType key{uri, {0, 0}, KVIMG_ColorTransformation()};
    const KVFO_Cache_ImageValueType *found = Images.GetPointerToValue(key);
    if (!found) {
        KVFO_Cache_ImageValueType value;
        try {
            bool valid = false;
            if (uri.GetResourceIfExists(value.RawImageData)) {
                const KVIMG_ImageInfo info = KVIMG_GetImageInfo(value.RawImageData);
                valid = info.IsValid && info.Width > 0 && info.Height > 0;
                value.Size = KV_Point<int32_t>(info.Width, info.Height);
            }
            if (!valid)
                value.SetToErrorState();
        } catch (...) {
            value.SetToErrorState();
        }
        found = &Images.AddNew(key, std::move(value));
    }
    return ImageInfoType{found->Size, found->ErrorLoadingImage};
}

KVFO_Cache_ImageValueType KVFO_Cache::MakeVariant(const KVFO_Cache_ImageKeyType &key) const {
    // No size and no transformation lead GetImage to the GetImageInfo path, so the recursion ends
    // after one step.
    const KVIMG_Image natural = GetImage(key.ImageURI, {0, 0}, KVIMG_ColorTransformation());
    KVFO_Cache_ImageValueType value;
    value.Img = natural;
    value.ErrorLoadingImage = natural == KVFO_GetErrorImage();
    if (!value.ErrorLoadingImage && key.ImageSize.x != 0 && !IsMakeableImageSize(key.ImageSize)) {
        value.Img = KVFO_GetErrorImage();
        value.ErrorLoadingImage = true;
    } else if (!value.ErrorLoadingImage) {
        try {
            // Recolouring comes before resizing, so the transformation sees the image's own
            // colours and not the blends of smooth scaling.
            KVIMG_Image image = key.ColorTransformation.GetNumPairs() > 0
                                    ? key.ColorTransformation.Transform(natural)
                                    : natural;
            if (key.ImageSize.x != 0)
                image = KVIMG_Resize(image, KVIMG_Size(key.ImageSize.x, key.ImageSize.y),
                                     KVIMG_ResizeMethod_Smooth);
            value.Img = image;
        } catch (...) {
            value.Img = KVFO_GetErrorImage();
            value.ErrorLoadingImage = true;
        }
    }
    value.Size = value.Img.GetSize();
    value.ImageDecoded = true;
    return value;
}

KVIMG_Image KVFO_Cache::GetImage(const KV_AbsoluteURI &uri, const KV_Point<int32_t> &size,
                                 const KVIMG_ColorTransformation &transformation) const {
    const KVFO_Cache_ImageKeyType key{uri, size, transformation};
    KVFO_Cache_ImageValueType *value = Images.GetPointerToValue(key);
    if (!value) {
        if (size.x == 0 && transformation.GetNumPairs() == 0) {
            GetImageInfo(uri);
        } else {
            // Built before the insertion, because MakeVariant may itself add the natural image to
            // the same map.
            KVFO_Cache_ImageValueType variant = MakeVariant(key);
            Images.AddNew(key, std::move(variant));
        }
        value = Images.GetPointerToValue(key);
    }
    if (!value->ImageDecoded) {
        // Only a natural entry can still be undecoded: variants and error entries are stored with
        // ImageDecoded set.
        KV_Assert(!value->ErrorLoadingImage, SourceFile);
        KV_Assert(size.x == 0, SourceFile);
        KV_Assert(transformation.GetNumPairs() == 0, SourceFile);
        try {
            value->Img = KVIMGIO_LoadFromBuffer(value->RawImageData, 0, KVIMGIO_ImageFormatBestGuess_None);
            // A header that disagrees with the pixels is a damaged file like any other.
            if (value->Img.GetSize() != KVIMG_Size(value->Size.x, value->Size.y))
                value->SetToErrorState();
        } catch (...) {
            // From here on GetImageInfo reports the error image's size for this URI in place of
            // the header's.
            value->SetToErrorState();
        }
        value->RawImageData = KV_String();
        value->ImageDecoded = true;
    }
    return value->Img;
}
