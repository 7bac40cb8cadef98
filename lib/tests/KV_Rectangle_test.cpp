/*
 * Checks the rectangle and point types, first their geometry and then their text, binary, hash and
 * registry forms. A rectangle is an origin and an extent, and its far edges, origin plus extent,
 * lie outside it; many expected values follow from that. The direction of the y axis is not part
 * of the type, so operations on a top or bottom come in YUp and YDown forms. Integer and double
 * versions run side by side where halving or truncation makes them differ. The stored forms are
 * pinned down to bytes and field names.
 */
#include "KV_Point.h"
#include "KV_Rectangle.h"

#include "KVRegistryStreamTestSupport.h"
#include "KVTestSupport.h"
#include "KV_MD4.h"
#include "KV_Registry.h"
#include "KV_StackTrace.h"
#include "KV_StringStream.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using IRect = KV_Rectangle<int32_t>;
using DRect = KV_Rectangle<double>;
using IPoint = KV_Point<int32_t>;
using DPoint = KV_Point<double>;

// Goes through the stream operator, so failure messages show values in the same form that the text
// tests check.
template <class V> std::string Text(const V &v) {
    KV_StringStream s(0);
    s << v;
    return Str(s);
}

} // namespace

TEST(KV_Rectangle, ContainsAndOverlapsTreatFarEdgesAsOutside) {
    const IRect r(0, 0, 10, 10);
    EXPECT_TRUE(r.Contains(IPoint(0, 0)));
    EXPECT_TRUE(r.Contains(IPoint(9, 9)));
    // The far edge is 0 + 10 = 10, so 9 is the last x inside. The vertical test looks at y alone
    // and accepts the same point.
    EXPECT_FALSE(r.Contains(IPoint(10, 5)));
    EXPECT_TRUE(r.ContainsVertically(IPoint(10, 5)));
    EXPECT_FALSE(r.ContainsHorizontally(IPoint(10, 5)));
    EXPECT_TRUE(r.Contains(r));
    // Its right edge is 1 + 10 = 11, one past the outer edge.
    EXPECT_FALSE(r.Contains(IRect(1, 1, 10, 2)));
    EXPECT_TRUE(r.Overlaps(IRect(9, 9, 5, 5)));
    // Rectangles that merely touch along an edge share no point, so they do not overlap.
    EXPECT_FALSE(r.Overlaps(IRect(10, 0, 5, 5)));
    EXPECT_FALSE(r.Overlaps(IRect(0, -5, 5, 5)));
}

TEST(KV_Rectangle, CornersCentreAreaAndNull) {
    const IRect r(-3, 0, 5, 4);
    EXPECT_EQ(r.GetP2(), IPoint(2, 4));
    EXPECT_EQ(r.GetCorner12(), IPoint(-3, 4));
    EXPECT_EQ(r.GetCorner21(), IPoint(2, 0));
    // The extent is halved before it is added: -3 + 5 / 2 is -1. Averaging the edges, (-3 + 2) /
    // 2, would truncate to 0.
    EXPECT_EQ(r.GetCenter(), IPoint(-1, 2));
    EXPECT_EQ(IRect(0, 0, 5, 5).GetCenter(), IPoint(2, 2));
    EXPECT_EQ(DRect(0, 0, 5, 5).GetCenter(), DPoint(2.5, 2.5));
    EXPECT_EQ(r.Area(), 20);
    EXPECT_FALSE(r.IsNull());
    // One extent of zero or less is enough to make a rectangle null.
    EXPECT_TRUE(IRect(0, 0, 0, 5).IsNull());
    EXPECT_TRUE(IRect(0, 0, 5, -1).IsNull());
    // The two-rectangle constructor is the union.
    EXPECT_EQ(IRect(IRect(0, 0, 1, 1), IRect(4, 5, 1, 1)), IRect(0, 0, 5, 6));
    // Two points are taken as origin and extent, not as opposite corners.
    EXPECT_EQ(IRect(IPoint(1, 2), IPoint(3, 4)), IRect(1, 2, 3, 4));
}

