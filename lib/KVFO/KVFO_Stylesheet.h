#pragma once
// The eleven named standard colours that a document's colour values may refer to ("default
// text", "hyperlink text" ...). The document display replaces the defaults with the system's
// colours; everything else uses them as they are. Copied by value wherever it is kept.

#include "KVR_Color.h"
#include "KV_Array.h"

#include <cstdint>

class KVFO_Stylesheet {
public:
    enum StandardColorType : int32_t {
        DefaultText = 0,
        DefaultBackground = 1,
        WindowText = 2,
        WindowBackground = 3,
        SubtleHighlightedText = 4,
        SubtleHighlightedBackground = 5,
        HyperlinkText = 6,
        GrayText = 7,
        ErrorText = 8,
        TooltipsText = 9,
        TooltipsBackground = 10,
    };
    static constexpr int32_t NumStandardColors = 11;

    KVFO_Stylesheet();

    // A value outside the table is an assertion; setting changes nothing and reading gives black.
    void SetStandardColor(StandardColorType which, KVR_Color color);
    KVR_Color GetStandardColor(StandardColorType which) const;

private:
    static bool IsStandardColor(StandardColorType which);
    KV_Array<KVR_Color> StandardColors;
};
