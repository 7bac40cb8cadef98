#pragma once
// A case-side user interface for window-less tests: the console form's answers and notices (on
// standard error), with the views the case side asks for recorded in order instead of shown. Installed for
// its lifetime; the interface installed before comes back when it goes.

#include "Dravik_CaseUserInterface.h"
#include "Dravik_Chunk_ViewState.h"
#include "Dravik_ConsoleCaseUserInterface.h"

#include <iostream>
#include <vector>

class RecordingCaseUserInterface : public Dravik_ConsoleCaseUserInterface {
public:
    RecordingCaseUserInterface()
        : Dravik_ConsoleCaseUserInterface(std::cerr), Previous(Dravik_SetCaseUserInterface(this)) {}
    ~RecordingCaseUserInterface() override { Dravik_SetCaseUserInterface(Previous); }
    RecordingCaseUserInterface(const RecordingCaseUserInterface &) = delete;
    RecordingCaseUserInterface &operator=(const RecordingCaseUserInterface &) = delete;

    void GoToView(const Dravik_ViewId &id) override { ViewsAskedFor.push_back(id); }

    std::vector<Dravik_ViewId> ViewsAskedFor;

private:
    Dravik_CaseUserInterface *Previous;
};
