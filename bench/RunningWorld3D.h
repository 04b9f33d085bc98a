#pragma once
// For a benchmark that runs a 3D screen without the screen stack: while it lives, the screen it
// points at counts as the running 3D screen (the ground program, the materials' scene uniforms
// and the model nodes' current pass bind to it).
#include "JXScreenStackAccess.h"

class JXPScreen;
class JXScreenScene3D;

class RunningWorld3D : public JXScreenStackAccess {
public:
    RunningWorld3D() { install(this); }
    ~RunningWorld3D() override { install(nullptr); }
    JXPScreen* getCurrentUiScreen() const override { return nullptr; }
    JXScreenScene3D* getGameScreen3D() const override { return screen; }
    JXScreenScene3D* screen = nullptr;
};
