#pragma once
// The meaning of the standard attributes of the kvfo_ markup: each attribute of an element is
// applied to the formatting options factory (a "local_" prefix holds for the element alone),
// distances and colours are read with their relative and named forms, and the size attributes of
// pictures and table cells are read into size limits.

#include "KVFO_FormattingOptionsFactory.h"
#include "KVFO_Types.h"
#include "KVXML_Tree.h"
#include "KV_String.h"

#include <cstdint>

// The size a picture may take; AspectRatio (width per unit of height) is -1 when both are free.
struct KVFO_BoxSizeType {
    KVFO_Point MinSize;
    KVFO_Point MaxSize;
    double AspectRatio = -1;
};

// The size limits of a table cell and whether each comes from the markup or from the content.
struct KVFO_Block_Table_CellSizeType {
    enum MethodType : int32_t { Method_FromContent = 0, Method_Given = 1 };
    KVFO_Dist MinWidth = 0;
    KVFO_Dist MaxWidth = 0;
    KVFO_Dist MinHeight = 0;
    KVFO_Dist MaxHeight = 0;
    MethodType MinWidthMethod = Method_FromContent;
    MethodType MaxWidthMethod = Method_FromContent;
    MethodType MinHeightMethod = Method_FromContent;
    MethodType MaxHeightMethod = Method_FromContent;
};

// Flag of KVFO_ParseDistance: a leading sign is never relative.
constexpr uint32_t KVFO_ParseDistance_NoRelative = 1;

// Applies every standard attribute of the element, in attribute order, to the factory.
void KVFO_ParseStandardOptions(const KVXML_Node_Element *element, KVFO_FormattingOptionsFactory &factory);
// A distance in millimetres: "10 pt", "+ 2 mm" (relative to the base), "67 %" (of the base);
// the base when the text cannot be read.
double KVFO_ParseDistance(const KV_String &value, double base, uint32_t flags);
// "min" is 1 mm, "max" 9.9e9 mm, anything else an absolute distance or a percentage of the default.
KVFO_Dist KVFO_ProcessSizeAttribute(const KV_String &value, KVFO_Dist defaultSize);
KVFO_BoxSizeType KVFO_ParseBoxSizeAttributes(const KVXML_Node *element, KVFO_Point defaultMinSize,
                                             KVFO_Point defaultMaxSize);
KVFO_Block_Table_CellSizeType KVFO_ParseTableCellSizeAttributes(const KVXML_Node *element);
