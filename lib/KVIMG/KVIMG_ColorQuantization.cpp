/*
 * Reduces images to 8-bit palette form and replaces listed colours. KVIMG_ConvertTo8Bit sorts its
 * input by depth and sends 24-bit pixels to the octree, to a match against the web palette or to
 * another imgkit routine. The octree needs two passes over an image: AddImage grows the tree,
 * merging nodes whenever there are too many leaves, then GetPalette enters the last run and
 * numbers the leaves, and only after that can colours be looked up. Leaf count, reducible lists
 * and pending run must stay in step throughout. KVIMG_ColorTransformation is independent of the
 * tree and rewrites either palette entries or pixel bytes.
 */
#include "KVIMG_ColorQuantization.h"

#include "KVIMG_ImageTransformations.h"
#include "KVIMG_VictorErrorCheck.h"

#include "KV_Assert.h"

#include "imgkit.h"

#include <utility>

namespace {

constexpr const char *SourceFile = "lib/KVIMG/KVIMG_ColorQuantization";

// The child slot of a colour at level L (1 to 7): bit 8 - L of blue, green and red.
int32_t ChildIndex(KVR_Color c, int32_t level) {
    // Level 1 reads the top bit and level 7 reads bit 1, so bit 0 is ignored and colours that
    // differ only there share a leaf. Red 200, green 100, blue 50 has only red's top bit set and
    // gets slot 1 at level 1.
    const int32_t shift = 8 - level;
    return (((c.GetBlue() >> shift) & 1) << 2) | (((c.GetGreen() >> shift) & 1) << 1) |
           ((c.GetRed() >> shift) & 1);
}

// The 216-colour cube: entry 36r + 6g + b has the levels 51r, 51g, 51b.
KVIMG_Palette WebPalette() {
    KVIMG_Palette palette(216);
    for (int32_t r = 0; r < 6; ++r)
        for (int32_t g = 0; g < 6; ++g)
            for (int32_t b = 0; b < 6; ++b)
                palette[36 * r + 6 * g + b] = KVR_Color(uint8_t(51 * r), uint8_t(51 * g), uint8_t(51 * b));
    return palette;
}

// A new 8-bit image with the palette mapped from the source by the kit (nearest or dithered).
KVIMG_Image MatchOntoPalette(const KVIMG_Image &source, const KVIMG_Palette &palette, int mode) {
    KVIMG_Image result(source.GetSize(), 8);
    // The palette has to be in place before the match, which is handed nothing but the two image
    // descriptors and the mode.
    result.SetPalette(palette);
    const int32_t NumColors = KVIMG_GetImgDes(result)->colors;
    KV_Assert((0 < NumColors) and (NumColors < 257), SourceFile);
    KV_AssertText(KVIMG_GetImgDes(result)->palette != nullptr, "palptr", SourceFile);
    KVIMG_VictorErrorCheck(imgkit_matchcolorimageex(KVIMG_GetImgDes(source), KVIMG_GetImgDes(result), mode));
    return result;
}

} // namespace

