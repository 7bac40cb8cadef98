#pragma once
// The client of the case editor's main window: the list pane on the left and, on the right, the
// map pane above the text pane, in two adjustable panes whose splitters and show switches are kept
// in the configuration store ("PaneOptions") from one run to the next. It answers the window-wide
// commands and keys of the editor (undo, redo, back, forward, the pane switches, the case and
// object options) and passes the others to the pane that serves them. The personality makes it
// the main window's client at start-up. It registers itself as the editor's workspace glyph, which
// parts that search or address the whole editing area reach through Dravik_GetWorkspace (a test
// host registers its own page area in its place).

#include "KVF_AdjustablePaneGlyph.h"
#include "KVF_Glyph.h"

class KVF_NullDrawableGlyph;

class Dravik_Workspace : public KVF_OrganizationalGlyph {
public:
    Dravik_Workspace();
    // Keeps the splitters' positions for the options written at shut-down.
    ~Dravik_Workspace() override;

    void UpdateMyDesiredSize() override;
    void AcceptLayout() override;
    bool MakeChildVisible(KVF_Glyph *glyph) override;
    void HandleCommand(KVF_CommandMessage &message, bool secondTry) override;
    void HandleUpdate(KVF_UpdateMessage &message, bool secondTry) override;
    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override;
    void HandleHelp(KVF_HelpMessage &message, bool secondTry) override;

    // In the order list pane, text pane, map pane; nothing happens when they are the flags in force.
    void SetPaneVisibilities(bool showListPane, bool showTextPane, bool showMapPane);
    // Applies the three flags to the panes.
    void SetPaneVisibilities();
    void InsureTextPaneVisible();
    void EditCaseOptions();

    KVF_Glyph *GetListPane() const { return ListPane; }
    KVF_Glyph *GetMapPane() const { return MapPane; }
    KVF_Glyph *GetTextPane() const { return TextPane; }

private:
    enum class Pane { List, Map, Text };
    void TogglePane(Pane pane);
    bool ClipboardHoldsChunkSelection() const;

    KVF_Glyph *ListPane;
    KVF_Glyph *MapPane;
    KVF_Glyph *TextPane;
    KVF_NullDrawableGlyph *Placeholder;
    KVF_HorizontalAdjustablePaneGlyph *OuterPane;
    KVF_VerticalAdjustablePaneGlyph *InnerPane;
};

// The registered workspace glyph, or null before one is registered.
KVF_Glyph *Dravik_GetWorkspace();
// Makes the glyph the workspace; null unregisters it. The glyph tree keeps owning it.
void Dravik_RegisterWorkspace(KVF_Glyph *workspace);
// The program's one workspace of panes, made and registered on the first call; the glyph tree it
// is placed in owns it.
Dravik_Workspace *Dravik_GetPanesWorkspace();
// Both act on the workspace of panes when there is one, and do nothing otherwise.
void Dravik_InsureTextPaneVisible();
// In the order list pane, text pane, map pane.
void Dravik_SetPaneVisibilities(bool showListPane, bool showTextPane, bool showMapPane);

// The pane options as the workspace holds them between the configuration store and the panes.
struct Dravik_PaneOptions {
    double HorizontalSplitterFractionalLocation = 0.25;
    double VerticalSplitterFractionalLocation = 0.5;
    bool ShowListPane = true;
    bool ShowMapPane = true;
    bool ShowTextPane = true;
};
// The options in force: loaded at start-up, written back at shut-down.
const Dravik_PaneOptions &Dravik_GetPaneOptions();
