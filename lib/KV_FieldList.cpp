/*
 * Supplies the ready-made storage kinds that field lists refer to, each a constant table of
 * function pointers for saving, loading, hashing and altering one value type. The tables are
 * filled by position in the order Save, Load, Hash, Equal, Other, Find. An Equal left null makes
 * comparison fall back to the type's own ==, and a Find left out makes a member field call Load
 * with its default worked out beforehand. A helper that writes numbers for refusal messages stands
 * beside them.
 */
#include "KV_FieldList.h"

#include "KV_ToString.h"

#include <cmath>
#include <cstdio>

namespace {
void HashBool(KV_Hasher &h, const bool &v) {
    h << static_cast<uint8_t>(v ? 1 : 0);
}
template <class T> void HashNumber(KV_Hasher &h, const T &v) {
    h << v;
}
void HashText(KV_Hasher &h, const KV_String &v) {
    TESSAM_HashText(h, v);
}

// What KV_GetString reads when the key holds a text.
std::optional<KV_String> FindText(const KV_RegistryFolder *f, const KV_String &k) {
    // A null item and an item of another class both come out of the cast as null, so both end as
    // nullopt and the member field then makes its default.
    if (const auto *text = dynamic_cast<const KV_RegString *>(f->FindItem(k)))
        return text->Value;
    return std::nullopt;
}

// Appends a letter: a text that differs and still loads as itself.
KV_String OtherText(const KV_String &v) {
    // Works on a copy; "ab" gives "abx" and an empty text gives "x", so the result differs for
    // empty input too.
    KV_String other(v);
    other.Append("x");
    return other;
}
} // namespace

KV_String KV_FieldNumberText(double value) {
    if (!std::isfinite(value))
        return KV_ToString(value); // "NAN", "INF", "-INF", as every refusal of such a value says
    // The longest result has a sign, 15 digits, a point and an exponent such as e-308: 22
    // characters and the terminator.
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", value);
    return KV_String(text);
}

const KV_FieldKind<bool> KV_FieldKind_Bool{
    [](KV_RegistryFolder *f, const KV_String &k, const bool &v) { KV_SetBool(f, k, v); },
    [](const KV_RegistryFolder *f, const KV_String &k, const bool &d) { return KV_GetBool(f, k, d); },
    HashBool, nullptr, [](const bool &v) { return !v; }};

// The step up may pass a field's highest limit; KV_MemberField::ChangeToOther then mirrors it.
// With a value and limit of 10, 11 is refused and 10 - (11 - 10) = 9 is set.
const KV_FieldKind<int32_t> KV_FieldKind_Int32{
    [](KV_RegistryFolder *f, const KV_String &k, const int32_t &v) { KV_SetInt32(f, k, v); },
    [](const KV_RegistryFolder *f, const KV_String &k, const int32_t &d) { return KV_GetInt32(f, k, d); },
    HashNumber<int32_t>, nullptr, [](const int32_t &v) { return v + 1; }};

// Flipping the lowest bit turns 4 into 5 and 5 into 4, and cannot wrap around at either end of the
// range.
const KV_FieldKind<uint32_t> KV_FieldKind_UInt32{
    [](KV_RegistryFolder *f, const KV_String &k, const uint32_t &v) { KV_SetUInt32(f, k, v); },
    [](const KV_RegistryFolder *f, const KV_String &k, const uint32_t &d) { return KV_GetUInt32(f, k, d); },
    HashNumber<uint32_t>, nullptr, [](const uint32_t &v) { return v ^ 1u; }};

const KV_FieldKind<double> KV_FieldKind_Double{
    [](KV_RegistryFolder *f, const KV_String &k, const double &v) { KV_SetDouble(f, k, v); },
    [](const KV_RegistryFolder *f, const KV_String &k, const double &d) { return KV_GetDouble(f, k, d); },
    HashNumber<double>, nullptr, [](const double &v) { return v + 1.5; }};

// Because Find is set, a member field reads through it and does not call Load.
const KV_FieldKind<KV_String> KV_FieldKind_Text{
    [](KV_RegistryFolder *f, const KV_String &k, const KV_String &v) { KV_SetString(f, k, v); },
    [](const KV_RegistryFolder *f, const KV_String &k, const KV_String &d) { return KV_GetString(f, k, d); },
    HashText,
    nullptr,
    OtherText,
    FindText};

