#pragma once
// Chart axes and their tick marks. A tick-mark style (a shared value with copy on write) says how
// one tick and its label look and measures the room a label needs across the axis. An axis stands
// beside a body and shows the body's scale of its dimension: it keeps tick marks (made by hand,
// evenly spaced, or automatically from the scale's range when the graph initialises), widens its
// scale to cover them, sizes itself to its labels, drops labels that would overlap (keeping every
// n-th, aligned with the major labels) and draws ticks, labels and the axis line. The
// point-in-time axis makes its automatic tick marks over dates and times.

#include "KVGRAPH_GraphComponent.h"
#include "KVGRAPH_Scale.h"
#include "KVR_AbstractFont.h"
#include "KVR_Color.h"
#include "KV_DateAndTime.h"
#include "KV_String.h"

#include <cstdint>
#include <vector>

class KVGRAPH_Body;
class KVPIC_Canvas;

struct KVGRAPH_TickMarkStyleImp {
    int32_t ReferenceCount = 1;
    KVR_Color TickColor = KVR_Black;
    KVR_Color LabelColor = KVR_Black;
    double Width = 0.1;
    int32_t TickWidthUnits = 0;
    double OutsideLength = 2.0;
    double InsideLength = 0.0;
    double LabelMargin = 1.0;
    KVR_AbstractFont LabelFont{KVR_AbstractFont::StandardTypeface_TimesNewRoman, 10, 400,
                               KVR_AbstractFont::ItalicStyle_Normal, 0};
};

class KVGRAPH_TickMarkStyle {
public:
    enum TickWidthUnitsType : int32_t {
        TickWidthUnits_Millimeters = 0,
        TickWidthUnits_DataUnits = 1,
    };
    // Inside lengths with a meaning of their own.
    static constexpr double InsideLength_FillBody = -1.0;
    static constexpr double InsideLength_FillThroughLastBody = -2.0;

    KVGRAPH_TickMarkStyle();
    KVGRAPH_TickMarkStyle(const KVGRAPH_TickMarkStyle &other);
    KVGRAPH_TickMarkStyle &operator=(const KVGRAPH_TickMarkStyle &other);
    ~KVGRAPH_TickMarkStyle();

    void MakeDistinct();

    void SetColor(KVR_Color color);
    void SetTickColor(KVR_Color color);
    void SetLabelColor(KVR_Color color);
    void SetWidth(double width, TickWidthUnitsType units);
    void SetOutsideLength(double length);
    void SetInsideLength(double length);
    void SetInsideLength_FillBody() { SetInsideLength(InsideLength_FillBody); }
    void SetInsideLength_FillThroughLastBody() { SetInsideLength(InsideLength_FillThroughLastBody); }
    void SetLabelMargin(double margin);
    void SetLabelFont(const KVR_AbstractFont &font);

    KVR_Color GetTickColor() const { return Imp->TickColor; }
    KVR_Color GetLabelColor() const { return Imp->LabelColor; }
    double GetWidth() const { return Imp->Width; }
    TickWidthUnitsType GetTickWidthUnits() const { return TickWidthUnitsType(Imp->TickWidthUnits); }
    double GetOutsideLength() const { return Imp->OutsideLength; }
    double GetInsideLength() const { return Imp->InsideLength; }
    double GetLabelMargin() const { return Imp->LabelMargin; }
    KVR_AbstractFont GetLabelFont() const { return Imp->LabelFont; }

    // Room across a vertical axis (width) or a horizontal one (height) for one tick and its label.
    double ComputeWidth(KVPIC_Canvas &canvas, const KV_String &label, bool LabelIsBlockStream) const;
    double ComputeHeight(KVPIC_Canvas &canvas, const KV_String &label, bool LabelIsBlockStream) const;
    // Draws one tick at the anchor on the axis's edge facing the body, and its label.
    void Draw(KVPIC_Canvas &canvas, KVPIC_Point anchor, KVGRAPH_DirectionType direction,
              const KV_String &label, bool LabelIsBlockStream, KVGRAPH_Body *body, const KVPIC_BBox &bodyBox,
              double value, const KVGRAPH_Scale &scale) const;

    // The small formatted document a block-stream label is drawn from.
    static KV_String GetLabelDocumentText(const KV_String &label, KVR_Color background, KVR_Color color,
                                          const KVR_AbstractFont &font);

private:
    double ComputeAcross(KVPIC_Canvas &canvas, const KV_String &label, bool LabelIsBlockStream,
                         bool acrossVerticalAxis) const;
    void InsureDistinct();
    static void Release(KVGRAPH_TickMarkStyleImp *imp);

    KVGRAPH_TickMarkStyleImp *Imp;
};

class KVGRAPH_Axis : public KVGRAPH_GraphComponent {
public:
    enum TickMarkFlagType : uint32_t {
        TickMarkFlag_KeepLabel = 1,
        TickMarkFlag_MinorLabel = 2,
        TickMarkFlag_LabelIsBlockStream = 4,
    };
    enum AutomaticTickMarkModeType : int32_t {
        AutomaticTickMarks_Off = 0,
        AutomaticTickMarks_UntilTickMarkAdded = 1,
        AutomaticTickMarks_KeepScaleLimits = 2,
        AutomaticTickMarks_UpdateScaleLimits = 3,
    };
    enum ScaleUpdateType : int32_t {
        UpdateScaleLimits = 0,
        KeepScaleLimits = 1,
    };

    struct TickMarkStruct {
        double Value = 0;
        KV_String Label;
        KVGRAPH_TickMarkStyle Style;
        bool LabelIsPrunable = true;
        bool LabelIsMinor = false;
        bool LabelIsPruned = false;
        bool LabelIsBlockStream = false;
    };

