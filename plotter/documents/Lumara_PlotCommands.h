#pragma once
// The command and update messages of the plotter's plot-level commands: the plot options dialog,
// a plot's primary grid, the contour-area report, a new plot of an open grid and the movie maker.
// Menus send them through the glyph message routing; the plot view or document (or the grid
// document) that serves a command answers its update message to enable the entry. The plot
// views also answer the find-view message that the real-time readout sends to the glyph under
// the cursor.

#include "KVF_StandardCommands.h"

#include <cstdint>

class LumaraStandardPlotDocumentViewGlyph;

class Lumara_Plot_EditOptionsCommandMessage : public KVF_StandardCommandMessage {
public:
    // The mode flags of the plot options dialog.
    explicit Lumara_Plot_EditOptionsCommandMessage(uint32_t mode) : Mode(mode) {}
    uint32_t GetMode() const { return Mode; }

private:
    uint32_t Mode;
};
class Lumara_Plot_EditOptionsCommandUpdateMessage : public KVF_StandardCommandUpdateMessage {};

class Lumara_Grid_CreateNewPlotOfThisGridCommandMessage : public KVF_StandardCommandMessage {};
class Lumara_Grid_CreateNewPlotOfThisGridCommandUpdateMessage : public KVF_StandardCommandUpdateMessage {};
class Lumara_Plot_DisplayPlotsPrimaryGridCommandMessage : public KVF_StandardCommandMessage {};
class Lumara_Plot_DisplayPlotsPrimaryGridCommandUpdateMessage : public KVF_StandardCommandUpdateMessage {};
class Lumara_Plot_DisplayContourAreasCommandMessage : public KVF_StandardCommandMessage {};
class Lumara_Plot_DisplayContourAreasCommandUpdateMessage : public KVF_StandardCommandUpdateMessage {};
class Lumara_Plot_CreateMovieCommandMessage : public KVF_StandardCommandMessage {};
class Lumara_Plot_CreateMovieCommandUpdateMessage : public KVF_StandardCommandUpdateMessage {};

// Answered by the plot view it reaches, which stores itself in the message.
class Lumara_FindStandardPlotDocumentViewMessage : public KVF_UpdateMessage {
public:
    void Reset() override {
        KVF_UpdateMessage::Reset();
        View = nullptr;
    }
    LumaraStandardPlotDocumentViewGlyph *View = nullptr;
};
