#pragma once
// KV_Rectangle is the framework's axis-aligned rectangle: an origin and an extent (not two corners)
// of one coordinate type, instantiated for signed 32-bit integers and for doubles. Its operations
// shrink, grow, cut, test, move and justify it inside another rectangle; where top and bottom
// depend on the direction of the y axis, an operation comes in a _YUp form (maps, pictures: the top
// edge is y + height) and a _YDown form (windows: the top edge is y). A rectangle whose width or
// height is 0 or less is null; the operations never reorder a negative extent. Integer arithmetic
// is plain 32-bit arithmetic that wraps rather than traps. Rectangles also have binary, hashed and
// registry forms.

#include "KV_Point.h"
#include "KV_StackTrace.h"
#include "KV_TextStreamFormatter.h"

#include <cstdint>
#include <type_traits>

namespace KV_RectangleArithmetic {

// 32-bit integer arithmetic wraps as the machine does; doubles are left to the floating point.
template <class T> T Add(T a, T b) {
    if constexpr (std::is_integral_v<T>)
        return static_cast<T>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
    else
        return a + b;
}
template <class T> T Sub(T a, T b) {
    if constexpr (std::is_integral_v<T>)
        return static_cast<T>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
    else
        return a - b;
}
template <class T> T Mul(T a, T b) {
    if constexpr (std::is_integral_v<T>)
        return static_cast<T>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
    else
        return a * b;
}
// Half of a value: truncated for integers, times 0.5 for doubles.
template <class T> T Half(T a) {
    if constexpr (std::is_integral_v<T>)
        return a / 2;
    else
        return a * 0.5;
}
// An extent shrunk by d, 0 when it is not larger than d.
template <class T> T Shrunk(T extent, T d) {
    return extent > d ? Sub(extent, d) : T(0);
}
// The part of an extent that a fraction selects, truncated toward zero for integers.
template <class T> T Fraction(T extent, double fraction) {
    if constexpr (std::is_integral_v<T>)
        return static_cast<T>(static_cast<double>(extent) * fraction);
    else
        return extent * fraction;
}
template <class T> T Min(T a, T b) {
    return b < a ? b : a;
}
template <class T> T Max(T a, T b) {
    return a < b ? b : a;
}

} // namespace KV_RectangleArithmetic

