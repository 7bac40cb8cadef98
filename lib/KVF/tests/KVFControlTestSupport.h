#pragma once
// What the control tests share: a root glyph whose window has the focus, for trees outside a
// window.

#include "KVFTestSupport.h"
#include "KVF_ControlGlyph.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// The root of a tree whose window has the keyboard focus, at the client area's origin.
class FocusRoot : public KVF_Glyph {
public:
    FocusRoot() { BoundingBox = KVF_Rectangle(0, 0, 400, 300); }
    bool WindowHasFocus() const override { return true; }
};

