#pragma once
// A neutral asset object (kind 2) that stands for an entity on the game field, made from a placed
// entity proxy: it never blocks anything (collision type 0, so every fixture is a sensor) and
// destroys nothing. Everything else is the asset base's. Main thread only.
#include "JXPObjectAsset.h"

class JXPObjectAssetUnitActor : public JXPObjectAsset {
public:
    static constexpr int kKind = 2;

    explicit JXPObjectAssetUnitActor(std::shared_ptr<JXBaseModelObject> model);

    // The asset update, then every component's activation.
    void update(float dt) override;
    void setState(int state) override;
    // The asset base's collision callbacks.
    void beginContact(JXPObjectAsset* other, b2Contact* contact, bool flag) override;
};