// Depth is decided before method: an 8-bit image comes back as it is and a 1-bit image keeps its
// own palette, whatever method was asked for. Only 24-bit pixels, including those taken from a
// 32-bit image, reach the switch.
KVIMG_Image KVIMG_ConvertTo8Bit(KVIMG_Image image, KVIMG_PaletteDeterminationMethodType method) {
    KVIMG_Image OrigImage = image;
    if (OrigImage.GetBitsPerPixel() == 32) {
        OrigImage = KVIMG_ExtractRGBChannels(OrigImage);
        KV_Assert(OrigImage.GetBitsPerPixel() == 24, SourceFile);
    }
    const int32_t bits = OrigImage.GetBitsPerPixel();
    if (bits == 8)
        return OrigImage;
    if (bits == 1) {
        KVIMG_Image result(OrigImage.GetSize(), 8);
        KVIMG_VictorErrorCheck(
            imgkit_convert1bitto8bit(KVIMG_GetImgDes(std::as_const(OrigImage)), KVIMG_GetImgDes(result)));
        KVIMG_VictorErrorCheck(
            imgkit_copyimagepalette(KVIMG_GetImgDes(std::as_const(OrigImage)), KVIMG_GetImgDes(result)));
        return result;
    }
    if (bits == 24) {
        switch (method) {
        case KVIMG_PaletteDetermination_Optimized:
        case KVIMG_PaletteDetermination_Octree:
            return KVIMG_ColorQuantization_Octree_ConvertTo8Bit(OrigImage);
        case KVIMG_PaletteDetermination_Selected: {
            KVIMG_Image result(OrigImage.GetSize(), 8);
            KVIMG_VictorErrorCheck(imgkit_convertrgbtopal(256, KVIMG_GetImgDes(std::as_const(OrigImage)),
                                                          KVIMG_GetImgDes(result)));
            return result;
        }
        case KVIMG_PaletteDetermination_WebPalette:
            return MatchOntoPalette(OrigImage, WebPalette(), IMGKIT_MATCH_NEAREST);
        case KVIMG_PaletteDetermination_WebPaletteDithered:
            return MatchOntoPalette(OrigImage, WebPalette(), IMGKIT_MATCH_DITHER);
        case KVIMG_PaletteDetermination_ColorScatter: {
            KVIMG_Image result(OrigImage.GetSize(), 8);
            KVIMG_VictorErrorCheck(imgkit_colorscatter(256, KVIMG_GetImgDes(std::as_const(OrigImage)),
                                                       KVIMG_GetImgDes(result), 1));
            return result;
        }
        case KVIMG_PaletteDetermination_Grayscale: {
            KVIMG_Image result(OrigImage.GetSize(), 8);
            KVIMG_VictorErrorCheck(
                imgkit_colortogray(KVIMG_GetImgDes(std::as_const(OrigImage)), KVIMG_GetImgDes(result)));
            return result;
        }
        }
    }
    // Reached for a depth other than 1, 8, 24 or 32, or for a method value outside the enum.
    KV_AssertFailed("false", SourceFile);
    return KVIMG_Image(KVIMG_Size(2, 2), 24);
}

KVIMG_Image KVIMG_ConvertTo8BitWithUserSpecifiedPalette(KVIMG_Image image, const KVIMG_Palette &palette) {
    // Only an image that already carries exactly this palette is returned unchanged; an 8-bit
    // image with another palette is matched again. The colour count is tested before GetPalette is
    // called.
    if (image.GetBitsPerPixel() == 8 && image.IsPaletteImage() &&
        KVIMG_Palette::IsLegalNumColors(KVIMG_GetImgDes(std::as_const(image))->colors) &&
        image.GetPalette() == palette)
        return image;
    const KVIMG_Image source = KVIMG_Insure8Or24Bits(image);
    return MatchOntoPalette(source, palette, IMGKIT_MATCH_NEAREST);
}

KVIMG_Image KVIMG_ColorQuantization_Octree_ConvertTo8Bit(KVIMG_Image image) {
    if (image.GetBitsPerPixel() == 8 && image.IsPaletteImage())
        return image;
    const KVIMG_Image rgb = KVIMG_Insure24Bits(image);
    // The same 24-bit image fills the tree and is then mapped through it, so each colour looked up
    // has been entered before.
    KVIMG_ColorQuantization_Octree octree(256);
    octree.AddImage(rgb);
    return octree.ConvertTo8Bit(rgb);
}

// ---------------------------------------------------------------------------------------------

KVR_Color KVIMG_ColorQuantization_Octree::OctNode::GetColor() const {
    // Guards the division for a leaf without pixels. The averages are cut off, not rounded: reds
    // 10 and 13, once each, give 23 / 2 = 11.
    if (PixelCount <= 0)
        return KVR_Black;
    return KVR_Color(uint8_t(RedSum / PixelCount), uint8_t(GreenSum / PixelCount),
                     uint8_t(BlueSum / PixelCount));
}

KVIMG_ColorQuantization_Octree::KVIMG_ColorQuantization_Octree(int32_t aTargetNumColors)
    : TargetNumColors(aTargetNumColors), Root(new OctNode(false)) {
    KV_Assert(KVIMG_Palette::IsLegalNumColors(aTargetNumColors), SourceFile);
    // The range is also enforced here: indices are written as single bytes, so more than 256
    // leaves could not be told apart.
    if (TargetNumColors < 2)
        TargetNumColors = 2;
    if (TargetNumColors > 256)
        TargetNumColors = 256;
}

KVIMG_ColorQuantization_Octree::~KVIMG_ColorQuantization_Octree() {
    DeleteTree(Root);
}

