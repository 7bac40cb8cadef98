#include "KVF_ColumnGlyph.h"

KVF_ColumnGlyph::~KVF_ColumnGlyph() = default;
