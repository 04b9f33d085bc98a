#pragma once
// Makes an entity received on any entity port a child of its own asset entity without moving it
// on screen: the child keeps its world position, orientation and size and follows the entity
// from then on. A null entity, the entity itself or one of its ancestors (which would close a
// loop in the node tree) is ignored. Main thread only.
#include "JXComponent.h"

class JXComponentLinker : public JXComponent {
public:
    ~JXComponentLinker() override;

    void onEntitySignal(JXComponent* sender, JXBaseAttribute* port, JXEntityCc* child) override;
};
