#pragma once
// KVF_SliderGlyph is a horizontal slider drawn by the framework: a framed track with a framed thumb
// that the user drags with the mouse, or moves with the Up and Down keys, to choose a double
// between a minimum and a maximum in steps of a resolution. Every movement is announced with a
// KVF_SliderChangeNotificationMessage saying whether it is still going on (a drag, a held key)
// or complete (the release), so an owner can follow a drag live and act once at the end. A
// disabled slider is drawn flat in the disabled colours and ignores the mouse and the keys.

#include "KVF_ControlGlyph.h"

#include <cstdint>

class KVF_SliderGlyph;

class KVF_SliderChangeNotificationMessage : public KVF_ControlChangeNotificationMessage {
public:
    KVF_SliderChangeNotificationMessage(KVF_SliderGlyph *slider, double value, bool isFinal);
    ~KVF_SliderChangeNotificationMessage() override;
    KVF_SliderGlyph *GetSlider() const;
    double GetValue() const { return Value; }
    bool GetIsFinal() const { return IsFinal; }

private:
    double Value;
    bool IsFinal;
};

class KVF_SliderGlyph : public KVF_ControlGlyph {
public:
    // The slider's areas in glyph coordinates.
    struct LayoutRectsType {
        KVF_Rectangle LeftEnd;
        KVF_Rectangle RightEnd;
        KVF_Rectangle AboveTrack;
        KVF_Rectangle BelowTrack;
        KVF_Rectangle TrackFrame;
        KVF_Rectangle TrackInterior;
        KVF_Rectangle Thumb;
    };

    // minimum < maximum, 0 < resolution <= (maximum - minimum) / 2; the initial value is clamped.
    KVF_SliderGlyph(double minValue, double maxValue, double resolution, double initialValue);
    ~KVF_SliderGlyph() override;

    double GetValue() const { return Value; }
    // Stores the value as given (no clamping, no rounding, no notification).
    void SetValue(double value);
    double GetMinValue() const { return MinValue; }
    double GetMaxValue() const { return MaxValue; }
    double GetResolution() const { return Resolution; }
    double GetInitialValue() const { return InitialValue; }
    // The width of the request in pixels; 0 makes the slider horizontally stretchable.
    void SetRigidWidth(int32_t pixels);
    int32_t GetRigidWidth() const { return RigidWidth; }
    // Moves by steps resolutions within the limits; a notification that is not final when asked.
    void Increment(int32_t steps, bool notify);
    void DispatchChangeMessage(bool isFinal);
    LayoutRectsType CalculateLayoutRects() const;

    void DrawSelf(KVF_Canvas &canvas) override;
    void UpdateMyDesiredSize() override;
    void HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) override;
    void HandleMouseLeftDoubleClick(KVF_LeftDoubleClickMouseMessage &message, bool secondTry) override;
    void HandleMouseLeftUp(KVF_LeftUpMouseMessage &message, bool secondTry) override;
    void HandleMouseMove(KVF_MoveMouseMessage &message, bool secondTry) override;
    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override;
    void HandleKeyUp(KVF_UpKeyMessage &message, bool secondTry) override;

protected:
    // The value of the nearest step under a point in window client coordinates.
    void SetValueFromMousePosition(KVF_Point clientPoint, bool isFinal);

private:
    void RefreshMetricSizes();
    // The press shared by a single and a double click, on the second try.
    void StartDrag(KVF_MouseMessage &message);
    void DrawDisabled(KVF_Canvas &canvas, const LayoutRectsType &rects);
    void SetValueAndNotify(double value, bool isFinal);

    double Value;
    double MinValue;
    double MaxValue;
    double Resolution;
    double InitialValue;
    int32_t RigidWidth;
    KVF_Canvas::BorderType TrackBorder = KVF_Canvas::Border_Sunken;
    KVF_Coordinate ThumbWidth = 0;
    KVF_Coordinate SpaceAboveTrack = 0;
    KVF_Coordinate SpaceBelowTrack = 0;
    KVF_Coordinate TrackInnerHeight = 0;
};
