#pragma once
// Sends true on "Reached", once in its life, in the first update in which the level path's
// travelled distance has passed the owning entity's own place on the path, less "Target" (scene
// points). The entity's place is measured once, in the first update, within the entity's level
// section; the base active flag records that it was taken. Outside an asset entity of a 3D
// screen with a level path it does nothing, and a "Reached" that is not a bool port sends
// nothing. Main thread only.
#include "JXComponent.h"

class JXScenePath;

class JXComponentDistance : public JXComponent {
public:
    void update(float dt) override;

    bool isDone() const { return m_done; }
    float getStartDistance() const { return m_startDistance; }

private:
    JXScenePath* findPath() const;

    float m_startDistance = 0.0f;  // scene points along the path
    bool m_done = false;
};
