/*
 * Defines the destructors of the four command and update message classes out of line, all
 * defaulted, so each class gets its vtable in this source file.
 */
#include "Lumara_CommandMessages.h"

Lumara_Grid_CreateNewPlotOfThisGridCommandMessage::~Lumara_Grid_CreateNewPlotOfThisGridCommandMessage() =
    default;
Lumara_Grid_CreateNewPlotOfThisGridCommandUpdateMessage::
    ~Lumara_Grid_CreateNewPlotOfThisGridCommandUpdateMessage() = default;
Lumara_Plot_CreateMovieCommandMessage::~Lumara_Plot_CreateMovieCommandMessage() = default;
Lumara_Plot_CreateMovieCommandUpdateMessage::~Lumara_Plot_CreateMovieCommandUpdateMessage() = default;
