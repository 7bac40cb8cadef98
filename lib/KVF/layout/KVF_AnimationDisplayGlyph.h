#pragma once
// KVF_AnimationDisplayGlyph shows one frame of a sequence of images; its owner advances the
// frames (the progress dialogs do so at each progress report). The standard animations are
// bitmap resources named by a base name and the frame number, their background shown in the
// dialog face colour and their black in the dialog text colour.

#include "KVF_Canvas.h"
#include "KVF_Glyph.h"
#include "KVIMG_Image.h"
#include "KVR_Color.h"
#include "KV_Iterator.h"
#include "KV_String.h"

#include <cstdint>
#include <vector>

class KVF_AnimationDisplayGlyph : public KVF_DrawableGlyph {
public:
    enum StandardAnimationCodeType : int32_t {
        StandardAnimation_ProgressIndicator = 0,
        StandardAnimation_GearsProgressIndicator = 1,
    };

    explicit KVF_AnimationDisplayGlyph(StandardAnimationCodeType code);
    // Frames base name + 0 ... count - 1, their white shown as the dialog face.
    KVF_AnimationDisplayGlyph(const KV_String &baseName, int32_t numFrames);
    explicit KVF_AnimationDisplayGlyph(KV_ReadOnlyIterator<KVIMG_Image> frames);
    ~KVF_AnimationDisplayGlyph() override;

    static KV_ReadOnlyIterator<KVIMG_Image> LoadAnimationFrames(const KV_String &baseName, int32_t numFrames,
                                                                KVR_Color background, KVR_Color foreground);

    void SetFrame(int32_t index);
    void ResetToFirstFrame() { SetFrame(0); }
    void ResetToLastFrame() { SetFrame(NumFrames - 1); }
    // The next frame, wrapping round; nothing without frames.
    void AdvanceFrame();
    int32_t GetCurrentFrame() const { return CurrentFrame; }
    int32_t GetNumFrames() const { return NumFrames; }
    void SetBorder(KVF_Canvas::BorderType border) { Border = border; }

    void DrawSelf(KVF_Canvas &canvas) override;
    void UpdateMyDesiredSize() override;

private:
    void Load(const KV_String &baseName, int32_t numFrames, KVR_Color background);
    void Adopt(KV_ReadOnlyIterator<KVIMG_Image> frames);
    // The frame, or null (after the bounds assertion) outside the frames.
    const KVIMG_Image *Frame(int32_t index) const;

    std::vector<KVIMG_Image> Frames;
    int32_t NumFrames = 0;
    int32_t CurrentFrame = 0;
    KVF_Canvas::BorderType Border = KVF_Canvas::Border_None;
};
