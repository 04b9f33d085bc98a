#pragma once
// Moves its asset entity step by step towards a target entity received on any entity port:
// each update, while enabled (a bool signal on any port switches it), the entity moves by its
// direction times "Speed" (points per update, whatever dt), and the direction then turns
// towards the target by "Magnitude" (0: never, 1: straight at it), measured from where the
// entity stood before the move. A new target draws a new start direction (r, 0.5, 0), r in
// [-1, 1] from fw::rand. The target is not owned: when it dies the component stops following.
// Main thread only.
#include "JXComponent.h"

#include "base/Vec3.h"

class JXComponentAttraction : public JXComponent {
public:
    ~JXComponentAttraction() override;

    void update(float dt) override;
    void onBoolSignal(JXComponent* sender, JXBaseAttribute* port, bool value) override;
    void onEntitySignal(JXComponent* sender, JXBaseAttribute* port, JXEntityCc* entity) override;

    JXEntityCc* getTarget() const { return m_target; }
    const fw::Vec3& getDirection() const { return m_direction; }

private:
    void forgetTarget();

    JXEntityCc* m_target = nullptr;  // not owned; cleared by its removal callback
    fw::Vec3 m_direction;
    bool m_enabled = true;
};
