/*
 * Each kind is a table of functions that store, read and hash a value and derive a different one
 * from it.
 */
#include "KVR_FieldKinds.h"

// The complement differs from any input because 255 is odd: 127 gives 128.
const KV_FieldKind<KVR_Color> KVR_FieldKind_Color{
    [](KV_RegistryFolder *f, const KV_String &k, const KVR_Color &v) { KVR_SetColor(f, k, v); },
    [](const KV_RegistryFolder *f, const KV_String &k, const KVR_Color &d) { return KVR_GetColor(f, k, d); },
    KV_HashWithOperator<KVR_Color>, nullptr,
    [](const KVR_Color &v) { return KVR_Color(255 - v.GetRed(), 255 - v.GetGreen(), 255 - v.GetBlue()); }};

const KV_FieldKind<KVR_AbstractFont> KVR_FieldKind_Font{
    [](KV_RegistryFolder *f, const KV_String &k, const KVR_AbstractFont &v) { KVR_SetAbstractFont(f, k, v); },
    [](const KV_RegistryFolder *f, const KV_String &k, const KVR_AbstractFont &d) {
        return KVR_GetAbstractFont(f, k, d);
    },
    KV_HashWithOperator<KVR_AbstractFont>, nullptr,
    [](const KVR_AbstractFont &v) {
        const KVR_AbstractFont arial(KVR_AbstractFont::StandardTypeface_Arial, 8, 400,
                                     KVR_AbstractFont::ItalicStyle_Normal, 0.0F);
        // Arial 8 cannot stand in for itself, so it alone maps to the default font.
        return v == arial ? KVR_AbstractFont() : arial;
    }};