template <class T> class KV_Rectangle {
public:
    enum HorizontalJustificationType : int32_t {
        HorizontalJustification_Left = 0,
        HorizontalJustification_Center = 1,
        HorizontalJustification_Right = 2,
        HorizontalJustification_None = 3,
    };
    enum VerticalJustificationType : int32_t {
        VerticalJustification_Top = 0,
        VerticalJustification_Center = 1,
        VerticalJustification_Bottom = 2,
        VerticalJustification_None = 3,
    };
    enum ActionIfTooLargeType : int32_t {
        ActionIfTooLarge_Overhang = 0,
        ActionIfTooLarge_Shrink = 1,
    };

    KV_Rectangle() : x(0), y(0), width(0), height(0) {}
    KV_Rectangle(T aX, T aY, T aWidth, T aHeight) : x(aX), y(aY), width(aWidth), height(aHeight) {}
    KV_Rectangle(const KV_Point<T> &origin, const KV_Point<T> &extent)
        : x(origin.x), y(origin.y), width(extent.x), height(extent.y) {}
    KV_Rectangle(const KV_Rectangle &r1, const KV_Rectangle &r2);
    KV_Rectangle(const KV_Rectangle &) = default;
    KV_Rectangle &operator=(const KV_Rectangle &) = default;

    bool operator==(const KV_Rectangle &r) const {
        return x == r.x && y == r.y && width == r.width && height == r.height;
    }
    bool operator!=(const KV_Rectangle &r) const { return !(*this == r); }

    T GetX1() const { return x; }
    T GetY1() const { return y; }
    T GetX2() const { return KV_RectangleArithmetic::Add(x, width); }
    T GetY2() const { return KV_RectangleArithmetic::Add(y, height); }
    KV_Point<T> GetP1() const { return KV_Point<T>(x, y); }
    KV_Point<T> GetP2() const { return KV_Point<T>(GetX2(), GetY2()); }
    KV_Point<T> GetCorner11() const { return GetP1(); }
    KV_Point<T> GetCorner22() const { return GetP2(); }
    KV_Point<T> GetCorner12() const { return KV_Point<T>(x, GetY2()); }
    KV_Point<T> GetCorner21() const { return KV_Point<T>(GetX2(), y); }
    KV_Point<T> GetCenter() const {
        using namespace KV_RectangleArithmetic;
        return KV_Point<T>(Add(x, Half(width)), Add(y, Half(height)));
    }
    T Area() const { return KV_RectangleArithmetic::Mul(width, height); }
    bool IsNull() const { return width <= 0 || height <= 0; }

    void Inset(T d) {
        InsetHorizontally(d);
        InsetVertically(d);
    }
    void Inset(const KV_Point<T> &p) {
        InsetHorizontally(p.x);
        InsetVertically(p.y);
    }
    void InsetHorizontally(T d) {
        using namespace KV_RectangleArithmetic;
        x = Add(x, d);
        width = Shrunk(width, Add(d, d));
    }
    void InsetVertically(T d) {
        using namespace KV_RectangleArithmetic;
        y = Add(y, d);
        height = Shrunk(height, Add(d, d));
    }
    void InsetLeft(T d) {
        x = KV_RectangleArithmetic::Add(x, d);
        width = KV_RectangleArithmetic::Shrunk(width, d);
    }
    void InsetRight(T d) { width = KV_RectangleArithmetic::Shrunk(width, d); }
    void InsetTop_YUp(T d) { height = KV_RectangleArithmetic::Shrunk(height, d); }
    void InsetBottom_YDown(T d) { InsetTop_YUp(d); }
    void InsetTop_YDown(T d) {
        y = KV_RectangleArithmetic::Add(y, d);
        height = KV_RectangleArithmetic::Shrunk(height, d);
    }
    void InsetBottom_YUp(T d) { InsetTop_YDown(d); }

    void Outset(T d) {
        OutsetHorizontally(d);
        OutsetVertically(d);
    }
    void Outset(const KV_Point<T> &p) {
        OutsetHorizontally(p.x);
        OutsetVertically(p.y);
    }
    void OutsetHorizontally(T d) {
        using namespace KV_RectangleArithmetic;
        x = Sub(x, d);
        width = Add(width, Add(d, d));
    }
    void OutsetVertically(T d) {
        using namespace KV_RectangleArithmetic;
        y = Sub(y, d);
        height = Add(height, Add(d, d));
    }
    void OutsetLeft(T d) {
        x = KV_RectangleArithmetic::Sub(x, d);
        width = KV_RectangleArithmetic::Add(width, d);
    }
    void OutsetRight(T d) { width = KV_RectangleArithmetic::Add(width, d); }
    void OutsetTop_YUp(T d) { height = KV_RectangleArithmetic::Add(height, d); }
    void OutsetBottom_YDown(T d) { OutsetTop_YUp(d); }
    void OutsetTop_YDown(T d) {
        y = KV_RectangleArithmetic::Sub(y, d);
        height = KV_RectangleArithmetic::Add(height, d);
    }
    void OutsetBottom_YUp(T d) { OutsetTop_YDown(d); }

    // Strips along one edge: of extent d, 0 when d is negative, the whole extent when d exceeds it.
    KV_Rectangle GetTopPortion_YUp(T d) const {
        KV_Rectangle r(*this);
        r.TakeFarStrip(r.y, r.height, d);
        return r;
    }
    KV_Rectangle GetBottomPortion_YUp(T d) const {
        KV_Rectangle r(*this);
        r.TakeNearStrip(r.height, d);
        return r;
    }
    KV_Rectangle GetLeftPortion(T d) const {
        KV_Rectangle r(*this);
        r.TakeNearStrip(r.width, d);
        return r;
    }
    KV_Rectangle GetRightPortion(T d) const {
        KV_Rectangle r(*this);
        r.TakeFarStrip(r.x, r.width, d);
        return r;
    }
    KV_Rectangle GetTopLeftPortion_YUp(const KV_Point<T> &p) const {
        KV_Rectangle r(*this);
        r.TakeNearStrip(r.width, p.x);
        r.TakeFarStrip(r.y, r.height, p.y);
        return r;
    }
    KV_Rectangle GetTopRightPortion_YUp(const KV_Point<T> &p) const {
        KV_Rectangle r(*this);
        r.TakeFarStrip(r.x, r.width, p.x);
        r.TakeFarStrip(r.y, r.height, p.y);
        return r;
    }
    KV_Rectangle GetBottomLeftPortion_YUp(const KV_Point<T> &p) const {
        KV_Rectangle r(*this);
        r.TakeNearStrip(r.width, p.x);
        r.TakeNearStrip(r.height, p.y);
        return r;
    }
    KV_Rectangle GetBottomRightPortion_YUp(const KV_Point<T> &p) const {
        KV_Rectangle r(*this);
        r.TakeFarStrip(r.x, r.width, p.x);
        r.TakeNearStrip(r.height, p.y);
        return r;
    }

    // The far edges are outside.
    bool ContainsHorizontally(const KV_Point<T> &p) const { return x <= p.x && p.x < GetX2(); }
    bool ContainsVertically(const KV_Point<T> &p) const { return y <= p.y && p.y < GetY2(); }
    bool Contains(const KV_Point<T> &p) const { return ContainsHorizontally(p) && ContainsVertically(p); }
    // Edges may touch.
    bool Contains(const KV_Rectangle &r) const {
        return x <= r.x && y <= r.y && r.GetX2() <= GetX2() && r.GetY2() <= GetY2();
    }
    // Touching edges do not overlap.
    bool Overlaps(const KV_Rectangle &r) const {
        return r.x < GetX2() && x < r.GetX2() && r.y < GetY2() && y < r.GetY2();
    }

    void TranslateHorizontallyUntilContainedIn(const KV_Rectangle &r) {
        using namespace KV_RectangleArithmetic;
        x = Max(r.x, Min(x, Sub(r.GetX2(), width)));
    }
    void TranslateVerticallyUntilContainedIn(const KV_Rectangle &r) {
        using namespace KV_RectangleArithmetic;
        y = Max(r.y, Min(y, Sub(r.GetY2(), height)));
    }
    void TranslateUntilContainedIn(const KV_Rectangle &r) {
        TranslateHorizontallyUntilContainedIn(r);
        TranslateVerticallyUntilContainedIn(r);
    }
    void TranslateHorizontallyUntilCenteredIn(const KV_Rectangle &r) {
        using namespace KV_RectangleArithmetic;
        x = Sub(Add(r.x, Half(r.width)), Half(width));
    }
    void TranslateVerticallyUntilCenteredIn(const KV_Rectangle &r) {
        using namespace KV_RectangleArithmetic;
        y = Sub(Add(r.y, Half(r.height)), Half(height));
    }
    void TranslateUntilCenteredIn(const KV_Rectangle &r) {
        TranslateHorizontallyUntilCenteredIn(r);
        TranslateVerticallyUntilCenteredIn(r);
    }
    void InsureContainedIn(const KV_Rectangle &r) {
        width = KV_RectangleArithmetic::Min(width, r.width);
        height = KV_RectangleArithmetic::Min(height, r.height);
        TranslateUntilContainedIn(r);
    }

    void TranslateUntilJustifiedIn_YDown(const KV_Rectangle &r, HorizontalJustificationType horizontal,
                                         VerticalJustificationType vertical, ActionIfTooLargeType action) {
        Justify(x, width, r.x, r.width, static_cast<int32_t>(horizontal), action);
        Justify(y, height, r.y, r.height, static_cast<int32_t>(vertical), action);
    }
    // Top means the y + height edge here.
    void TranslateUntilJustifiedIn_YUp(const KV_Rectangle &r, HorizontalJustificationType horizontal,
                                       VerticalJustificationType vertical, ActionIfTooLargeType action) {
        if (vertical == VerticalJustification_Top)
            vertical = VerticalJustification_Bottom;
        else if (vertical == VerticalJustification_Bottom)
            vertical = VerticalJustification_Top;
        TranslateUntilJustifiedIn_YDown(r, horizontal, vertical, action);
    }

    void SplitHorizontally(KV_Rectangle &first, KV_Rectangle &second, double fraction) const {
        KV_Rectangle nearPart(*this), farPart(*this);
        Split(nearPart.width, farPart.x, farPart.width, width, fraction);
        first = nearPart;
        second = farPart;
    }
    void SplitVertically_YDown(KV_Rectangle &first, KV_Rectangle &second, double fraction) const {
        KV_Rectangle nearPart(*this), farPart(*this);
        Split(nearPart.height, farPart.y, farPart.height, height, fraction);
        first = nearPart;
        second = farPart;
    }
    void SplitVertically_YUp(KV_Rectangle &first, KV_Rectangle &second, double fraction) const {
        KV_Rectangle nearPart(*this), farPart(*this);
        Split(nearPart.height, farPart.y, farPart.height, height, fraction);
        first = farPart;
        second = nearPart;
    }

    T x;
    T y;
    T width;
    T height;

private:
    // The strip at the origin side of an axis: extent d (0 when negative), or all when d exceeds it.
    static void TakeNearStrip(T &extent, T d) {
        if (d > extent)
            return;
        extent = d < 0 ? T(0) : d;
    }
    // The strip at the far side: moved to origin + extent - d under the same rules.
    static void TakeFarStrip(T &origin, T &extent, T d) {
        using namespace KV_RectangleArithmetic;
        if (d > extent)
            return;
        origin = Sub(Add(origin, extent), d);
        extent = d < 0 ? T(0) : d;
    }
    // One axis of the justification; codes 0, 1, 2 are near, centre and far, 3 leaves it.
    static void Justify(T &origin, T &extent, T outerOrigin, T outerExtent, int32_t justification,
                        ActionIfTooLargeType action) {
        using namespace KV_RectangleArithmetic;
        if (justification == 3)
            return;
        if (action == ActionIfTooLarge_Shrink && outerExtent < extent) {
            origin = outerOrigin;
            extent = outerExtent;
            return;
        }
        const T slack = Sub(outerExtent, extent);
        if (justification == 0)
            origin = outerOrigin;
        else if (justification == 1)
            origin = Add(outerOrigin, Half(slack));
        else if (justification == 2)
            origin = Add(outerOrigin, slack);
    }
    static void Split(T &nearExtent, T &farOrigin, T &farExtent, T extent, double fraction) {
        using namespace KV_RectangleArithmetic;
        const T a = Fraction(extent, fraction);
        const T rest = Sub(extent, a);
        nearExtent = a > 0 ? a : T(0);
        farOrigin = Add(farOrigin, a);
        farExtent = rest > 0 ? rest : T(0);
    }
};

