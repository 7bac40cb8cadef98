#pragma once
// KV_Point is the framework's plane point: an x and a y of one coordinate type, instantiated for
// signed 32-bit integers (pixels, dialog units) and for doubles (picture, map and world
// coordinates). Points are plain values; KV_Distance measures between two of them, the text form
// writes them as "(x, y)", and registry folders store them as a sub-folder holding "X" and "Y".

#include "KV_StackTrace.h"
#include "KV_String.h"
#include "KV_TextStreamFormatter.h"

#include <cmath>
#include <cstdint>

template <class T> class KV_Point {
public:
    KV_Point() : x(0), y(0) {}
    KV_Point(T aX, T aY) : x(aX), y(aY) {}

    bool operator==(const KV_Point &p) const { return x == p.x && y == p.y; }
    bool operator!=(const KV_Point &p) const { return !(*this == p); }

    KV_Point operator+(const KV_Point &p) const { return KV_Point(x + p.x, y + p.y); }
    KV_Point operator-(const KV_Point &p) const { return KV_Point(x - p.x, y - p.y); }
    KV_Point &operator+=(const KV_Point &p) {
        x += p.x;
        y += p.y;
        return *this;
    }
    KV_Point &operator-=(const KV_Point &p) {
        x -= p.x;
        y -= p.y;
        return *this;
    }

    T x;
    T y;
};

// The Euclidean distance. Integer points measure with 32-bit differences and truncate the double
// root toward zero.
inline int32_t KV_Distance(const KV_Point<int32_t> &p1, const KV_Point<int32_t> &p2) {
    const double dx = static_cast<int32_t>(static_cast<uint32_t>(p2.x) - static_cast<uint32_t>(p1.x));
    const double dy = static_cast<int32_t>(static_cast<uint32_t>(p2.y) - static_cast<uint32_t>(p1.y));
    return static_cast<int32_t>(std::sqrt(dx * dx + dy * dy));
}
inline double KV_Distance(const KV_Point<double> &p1, const KV_Point<double> &p2) {
    const double dx = p2.x - p1.x;
    const double dy = p2.y - p1.y;
    return std::sqrt(dx * dx + dy * dy);
}

// "(x, y)": the numbers take the formatter's current attributes, the punctuation is written as is.
template <class T> KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const KV_Point<T> &p) {
    f.Put("(", 1);
    f << p.x;
    f.Put(", ", 2);
    f << p.y;
    f.Put(")", 1);
    return f;
}

class KV_Hasher;
class KV_RegistryFolder;

// The fields in order, each as its own bytes.
KV_Hasher &operator<<(KV_Hasher &h, const KV_Point<int32_t> &p);
KV_Hasher &operator<<(KV_Hasher &h, const KV_Point<double> &p);

// A sub-folder under the key holding "X" and "Y"; any other item under the key is replaced.
void KV_SetPoint(KV_RegistryFolder *folder, const KV_String &key, const KV_Point<int32_t> &value);
void KV_SetPoint(KV_RegistryFolder *folder, const KV_String &key, const KV_Point<double> &value);
// The point of the sub-folder (a missing field takes the default's), or of an old point item under
// the key, or the default.
KV_Point<int32_t> KV_GetPoint(const KV_RegistryFolder *folder, const KV_String &key,
                              const KV_Point<int32_t> &defaultValue);
KV_Point<double> KV_GetPoint(const KV_RegistryFolder *folder, const KV_String &key,
                             const KV_Point<double> &defaultValue);

// One coordinate as a typed registry value (a 32-bit integer or a double), as the registry forms of
// points and rectangles store their fields.
void KV_SetCoordinate(KV_RegistryFolder *folder, const KV_String &key, int32_t value);
void KV_SetCoordinate(KV_RegistryFolder *folder, const KV_String &key, double value);
int32_t KV_GetCoordinate(const KV_RegistryFolder *folder, const KV_String &key, int32_t defaultValue);
double KV_GetCoordinate(const KV_RegistryFolder *folder, const KV_String &key, double defaultValue);

template <> struct KV_StackTrace_TypeCodeOf<KV_Point<int32_t>> { static constexpr int32_t Value = 14; };
template <> struct KV_StackTrace_TypeCodeOf<KV_Point<double>> { static constexpr int32_t Value = 15; };

// Registers the trace formatters (and the companions of the point types) once; referring to it
// from every user of this header keeps the registrations in any program that uses points.
bool KV_Point_RegisterTypes();
inline const bool KV_Point_TypesRegistered = KV_Point_RegisterTypes();