TEST(KV_Rectangle, InsetsAndOutsets) {
    struct Case {
        const char *name;
        void (*op)(IRect &);
        IRect expected;
    };
    // Every case starts from (0, 0, 5, 10). Insets stop an extent at 0 but still move the origin
    // in full: Inset 3 would leave a width of 5 - 6 = -1, so the result is 0 wide at x 3. Outsets
    // have no such limit, so Outset -4 gives a width of 5 - 8 = -3. An edge at the low end of an
    // axis moves the origin and the extent together; one at the high end changes just the extent.
    const Case cases[] = {
        {"Inset 3", [](IRect &r) { r.Inset(3); }, IRect(3, 3, 0, 4)},
        {"Inset -2", [](IRect &r) { r.Inset(-2); }, IRect(-2, -2, 9, 14)},
        {"Inset point", [](IRect &r) { r.Inset(IPoint(1, 2)); }, IRect(1, 2, 3, 6)},
        {"InsetHorizontally", [](IRect &r) { r.InsetHorizontally(2); }, IRect(2, 0, 1, 10)},
        {"InsetVertically", [](IRect &r) { r.InsetVertically(5); }, IRect(0, 5, 5, 0)},
        {"InsetLeft", [](IRect &r) { r.InsetLeft(2); }, IRect(2, 0, 3, 10)},
        {"InsetRight", [](IRect &r) { r.InsetRight(6); }, IRect(0, 0, 0, 10)},
        {"InsetTop_YUp", [](IRect &r) { r.InsetTop_YUp(4); }, IRect(0, 0, 5, 6)},
        {"InsetBottom_YDown", [](IRect &r) { r.InsetBottom_YDown(4); }, IRect(0, 0, 5, 6)},
        {"InsetTop_YDown", [](IRect &r) { r.InsetTop_YDown(4); }, IRect(0, 4, 5, 6)},
        {"InsetBottom_YUp", [](IRect &r) { r.InsetBottom_YUp(4); }, IRect(0, 4, 5, 6)},
        {"Outset 1", [](IRect &r) { r.Outset(1); }, IRect(-1, -1, 7, 12)},
        {"Outset point", [](IRect &r) { r.Outset(IPoint(1, 2)); }, IRect(-1, -2, 7, 14)},
        {"Outset -4 goes negative", [](IRect &r) { r.Outset(-4); }, IRect(4, 4, -3, 2)},
        {"OutsetLeft", [](IRect &r) { r.OutsetLeft(2); }, IRect(-2, 0, 7, 10)},
        {"OutsetRight", [](IRect &r) { r.OutsetRight(2); }, IRect(0, 0, 7, 10)},
        {"OutsetTop_YUp", [](IRect &r) { r.OutsetTop_YUp(2); }, IRect(0, 0, 5, 12)},
        {"OutsetTop_YDown", [](IRect &r) { r.OutsetTop_YDown(2); }, IRect(0, -2, 5, 12)},
        {"OutsetBottom_YUp", [](IRect &r) { r.OutsetBottom_YUp(2); }, IRect(0, -2, 5, 12)},
        {"OutsetBottom_YDown", [](IRect &r) { r.OutsetBottom_YDown(2); }, IRect(0, 0, 5, 12)},
    };
    for (const Case &c : cases) {
        // The operations change the rectangle in place, so each case needs a fresh one.
        IRect r(0, 0, 5, 10);
        c.op(r);
        EXPECT_EQ(r, c.expected) << c.name << ": " << Text(r);
    }
}

TEST(KV_Rectangle, PortionsAlongEdgesAndCorners) {
    const IRect r(0, 0, 10, 10);
    // A portion larger than the rectangle is cut to the whole of it, and a negative one to an
    // extent of 0.
    EXPECT_EQ(r.GetLeftPortion(20), r);
    EXPECT_EQ(r.GetLeftPortion(3), IRect(0, 0, 3, 10));
    EXPECT_EQ(r.GetLeftPortion(-1), IRect(0, 0, 0, 10));
    EXPECT_EQ(r.GetRightPortion(3), IRect(7, 0, 3, 10));
    // The height is limited to 0 but the position is not: y is 10 - (-1) = 11.
    EXPECT_EQ(r.GetTopPortion_YUp(-1), IRect(0, 11, 10, 0));
    EXPECT_EQ(r.GetTopPortion_YUp(4), IRect(0, 6, 10, 4));
    EXPECT_EQ(r.GetBottomPortion_YUp(4), IRect(0, 0, 10, 4));
    EXPECT_EQ(r.GetBottomPortion_YUp(11), r);
    EXPECT_EQ(r.GetTopLeftPortion_YUp(IPoint(2, 3)), IRect(0, 7, 2, 3));
    EXPECT_EQ(r.GetTopRightPortion_YUp(IPoint(2, 3)), IRect(8, 7, 2, 3));
    EXPECT_EQ(r.GetBottomLeftPortion_YUp(IPoint(2, 3)), IRect(0, 0, 2, 3));
    // The width of 20 is cut to 10 before the right edge is used, so x is 0 and not -10.
    EXPECT_EQ(r.GetBottomRightPortion_YUp(IPoint(20, 3)), IRect(0, 0, 10, 3));
}

