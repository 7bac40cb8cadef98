#pragma once
// A small non-interactive preview of a form: the form's table rendered as a page image and shown
// on a framed white sheet with a drop shadow. The picture always shows the form at 0.6604 mm per
// screen pixel, cropped to the sheet; it does not follow a paper size. The form input control
// shows one beside its buttons.

#include "KVFORM_Form.h"
#include "KVFORMxKVF_FormEditConfiguration.h"
#include "KVFO_ImageDocumentRenderer.h"
#include "KVF_Glyph.h"

class KVFORMxKVF_FormSampleDisplayGlyph : public KVF_DrawableGlyph {
public:
    // Millimetres shown by one screen pixel of the picture, as pixels per millimetre.
    static constexpr double PixelsPerMillimeter = 1.5142337976983646;
    // A picture area smaller than this in either direction is left blank.
    static constexpr int32_t MinimumPictureSize = 16;

    explicit KVFORMxKVF_FormSampleDisplayGlyph(KVFORMxKVF_FormEditConfiguration &configuration);
    ~KVFORMxKVF_FormSampleDisplayGlyph() override;

    // Shows the form; the sample document is rebuilt on every call.
    void SetForm(const KVFORM_Form &form);
    const KVFORM_Form &GetForm() const { return Form; }
    const KVFO_ImageDocumentRenderer &GetRenderer() const { return Renderer; }

    void DrawSelf(KVF_Canvas &canvas) override;
    void UpdateMyDesiredSize() override;

private:
    KVFORM_Form Form;
    KVFO_ImageDocumentRenderer Renderer;
    KVFORMxKVF_FormEditConfiguration &Configuration;
};
