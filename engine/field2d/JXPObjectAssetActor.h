#pragma once
// An asset object on the player's side (kind 1), made from a placed actor model: it collides like
// a character and destroys enemies (destroy type 2). The factory registers it with the input
// controller as one of its characters, so it takes the move vector and counts among the player's
// characters until it reaches state 7, when it leaves the controller. Everything else (body,
// components, animations by state, callbacks, sounds) is the asset base's. Main thread only.
#include "JXPObjectAsset.h"

class JXPObjectAssetActor : public JXPObjectAsset {
public:
    static constexpr int kKind = 1;

    explicit JXPObjectAssetActor(std::shared_ptr<JXBaseModelObject> model);

    // The asset update, then every component's activation.
    void update(float dt) override;
    // The asset base's; on state 7 the actor leaves the input controller's characters.
    void setState(int state) override;
    // The asset base's collision callbacks.
    void beginContact(JXPObjectAsset* other, b2Contact* contact, bool flag) override;
};
