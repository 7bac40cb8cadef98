#pragma once
// KVF_TestGlyph is a stand-alone glyph for trying out layouts: it paints its area, its requested
// size and, on request, lines far beyond its edges so that clipping shows, counts its repaints,
// grows or shrinks on clicks and grabs or releases the mouse on keys. The workspace shows one in
// an empty item. KVF_MessageMonitoringGlyph wraps a subtree and writes every control-change
// notification that leaves it to the debug log, stopping it there.

#include "KVF_Glyph.h"
#include "KVF_NullContainerGlyph.h"
#include "KVR_Color.h"
#include "KV_String.h"

#include <cstdint>

class KVF_TestGlyph : public KVF_DrawableGlyph {
public:
    // Asks for exactly 30 by 30 pixels.
    KVF_TestGlyph();
    ~KVF_TestGlyph() override;

    // The setters only store their value: the caller resizes or repaints.
    void SetBackgroundColor(const KVR_Color &color) { BackgroundColor = color; }
    void SetDrawBorder(bool on) { DrawBorder = on; }
    void SetDrawNaturalSize(bool on) { DrawNaturalSize = on; }
    void SetDrawX(bool on) { DrawX = on; }
    void SetDrawClipLines(bool on) { DrawClipLines = on; }
    void SetShowDrawCount(bool on) { ShowDrawCount = on; }
    // A request marked out of date stays marked, so that the next size pass still visits it.
    void SetNaturalWidth(KVF_Coordinate w) { DesiredSize.Natural.x = DesiredSize.IsValid() ? w : ~w; }
    void SetNaturalHeight(KVF_Coordinate h) { DesiredSize.Natural.y = h; }
    void SetMinimumWidth(KVF_Coordinate w) { DesiredSize.Minimum.x = w; }
    void SetMinimumHeight(KVF_Coordinate h) { DesiredSize.Minimum.y = h; }
    void SetMaximumWidth(KVF_Coordinate w) { DesiredSize.Maximum.x = w; }
    void SetMaximumHeight(KVF_Coordinate h) { DesiredSize.Maximum.y = h; }

    int32_t GetDrawCount() const { return DrawCount; }

    void DrawSelf(KVF_Canvas &canvas) override;
    // The request is the one stored: only the out-of-date mark is taken back.
    void UpdateMyDesiredSize() override;
    // A plain click grows every size by 10; Shift queues a repaint, Control repaints at once.
    void HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) override;
    // As the left button, but shrinking by 1.
    void HandleMouseRightDown(KVF_RightDownMouseMessage &message, bool secondTry) override;
    // "c" captures the mouse and "r" releases it.
    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override;

private:
    // What both buttons do: the modifiers choose a repaint, otherwise all six sizes change by step.
    void Click(bool shift, bool control, KVF_Coordinate step);
    // The natural size whether or not the request is marked out of date.
    KVF_Point NaturalSize() const;

    KVR_Color BackgroundColor;
    int32_t DrawCount = 0;
    bool DrawBorder = false;
    bool DrawX = true;
    bool DrawNaturalSize = true;
    bool DrawClipLines = false;
    bool ShowDrawCount = false;
};

class KVF_MessageMonitoringGlyph : public KVF_NullContainerGlyph {
public:
    // An empty name becomes "Monitor " and the number of monitors made so far, this one included.
    KVF_MessageMonitoringGlyph(KVF_Glyph *child, const KV_String &name);
    ~KVF_MessageMonitoringGlyph() override;

    const KV_String &GetMonitorName() const { return MonitorName; }
    // How many monitoring glyphs the process has constructed.
    static int32_t GetMonitorCount() { return MonitorCount; }

    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;

private:
    KV_String MonitorName;
    static int32_t MonitorCount;
};
