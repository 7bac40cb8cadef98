#pragma once
// The case editor's application object: the framework's application unchanged. The program makes
// exactly one, by static initialisation, and its entry point runs the object's WinMain (start-up
// stages, the message loop, shut-down).

#include "KVF_Application.h"

class Dravik_Application : public KVF_Application {
public:
    ~Dravik_Application() override;
};