// Accepts null, which lets the loop pass empty child slots straight on. The recursion is shallow,
// since leaves lie at level 7 or above.
void KVIMG_ColorQuantization_Octree::DeleteTree(OctNode *node) {
    if (!node)
        return;
    for (OctNode *child : node->Children)
        DeleteTree(child);
    delete node;
}

void KVIMG_ColorQuantization_Octree::AddImage(const KVIMG_Image &image) {
    const int32_t bits = image.GetBitsPerPixel();
    for (int32_t y = 0; y < image.GetHeight(); ++y) {
        if (bits == 24 || bits == 32) {
            const int32_t B = bits / 8;
            // The row offset is computed in 64 bits so that large images do not overflow it.
            // Pixels are stored blue, green, red; a fourth byte in 32-bit images is skipped.
            const uint8_t *row = image.GetRawImageData() + int64_t(y) * image.GetRawImageDataStride();
            for (int32_t x = 0; x < image.GetWidth(); ++x) {
                const uint8_t *p = row + int64_t(x) * B;
                AddColor(KVR_Color(p[2], p[1], p[0]));
            }
        } else {
            for (int32_t x = 0; x < image.GetWidth(); ++x)
                AddColor(image.GetPixelColor(x, y));
        }
    }
}

// Holds back one run of equal colours and enters it, weighted by its length, when a different
// colour arrives. For red, red, red, blue the tree gets red with weight 3 and blue stays pending.
// Runs carry on across rows and calls.
void KVIMG_ColorQuantization_Octree::AddColor(KVR_Color color) {
    if (color == LastColorAdded) {
        ++LastColorCount;
        return;
    }
    const KVR_Color pending = LastColorAdded;
    const int64_t weight = LastColorCount;
    LastColorAdded = color;
    LastColorCount = 1;
    // NullColor is pending at the start and after GetPalette, when there is no run to enter.
    if (pending == NullColor)
        return;
    EnterColor(pending, weight);
}

// Walks down from the root, creating missing nodes, until it meets a leaf, which may lie above
// level 7 if that branch was merged earlier. The weight is added to every node passed, so an inner
// node counts its whole subtree, but the colour sums go only to the leaf.
void KVIMG_ColorQuantization_Octree::EnterColor(KVR_Color color, int64_t weight) {
    Root->PixelCount += weight;
    OctNode *node = Root;
    for (int32_t level = 1; !node->IsLeaf; ++level) {
        OctNode *&child = node->Children[ChildIndex(color, level)];
        if (!child) {
            child = new OctNode(level == 7);
            if (level == 7)
                ++NumLeaves;
            // A node becomes reducible with its second child, since folding up a single leaf would
            // save nothing. Testing for exactly 2 links it only once. The list number is the level
            // of the children, so the root belongs to list 1.
            if (++node->NumChildren == 2) {
                OctNode *&head = ReducibleNodes[level - 1];
                node->PrevReducible = nullptr;
                node->NextReducible = head;
                if (head)
                    head->PrevReducible = node;
                head = node;
            }
        }
        child->PixelCount += weight;
        node = child;
    }
    node->RedSum += int64_t(color.GetRed()) * weight;
    node->GreenSum += int64_t(color.GetGreen()) * weight;
    node->BlueSum += int64_t(color.GetBlue()) * weight;
    // This comes last because the merge may delete the leaf just updated. A colour adds at most
    // one leaf and a reduction removes at least one, so a single call restores the limit.
    if (NumLeaves > TargetNumColors)
        ReduceTree();
}

// A node without a predecessor is taken for the head of the list, so the node must really be in
// the list that is passed.
void KVIMG_ColorQuantization_Octree::Unlink(OctNode *node, int32_t list) {
    if (node->PrevReducible)
        node->PrevReducible->NextReducible = node->NextReducible;
    else
        ReducibleNodes[list - 1] = node->NextReducible;
    if (node->NextReducible)
        node->NextReducible->PrevReducible = node->PrevReducible;
    node->NextReducible = node->PrevReducible = nullptr;
}

