// The gallery's workspace page: two workspace items, each showing a test glyph, in an overlapped
// pane; they move by their title bars, resize by their frames and maximize from the title-bar
// button.

#include "GalleryApplication.h"

#include "KVF_PLUGIN_StandardWorkspace.h"

#include <vector>

namespace {

// A workspace of one overlapped pane that answers Restore and Maximize.
class GalleryWorkspace : public KVF_PLUGIN_WorkspaceGlyph {
public:
    GalleryWorkspace() : Pane(new KVF_PLUGIN_StandardOverlappedWorkspacePaneGlyph) {
        Pane->SetContainingWorkspace(this);
        SetClient(Pane);
    }
    void Add(KVF_PLUGIN_WorkspaceItemGlyph *item) override { Pane->Add(item); }
    KVF_PLUGIN_WorkspacePaneGlyph *GetFocusPane() override { return Pane; }
    KVF_PLUGIN_WorkspacePaneGlyph *GetNextPane() override { return Pane; }
    KVF_PLUGIN_WorkspacePaneGlyph *GetPreviousPane() override { return Pane; }
    KVF_PLUGIN_WorkspacePaneIterator GetPaneIterator(OrderType) override {
        Panes = {Pane};
        return KVF_PLUGIN_WorkspacePaneIterator(
            new KV_ArrayIteratorReference<KVF_PLUGIN_WorkspacePaneGlyph *>(Panes.data(), 1));
    }
    KVF_PLUGIN_OverlappedWorkspacePaneGlyph *Pane;
    std::vector<KVF_PLUGIN_WorkspacePaneGlyph *> Panes;
};

} // namespace

KVF_Glyph *GalleryWorkspacePage() {
    auto *workspace = new GalleryWorkspace;
    // Placed by hand: the page is built before the pane knows the size of its view.
    const KV_Rectangle<int32_t> places[] = {{16, 16, 420, 260}, {220, 150, 420, 260}};
    for (const KV_Rectangle<int32_t> &place : places) {
        auto *item = new KVF_PLUGIN_WorkspaceItemGlyph;
        workspace->Add(item);
        KVF_PLUGIN_OverlappedWorkspacePaneGlyph::SetItemLayout(item, place);
    }
    return workspace;
}
