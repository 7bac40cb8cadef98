#pragma once
// KVF_ButtonImage is the picture on bitmap buttons, title bars and workspace items: a cheap value
// sharing one body that names a bitmap resource (or holds an image) drawn in two placeholder
// colours. On demand it renders the picture with the placeholders replaced by the colours of the
// place it is drawn in (exactly, or blending the colours in between), and the greyed form of
// that rendering; both are cached for the last colours asked for. Sizes are in pseudo-pixels.

#include "KVIMG_Image.h"
#include "KVR_Color.h"
#include "KV_Point.h"
#include "KV_String.h"

#include <cstdint>
#include <optional>

class KVF_ButtonImageReference {
public:
    KVF_ButtonImageReference(const KV_String &resourceName, KVR_Color firstPlaceholder,
                             KVR_Color secondPlaceholder);
    KVF_ButtonImageReference(const KVIMG_Image &image, KVR_Color firstPlaceholder,
                             KVR_Color secondPlaceholder);
    KVF_ButtonImageReference(const KVF_ButtonImageReference &) = delete;
    KVF_ButtonImageReference &operator=(const KVF_ButtonImageReference &) = delete;

    void IncrementReferenceCount() { ++ReferenceCount; }
    // The body deletes itself when the last reference goes.
    void DecrementReferenceCount();

    const KVIMG_Image &GetNormalImage(KVR_Color first, KVR_Color second, bool recolor);
    const KVIMG_Image &GetDisabledImage(KVR_Color first, KVR_Color second, bool recolor);
    KV_Point<int32_t> GetSize();
    uint32_t GetQuick32BitHash() const;
    bool IsEqual(const KVF_ButtonImageReference &other) const;

private:
    ~KVF_ButtonImageReference();

    struct CacheKey {
        KVR_Color First;
        KVR_Color Second;
        bool Recolor;
        bool operator==(const CacheKey &o) const {
            return First == o.First && Second == o.Second && Recolor == o.Recolor;
        }
    };

    int32_t ReferenceCount = 0;
    KV_String ImageResourceName;
    KVR_Color FirstPlaceholder;
    KVR_Color SecondPlaceholder;
    std::optional<KVIMG_Image> SourceImage;
    CacheKey Key;
    std::optional<KVIMG_Image> NormalImage;
    std::optional<KVIMG_Image> DisabledImage;
};

class KVF_ButtonImage {
public:
    // A 2 x 2 picture in the standard placeholders.
    KVF_ButtonImage();
    KVF_ButtonImage(const KV_String &resourceName, KVR_Color firstPlaceholder, KVR_Color secondPlaceholder);
    KVF_ButtonImage(const KVIMG_Image &image, KVR_Color firstPlaceholder, KVR_Color secondPlaceholder);
    KVF_ButtonImage(const KVF_ButtonImage &other);
    KVF_ButtonImage &operator=(const KVF_ButtonImage &other);
    ~KVF_ButtonImage();

    // The first placeholder becomes `first`, the second `second`.
    const KVIMG_Image &GetNormalImage(KVR_Color first, KVR_Color second, bool recolor) const {
        return Body->GetNormalImage(first, second, recolor);
    }
    const KVIMG_Image &GetDisabledImage(KVR_Color first, KVR_Color second, bool recolor) const {
        return Body->GetDisabledImage(first, second, recolor);
    }
    KV_Point<int32_t> GetSize() const { return Body->GetSize(); }
    uint32_t GetQuick32BitHash() const { return Body->GetQuick32BitHash(); }

    bool operator==(const KVF_ButtonImage &other) const { return Body->IsEqual(*other.Body); }
    bool operator!=(const KVF_ButtonImage &other) const { return !(*this == other); }

private:
    KVF_ButtonImageReference *Body;
};

inline uint32_t KV_Quick32BitHash(const KVF_ButtonImage &image) {
    return image.GetQuick32BitHash();
}
