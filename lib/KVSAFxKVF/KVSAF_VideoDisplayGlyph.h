#pragma once
// KVSAF_VideoDisplayGlyph is a screen-video player with its controls: the video on top and, below
// it, a control bar with rewind, press-and-hold fast backward, play/pause, press-and-hold fast
// forward, the current time as minutes and seconds and a position slider that seeks on click
// and drag. The controls follow the player on each of its ticks. The control bar is a row of
// plain bitmap buttons; a caller may append its own controls to it.

#include "KVF_ColumnGlyph.h"
#include "KVF_RowGlyph.h"
#include "KVSAF_VideoImageDisplayGlyph.h"
#include "KV_FileName.h"
#include "KV_String.h"

#include <cstdint>

class KVF_StandardBitmapButtonGlyph;
class KVF_InlineStoredLabelGlyph;

class KVSAF_VideoDisplayGlyph : public KVF_ColumnGlyph {
public:
    enum ControlSetType : int32_t {
        ControlSet_None = 0,
        ControlSet_Full = 1,
        ControlSet_FullInDialog = 2,
    };

    KVSAF_VideoDisplayGlyph(const KV_FileName &fileName, ControlSetType controlSet);
    // The video's bytes; the source name only appears in the debug log.
    KVSAF_VideoDisplayGlyph(const KV_String &videoData, ControlSetType controlSet,
                            const KV_String &sourceName = KV_String());
    ~KVSAF_VideoDisplayGlyph() override;

    KVSAF_VideoImageDisplayGlyph *GetPlayer() const { return Player; }
    // Made on first use, below a gap of 8 pseudo-pixels.
    KVF_RowGlyph *GetControlToolbar();
    void AddControls(ControlSetType controlSet);
    void AddControl(KVF_Glyph *control);
    // A gap of that many control spacers (6 pseudo-pixels each) in the control bar.
    void AddSpacer(int32_t width = 1);
    // Brings the controls up to the player's state.
    void UpdateTickCallback();

    KVF_StandardBitmapButtonGlyph *GetPlayPauseButton() const { return PlayPauseButton; }
    KVF_StandardBitmapButtonGlyph *GetRewindButton() const { return RewindButton; }
    KVF_StandardBitmapButtonGlyph *GetFastForwardButton() const { return FastForwardButton; }
    KVF_StandardBitmapButtonGlyph *GetFastBackwardButton() const { return FastBackwardButton; }
    KVF_Glyph *GetVideoPositionSlider() const { return VideoPositionSlider; }
    KVF_InlineStoredLabelGlyph *GetVideoTimeDisplay() const { return VideoTimeDisplay; }

    // Minutes, a colon and seconds in two digits: 65000 ms is "1:05".
    static KV_String FormatVideoTime(int32_t videoTimeInMilliseconds);

private:
    void AddPlayer(KVSAF_VideoImageDisplayGlyph *player, ControlSetType controlSet);

    KVSAF_VideoImageDisplayGlyph *Player = nullptr;
    KVF_RowGlyph *ControlToolbar = nullptr;
    KVF_StandardBitmapButtonGlyph *PlayPauseButton = nullptr;
    KVF_StandardBitmapButtonGlyph *RewindButton = nullptr;
    KVF_StandardBitmapButtonGlyph *FastForwardButton = nullptr;
    KVF_StandardBitmapButtonGlyph *FastBackwardButton = nullptr;
    KVF_Glyph *VideoPositionSlider = nullptr;
    KVF_InlineStoredLabelGlyph *VideoTimeDisplay = nullptr;
};
