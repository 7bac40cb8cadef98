/*
 * Turns a form into a one-section document and paints that document's page as a bitmap on a drawn
 * sheet of paper. SetForm rebuilds the document and hands it to the renderer; DrawSelf later gives
 * the renderer the current picture size and fetches the bitmap. The form therefore changes
 * independently of the size, and a resize needs no new document.
 */
#include "KVFORMxKVF_FormSampleDisplayGlyph.h"
#include "KVF_UnlimitedSize.h"

#include "KVFO_DocumentStream.h"
#include "KVF_Canvas.h"
#include "KVF_Metrics.h"

namespace {

// The renderer's page before the first form arrives; the picture area sets the real size.
const KV_Point<int32_t> InitialImagePixels(200, 300);
const KV_Point<double> InitialImageMillimeters(100, 150);

// Takes the margin off both sides, hence the factor 2. A rectangle 10 wide inset by 12 gets width
// 0 instead of -14, though its x still moves by 12.
KVF_Rectangle Inset(const KVF_Rectangle &r, KVF_Point by) {
    return KVF_Rectangle(r.x + by.x, r.y + by.y, std::max(0, r.width - 2 * by.x),
                         std::max(0, r.height - 2 * by.y));
}

} // namespace

KVFORMxKVF_FormSampleDisplayGlyph::KVFORMxKVF_FormSampleDisplayGlyph(
    KVFORMxKVF_FormEditConfiguration &configuration)
    : Form(KV_String("X")), Renderer(KVFO_Document(), InitialImagePixels, InitialImageMillimeters, 1),
      Configuration(configuration) {
    Renderer.SetCanvasDestination(KVPIC_Canvas::Destination_Printer);
    Renderer.SetOversampleFactor(2);
    Renderer.SetCacheBitmaps(true);
}

KVFORMxKVF_FormSampleDisplayGlyph::~KVFORMxKVF_FormSampleDisplayGlyph() = default;

void KVFORMxKVF_FormSampleDisplayGlyph::SetForm(const KVFORM_Form &form) {
    Form = form;
    KVFO_DocumentStream stream;
    stream << "<kvfo_document><kvfo_section><kvfo_blockstream>";
    Form.GenerateTable(stream, Configuration.SampleContentCompiler);
    stream << "</kvfo_blockstream></kvfo_section></kvfo_document>";
    Renderer.SetInputDocument(stream.GetDocument());
    InvalidateBoundingBoxRect();
}

void KVFORMxKVF_FormSampleDisplayGlyph::UpdateMyDesiredSize() {
    const KVF_Point minimum = KVF_GetSizeMetric(KVF_SizeMetric_Space32);
    DesiredSize.SetHorizontal(KVF_UnlimitedSize, minimum.x, KVF_UnlimitedSize);
    DesiredSize.SetVertical(KVF_UnlimitedSize, minimum.y, KVF_UnlimitedSize);
}

void KVFORMxKVF_FormSampleDisplayGlyph::DrawSelf(KVF_Canvas &canvas) {
    const KVF_Point shadow = KVF_GetSizeMetric(KVF_SizeMetric_Space3);
    const KVF_Point frame = KVF_GetSizeMetric(KVF_SizeMetric_Space1);
    const KVF_Point gap = KVF_GetSizeMetric(KVF_SizeMetric_Space12);
    const KVF_Rectangle all = GetBorderRect();
    // The sheet with its frame, leaving room for the shadow on the right and below.
    const KVF_Rectangle sheet(all.x, all.y, std::max(0, all.width - shadow.x),
                              std::max(0, all.height - shadow.y));
    // With an area of 100 by 100 and a shadow of 3, the sheet is 97 by 97. The right strip covers
    // y 3 to 97 and the bottom strip x 3 to 100, so the lower right corner falls to the bottom
    // strip.
    const int32_t right = sheet.x + sheet.width, bottom = sheet.y + sheet.height;

    // The shadow is offset by its own size; the corner below and right of the sheet belongs to
    // the shadow too, so that no part of the glyph is left unpainted.
    const KVR_Color shadowColor = KVF_GetColorMetric(KVF_ColorMetric_3DShadow);
    const KVR_Color face = KVF_GetColorMetric(KVF_ColorMetric_DialogBackground);
    canvas.Fill(KVF_Rectangle(right, sheet.y + shadow.y, shadow.x, sheet.height - shadow.y), shadowColor);
    canvas.Fill(KVF_Rectangle(sheet.x + shadow.x, bottom, sheet.width, shadow.y), shadowColor);
    canvas.Fill(KVF_Rectangle(right, sheet.y, shadow.x, shadow.y), face);
    canvas.Fill(KVF_Rectangle(sheet.x, bottom, shadow.x, shadow.y), face);

    const KVF_Rectangle paper = Inset(sheet, frame);
    const KVF_Rectangle picture = Inset(paper, gap);
    // Works from the inside out: with the picture excluded the white fill leaves a border around
    // it, and with the paper excluded too the black fill leaves just the frame. The picture is not
    // painted here, so each path below has to cover it.
    canvas.PushClippingRegion();
    canvas.ExcludeClippingRegion(picture, KVF_Canvas::CoordSystem_Canvas);
    canvas.UseClippingRegion();
    canvas.Fill(paper, KVR_White);
    canvas.ExcludeClippingRegion(paper, KVF_Canvas::CoordSystem_Canvas);
    canvas.UseClippingRegion();
    canvas.Fill(sheet, KVR_Black);
    canvas.PopClippingRegion();
    canvas.UseClippingRegion();

    if (picture.width < MinimumPictureSize || picture.height < MinimumPictureSize) {
        canvas.Fill(picture, KVR_White);
        return;
    }
    // Pixels and millimetres are set together to keep the scale fixed: a picture 303 pixels wide
    // stands for 303 / 1.5142 = 200.1 mm. A larger glyph shows more of the page, not a bigger one.
    Renderer.SetImageSizeInPixels(KV_Point<int32_t>(picture.width, picture.height));
    Renderer.SetImageSizeInMillimeters(
        KV_Point<double>(picture.width / PixelsPerMillimeter, picture.height / PixelsPerMillimeter));
    const KVR_Bitmap page = Renderer.GetPageBitmap(0, canvas.GetDeviceContext());
    canvas.Draw(page, KVF_Point(picture.x, picture.y), KVF_Point(picture.width, picture.height));
}
