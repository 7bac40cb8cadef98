#pragma once
// One word that a laid-out page shows, as the text export collects it: its text and the
// lower-left corner of its rectangle on the page, in millimetres.

#include "KVFO_Types.h"
#include "KV_String.h"

struct KVFO_ExportDocumentToText_WordInfo {
    KV_String Text;
    KVFO_Point Position{0, 0};

    // Reading order: higher on the page first, then further left; a position that is not a
    // number orders with nothing.
    bool operator<(const KVFO_ExportDocumentToText_WordInfo &other) const {
        if (Position.y != other.Position.y)
            return Position.y > other.Position.y;
        return Position.x < other.Position.x;
    }
};
