/*
 * Stores rectangles in binary streams, hashes and registry folders, and registers what the
 * registry and the stack trace need for them. The stream and hash operators share two field
 * helpers, while the registry functions keep a rectangle as a sub-folder of four coordinates and
 * still understand the older single item.
 */
#include "KV_Rectangle.h"

#include "KV_BinaryStreamFormatter.h"
#include "KV_MD4.h"
#include "KV_Registry.h"
#include "KV_RegistryItemClasses.h"
#include "KV_String.h"
#include "KV_StringStream.h"

namespace {

KV_String FormatInt32RectangleForTrace(const void *variable) {
    KV_StringStream s(0);
    s << *static_cast<const KV_Rectangle<int32_t> *>(variable);
    return s;
}

KV_String FormatDoubleRectangleForTrace(const void *variable) {
    KV_StringStream s(0);
    // 17 significant digits are enough to tell any two doubles apart, so the trace shows the exact
    // value.
    s << KV_TextFormatterAttributeType_Precision(17) << *static_cast<const KV_Rectangle<double> *>(variable);
    return s;
}

// Serves the binary formatter and the hasher alike. The field order is part of both the stored
// form and the hash, and ReadFields has to follow it.
template <class Stream, class R> Stream &WriteFields(Stream &s, const R &r) {
    s << r.x << r.y << r.width << r.height;
    return s;
}

template <class T> KV_BinaryStreamParser &ReadFields(KV_BinaryStreamParser &p, KV_Rectangle<T> &r) {
    return p >> r.x >> r.y >> r.width >> r.height;
}

// The single-item form of a rectangle that older files hold; reading a folder converts it into
// the sub-folder form.
template <class T, int32_t ClassID> class RectangleItem : public KV_RegistryItem {
public:
    static KV_RegistryItem *CreateInstance() { return new RectangleItem; }
    // The class ID goes first, but Read takes only the four fields: the ID has been consumed by
    // then, since it decides which class gets created.
    void Write(KV_BinaryStreamFormatter &f) const override {
        f.PutInt32(ClassID);
        WriteFields(f, Value);
    }
    void Read(KV_BinaryStreamParser &p) override { ReadFields(p, Value); }
    void Hash(KV_Hasher &h) const override { WriteFields(h << ClassID, Value); }
    bool IsLegacyDatatype() const override { return true; }
    // KV_GetRectangle finds this very item under the key, and the set then destroys it when
    // GetFolder puts a sub-folder in its place. The value therefore has to be a local copy.
    void UpdateLegacyFormat(KV_RegistryFolder *folder, const KV_String &key) override {
        // The set replaces this item: nothing of it is used afterwards.
        const KV_Rectangle<T> value = KV_GetRectangle(folder, key, KV_Rectangle<T>());
        KV_SetRectangle(folder, key, value);
    }
    KV_Rectangle<T> Value;
};

using KV_RegRectangle_Int32 = RectangleItem<int32_t, 42>;
using KV_RegRectangle_Double = RectangleItem<double, 40>;

template <class T>
void SetRectangle(KV_RegistryFolder *folder, const KV_String &key, const KV_Rectangle<T> &value) {
    // An existing sub-folder is kept and its four entries overwritten; an item of another kind is
    // replaced by a new folder.
    KV_RegistryFolder *sub = folder->GetFolder(key);
    KV_SetCoordinate(sub, "OriginX", value.x);
    KV_SetCoordinate(sub, "OriginY", value.y);
    KV_SetCoordinate(sub, "ExtentX", value.width);
    KV_SetCoordinate(sub, "ExtentY", value.height);
}

template <class Item, class T>
KV_Rectangle<T> GetRectangle(const KV_RegistryFolder *folder, const KV_String &key,
                             const KV_Rectangle<T> &defaultValue) {
    // The sub-folder wins over the old item. With only OriginX = 5 stored and a default of (1, 2,
    // 3, 4), the result is (5, 2, 3, 4).
    if (const KV_RegistryFolder *sub = folder->GetFolderIfExists(key))
        return KV_Rectangle<T>(KV_GetCoordinate(sub, "OriginX", defaultValue.x),
                               KV_GetCoordinate(sub, "OriginY", defaultValue.y),
                               KV_GetCoordinate(sub, "ExtentX", defaultValue.width),
                               KV_GetCoordinate(sub, "ExtentY", defaultValue.height));
    // A missing key gives a null item, which the cast passes on as null, so it ends at the
    // default. So does an old item of the other coordinate type.
    if (const auto *item = dynamic_cast<const Item *>(folder->FindItem(key)))
        return item->Value;
    return defaultValue;
}

} // namespace

KV_BinaryStreamFormatter &operator<<(KV_BinaryStreamFormatter &f, const KV_Rectangle<int32_t> &r) {
    return WriteFields(f, r);
}
KV_BinaryStreamFormatter &operator<<(KV_BinaryStreamFormatter &f, const KV_Rectangle<double> &r) {
    return WriteFields(f, r);
}
KV_BinaryStreamParser &operator>>(KV_BinaryStreamParser &p, KV_Rectangle<int32_t> &r) {
    return ReadFields(p, r);
}
KV_BinaryStreamParser &operator>>(KV_BinaryStreamParser &p, KV_Rectangle<double> &r) {
    return ReadFields(p, r);
}
KV_Hasher &operator<<(KV_Hasher &h, const KV_Rectangle<int32_t> &r) {
    return WriteFields(h, r);
}
KV_Hasher &operator<<(KV_Hasher &h, const KV_Rectangle<double> &r) {
    return WriteFields(h, r);
}

void KV_SetRectangle(KV_RegistryFolder *folder, const KV_String &key, const KV_Rectangle<int32_t> &value) {
    SetRectangle(folder, key, value);
}
void KV_SetRectangle(KV_RegistryFolder *folder, const KV_String &key, const KV_Rectangle<double> &value) {
    SetRectangle(folder, key, value);
}
KV_Rectangle<int32_t> KV_GetRectangle(const KV_RegistryFolder *folder, const KV_String &key,
                                      const KV_Rectangle<int32_t> &defaultValue) {
    return GetRectangle<KV_RegRectangle_Int32>(folder, key, defaultValue);
}
KV_Rectangle<double> KV_GetRectangle(const KV_RegistryFolder *folder, const KV_String &key,
                                     const KV_Rectangle<double> &defaultValue) {
    return GetRectangle<KV_RegRectangle_Double>(folder, key, defaultValue);
}

bool KV_Rectangle_RegisterTypes() {
    // The initializer of a local static runs on the first call only, so repeated calls register
    // nothing twice.
    static const bool registered = [] {
        KV_Registry_RegisterClassID(42, &KV_RegRectangle_Int32::CreateInstance);
        // A second ID for the same class: an item stored as 10 is read as an int32 rectangle, and
        // Write would store it as 42.
        KV_Registry_RegisterClassID(10, &KV_RegRectangle_Int32::CreateInstance);
        KV_Registry_RegisterClassID(40, &KV_RegRectangle_Double::CreateInstance);
        KV_Registry_RegisterClassID(23, &KV_RegRectangle_Double::CreateInstance);
        // 16 and 17 must stay equal to the type codes that the header gives the two rectangle
        // types.
        KV_StackTrace_VarTypeRegisterer(16, &FormatInt32RectangleForTrace);
        KV_StackTrace_VarTypeRegisterer(17, &FormatDoubleRectangleForTrace);
        return true;
    }();
    return registered;
}
