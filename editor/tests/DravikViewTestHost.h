#pragma once
// The editor's test host for edit pages: a window client that stands in for the main window's
// text pane until that exists. It registers its page area as the workspace (inside an envelope of
// its own with a fixed id, as the main window wraps its workspace), shows the page that the
// current case's view-state chunk names (made with Dravik_CreateView), and rebuilds it at idle
// when the view id, the metrics chunk or the page's own chunk changes. A control change is
// committed at the next idle pass once the focus has left the text box being edited and every
// control accepts its value: the page is saved and the host's checksum stored again, so a page's
// own save does not rebuild it. Around every user action the host does what the text pane does:
// before it, it validates the controls (a refusal shows the error box and cancels the action) and
// saves the page unless the action is a change of data; after it, it checks for a rebuild. The page is always
// deleted while its glyph tree still exists. A row of "go to" buttons above the page area plays
// the part of the list pane; tests add more glyphs beside the page with AddBeside.

#include "Dravik_View.h"
#include "Dravik_ViewId.h"

#include "KVF_ChangeableClientNullContainerGlyph.h"
#include "KV_String.h"
#include "KV_UID.h"

#include <string>
#include <vector>

class KVF_RowGlyph;
class KVF_StandardTextButtonGlyph;

namespace dravik_view_test {

// The id of the envelope around the host's whole client, above the workspace.
KV_UID HostEnvelopeId();

class ViewTestHost {
public:
    static ViewTestHost &Get();

    // The window's client: call once, as the program's client factory.
    KVF_Glyph *MakeClient();
    // A text button in the host's top row that goes to the view, as the list pane does.
    KVF_StandardTextButtonGlyph *AddGoToButton(const KV_String &text, const Dravik_ViewId &id);
    // A glyph to the right of the page area (a list, a help panel ...); the tree owns it.
    void AddBeside(KVF_Glyph *glyph);

    // Deletes the page (its tree still shown) and builds the page of the view-state chunk's id.
    void RebuildPage();
    // Saves the page as the text pane does before a user action, and stores the checksum.
    void SavePage();

    Dravik_View *GetPage() const { return Page; }
    // The page's glyph tree, as CreateViewLoadControls returned it.
    KVF_Glyph *GetPageTree() const;
    KVF_Glyph *GetWorkspace() const { return Workspace; }
    int32_t GetNumBuilds() const { return NumBuilds; }

    // Follows the view state and commits pending changes; run at idle by the host itself.
    void CheckAtIdle();
    void NoteControlChange();
    // Deletes the page before the window's tree goes away.
    void Shutdown();

private:
    KV_UID ComputeChecksum() const;

    KVF_ChangeableClientNullContainerGlyph *Workspace = nullptr;
    KVF_RowGlyph *TopRow = nullptr;
    KVF_RowGlyph *MainRow = nullptr;
    Dravik_View *Page = nullptr;
    KV_UID Checksum;
    bool ChangePending = false;
    int32_t NumBuilds = 0;
};

} // namespace dravik_view_test
