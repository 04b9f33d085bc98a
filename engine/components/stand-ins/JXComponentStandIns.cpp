/*
 * Turns each call that reaches the component into a line of text, so that a test can compare whole
 * sequences. The overrides go through record, which appends to the component's own list and, if
 * one is set, to the shared log. Signals pass through recordSignal first, which puts the port name
 * into the line and afterwards runs the signal hook. The log pointer and the recording switch are
 * shared by all instances.
 */
#include "JXComponentStandIns.h"

#include "JXBaseAttribute.h"
#include "JXModel.h"
#include "JXModelAnimation.h"
#include "JXModelAsset.h"
#include "JXModelMesh.h"

#include <sstream>

namespace {

// Borrowed: the vector must stay alive until another log or null is set.
std::vector<std::string>* s_sharedLog = nullptr;
bool s_recordingEnabled = true;

} // namespace

void JXRecordingComponent::setSharedLog(std::vector<std::string>* log) { s_sharedLog = log; }

void JXRecordingComponent::setRecordingEnabled(bool enabled) { s_recordingEnabled = enabled; }

void JXRecordingComponent::record(const std::string& call)
{
    if (!s_recordingEnabled) {
        return;
    }
    m_calls.push_back(call);
    // A component without a model appears under "?", as in "? update".
    if (s_sharedLog) {
        s_sharedLog->push_back((getModel() ? getModel()->getName() : std::string("?")) + " " + call);
    }
}

void JXRecordingComponent::update(float)
{
    record("update");
    // The hook runs even while recording is switched off.
    if (m_updateHook) {
        m_updateHook();
    }
}

void JXRecordingComponent::onOwnerStateChange() { record("onOwnerStateChange"); }

void JXRecordingComponent::onOwnerActivate() { record("onOwnerActivate"); }

void JXRecordingComponent::init() { record("init"); }

void JXRecordingComponent::start() { record("start"); }

void JXRecordingComponent::setActive(bool active)
{
    // The base goes first, so whatever it causes to be recorded stands before this line.
    JXComponent::setActive(active);
    record(active ? "setActive true" : "setActive false");
}

void JXRecordingComponent::recordSignal(JXBaseAttribute* port, const std::string& kindAndValue)
{
    if (s_recordingEnabled) {
        // Splitting at the first space lets the port name go between kind and value: "vec3 1 2 3"
        // on port P becomes "vec3 P 1 2 3". The value keeps its leading space, and later spaces in
        // a string stay untouched. Without a space, as in "component", the value is empty and the
        // line is "component P".
        const std::size_t space = kindAndValue.find(' ');
        const std::string kind = kindAndValue.substr(0, space);
        const std::string value = space == std::string::npos ? std::string() : kindAndValue.substr(space);
        record(kind + " " + (port ? port->getName() : std::string("?")) + value);
    }
    // Outside the recording test, so tests and benchmarks get their hook either way; port may be
    // null here.
    if (m_signalHook) {
        m_signalHook(port);
    }
}

namespace {

// Each number gets a leading space, which is where recordSignal splits: {1, 2.5} gives " 1 2.5".
std::string numbers(std::initializer_list<float> values)
{
    std::ostringstream text;
    for (float value : values) {
        text << ' ' << value;
    }
    return text.str();
}

} // namespace

void JXRecordingComponent::onBoolSignal(JXComponent*, JXBaseAttribute* port, bool value)
{
    recordSignal(port, value ? "bool true" : "bool false");
}

void JXRecordingComponent::onFloatSignal(JXComponent*, JXBaseAttribute* port, float value)
{
    recordSignal(port, "float" + numbers({value}));
}

void JXRecordingComponent::onVec2Signal(JXComponent*, JXBaseAttribute* port, fw::Vec2 value)
{
    recordSignal(port, "vec2" + numbers({value.x, value.y}));
}

void JXRecordingComponent::onVec3Signal(JXComponent*, JXBaseAttribute* port, fw::Vec3 value)
{
    recordSignal(port, "vec3" + numbers({value.x, value.y, value.z}));
}

void JXRecordingComponent::onStringSignal(JXComponent*, JXBaseAttribute* port, const std::string& value)
{
    // An empty string still leaves the separating space, so the line ends in a space after the
    // port name.
    recordSignal(port, "string " + value);
}

void JXRecordingComponent::onComponentSignal(JXComponent*, JXBaseAttribute* port, JXComponent*)
{
    // Only the arrival is recorded; the component sent is left out, so a null one reads the same.
    recordSignal(port, "component");
}

void JXRecordingComponent::onEntitySignal(JXComponent*, JXBaseAttribute* port, JXEntityCc*)
{
    recordSignal(port, "entity");
}

void JXRecordingComponent::onAnimationModelSignal(JXComponent*, JXBaseAttribute* port,
                                                  const std::shared_ptr<JXModelAnimation>& value)
{
    recordSignal(port, "animation " + value->getName());
}

void JXRecordingComponent::onAssetModelSignal(JXComponent*, JXBaseAttribute* port,
                                              const std::shared_ptr<JXModelAsset>& value)
{
    recordSignal(port, "asset " + value->getName());
}

void JXRecordingComponent::onMeshModelSignal(JXComponent*, JXBaseAttribute* port, const std::shared_ptr<JXModelMesh>& value)
{
    recordSignal(port, "mesh " + value->getName());
}