    struct PruneInfoStruct {
        TickMarkStruct *TickMark = nullptr;
        double Position = 0;
        double HalfSize = 0;
    };

    explicit KVGRAPH_Axis(int32_t id);
    ~KVGRAPH_Axis() override = default;

    static const KVGRAPH_TickMarkStyle &GetDefaultPrimaryTickMarkStyle();
    static const KVGRAPH_TickMarkStyle &GetDefaultSecondaryTickMarkStyle();

    void SetPrimaryTickMarkStyle(const KVGRAPH_TickMarkStyle &style);
    void SetSecondaryTickMarkStyle(const KVGRAPH_TickMarkStyle &style);
    void DisableAutomaticTickMarks() { AutomaticTickMarkMode = AutomaticTickMarks_Off; }
    void AddAutomaticTickMarks(ScaleUpdateType update);
    AutomaticTickMarkModeType GetAutomaticTickMarkMode() const { return AutomaticTickMarkMode; }

    void AddTickMark(double value, const KVGRAPH_TickMarkStyle &style, const KV_String &label,
                     uint32_t flags);
    void AddPrimaryTickMark(double value, const KV_String &label, uint32_t flags = 0);
    void AddSecondaryTickMark(double value, const KV_String &label = KV_String(), uint32_t flags = 0);
    // Evenly spaced labelled primaries from first to last with unlabelled secondaries between.
    void AddTickMarks(double first, double last, int32_t numPrimary, int32_t numSecondary,
                      const KV_String &format);
    // The smallest step of 1, 2, 2.5 or 5 times a power of ten that cuts the range into at most
    // maxIntervals parts: the spacing of labels a reader can take in (0, 200, 400 rather than 0,
    // 166.667, 333.333). A range that is not positive and finite answers 0.
    static double GetRoundTickStep(double range, int32_t maxIntervals);
    // Labelled primaries at every multiple of the round step within min to max, with unlabelled
    // secondaries between.
    void AddRoundTickMarks(double min, double max, int32_t maxIntervals, int32_t numSecondary);

    void SetDrawAxisLine(bool draw) { DrawAxisLine = draw; }
    void SetAxisLineColor(KVR_Color color) { AxisLineColor = color; }
    void SetAxisLineThickness(double thickness) { AxisLineThickness = thickness; }
    void SetLabelMargin(double margin) { LabelMargin = margin; }
    bool GetDrawAxisLine() const { return DrawAxisLine; }
    KVR_Color GetAxisLineColor() const { return AxisLineColor; }
    double GetAxisLineThickness() const { return AxisLineThickness; }
    double GetLabelMargin() const { return LabelMargin; }

    const std::vector<TickMarkStruct> &GetTickMarks() const { return TickMarks; }
    KVGRAPH_Scale GetScale() const;
    bool IsVertical() const;

    double CalculateWidth(KVPIC_Canvas &canvas) override;
    double CalculateHeight(KVPIC_Canvas &canvas) override;
    void PruneTickMarkLabelsAsNecessary(KVPIC_Canvas &canvas);
    // Keeps every step-th record aligned with the major labels, for the smallest step that leaves
    // no two kept labels closer than the margin; the records are sorted by position first.
    static void PruneLabels(std::vector<PruneInfoStruct> &records, double labelMargin);
    void ApplyScaleHints() override;
    void Render_Lines(KVPIC_Canvas &canvas) override;

    void AddAutomaticAxisTickMarks() override;
    virtual void ComputeNewScaleLimits(double min, double max, bool logarithmic, double &newMin,
                                       double &newMax);
    virtual void AddAutomaticTickMarks(double min, double max, bool logarithmic);

protected:
    double MeasureAcross(KVPIC_Canvas &canvas, bool vertical);

    int32_t Id;
    KVGRAPH_TickMarkStyle PrimaryTickMarkStyle;
    KVGRAPH_TickMarkStyle SecondaryTickMarkStyle;
    std::vector<TickMarkStruct> TickMarks;
    bool DrawAxisLine = true;
    KVR_Color AxisLineColor = KVR_Black;
    double AxisLineThickness = 0.1;
    double LabelMargin = 1.0;
    AutomaticTickMarkModeType AutomaticTickMarkMode = AutomaticTickMarks_UntilTickMarkAdded;
};

class KVGRAPH_PointInTimeAxis : public KVGRAPH_Axis {
public:
    explicit KVGRAPH_PointInTimeAxis(int32_t id) : KVGRAPH_Axis(id) {}
    ~KVGRAPH_PointInTimeAxis() override = default;

    using KVGRAPH_Axis::AddAutomaticTickMarks;
    using KVGRAPH_Axis::AddPrimaryTickMark;
    using KVGRAPH_Axis::AddSecondaryTickMark;
    using KVGRAPH_Axis::AddTickMark;
    void AddPrimaryTickMark(const KV_PointInTime &point, const KV_String &label, uint32_t flags = 0);
    void AddSecondaryTickMark(const KV_PointInTime &point, const KV_String &label = KV_String(),
                              uint32_t flags = 0);
    void AddTickMark(const KV_PointInTime &point, const KVGRAPH_TickMarkStyle &style, const KV_String &label,
                     uint32_t flags);
    void AddSecondaryTicks(const KV_PointInTime &previous, const KV_PointInTime &current,
                           const KV_PointInTime &start, const KV_PointInTime &end, int32_t count);

    void ComputeNewScaleLimits(double min, double max, bool logarithmic, double &newMin,
                               double &newMax) override;
    void AddAutomaticTickMarks(double min, double max, bool logarithmic) override;
};