TEST(KV_Rectangle, IntersectionAndUnions) {
    // The origin is the larger of the two near edges on each axis. The far edge less that is 10 -
    // 20 = -10, which is limited to 0, so disjoint rectangles give a null one and not a negative
    // one.
    EXPECT_EQ(KV_Intersection(IRect(0, 0, 10, 10), IRect(20, 20, 5, 5)), IRect(20, 20, 0, 0));
    EXPECT_EQ(KV_Intersection(IRect(0, 0, 10, 10), IRect(5, -5, 10, 10)), IRect(5, 0, 5, 5));
    // The point becomes the far edge x = 5, so the union reaches the point but, by the rule for
    // far edges, does not contain it.
    EXPECT_EQ(KV_Union(IRect(0, 0, 1, 1), IPoint(5, -2)), IRect(0, -2, 5, 3));
    EXPECT_EQ(KV_Union(IPoint(5, -2), IRect(0, 0, 1, 1)), IRect(0, -2, 5, 3));
    // The union of two points is not sorted: the first is the origin and the extent is the
    // difference, 1 - 5 = -4.
    EXPECT_EQ(KV_Union(IPoint(5, 5), IPoint(1, 1)), IRect(5, 5, -4, -4));
    // A null rectangle takes part in a union like any other.
    EXPECT_EQ(KV_Union(IRect(0, 0, 1, 1), IRect(8, 8, 0, 0)), IRect(0, 0, 8, 8));
    EXPECT_EQ(KV_Translate(IRect(1, 2, 3, 4), IPoint(-1, 10)), IRect(0, 12, 3, 4));
    EXPECT_EQ(KV_Union(DRect(0, 0, 0.5, 0.5), DRect(1, 1, 1, 1)), DRect(0, 0, 2, 2));
}

TEST(KV_Rectangle, TranslationsIntoAnotherRectangle) {
    const IRect outer(0, 0, 10, 10);
    IRect r(8, 8, 5, 5);
    // The right edge is at 13, so the rectangle moves back by 3. Its size does not change.
    r.TranslateUntilContainedIn(outer);
    EXPECT_EQ(r, IRect(5, 5, 5, 5));
    r = IRect(8, 8, 20, 5);
    r.TranslateUntilContainedIn(outer);
    // A width of 20 cannot fit into 10. The near edges are lined up and the rest hangs over the
    // far side.
    EXPECT_EQ(r.x, 0);
    r = IRect(-4, 3, 3, 3);
    r.TranslateUntilContainedIn(outer);
    EXPECT_EQ(r, IRect(0, 3, 3, 3));

    r = IRect(50, 50, 5, 3);
    r.TranslateUntilCenteredIn(outer);
    // Half of the extent is taken from the outer centre: 5 - 5 / 2 = 3 and 5 - 3 / 2 = 4, with
    // each half truncated. The double version below keeps the fractions.
    EXPECT_EQ(r, IRect(3, 4, 5, 3));
    DRect d(50, 50, 5, 3);
    d.TranslateUntilCenteredIn(DRect(0, 0, 10, 10));
    EXPECT_EQ(d, DRect(2.5, 3.5, 5, 3));

    r = IRect(50, 50, 20, 3);
    r.InsureContainedIn(outer);
    // Unlike the translations, this may shrink: the width is cut from 20 to 10, while the height
    // fits and just moves to 10 - 3 = 7.
    EXPECT_EQ(r, IRect(0, 7, 10, 3));
}

