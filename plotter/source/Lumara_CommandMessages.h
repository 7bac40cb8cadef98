#pragma once
// The command and update messages of the plotter's grid and plot commands that menus send along
// the focus path: whoever shows the grid or the plot answers them, and an unanswered update
// leaves its menu item disabled.

#include "KVF_StandardCommands.h"

// "Create &Plot of This Grid": answered by the grid document.
class Lumara_Grid_CreateNewPlotOfThisGridCommandMessage : public KVF_StandardCommandMessage {
public:
    ~Lumara_Grid_CreateNewPlotOfThisGridCommandMessage() override;
};
class Lumara_Grid_CreateNewPlotOfThisGridCommandUpdateMessage : public KVF_StandardCommandUpdateMessage {
public:
    ~Lumara_Grid_CreateNewPlotOfThisGridCommandUpdateMessage() override;
};

// "Create &Movie...": answered by the plot view once it can start the movie maker.
class Lumara_Plot_CreateMovieCommandMessage : public KVF_StandardCommandMessage {
public:
    ~Lumara_Plot_CreateMovieCommandMessage() override;
};
class Lumara_Plot_CreateMovieCommandUpdateMessage : public KVF_StandardCommandUpdateMessage {
public:
    ~Lumara_Plot_CreateMovieCommandUpdateMessage() override;
};