// The overlap of two rectangles; when they do not overlap, a null rectangle whose origin may lie
// outside both.
template <class T> KV_Rectangle<T> KV_Intersection(const KV_Rectangle<T> &r1, const KV_Rectangle<T> &r2) {
    using namespace KV_RectangleArithmetic;
    const T x = Max(r1.x, r2.x);
    const T y = Max(r1.y, r2.y);
    const T width = Sub(Min(r1.GetX2(), r2.GetX2()), x);
    const T height = Sub(Min(r1.GetY2(), r2.GetY2()), y);
    return KV_Rectangle<T>(x, y, width < 0 ? T(0) : width, height < 0 ? T(0) : height);
}

// The smallest rectangle holding both; a null rectangle takes part like any other.
template <class T> KV_Rectangle<T> KV_Union(const KV_Rectangle<T> &r1, const KV_Rectangle<T> &r2) {
    using namespace KV_RectangleArithmetic;
    const T x = Min(r1.x, r2.x);
    const T y = Min(r1.y, r2.y);
    return KV_Rectangle<T>(x, y, Sub(Max(r1.GetX2(), r2.GetX2()), x), Sub(Max(r1.GetY2(), r2.GetY2()), y));
}

template <class T> KV_Rectangle<T> KV_Union(const KV_Rectangle<T> &r, const KV_Point<T> &p) {
    using namespace KV_RectangleArithmetic;
    const T x = Min(r.x, p.x);
    const T y = Min(r.y, p.y);
    return KV_Rectangle<T>(x, y, Sub(Max(r.GetX2(), p.x), x), Sub(Max(r.GetY2(), p.y), y));
}

