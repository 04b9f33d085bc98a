/*
 * Steps a playback clock and sends the sampled curve values to linked components, with the base
 * active flag as the play switch. Attaching or a "Play" signal sets that flag, and each update
 * adds the time step, sends the samples and then tests for the end. The first update may hand the
 * curve to a linked "Output" instead, which stops the playing before anything is sampled.
 */
#include "JXComponentAnimationCurve.h"

#include "JXAnimationCurve.h"
#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeTable.h"
#include "JXAttributeVector3D.h"
#include "JXCompound.h"
#include "JXEntityCc.h"
#include "JXModel.h"
#include "JXModelComponentAnimationCurve.h"

namespace {

constexpr int kAnimationKey = 0;

} // namespace

bool JXComponentAnimationCurve::hasLinks(const char* name) const
{
    // Links belong to the component model's own port, never to an entity's override of it.
    const JXBaseAttribute* port = getModel() ? getModel()->getAttribute(name) : nullptr;
    return port && !port->getLinks().empty();
}

void JXComponentAnimationCurve::attachToCompound(JXCompound* compound)
{
    JXComponent::attachToCompound(compound);
    if (!hasLinks("Play")) {
        setActive(true);
    }
}

void JXComponentAnimationCurve::onBoolSignal(JXComponent*, JXBaseAttribute* port, bool value)
{
    if (isAttributeNamed(port, "Play")) {
        // Rewinds for false as well, so a stopped curve starts from the beginning the next time
        // and does not resume.
        m_elapsed = 0.0f;
        setActive(value);
    }
}

JXAnimationCurve* JXComponentAnimationCurve::getCurve() const
{
    const JXBaseAttribute* out = getAttribute("Out");
    if (!out) {
        return nullptr;
    }
    const std::vector<JXAnimationCurve*> curves = out->getAnimations(kAnimationKey);
    return curves.empty() ? nullptr : curves.front();
}

void JXComponentAnimationCurve::update(float dt)
{
    if (!m_started) {
        m_started = true;
        // Has to come before the active test below, because it may clear the flag and so prevent
        // the first sample.
        announceToLinkedOutput();
    }
    if (!isActive()) {
        return;
    }
    m_elapsed += dt;
    emitSamples();
    auto model = modelCast<JXModelComponentAnimationCurve>(getModel());
    const float duration = model ? model->getDurationSeconds() : 0.0f;
    // Tested after sending, so the last sample can lie past the end. With a duration of 1 second
    // and steps of 0.3, samples go out at 0.3, 0.6, 0.9 and 1.2; a looped curve then restarts at 0
    // and drops the extra 0.2.
    if (m_elapsed >= duration) {
        if (attributeValue(getAttributeAs<JXAttributeBool>("Looped"))) {
            m_elapsed = 0.0f;
        } else {
            setActive(false);
        }
    }
}

void JXComponentAnimationCurve::announceToLinkedOutput()
{
    if (!hasLinks("Output")) {
        return;
    }
    setActive(false);
    if (JXCompound* compound = getCompound()) {
        compound->emitSignalComponent(this, getAttribute("Output"), this);
    }
}

void JXComponentAnimationCurve::emitSamples()
{
    JXCompound* compound = getCompound();
    if (!compound) {
        return;
    }
    const JXAnimationCurve* curve = getCurve();
    // The curve is an offset on the attribute's value: 2 with a curve value of 0.5 sends 2.5, and
    // without a curve the plain 2 is sent.
    const float out = attributeValue(getAttributeAs<JXAttributeFloat>("Out")) + (curve ? curve->getValueAt(m_elapsed) : 0.0f);
    compound->emitSignalFloat(this, getAttribute("Out"), out);
    fw::Vec3 vector;
    if (const auto* attribute = getAttributeAs<JXAttributeVector3D>("3D")) {
        vector = attribute->getValueAt(m_elapsed, kAnimationKey) * JXEntityCc::kPointsPerUnit;
    }
    compound->emitSignalVec3(this, getAttribute("3D"), vector);
}
