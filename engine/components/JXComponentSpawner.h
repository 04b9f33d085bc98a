#pragma once
// Makes entities on a signal: every true signal, whatever the port, reads the current text of
// "Spawn Asset" as a model id. A unit-actor asset gets a new entity-asset model (added to the
// model store for good) and its entity; a level section gets one entity per entity child, each
// made from the child model itself. The entities are made on the owning entity's 3D screen,
// parented to the screen, global (section 0), and join the scene in its next Parenting phase;
// each node made goes out on "Object" at once. Nothing happens without an owning asset entity.
// Main thread only.
#include "JXComponent.h"

#include <cstdint>
#include <optional>
#include <string>

class JXScreenScene3D;

class JXComponentSpawner : public JXComponent {
public:
    void onBoolSignal(JXComponent* sender, JXBaseAttribute* port, bool value) override;

    // The model id in the text as a 32-bit unsigned decimal conversion reads it (leading white
    // space, an optional sign, then the leading digits; a minus negates modulo 2^32), wrapped to
    // the store's signed ids. None where that conversion fails: no leading number, or one beyond
    // the unsigned 32-bit range.
    static std::optional<std::int32_t> parseModelId(const std::string& text);

private:
    void spawnModel(const std::shared_ptr<JXModel>& model, JXScreenScene3D* screen);
    void emitObject(JXEntityCc* node);
};