// Moves the colour sums of a whole subtree into one node and frees the subtree. Pixel counts are
// not added, because the receiving node counted those pixels when they passed through it. Callers
// must clear their pointer to the deleted node.
void KVIMG_ColorQuantization_Octree::MergeAndDelete(OctNode *into, OctNode *node) {
    if (node->IsLeaf) {
        into->RedSum += node->RedSum;
        into->GreenSum += node->GreenSum;
        into->BlueSum += node->BlueSum;
        --NumLeaves;
    } else {
        for (OctNode *&child : node->Children)
            if (child) {
                MergeAndDelete(into, child);
                child = nullptr;
            }
    }
    delete node;
}

void KVIMG_ColorQuantization_Octree::ReduceTree() {
    // Starts at the deepest non-empty list, so the finest colour differences are given up first.
    int32_t list = 7;
    while (list >= 1 && !ReducibleNodes[list - 1])
        --list;
    if (list < 1)
        return;
    OctNode *chosen = ReducibleNodes[list - 1];
    // Takes the node with the fewest pixels, which alters the least of the image. On a tie the one
    // nearer the head stays, and that is the one linked later.
    for (OctNode *n = chosen->NextReducible; n; n = n->NextReducible)
        if (n->PixelCount < chosen->PixelCount)
            chosen = n;
    Unlink(chosen, list);
    // The deepest list was taken, so no inner node below the chosen one is in a list.
    for (OctNode *&child : chosen->Children)
        if (child) {
            MergeAndDelete(chosen, child);
            child = nullptr;
        }
    chosen->NumChildren = 0;
    chosen->IsLeaf = true;
    // The merged leaves were each subtracted and the node itself now counts as one: with three
    // leaves below it, 257 becomes 255.
    ++NumLeaves;
}

void KVIMG_ColorQuantization_Octree::FillPalette(OctNode *node, KVIMG_Palette &palette, int32_t &next) {
    if (node->IsLeaf) {
        // GetPalette passes 256 entries and the tree is held to at most 256 leaves; the bound
        // keeps the index inside a smaller palette too, where surplus leaves share the last entry.
        if (next < palette.GetNumColors()) {
            palette[next] = node->GetColor();
            node->PaletteIndex = next++;
        } else {
            node->PaletteIndex = palette.GetNumColors() - 1;
        }
        return;
    }
    for (OctNode *child : node->Children)
        if (child)
            FillPalette(child, palette, next);
}

KVIMG_Palette KVIMG_ColorQuantization_Octree::GetPalette() {
    // Pushes the last run into the tree and leaves NullColor pending, the state that the lookup
    // methods assert. Adding further colours makes another GetPalette necessary before the next
    // lookup.
    AddColor(NullColor);
    KVIMG_Palette palette(256);
    int32_t next = 0;
    FillPalette(Root, palette, next);
    // Shortened only after filling, since FillPalette takes its room from the colour count. An
    // image of one colour fills entry 0 and still gets a count of 2.
    palette.SetNumColors(next < 2 ? 2 : next);
    return palette;
}

// Follows the same child slots as EnterColor and stops at the first leaf, so colours whose leaves
// were merged get one common index. A leaf not yet numbered gives 0.
int32_t KVIMG_ColorQuantization_Octree::QuantizeColor(KVR_Color color) const {
    KV_Assert(LastColorAdded == NullColor, SourceFile);
    const OctNode *node = Root;
    for (int32_t level = 1; !node->IsLeaf; ++level) {
        node = node->Children[ChildIndex(color, level)];
        if (!node)
            return 0; // a colour that never entered the tree
    }
    return node->PaletteIndex < 0 ? 0 : node->PaletteIndex;
}

void KVIMG_ColorQuantization_Octree::QuantizeScanLine(const KVIMG_RGB24Struct *pixels, uint8_t *indices,
                                                      int32_t count) const {
    KV_Assert(LastColorAdded == NullColor, SourceFile);
    // Runs of equal pixels reuse the previous index instead of walking the tree again. No pixel
    // equals NullColor, so the first one is looked up.
    KVR_Color last = NullColor;
    uint8_t lastIndex = 0;
    for (int32_t i = 0; i < count; ++i) {
        const KVR_Color c(pixels[i].Red, pixels[i].Green, pixels[i].Blue);
        if (c != last) {
            last = c;
            lastIndex = uint8_t(QuantizeColor(c));
        }
        indices[i] = lastIndex;
    }
}