TEST(KV_Rectangle, JustificationTable) {
    using R = IRect;
    struct Case {
        IRect start;
        R::HorizontalJustificationType h;
        R::VerticalJustificationType v;
        R::ActionIfTooLargeType action;
        bool yUp;
        IRect expected;
    };
    // Covers x from 10 to 20 and y from 20 to 50. Shrinking cuts a width of 20 to 10, while
    // overhanging keeps it and centres it at 10 + (10 - 20) / 2 = 5. Centring here halves the
    // spare room, 20 + (30 - 5) / 2 = 32, whereas the rule of TranslateUntilCenteredIn would give
    // 35 - 2 = 33.
    const IRect outer(10, 20, 10, 30);
    const Case cases[] = {
        {IRect(0, 0, 20, 5), R::HorizontalJustification_Center, R::VerticalJustification_None,
         R::ActionIfTooLarge_Shrink, false, IRect(10, 0, 10, 5)},
        {IRect(0, 0, 20, 5), R::HorizontalJustification_Center, R::VerticalJustification_None,
         R::ActionIfTooLarge_Overhang, false, IRect(5, 0, 20, 5)},
        {IRect(0, 0, 4, 5), R::HorizontalJustification_Left, R::VerticalJustification_Top,
         R::ActionIfTooLarge_Shrink, false, IRect(10, 20, 4, 5)},
        {IRect(0, 0, 4, 5), R::HorizontalJustification_Right, R::VerticalJustification_Bottom,
         R::ActionIfTooLarge_Shrink, false, IRect(16, 45, 4, 5)},
        {IRect(0, 0, 4, 5), R::HorizontalJustification_Right, R::VerticalJustification_Center,
         R::ActionIfTooLarge_Overhang, false, IRect(16, 32, 4, 5)},
        // With the y axis up, Top is the y + height edge.
        {IRect(0, 0, 4, 5), R::HorizontalJustification_None, R::VerticalJustification_Top,
         R::ActionIfTooLarge_Overhang, true, IRect(0, 45, 4, 5)},
        {IRect(0, 0, 4, 5), R::HorizontalJustification_None, R::VerticalJustification_Bottom,
         R::ActionIfTooLarge_Overhang, true, IRect(0, 20, 4, 5)},
        // None leaves the axis alone even when it is too large and the action is to shrink.
        {IRect(0, 0, 4, 50), R::HorizontalJustification_Left, R::VerticalJustification_None,
         R::ActionIfTooLarge_Shrink, false, IRect(10, 0, 4, 50)},
    };
    for (const Case &c : cases) {
        IRect r = c.start;
        // The flag chooses which edge Top means; horizontal justification is the same in both
        // calls.
        if (c.yUp)
            r.TranslateUntilJustifiedIn_YUp(outer, c.h, c.v, c.action);
        else
            r.TranslateUntilJustifiedIn_YDown(outer, c.h, c.v, c.action);
        EXPECT_EQ(r, c.expected) << Text(c.start) << " -> " << Text(r);
    }
}

TEST(KV_Rectangle, SplitsByFraction) {
    const IRect r(0, 0, 10, 10);
    IRect first, second;
    // 10 * 0.25 is truncated to 2, and the second part takes all that remains, so no row is lost.
    r.SplitVertically_YDown(first, second, 0.25);
    EXPECT_EQ(first, IRect(0, 0, 10, 2));
    EXPECT_EQ(second, IRect(0, 2, 10, 8));
    // The fraction is measured from the low y edge in both forms. Here the first output is still
    // the upper part, which with y up is the remaining 8 rows.
    r.SplitVertically_YUp(first, second, 0.25);
    EXPECT_EQ(first, IRect(0, 2, 10, 8));
    EXPECT_EQ(second, IRect(0, 0, 10, 2));
    // The fraction is not limited to 0..1. At 1.5 the first part is 15 wide, beyond the rectangle,
    // and the second is left with a width of 0.
    r.SplitHorizontally(first, second, 1.5);
    EXPECT_EQ(first, IRect(0, 0, 15, 10));
    EXPECT_EQ(second, IRect(15, 0, 0, 10));
    // The split falls at -5: the first part's width is limited to 0, and the second runs from
    // there to the old right edge, 10 - (-5) = 15 wide.
    r.SplitHorizontally(first, second, -0.5);
    EXPECT_EQ(first, IRect(0, 0, 0, 10));
    EXPECT_EQ(second, IRect(-5, 0, 15, 10));
    // The outputs may be the rectangle itself.
    IRect self = r;
    // The old width has to be used for both parts before the first is stored; a second part worked
    // out from the new width of 3 would be empty.
    self.SplitHorizontally(self, second, 0.3);
    EXPECT_EQ(self, IRect(0, 0, 3, 10));
    EXPECT_EQ(second, IRect(3, 0, 7, 10));
    DRect d1, d2;
    DRect(0, 0, 1, 1).SplitHorizontally(d1, d2, 0.25);
    EXPECT_EQ(d1, DRect(0, 0, 0.25, 1));
    EXPECT_EQ(d2, DRect(0.25, 0, 0.75, 1));
}

