#pragma once
// The form editor's sample: the form laid out on a page of the sample paper, framed with a drop
// shadow inside a scrolled view that can be zoomed, with an optional toolbar to zoom, change the
// sample paper and print the sample. A click on the page reports the ids of the cells under the
// pointer, and the cell whose id is highlighted is outlined. The sample paper chosen last is kept
// for the process and between runs in the configuration store.

#include "KVFORM_Form.h"
#include "KVFORMxKVF_FormEditConfiguration.h"
#include "KVFO_DocumentRenderer.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_Glyph.h"
#include "KVPAPER_Paper.h"
#include "KV_Functor.h"
#include "KV_Iterator.h"
#include "KV_String.h"

#include <memory>

class KVF_ScrollingContainerGlyph;

// Receives the ids of the cells found at a clicked point, innermost first.
using KVFORMxKVF_ElementIdCallback = KV_Functor<void, const KV_ReadOnlyIterator<KV_String> &>;

class KVFORMxKVF_FormSampleInspectionViewGlyph : public KVF_DrawableGlyph {
public:
    explicit KVFORMxKVF_FormSampleInspectionViewGlyph(KVFORMxKVF_FormEditConfiguration &configuration);
    ~KVFORMxKVF_FormSampleInspectionViewGlyph() override;

    void DrawSelf(KVF_Canvas &canvas) override;
    void UpdateMyDesiredSize() override;
    void HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) override;
    void HandleMouseLeftDoubleClick(KVF_LeftDoubleClickMouseMessage &message, bool secondTry) override;

    void SetTheForm(const KVFORM_Form &form);
    const KVFORM_Form &GetTheForm() const { return Form; }
    void SetHighlightedElementId(const KV_String &id);
    const KV_String &GetHighlightedElementId() const { return HighlightedElementId; }
    // At least the smallest useful size in each direction.
    void SetBaseSize(KV_Point<int32_t> size);
    KV_Point<int32_t> GetBaseSize() const { return BaseSize; }
    void SetZoomFactor(double zoomFactor);
    double GetZoomFactor() const { return ZoomFactor; }
    void SetPaper(const KVPAPER_Paper &paper);
    const KVPAPER_Paper &GetPaper() const { return Paper; }
    void SetMouseLeftClickCallback(const KVFORMxKVF_ElementIdCallback &callback) { LeftClick = callback; }
    void SetMouseLeftDoubleClickCallback(const KVFORMxKVF_ElementIdCallback &callback) {
        LeftDoubleClick = callback;
    }

    // The ids of the cells at a point in client coordinates, one for each area the renderer finds
    // there, in its order: innermost first.
    KV_ReadOnlyIterator<KV_String> FindIdAtPoint(KVF_Point point) const;
    void PrintSample();

    // Where the page is drawn, in glyph coordinates, after the layout is brought up to date.
    KVF_Rectangle GetPageRect() const;
    // The renderer of the shown sample, built on demand.
    const KVFO_DocumentRenderer &GetDocumentRenderer() const;

private:
    void InsureLayoutUpToDate() const;
    void UpdateLayout() const;
    void InsureDocumentRendererUpToDate() const;
    void UpdateDocumentRenderer() const;

    KVFORM_Form Form;
    KVFORMxKVF_FormEditConfiguration &Configuration;
    KV_Point<int32_t> BaseSize;
    double ZoomFactor = 1.0;
    KVPAPER_Paper Paper;
    KV_String HighlightedElementId;
    KVFORMxKVF_ElementIdCallback LeftClick;
    KVFORMxKVF_ElementIdCallback LeftDoubleClick;

    // What the layout was made for and what it found.
    mutable KVF_Rectangle LayoutBorderRect;
    mutable KVPAPER_Paper LayoutPaper;
    mutable KVF_Rectangle SheetArea;
    mutable KVF_Rectangle FrameRect;
    mutable KVF_Rectangle PageRect;
    // The renderer and what it was built for.
    mutable std::unique_ptr<KVFO_DocumentRenderer> Renderer;
    mutable KVFORM_Form RendererForm;
    mutable KVPAPER_Paper RendererPaper;
    mutable KVF_Rectangle RendererPageRect;
};

class KVFORMxKVF_FormSampleInspectionGlyph : public KVF_ColumnGlyph {
public:
    // The zoom factors run 1, 2, 4, 8.
    static constexpr double MaximumZoomFactor = 8;

    KVFORMxKVF_FormSampleInspectionGlyph(KVFORMxKVF_FormEditConfiguration &configuration, bool withToolbar);
    ~KVFORMxKVF_FormSampleInspectionGlyph() override;

    void UpdateMyDesiredSize() override;
    void HandleCommand(KVF_CommandMessage &message, bool secondTry) override;
    void HandleUpdate(KVF_UpdateMessage &message, bool secondTry) override;

    void SetTheForm(const KVFORM_Form &form) { View->SetTheForm(form); }
    void SetHighlightedElementId(const KV_String &id) { View->SetHighlightedElementId(id); }
    void SetMouseLeftClickCallback(KVFORMxKVF_ElementIdCallback callback) {
        View->SetMouseLeftClickCallback(callback);
    }
    void SetMouseLeftDoubleClickCallback(KVFORMxKVF_ElementIdCallback callback) {
        View->SetMouseLeftDoubleClickCallback(callback);
    }

    void PrintSample() { View->PrintSample(); }
    void ZoomIn();
    void ZoomOut();
    bool CanZoomIn() const;
    bool CanZoomOut() const;
    // Asks the user for the sample paper; the choice also becomes the paper of views made later.
    void ChangePaperSize();

    KVFORMxKVF_FormSampleInspectionViewGlyph *GetView() const { return View; }
    KVF_ScrollingContainerGlyph *GetScrollingContainer() const { return Scroller; }

    // The sample paper of new views, kept in the configuration store between runs.
    static const KVPAPER_Paper &GetTargetPaperSize();

private:
    KVFORMxKVF_FormSampleInspectionViewGlyph *View;
    KVF_ScrollingContainerGlyph *Scroller;
    KVFORMxKVF_FormEditConfiguration &Configuration;
};