// The image's colours must have been added beforehand, because this only maps.
KVIMG_Image KVIMG_ColorQuantization_Octree::ConvertTo8Bit(const KVIMG_Image &image) {
    const KVIMG_Image rgb = KVIMG_Insure24Bits(image);
    KVIMG_Image result(rgb.GetSize(), 8);
    // GetPalette must run before the scan lines: it numbers the leaves whose indices are written
    // below.
    result.SetPalette(GetPalette());
    for (int32_t y = 0; y < rgb.GetHeight(); ++y)
        QuantizeScanLine(reinterpret_cast<const KVIMG_RGB24Struct *>(rgb.Get24BPPScanLine_ReadOnly(y)),
                         result.Get8BPPScanLine_ReadWrite(y), rgb.GetWidth());
    return result;
}

// ---------------------------------------------------------------------------------------------

KVIMG_ColorTransformation::KVIMG_ColorTransformation(int32_t InitialCapacity)
    : Pairs(InitialCapacity > 0 ? InitialCapacity : 0) {}

void KVIMG_ColorTransformation::AddPair(KVR_Color From, KVR_Color To) {
    if (NumPairs >= Pairs.GetLength()) {
        const int32_t capacity = Pairs.GetLength();
        // The + 2 lets an empty array grow: starting from 0 the capacity goes 2, 6, 14. Slots from
        // NumPairs on are spare.
        const int32_t grown = 2 * capacity > 2 * NumPairs + 2 ? 2 * capacity : 2 * NumPairs + 2;
        Pairs.SetLength(grown, PairType{});
    }
    Pairs[NumPairs++] = PairType{From, To};
}

// Compares the pairs in use, in order; spare capacity does not count, but the same pairs in
// another order are unequal. The hash below covers the same data, so equal transformations hash
// alike.
bool KVIMG_ColorTransformation::operator==(const KVIMG_ColorTransformation &other) const {
    if (NumPairs != other.NumPairs)
        return false;
    for (int32_t i = 0; i < NumPairs; ++i)
        if (!(Pairs[i] == other.Pairs[i]))
            return false;
    return true;
}

KV_Hasher &operator<<(KV_Hasher &h, const KVIMG_ColorTransformation &t) {
    h << int32_t(t.GetNumPairs());
    for (int32_t i = 0; i < t.GetNumPairs(); ++i)
        h << t.GetPair(i).From << t.GetPair(i).To;
    return h;
}

// Searches from the front, so a later pair with the same From has no effect. The pointer leads
// into the array and should not be kept across AddPair, which may resize it.
const KVIMG_ColorTransformation::PairType *KVIMG_ColorTransformation::Find(KVR_Color color) const {
    for (int32_t i = 0; i < NumPairs; ++i)
        if (Pairs[i].From == color)
            return &Pairs[i];
    return nullptr;
}

KVIMG_Image KVIMG_ColorTransformation::Transform(KVIMG_Image image) const {
    if (NumPairs == 0)
        return image;
    KVIMG_Image result = KVIMG_Insure8Or24Or32Bits(image);
    // With a palette, changing the entries recolours the image and the pixel indices stay as they
    // are.
    if (result.IsPaletteImage()) {
        KVIMG_Palette palette = result.GetPalette();
        bool changed = false;
        for (int32_t i = 0; i < palette.GetNumColors(); ++i)
            if (const PairType *pair = Find(palette[i])) {
                palette[i] = pair->To;
                changed = true;
            }
        if (changed)
            result.SetPalette(palette);
        return result;
    }
    const int32_t bits = result.GetBitsPerPixel();
    if (bits != 24 && bits != 32)
        return result;
    // The result may still share its pixels with the caller's image, so it needs its own copy
    // before raw bytes are written.
    result.InsureDistinct();
    const int32_t B = bits / 8;
    for (int32_t y = 0; y < result.GetHeight(); ++y) {
        uint8_t *row = result.GetRawImageData() + int64_t(y) * result.GetRawImageDataStride();
        for (int32_t x = 0; x < result.GetWidth(); ++x) {
            uint8_t *p = row + int64_t(x) * B;
            // Each pixel is looked up once by its old colour, at a cost of up to NumPairs
            // comparisons. In 32-bit images the fourth byte keeps its value.
            if (const PairType *pair = Find(KVR_Color(p[2], p[1], p[0]))) {
                p[0] = pair->To.GetBlue();
                p[1] = pair->To.GetGreen();
                p[2] = pair->To.GetRed();
            }
        }
    }
    return result;
}