TEST(KV_Point, Distance) {
    // For integers the distance is an integer too, so 1.41 becomes 1.
    EXPECT_EQ(KV_Distance(IPoint(0, 0), IPoint(1, 1)), 1);
    EXPECT_EQ(KV_Distance(IPoint(0, 0), IPoint(-3, 4)), 5);
    EXPECT_DOUBLE_EQ(KV_Distance(DPoint(0, 0), DPoint(1, 1)), 1.4142135623730951);
}

TEST(KV_Rectangle, TextFormAppliesWidthToEachNumber) {
    EXPECT_EQ(Text(IPoint(3, -4)), "(3, -4)");
    EXPECT_EQ(Text(IRect(1, 2, 3, 4)), "(1, 2, 3, 4)");
    EXPECT_EQ(Text(DRect(0.5, 2, 3, 4)), "(0.5, 2, 3, 4)");
    KV_StringStream s(0);
    // The width holds for both coordinates, unlike the width of a standard stream, which is used
    // up by the first item written.
    s << KV_TextFormatterAttributeType_Width(3) << IPoint(1, 22);
    EXPECT_EQ(Str(s), "(  1,  22)");
}

TEST(KV_Rectangle, TraceStackShowsTheTextForm) {
    KV_TRACE("void Test()");
    const IRect box(1, 2, 3, 4);
    const DPoint where(0.1, 2);
    KV_TRACE_VARIABLE(box);
    KV_TRACE_VARIABLE(where);
    KV_StringStream s(0);
    KV_StackTrace_PrintStack(s);
    EXPECT_NE(Str(s).find("(1, 2, 3, 4)"), std::string::npos) << Str(s);
    // The trace writes 0.1 with 17 significant digits, enough to tell any two doubles apart.
    EXPECT_NE(Str(s).find("(0.10000000000000001, 2)"), std::string::npos) << Str(s);
}

TEST(KV_Rectangle, IntegerArithmeticWrapsInsteadOfTrapping) {
    IRect r(INT32_MAX, 0, 10, 10);
    // Signed overflow is undefined in plain C++, so the type has to provide this wraparound
    // itself: INT32_MAX + 10 becomes INT32_MIN + 9, and 65536 * 65536 = 2^32 becomes 0.
    EXPECT_EQ(r.GetX2(), INT32_MIN + 9);
    EXPECT_EQ(IRect(0, 0, 65536, 65536).Area(), 0);
}

TEST(KV_Rectangle, BinaryFormIsFourFieldsInOrder) {
    const std::string bytes = BytesWritten([](auto &f) { f << IRect(1, -2, 3, 0x01020304); });
    // The length is given because the literal contains zero bytes and would otherwise end at the
    // first. Each field is four bytes, lowest first, so -2 is fe ff ff ff.
    EXPECT_EQ(bytes, std::string("\x01\0\0\0\xfe\xff\xff\xff\x03\0\0\0\x04\x03\x02\x01", 16));
    IRect i;
    KV_BinaryStreamParser p = ParserOverBytes(bytes);
    p >> i;
    EXPECT_EQ(i, IRect(1, -2, 3, 0x01020304));
    // The value -1e300 fits in neither a float nor an integer, so it comes back equal only if the
    // fields are kept as full doubles.
    const DRect d(0.5, -1e300, 3, 4);
    DRect back;
    KV_BinaryStreamParser q = ParserOverBytes(BytesWritten([&](auto &f) { f << d; }));
    q >> back;
    EXPECT_EQ(back, d);
    // A damaged (short) stream is an error, not a read past the end.
    KV_BinaryStreamParser shortStream = ParserOverBytes(bytes.substr(0, 10));
    // Ten bytes hold two whole fields and half of the third, so the failure comes in the middle of
    // the rectangle.
    EXPECT_THROW(shortStream >> i, KV_Exception);
}

TEST(KV_Rectangle, HashContributionIsTheFieldBytes) {
    KV_Hasher a, b, c, d;
    a << IRect(1, 2, 3, 4);
    b << int32_t(1) << int32_t(2) << int32_t(3) << int32_t(4);
    // No type mark or length goes into the hash, so a rectangle and its four numbers written
    // singly give the same result.
    EXPECT_EQ(a.GetHash(), b.GetHash());
    c << DPoint(1, 2);
    d << 1.0 << 2.0;
    EXPECT_EQ(c.GetHash(), d.GetHash());
}

