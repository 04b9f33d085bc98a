#pragma once
// Removes the asset entity that owns it on any true signal; the 3D screen's Purge phase takes
// the entity out. Main thread only.
#include "JXComponent.h"

class JXComponentRemove : public JXComponent {
public:
    void onBoolSignal(JXComponent* sender, JXBaseAttribute* port, bool value) override;
};