template <class T> KV_Rectangle<T> KV_Union(const KV_Point<T> &p, const KV_Rectangle<T> &r) {
    return KV_Union(r, p);
}

// Origin p1 and extent p2 - p1, as they come: the extent is negative when p2 lies left of or
// below p1.
template <class T> KV_Rectangle<T> KV_Union(const KV_Point<T> &p1, const KV_Point<T> &p2) {
    using namespace KV_RectangleArithmetic;
    return KV_Rectangle<T>(p1.x, p1.y, Sub(p2.x, p1.x), Sub(p2.y, p1.y));
}

template <class T> KV_Rectangle<T> KV_Translate(const KV_Rectangle<T> &r, const KV_Point<T> &p) {
    using namespace KV_RectangleArithmetic;
    return KV_Rectangle<T>(Add(r.x, p.x), Add(r.y, p.y), r.width, r.height);
}

template <class T>
KV_Rectangle<T>::KV_Rectangle(const KV_Rectangle &r1, const KV_Rectangle &r2)
    : KV_Rectangle(KV_Union(r1, r2)) {}

// "(x, y, width, height)": the numbers take the formatter's current attributes.
template <class T> KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const KV_Rectangle<T> &r) {
    f.Put("(", 1);
    f << r.x;
    f.Put(", ", 2);
    f << r.y;
    f.Put(", ", 2);
    f << r.width;
    f.Put(", ", 2);
    f << r.height;
    f.Put(")", 1);
    return f;
}

