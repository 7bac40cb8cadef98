#pragma once
// Glue glyphs have no children and draw nothing: they carry a fixed request and so act as rigid
// spacers or stretchable fillers in rows, columns and tables. A vertical glue has no width, a
// horizontal one no height; by default each takes any surplus along its axis.

#include "KVF_Glyph.h"
#include "KVF_Metrics.h"
#include "KVF_UnlimitedSize.h"

class KVF_GlueGlyph : public KVF_OrganizationalGlyph {
public:
    ~KVF_GlueGlyph() override;

protected:
    // The request is kept as set; only the invalid mark of a resize is undone.
    void RestoreRequest();
};

// A glue along one axis; across it the glue has no size.
class KVF_LinearGlueGlyph : public KVF_GlueGlyph {
public:
    enum class Axis { Horizontal, Vertical };

    ~KVF_LinearGlueGlyph() override;

    void SetSize(int32_t natural, int32_t minimum, int32_t maximum);
    void SetRigidSize(int32_t length) { SetSize(length, length, length); }
    void UpdateMyDesiredSize() override { RestoreRequest(); }

protected:
    KVF_LinearGlueGlyph(Axis axis, int32_t natural, int32_t minimum, int32_t maximum);

private:
    Axis GlueAxis;
};

class KVF_VerticalGlueGlyph : public KVF_LinearGlueGlyph {
public:
    KVF_VerticalGlueGlyph() : KVF_VerticalGlueGlyph(0, 0, KVF_UnlimitedSize) {}
    explicit KVF_VerticalGlueGlyph(int32_t length) : KVF_VerticalGlueGlyph(length, length, length) {}
    // Rigid, as high as the size metric.
    explicit KVF_VerticalGlueGlyph(KVF_SizeMetricType metric)
        : KVF_VerticalGlueGlyph(KVF_GetSizeMetric(metric).y) {}
    KVF_VerticalGlueGlyph(int32_t natural, int32_t minimum, int32_t maximum)
        : KVF_LinearGlueGlyph(Axis::Vertical, natural, minimum, maximum) {}
    ~KVF_VerticalGlueGlyph() override;
};

class KVF_HorizontalGlueGlyph : public KVF_LinearGlueGlyph {
public:
    KVF_HorizontalGlueGlyph() : KVF_HorizontalGlueGlyph(0, 0, KVF_UnlimitedSize) {}
    explicit KVF_HorizontalGlueGlyph(int32_t length) : KVF_HorizontalGlueGlyph(length, length, length) {}
    // Rigid, as wide as the size metric.
    explicit KVF_HorizontalGlueGlyph(KVF_SizeMetricType metric)
        : KVF_HorizontalGlueGlyph(KVF_GetSizeMetric(metric).x) {}
    KVF_HorizontalGlueGlyph(int32_t natural, int32_t minimum, int32_t maximum)
        : KVF_LinearGlueGlyph(Axis::Horizontal, natural, minimum, maximum) {}
    ~KVF_HorizontalGlueGlyph() override;
};

class KVF_TwoDimensionalGlueGlyph : public KVF_GlueGlyph {
public:
    KVF_TwoDimensionalGlueGlyph()
        : KVF_TwoDimensionalGlueGlyph(KVF_Point(0, 0), KVF_Point(0, 0),
                                      KVF_Point(KVF_UnlimitedSize, KVF_UnlimitedSize)) {}
    explicit KVF_TwoDimensionalGlueGlyph(KVF_Point size) : KVF_TwoDimensionalGlueGlyph(size, size, size) {}
    KVF_TwoDimensionalGlueGlyph(KVF_Point natural, KVF_Point minimum, KVF_Point maximum);
    ~KVF_TwoDimensionalGlueGlyph() override;

    void SetSize(KVF_Point natural, KVF_Point minimum, KVF_Point maximum);
    void SetRigidSize(KVF_Point size) { SetSize(size, size, size); }
    void UpdateMyDesiredSize() override { RestoreRequest(); }
};
