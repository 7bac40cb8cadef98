#pragma once
// The small pictures in front of the rows of a hierarchical list: one for an open element, one
// for a closed one and one for an element without children (empty, so only the hierarchical
// lines show there). Four looks exist: plain (outlined plus and minus), triangle (right- and
// down-pointing), Win95 (a boxed plus or minus) and subtle (grey outlined plus and minus). Each
// is built from the program's bitmap resources, recoloured to the window colours, once per
// program: KVF_GetSharedListGlyphNodeBitmapSet hands out the one instance of each look, released
// at program exit. The plain and triangle looks rebuild when the system colours changed since;
// the Win95 and subtle looks keep the colours they were built with.

#include "KVF_ListGlyph.h"
#include "KVR_Bitmap.h"

#include <cstdint>

class KVF_ListGlyphNodeBitmapSet {
public:
    virtual ~KVF_ListGlyphNodeBitmapSet();
    // Valid while the set exists.
    virtual const KVR_TransparentBitmap &GetBitmap(const KVF_ListGlyphElementDrawState &state) const = 0;
};

// The picture of a node state among a set's three, open, closed or (for anything else) none.
struct KVF_ListGlyphNodeBitmaps {
    KVR_TransparentBitmap NoChildren;
    KVR_TransparentBitmap Closed;
    KVR_TransparentBitmap Open;
    const KVR_TransparentBitmap &For(KVF_ListGlyphElementDrawState::NodeStateType state) const;
};

class KVF_PlainListGlyphNodeBitmapSet : public KVF_ListGlyphNodeBitmapSet {
public:
    KVF_PlainListGlyphNodeBitmapSet();
    ~KVF_PlainListGlyphNodeBitmapSet() override;
    const KVR_TransparentBitmap &GetBitmap(const KVF_ListGlyphElementDrawState &state) const override;

private:
    void BuildBitmaps() const;
    mutable KVF_ListGlyphNodeBitmaps NoFocus;
    mutable KVF_ListGlyphNodeBitmaps Focus;
    mutable int32_t Counter = 0;
};

class KVF_TriangleListGlyphNodeBitmapSet : public KVF_ListGlyphNodeBitmapSet {
public:
    KVF_TriangleListGlyphNodeBitmapSet();
    ~KVF_TriangleListGlyphNodeBitmapSet() override;
    const KVR_TransparentBitmap &GetBitmap(const KVF_ListGlyphElementDrawState &state) const override;

private:
    void BuildBitmaps() const;
    mutable KVF_ListGlyphNodeBitmaps Bitmaps;
    mutable int32_t Counter = 0;
};

class KVF_Win95ListGlyphNodeBitmapSet : public KVF_ListGlyphNodeBitmapSet {
public:
    KVF_Win95ListGlyphNodeBitmapSet();
    ~KVF_Win95ListGlyphNodeBitmapSet() override;
    const KVR_TransparentBitmap &GetBitmap(const KVF_ListGlyphElementDrawState &state) const override;

private:
    KVF_ListGlyphNodeBitmaps Bitmaps;
};

class KVF_SubtleListGlyphNodeBitmapSet : public KVF_ListGlyphNodeBitmapSet {
public:
    KVF_SubtleListGlyphNodeBitmapSet();
    ~KVF_SubtleListGlyphNodeBitmapSet() override;
    const KVR_TransparentBitmap &GetBitmap(const KVF_ListGlyphElementDrawState &state) const override;

private:
    KVF_ListGlyphNodeBitmaps Bitmaps;
};

// The program's one set of a look, built on first use; null for ListNodeBitmapSet_None and for
// codes that name no look.
const KVF_ListGlyphNodeBitmapSet *
KVF_GetSharedListGlyphNodeBitmapSet(KVF_ListGlyph::ListNodeBitmapSetCodeType code);
