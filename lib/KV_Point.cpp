/*
 * Stores points in registry folders, hashes them and formats them for stack traces. A point is
 * saved as a sub-folder with the entries X and Y, while an older single-item form can still be
 * read and is converted on request. Templates hold the shared logic for integer and double points,
 * and the public overloads select the coordinate type. KV_Point_RegisterTypes ties class ids to
 * the old items and must run before the registry can create them by id.
 */
#include "KV_Point.h"

#include "KV_MD4.h"
#include "KV_Registry.h"
#include "KV_RegistryBinaryStream.h"
#include "KV_String.h"
#include "KV_StringStream.h"

namespace {

// The pointer arrives untyped, so the type number registered for this function must belong to
// variables of exactly this point type.
KV_String FormatInt32PointForTrace(const void *variable) {
    KV_StringStream s(0);
    s << *static_cast<const KV_Point<int32_t> *>(variable);
    return s;
}

KV_String FormatDoublePointForTrace(const void *variable) {
    KV_StringStream s(0);
    s << KV_TextFormatterAttributeType_Precision(17) << *static_cast<const KV_Point<double> *>(variable);
    return s;
}

template <class T> KV_Hasher &HashPoint(KV_Hasher &h, const KV_Point<T> &p) {
    return h << p.x << p.y;
}

// The single-item form of a point that older files hold; reading a folder converts it into the
// sub-folder form.
template <class T, int32_t ClassID> class PointItem : public KV_RegistryItem {
public:
    // The caller receives a newly allocated item.
    static KV_RegistryItem *CreateInstance() { return new PointItem; }
    // The class id goes out ahead of the coordinates, but Read starts at the coordinates: whoever
    // reads must already have consumed the id to choose the class.
    void Write(KV_BinaryStreamFormatter &f) const override {
        f.PutInt32(ClassID);
        f << Value.x << Value.y;
    }
    void Read(KV_BinaryStreamParser &p) override { p >> Value.x >> Value.y; }
    // Hashing the id first keeps an integer item and a double item apart.
    void Hash(KV_Hasher &h) const override { HashPoint(h << ClassID, Value); }
    bool IsLegacyDatatype() const override { return true; }
    void UpdateLegacyFormat(KV_RegistryFolder *folder, const KV_String &key) override {
        // The set replaces this item: nothing of it is used afterwards.
        const KV_Point<T> value = KV_GetPoint(folder, key, KV_Point<T>());
        KV_SetPoint(folder, key, value);
    }
    KV_Point<T> Value;
};

using KV_RegPoint_Int32 = PointItem<int32_t, 41>;
using KV_RegPoint_Double = PointItem<double, 39>;

template <class T> void SetPoint(KV_RegistryFolder *folder, const KV_String &key, const KV_Point<T> &value) {
    KV_RegistryFolder *sub = folder->GetFolder(key);
    KV_SetCoordinate(sub, "X", value.x);
    KV_SetCoordinate(sub, "Y", value.y);
}

// The sub-folder form wins over an old item. Each coordinate has its own default, so with a
// default of (1, 2) a folder holding only X = 5 gives (5, 2).
template <class Item, class T>
KV_Point<T> GetPoint(const KV_RegistryFolder *folder, const KV_String &key, const KV_Point<T> &defaultValue) {
    if (const KV_RegistryFolder *sub = folder->GetFolderIfExists(key))
        return KV_Point<T>(KV_GetCoordinate(sub, "X", defaultValue.x),
                           KV_GetCoordinate(sub, "Y", defaultValue.y));
    // The cast also fails for an item of the other coordinate type, so a double item asked for as
    // an integer point gives the default instead of a conversion.
    if (const auto *item = dynamic_cast<const Item *>(folder->FindItem(key)))
        return item->Value;
    return defaultValue;
}

} // namespace

// These overloads let the templates above store and fetch a coordinate by its type alone.
void KV_SetCoordinate(KV_RegistryFolder *folder, const KV_String &key, int32_t value) {
    KV_SetInt32(folder, key, value);
}
void KV_SetCoordinate(KV_RegistryFolder *folder, const KV_String &key, double value) {
    KV_SetDouble(folder, key, value);
}
int32_t KV_GetCoordinate(const KV_RegistryFolder *folder, const KV_String &key, int32_t defaultValue) {
    return KV_GetInt32(folder, key, defaultValue);
}
double KV_GetCoordinate(const KV_RegistryFolder *folder, const KV_String &key, double defaultValue) {
    return KV_GetDouble(folder, key, defaultValue);
}

KV_Hasher &operator<<(KV_Hasher &h, const KV_Point<int32_t> &p) {
    return HashPoint(h, p);
}

KV_Hasher &operator<<(KV_Hasher &h, const KV_Point<double> &p) {
    return HashPoint(h, p);
}

void KV_SetPoint(KV_RegistryFolder *folder, const KV_String &key, const KV_Point<int32_t> &value) {
    SetPoint(folder, key, value);
}

void KV_SetPoint(KV_RegistryFolder *folder, const KV_String &key, const KV_Point<double> &value) {
    SetPoint(folder, key, value);
}

KV_Point<int32_t> KV_GetPoint(const KV_RegistryFolder *folder, const KV_String &key,
                              const KV_Point<int32_t> &defaultValue) {
    return GetPoint<KV_RegPoint_Int32>(folder, key, defaultValue);
}

KV_Point<double> KV_GetPoint(const KV_RegistryFolder *folder, const KV_String &key,
                             const KV_Point<double> &defaultValue) {
    return GetPoint<KV_RegPoint_Double>(folder, key, defaultValue);
}

bool KV_Point_RegisterTypes() {
    // The initializer of a local static runs once, even with several threads calling, so repeated
    // calls register nothing twice.
    static const bool registered = [] {
        KV_Registry_RegisterClassID(41, &KV_RegPoint_Int32::CreateInstance);
        // Items stored under id 9 are read by the same class as 41, and would be written back as
        // 41; 22 and 39 pair up likewise.
        KV_Registry_RegisterClassID(9, &KV_RegPoint_Int32::CreateInstance);
        KV_Registry_RegisterClassID(39, &KV_RegPoint_Double::CreateInstance);
        KV_Registry_RegisterClassID(22, &KV_RegPoint_Double::CreateInstance);
        KV_StackTrace_VarTypeRegisterer(14, &FormatInt32PointForTrace);
        KV_StackTrace_VarTypeRegisterer(15, &FormatDoublePointForTrace);
        return true;
    }();
    return registered;
}
