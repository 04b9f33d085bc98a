#pragma once
// RECORDING COMPONENT — every kind of the component factory now has its real runtime class; what
// stays here is the component that records what reaches it, which the tests of the compound, the
// screens and the script layer place through the factory's fallback maker (tests/fixtures/
// JXRecordingModel.h).
#include "JXComponent.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The base of the minimal kinds: records what reaches it, so that tests of the compound and of
// the screens can see it: "init", "start", "update", "setActive true" / "setActive false",
// "onOwnerStateChange", "onOwnerActivate", and for signals the kind, the receiving port's name
// and the value ("bool Enabled true", "float Speed 2.5", "string Text a", "vec2 P 1 2",
// "vec3 P 1 2 3", "component P", "entity P", and "animation P", "asset P", "mesh P" followed by
// the model's name).
class JXRecordingComponent : public JXComponent {
public:
    void update(float dt) override;
    void onOwnerStateChange() override;
    void onOwnerActivate() override;
    void init() override;
    void start() override;
    void setActive(bool active) override;
    void onBoolSignal(JXComponent* sender, JXBaseAttribute* port, bool value) override;
    void onFloatSignal(JXComponent* sender, JXBaseAttribute* port, float value) override;
    void onVec2Signal(JXComponent* sender, JXBaseAttribute* port, fw::Vec2 value) override;
    void onVec3Signal(JXComponent* sender, JXBaseAttribute* port, fw::Vec3 value) override;
    void onStringSignal(JXComponent* sender, JXBaseAttribute* port, const std::string& value) override;
    void onComponentSignal(JXComponent* sender, JXBaseAttribute* port, JXComponent* value) override;
    void onEntitySignal(JXComponent* sender, JXBaseAttribute* port, JXEntityCc* value) override;
    void onAnimationModelSignal(JXComponent* sender, JXBaseAttribute* port,
                                const std::shared_ptr<JXModelAnimation>& value) override;
    void onAssetModelSignal(JXComponent* sender, JXBaseAttribute* port, const std::shared_ptr<JXModelAsset>& value) override;
    void onMeshModelSignal(JXComponent* sender, JXBaseAttribute* port, const std::shared_ptr<JXModelMesh>& value) override;

    const std::vector<std::string>& getRecordedCalls() const { return m_calls; }
    // Runs inside every signal this component receives, after the recording (tests that answer
    // a signal by sending another).
    void setSignalHook(std::function<void(JXBaseAttribute* port)> hook) { m_signalHook = std::move(hook); }
    // Runs inside every update, after the recording (tests of what an update may create).
    void setUpdateHook(std::function<void()> hook) { m_updateHook = std::move(hook); }
    // While set, every call any recording component records is also appended here as
    // "<model name> <call>" (tests of the order across components); null stops it.
    static void setSharedLog(std::vector<std::string>* log);
    // Switches the recording of every recording component off and on (benchmarks measure the
    // runtime around the components, not the recording); on at start.
    static void setRecordingEnabled(bool enabled);

protected:
    void record(const std::string& call);

private:
    void recordSignal(JXBaseAttribute* port, const std::string& kindAndValue);

    std::vector<std::string> m_calls;
    std::function<void(JXBaseAttribute* port)> m_signalHook;
    std::function<void()> m_updateHook;
};

// The mesh display, 3D physics and collision components, which the factory and compounds make with the others.
#include "JXComponentAnimation3D.h"
#include "JXComponentCollision.h"
#include "JXComponentPhysics3D.h"
