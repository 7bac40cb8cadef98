/*
 * Produces button pictures in the requested colours and shares them between copies.
 * KVF_ButtonImage is a counted handle, and its copies point to one KVF_ButtonImageReference, which
 * is deleted when its count reaches zero. The body keeps a source, either pixels or a resource
 * name, derives the normal image from it on demand and the disabled image from the normal one. One
 * key covers both cached images, so a request with other colours replaces what was cached.
 */
#include "KVF_ButtonImage.h"

#include "KVF_Metrics.h"
#include "KVIMGIO_ImageFile.h"
#include "KVIMG_ColorQuantization.h"
#include "KVIMG_ImageTransformations.h"
#include "KV_Assert.h"

namespace {
const char *const SourceFile = "lib/KVF/KVF_ButtonImage";

// The key the cache starts with: the button colours as they are when the body is made.
KVR_Color InitialFirst() {
    return KVF_GetColorMetric(KVF_ColorMetric_ButtonFace);
}
KVR_Color InitialSecond() {
    return KVF_GetColorMetric(KVF_ColorMetric_ButtonText);
}

KVIMG_Image DefaultImage() {
    KVIMG_Image image(KVIMG_Size(2, 2), 24);
    return image;
}
} // namespace

// Nothing is loaded here; the resource is read when an image or the size is first asked for. The
// initial key gives GetSize colours to work with before any drawing.
KVF_ButtonImageReference::KVF_ButtonImageReference(const KV_String &resourceName, KVR_Color firstPlaceholder,
                                                   KVR_Color secondPlaceholder)
    : ImageResourceName(resourceName), FirstPlaceholder(firstPlaceholder),
      SecondPlaceholder(secondPlaceholder), Key{InitialFirst(), InitialSecond(), true} {}

KVF_ButtonImageReference::KVF_ButtonImageReference(const KVIMG_Image &image, KVR_Color firstPlaceholder,
                                                   KVR_Color secondPlaceholder)
    : FirstPlaceholder(firstPlaceholder), SecondPlaceholder(secondPlaceholder),
      SourceImage(image), Key{InitialFirst(), InitialSecond(), true} {
    // The body keeps its own pixels, whatever the caller does with its image later.
    SourceImage->MakeDistinct();
}

KVF_ButtonImageReference::~KVF_ButtonImageReference() = default;

void KVF_ButtonImageReference::DecrementReferenceCount() {
    KV_AssertText(ReferenceCount > 0, "ReferenceCount > 0", SourceFile);
    if (ReferenceCount <= 0)
        return;
    // The body may be gone after this, so a caller must not use its pointer again without holding
    // another reference.
    if (--ReferenceCount == 0)
        delete this;
}

// The returned reference points into the cache and lasts only until a call with a different key
// rebuilds it.
const KVIMG_Image &KVF_ButtonImageReference::GetNormalImage(KVR_Color first, KVR_Color second, bool recolor) {
    const CacheKey key{first, second, recolor};
    if (NormalImage && Key == key)
        return *NormalImage;
    NormalImage.reset();
    // A disabled image made for other colours must go now, because once Key is updated below it
    // would pass for a current one.
    if (!(Key == key))
        DisabledImage.reset();
    KVIMG_Image image = SourceImage ? *SourceImage : KVIMG_LoadFromResource_BMP(ImageResourceName);
    image = KVIMG_Insure24Bits(image);
    if (recolor) {
        image = KVIMG_Recolor(image, FirstPlaceholder, SecondPlaceholder, first, second);
    } else {
        KVIMG_ColorTransformation transformation(2);
        transformation.AddPair(FirstPlaceholder, first);
        transformation.AddPair(SecondPlaceholder, second);
        image = transformation.Transform(image);
    }
    NormalImage = image;
    // The key is stored only after the image is complete. If loading or recolouring throws,
    // NormalImage is empty and the next call builds it again.
    Key = key;
    return *NormalImage;
}

const KVIMG_Image &KVF_ButtonImageReference::GetDisabledImage(KVR_Color first, KVR_Color second,
                                                              bool recolor) {
    if (DisabledImage && Key == CacheKey{first, second, recolor})
        return *DisabledImage;
    // This must come first: it brings Key up to date and discards a disabled image of other
    // colours, so the result stored below matches the key.
    const KVIMG_Image normal = GetNormalImage(first, second, recolor);
    DisabledImage = KVIMG_CreateDisabled(normal, first, KVF_GetColorMetric(KVF_ColorMetric_3DShadow),
                                         KVF_GetColorMetric(KVF_ColorMetric_3DHighlight));
    return *DisabledImage;
}

KV_Point<int32_t> KVF_ButtonImageReference::GetSize() {
    // Asking with the current key reuses the cached image if there is one and never discards the
    // colours in use.
    const KVIMG_Image &image = GetNormalImage(Key.First, Key.Second, Key.Recolor);
    return KV_Point<int32_t>(image.GetWidth(), image.GetHeight());
}

uint32_t KVF_ButtonImageReference::GetQuick32BitHash() const {
    // The hash uses the source, as IsEqual does, so it does not change when the cached colours do.
    return SourceImage ? SourceImage->GetQuick32BitHash()
                       : ImageResourceName.Hash(KV_String::CaseCompare_Sensitive);
}

bool KVF_ButtonImageReference::IsEqual(const KVF_ButtonImageReference &other) const {
    if (this == &other)
        return true;
    // A body holding pixels equals only another body holding pixels; names are compared only when
    // this one has none.
    if (SourceImage)
        return other.SourceImage && KVIMG_VisuallyIdentical(*SourceImage, *other.SourceImage);
    return ImageResourceName == other.ImageResourceName;
}

// Even a default handle gets a real body, a 2 by 2 image, so the other members can use Body
// without a null test.
KVF_ButtonImage::KVF_ButtonImage()
    : Body(new KVF_ButtonImageReference(DefaultImage(), KVR_Transparent, KVR_Opaque)) {
    Body->IncrementReferenceCount();
}

KVF_ButtonImage::KVF_ButtonImage(const KV_String &resourceName, KVR_Color firstPlaceholder,
                                 KVR_Color secondPlaceholder)
    : Body(new KVF_ButtonImageReference(resourceName, firstPlaceholder, secondPlaceholder)) {
    Body->IncrementReferenceCount();
}

KVF_ButtonImage::KVF_ButtonImage(const KVIMG_Image &image, KVR_Color firstPlaceholder,
                                 KVR_Color secondPlaceholder)
    : Body(new KVF_ButtonImageReference(image, firstPlaceholder, secondPlaceholder)) {
    Body->IncrementReferenceCount();
}

// The copy shares the body and its cache, so an image recoloured through one handle is ready for
// the others.
KVF_ButtonImage::KVF_ButtonImage(const KVF_ButtonImage &other) : Body(other.Body) {
    Body->IncrementReferenceCount();
}

KVF_ButtonImage &KVF_ButtonImage::operator=(const KVF_ButtonImage &other) {
    // The increment comes first for the sake of self-assignment: a sole handle takes the count
    // from 1 to 2 and back to 1. In the other order it would reach 0 and delete the body about to
    // be kept.
    other.Body->IncrementReferenceCount();
    Body->DecrementReferenceCount();
    Body = other.Body;
    return *this;
}

KVF_ButtonImage::~KVF_ButtonImage() {
    Body->DecrementReferenceCount();
}
