#pragma once
// What the game-field objects and the screen navigator need of the 2D gameplay tuning: the
// margins around the visible area within which objects still count as in view, and starting a
// new game with no saved tuning pending. Before one is installed the margins are 0 and the reset
// does nothing. Main thread only.
//
// Implemented over the 2D gameplay settings (JXPGameplaySettings, field2d) and installed at
// start-up by the 2D field's services (JXPGameFieldServices::install).
#include "base/Vec2.h"

class JXGameplayTuningAccess {
public:
    // Scene points.
    struct ViewMargins {
        float back = 0.0f;
        float sides = 0.0f;
        fw::Vec2 offset;
    };

    virtual ~JXGameplayTuningAccess() = default;
    virtual ViewMargins getViewMargins() const = 0;
    virtual void resetSaveNesting() = 0;

    // Not owned: it lives until the process ends or is uninstalled with null.
    static void install(JXGameplayTuningAccess* tuning);
    static ViewMargins currentViewMargins();
    static void resetCurrentSaveNesting();
};