// Shares the stored form of KV_FieldKind_Text and differs only in hashing. It copies that table's
// pointers, so it must stay below it: constants in one source file are initialized from top to
// bottom.
const KV_FieldKind<KV_String> KV_FieldKind_BareText{KV_FieldKind_Text.Save,
                                                    KV_FieldKind_Text.Load,
                                                    [](KV_Hasher &h, const KV_String &v) { h << v; },
                                                    nullptr,
                                                    OtherText,
                                                    FindText};

const KV_FieldKind<KV_FileName> KV_FieldKind_FileName{
    [](KV_RegistryFolder *f, const KV_String &k, const KV_FileName &v) { KV_SetFileName(f, k, v); },
    [](const KV_RegistryFolder *f, const KV_String &k, const KV_FileName &d) {
        return KV_GetFileName(f, k, d);
    },
    KV_HashWithOperator<KV_FileName>, nullptr,
    [](const KV_FileName &v) { return KV_FileName(OtherText(v.GetPathName())); }};

// With no Other, ChangeToOther returns false and leaves the record as it was.
const KV_FieldKind<KV_UID> KV_FieldKind_UID{
    [](KV_RegistryFolder *f, const KV_String &k, const KV_UID &v) { KV_SetUID(f, k, v); },
    [](const KV_RegistryFolder *f, const KV_String &k, const KV_UID &d) { return KV_GetUID(f, k, d); },
    KV_HashWithOperator<KV_UID>, nullptr, nullptr};

// Other moves x and y by different amounts and keeps the size: (0, 0, 10, 5) becomes (1, 2, 10,
// 5).
const KV_FieldKind<KV_Rectangle<double>> KV_FieldKind_Rectangle{
    [](KV_RegistryFolder *f, const KV_String &k, const KV_Rectangle<double> &v) { KV_SetRectangle(f, k, v); },
    [](const KV_RegistryFolder *f, const KV_String &k, const KV_Rectangle<double> &d) {
        return KV_GetRectangle(f, k, d);
    },
    KV_HashWithOperator<KV_Rectangle<double>>, nullptr,
    [](const KV_Rectangle<double> &v) {
        return KV_Rectangle<double>(v.x + 1.0, v.y + 2.0, v.width, v.height);
    }};

const KV_FieldKind<KV_Point<double>> KV_FieldKind_Point{
    [](KV_RegistryFolder *f, const KV_String &k, const KV_Point<double> &v) { KV_SetPoint(f, k, v); },
    [](const KV_RegistryFolder *f, const KV_String &k, const KV_Point<double> &d) {
        return KV_GetPoint(f, k, d);
    },
    KV_HashWithOperator<KV_Point<double>>, nullptr,
    [](const KV_Point<double> &v) { return KV_Point<double>(v.x + 1.0, v.y + 2.0); }};

// Uses the same function names as the kind above; the int32_t point type selects the overloads.
const KV_FieldKind<KV_Point<int32_t>> KV_FieldKind_IntegerPoint{
    [](KV_RegistryFolder *f, const KV_String &k, const KV_Point<int32_t> &v) { KV_SetPoint(f, k, v); },
    [](const KV_RegistryFolder *f, const KV_String &k, const KV_Point<int32_t> &d) {
        return KV_GetPoint(f, k, d);
    },
    KV_HashWithOperator<KV_Point<int32_t>>, nullptr,
    [](const KV_Point<int32_t> &v) { return KV_Point<int32_t>(v.x + 1, v.y + 2); }};

const KV_FieldKind<KV_PointInTime> KV_FieldKind_PointInTime{
    [](KV_RegistryFolder *f, const KV_String &k, const KV_PointInTime &v) { KV_SetPointInTime(f, k, v); },
    [](const KV_RegistryFolder *f, const KV_String &k, const KV_PointInTime &d) {
        return KV_GetPointInTime(f, k, d);
    },
    KV_HashWithOperator<KV_PointInTime>, nullptr,
    [](const KV_PointInTime &v) { return v + KV_ElapsedTime(int64_t{90000}); }};
