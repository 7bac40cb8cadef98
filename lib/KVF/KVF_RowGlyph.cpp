/*
 * Holds the row's out-of-line destructor; its layout calls are inline.
 */
#include "KVF_RowGlyph.h"

KVF_RowGlyph::~KVF_RowGlyph() = default;
