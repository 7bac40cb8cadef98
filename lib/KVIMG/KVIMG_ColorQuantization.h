#pragma once
// Turning images into 8-bit palette images and swapping exact colours: the seven ways of choosing
// a palette, the octree colour quantizer that is the default among them (runs of equal colours
// enter the tree once with their length), mapping onto a given palette, and the colour
// transformation that replaces listed colours by others.

#include "KVIMG_Image.h"

enum KVIMG_PaletteDeterminationMethodType : int32_t {
    KVIMG_PaletteDetermination_Optimized = 0,
    KVIMG_PaletteDetermination_Octree = 1,
    KVIMG_PaletteDetermination_Selected = 2,
    KVIMG_PaletteDetermination_WebPalette = 3,
    KVIMG_PaletteDetermination_WebPaletteDithered = 4,
    KVIMG_PaletteDetermination_ColorScatter = 5,
    KVIMG_PaletteDetermination_Grayscale = 6,
};

KVIMG_Image KVIMG_ConvertTo8Bit(KVIMG_Image image, KVIMG_PaletteDeterminationMethodType method);
KVIMG_Image KVIMG_ConvertTo8BitWithUserSpecifiedPalette(KVIMG_Image image, const KVIMG_Palette &palette);
KVIMG_Image KVIMG_ColorQuantization_Octree_ConvertTo8Bit(KVIMG_Image image);

class KVIMG_ColorQuantization_Octree {
public:
    explicit KVIMG_ColorQuantization_Octree(int32_t aTargetNumColors);
    KVIMG_ColorQuantization_Octree(const KVIMG_ColorQuantization_Octree &) = delete;
    KVIMG_ColorQuantization_Octree &operator=(const KVIMG_ColorQuantization_Octree &) = delete;
    ~KVIMG_ColorQuantization_Octree();

    void AddImage(const KVIMG_Image &image);
    void AddColor(KVR_Color color);
    // Enters the pending run and lists the leaves depth first (at least 2 entries).
    KVIMG_Palette GetPalette();
    // After GetPalette: the palette index of the leaf the colour leads to.
    int32_t QuantizeColor(KVR_Color color) const;
    void QuantizeScanLine(const KVIMG_RGB24Struct *pixels, uint8_t *indices, int32_t count) const;
    KVIMG_Image ConvertTo8Bit(const KVIMG_Image &image);

    int32_t GetNumLeaves() const { return NumLeaves; }

    // A value no colour has: its top byte is not 0.
    static constexpr KVR_Color NullColor{uint32_t(0xFCFAF0F7u)};

private:
    struct OctNode {
        explicit OctNode(bool isLeaf) : IsLeaf(isLeaf) {}
        int64_t PixelCount = 0;
        int64_t RedSum = 0, GreenSum = 0, BlueSum = 0;
        int32_t PaletteIndex = -1;
        int32_t NumChildren = 0;
        OctNode *Children[8] = {};
        OctNode *NextReducible = nullptr;
        OctNode *PrevReducible = nullptr;
        bool IsLeaf;
        KVR_Color GetColor() const;
    };

    int32_t TargetNumColors;
    int32_t NumLeaves = 0;
    OctNode *ReducibleNodes[7] = {}; // list L (1..7) at index L - 1
    OctNode *Root;
    KVR_Color LastColorAdded = NullColor;
    int32_t LastColorCount = 0;

    void EnterColor(KVR_Color color, int64_t weight);
    void ReduceTree();
    void Unlink(OctNode *node, int32_t list);
    void MergeAndDelete(OctNode *into, OctNode *node);
    void FillPalette(OctNode *node, KVIMG_Palette &palette, int32_t &next);
    static void DeleteTree(OctNode *node);
};

class KVIMG_ColorTransformation {
public:
    struct PairType {
        KVR_Color From;
        KVR_Color To;
        bool operator==(const PairType &o) const { return From == o.From && To == o.To; }
    };

    explicit KVIMG_ColorTransformation(int32_t InitialCapacity = 0);

    void AddPair(KVR_Color From, KVR_Color To);
    int32_t GetNumPairs() const { return NumPairs; }
    int32_t GetCapacity() const { return Pairs.GetLength(); }
    const PairType &GetPair(int32_t i) const { return Pairs[i]; }

    bool operator==(const KVIMG_ColorTransformation &other) const;
    bool operator!=(const KVIMG_ColorTransformation &other) const { return !(*this == other); }

    // Every colour equal to a pair's From becomes its To (first pair wins, no cascading).
    KVIMG_Image Transform(KVIMG_Image image) const;

private:
    KV_Array<PairType> Pairs;
    int32_t NumPairs = 0;

    const PairType *Find(KVR_Color color) const;
};

KV_Hasher &operator<<(KV_Hasher &h, const KVIMG_ColorTransformation &t);