TEST(KV_Rectangle, RegistryFormIsASubFolder) {
    KV_RegistryFolder root;
    // The name holds a string at first, to show that storing a rectangle replaces an item of
    // another kind with a sub-folder.
    KV_SetString(&root, "frame", "replaced");
    KV_SetRectangle(&root, "frame", IRect(1, 2, 3, 4));
    ASSERT_TRUE(root.IsFolder("frame"));
    // Reads one field by its stored name, which the round trip through KV_GetRectangle alone would
    // not pin.
    EXPECT_EQ(KV_GetInt32(root.GetFolder("frame"), "ExtentX", 0), 3);
    EXPECT_EQ(KV_GetRectangle(&root, "frame", IRect()), IRect(1, 2, 3, 4));
    KV_SetRectangle(&root, "view", DRect(0.5, 1, 2, 3));
    EXPECT_EQ(KV_GetRectangle(&root, "view", DRect()), DRect(0.5, 1, 2, 3));
    KV_SetPoint(&root, "at", IPoint(7, -8));
    EXPECT_EQ(KV_GetInt32(root.GetFolder("at"), "Y", 0), -8);
    EXPECT_EQ(KV_GetPoint(&root, "at", IPoint()), IPoint(7, -8));
    KV_SetPoint(&root, "where", DPoint(0.25, 4));
    EXPECT_EQ(KV_GetPoint(&root, "where", DPoint()), DPoint(0.25, 4));
    // Missing fields take the default's; missing keys the default.
    KV_RegistryFolder *partial = root.GetFolder("partial");
    KV_SetInt32(partial, "X", 5);
    // X comes from the folder and Y from the default, so defaults are applied field by field.
    EXPECT_EQ(KV_GetPoint(&root, "partial", IPoint(1, 9)), IPoint(5, 9));
    EXPECT_EQ(KV_GetRectangle(&root, "missing", IRect(9, 9, 9, 9)), IRect(9, 9, 9, 9));
}

TEST(KV_Rectangle, OldSingleItemsBecomeSubFoldersWhenRead) {
    struct Case {
        const char *what;
        // Writes the item as a type id followed by its fields with no names. Several ids stand for
        // the same kind of value, for example 9 and 41 for an integer point, and all those listed
        // have to be readable.
        std::function<void(KV_BinaryStreamFormatter &)> item;
        std::function<void(const KV_RegistryFolder &)> check;
    };
    const Case cases[] = {
        {"point, older id 9", [](auto &f) { f << int32_t(9) << int32_t(3) << int32_t(-4); },
         [](const KV_RegistryFolder &r) { EXPECT_EQ(KV_GetPoint(&r, "v", IPoint()), IPoint(3, -4)); }},
        {"point, id 41", [](auto &f) { f << int32_t(41) << int32_t(1) << int32_t(2); },
         [](const KV_RegistryFolder &r) { EXPECT_EQ(KV_GetPoint(&r, "v", IPoint()), IPoint(1, 2)); }},
        {"double point, older id 22", [](auto &f) { f << int32_t(22) << 0.5 << 1.5; },
         [](const KV_RegistryFolder &r) { EXPECT_EQ(KV_GetPoint(&r, "v", DPoint()), DPoint(0.5, 1.5)); }},
        {"rectangle, older id 10",
         [](auto &f) { f << int32_t(10) << int32_t(1) << int32_t(2) << int32_t(3) << int32_t(4); },
         [](const KV_RegistryFolder &r) { EXPECT_EQ(KV_GetRectangle(&r, "v", IRect()), IRect(1, 2, 3, 4)); }},
        {"double rectangle, id 40", [](auto &f) { f << int32_t(40) << 1.0 << 2.0 << 3.0 << 4.5; },
         [](const KV_RegistryFolder &r) {
             EXPECT_EQ(KV_GetRectangle(&r, "v", DRect()), DRect(1, 2, 3, 4.5));
         }},
        {"double rectangle, older id 23", [](auto &f) { f << int32_t(23) << 1.0 << 2.0 << 3.0 << 4.0; },
         [](const KV_RegistryFolder &r) { EXPECT_EQ(KV_GetRectangle(&r, "v", DRect()), DRect(1, 2, 3, 4)); }},
    };
    for (const Case &c : cases) {
        KV_RegistryFolder r;
        r.ReadFromString(FolderStreamWithOneItem("v", c.item));
        // Checked before any getter is called, so the conversion must have been done by the
        // reading itself.
        EXPECT_TRUE(r.IsFolder("v")) << c.what;
        // The getters then find the fields under the names used by the present form, so callers
        // need not know which form was stored.
        c.check(r);
    }
}
