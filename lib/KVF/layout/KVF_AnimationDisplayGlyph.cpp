#include "KVF_AnimationDisplayGlyph.h"

#include "KVF_Metrics.h"
#include "KVIMGIO_ImageFile.h"
#include "KVIMG_ImageTransformations.h"
#include "KV_Assert.h"

namespace {
const char *const SourceFile = "lib/KVF/KVF_AnimationDisplayGlyph";

struct StandardAnimation {
    const char *BaseName;
    int32_t NumFrames;
    KVR_Color Background;
};

// Loaded frames handed out by an iterator that owns them.
class FrameIteratorReference : public KV_ReadOnlyIteratorReference<KVIMG_Image> {
public:
    explicit FrameIteratorReference(std::vector<KVIMG_Image> frames) : Frames(std::move(frames)) {}
    bool Increment() override {
        if (Index < Frames.size())
            ++Index;
        return IsValid();
    }
    bool IsValid() const override { return Index < Frames.size(); }
    void Reset() override { Index = 0; }
    KVIMG_Image &Value() override { return Frames[Index]; }
    FrameIteratorReference *Clone() const override { return new FrameIteratorReference(*this); }

private:
    std::vector<KVIMG_Image> Frames;
    size_t Index = 0;
};

// By StandardAnimationCodeType.
const StandardAnimation StandardAnimations[] = {
    {"KVF_ProgressIndicatorFrameBitmap", 8, KVR_Color(192, 192, 192)},
    {"KVF_GearsProgressIndicatorFrameBitmap", 5, KVR_Color(255, 255, 255)},
};
} // namespace

KVF_AnimationDisplayGlyph::KVF_AnimationDisplayGlyph(StandardAnimationCodeType code) {
    if (code < 0 || code >= int32_t(std::size(StandardAnimations))) {
        KV_AssertFailed("false", SourceFile);
        return;
    }
    const StandardAnimation &a = StandardAnimations[code];
    Load(a.BaseName, a.NumFrames, a.Background);
}

KVF_AnimationDisplayGlyph::KVF_AnimationDisplayGlyph(const KV_String &baseName, int32_t numFrames) {
    Load(baseName, numFrames, KVR_Color(255, 255, 255));
}

KVF_AnimationDisplayGlyph::KVF_AnimationDisplayGlyph(KV_ReadOnlyIterator<KVIMG_Image> frames) {
    Adopt(std::move(frames));
}

KVF_AnimationDisplayGlyph::~KVF_AnimationDisplayGlyph() = default;

KV_ReadOnlyIterator<KVIMG_Image> KVF_AnimationDisplayGlyph::LoadAnimationFrames(const KV_String &baseName,
                                                                                int32_t numFrames,
                                                                                KVR_Color background,
                                                                                KVR_Color foreground) {
    std::vector<KVIMG_Image> frames;
    for (int32_t i = 0; i < numFrames; ++i) {
        KV_String name = baseName;
        name.Append(KV_String(std::to_string(i).c_str()));
        const KVIMG_Image frame = KVIMG_Insure24Bits(KVIMG_LoadFromResource_BMP(name));
        frames.push_back(KVIMG_Recolor(frame, background, foreground,
                                       KVF_GetColorMetric(KVF_ColorMetric_DialogBackground),
                                       KVF_GetColorMetric(KVF_ColorMetric_DialogText)));
    }
    return KV_ReadOnlyIterator<KVIMG_Image>(new FrameIteratorReference(std::move(frames)));
}

void KVF_AnimationDisplayGlyph::Load(const KV_String &baseName, int32_t numFrames, KVR_Color background) {
    Adopt(LoadAnimationFrames(baseName, numFrames, background, KVR_Color(0, 0, 0)));
}

void KVF_AnimationDisplayGlyph::Adopt(KV_ReadOnlyIterator<KVIMG_Image> frames) {
    for (; frames.IsValid(); frames.Increment())
        Frames.push_back(frames.Value());
    NumFrames = int32_t(Frames.size());
}

void KVF_AnimationDisplayGlyph::SetFrame(int32_t index) {
    const bool inside = 0 <= index && index < NumFrames;
    KV_AssertText(inside, "0 <= FrameIndex and FrameIndex < NumFrames", SourceFile);
    if (!inside)
        return;
    CurrentFrame = index;
    QueueVisualStateUpdate();
}

void KVF_AnimationDisplayGlyph::AdvanceFrame() {
    if (NumFrames > 0)
        SetFrame((CurrentFrame + 1) % NumFrames);
}

const KVIMG_Image *KVF_AnimationDisplayGlyph::Frame(int32_t index) const {
    const bool inside = 0 <= index && index < NumFrames;
    KV_AssertText(inside, "Index >= 0 and Index < N", SourceFile);
    return inside ? &Frames[size_t(index)] : nullptr;
}

void KVF_AnimationDisplayGlyph::UpdateMyDesiredSize() {
    const KVIMG_Image *first = Frame(0);
    KVF_Point size(0, 0);
    if (first)
        size = KVPORT_PseudoPixelToPixel(KVF_GetPseudoPixelScalingFactors(),
                                         KVPORT_PseudoPixelScaling_IntegerFactor,
                                         KVF_Point(first->GetWidth(), first->GetHeight()));
    const KVF_Point t = KVF_Canvas::GetBorderThickness(Border);
    size = size + KVF_Point(2 * t.x, 2 * t.y);
    DesiredSize.SetHorizontallyRigid(size.x);
    DesiredSize.SetVerticallyRigid(size.y);
}

void KVF_AnimationDisplayGlyph::DrawSelf(KVF_Canvas &canvas) {
    canvas.DrawBorder(GetBorderRect(), Border, 0);
    const KVIMG_Image *frame = Frame(CurrentFrame);
    if (!frame)
        return;
    const KVF_Point t = KVF_Canvas::GetBorderThickness(Border);
    canvas.Draw(*frame, t, KVF_Point(BoundingBox.width - 2 * t.x, BoundingBox.height - 2 * t.y));
}