class KV_BinaryStreamFormatter;
class KV_BinaryStreamParser;
class KV_Hasher;
class KV_RegistryFolder;

// x, y, width and height in this order, each a signed 32-bit value or a double.
KV_BinaryStreamFormatter &operator<<(KV_BinaryStreamFormatter &f, const KV_Rectangle<int32_t> &r);
KV_BinaryStreamFormatter &operator<<(KV_BinaryStreamFormatter &f, const KV_Rectangle<double> &r);
KV_BinaryStreamParser &operator>>(KV_BinaryStreamParser &p, KV_Rectangle<int32_t> &r);
KV_BinaryStreamParser &operator>>(KV_BinaryStreamParser &p, KV_Rectangle<double> &r);
// The fields in order, each as its own bytes.
KV_Hasher &operator<<(KV_Hasher &h, const KV_Rectangle<int32_t> &r);
KV_Hasher &operator<<(KV_Hasher &h, const KV_Rectangle<double> &r);

// A sub-folder under the key holding "OriginX", "OriginY", "ExtentX" and "ExtentY"; any other item
// under the key is replaced.
void KV_SetRectangle(KV_RegistryFolder *folder, const KV_String &key, const KV_Rectangle<int32_t> &value);
void KV_SetRectangle(KV_RegistryFolder *folder, const KV_String &key, const KV_Rectangle<double> &value);
// The rectangle of the sub-folder (a missing field takes the default's), or of an old rectangle
// item under the key, or the default.
KV_Rectangle<int32_t> KV_GetRectangle(const KV_RegistryFolder *folder, const KV_String &key,
                                      const KV_Rectangle<int32_t> &defaultValue);
KV_Rectangle<double> KV_GetRectangle(const KV_RegistryFolder *folder, const KV_String &key,
                                     const KV_Rectangle<double> &defaultValue);

template <> struct KV_StackTrace_TypeCodeOf<KV_Rectangle<int32_t>> { static constexpr int32_t Value = 16; };
template <> struct KV_StackTrace_TypeCodeOf<KV_Rectangle<double>> { static constexpr int32_t Value = 17; };

// Registers the trace formatters (and the companions of the rectangle types) once; referring to it
// from every user of this header keeps the registrations in any program that uses rectangles.
bool KV_Rectangle_RegisterTypes();
inline const bool KV_Rectangle_TypesRegistered = KV_Rectangle_RegisterTypes();
