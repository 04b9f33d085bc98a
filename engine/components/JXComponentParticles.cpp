/*
 * Creates one particle system when the component is attached, hangs it under the entity and lets a
 * bool signal switch its emission. Later calls rely on the member being null whenever creation
 * failed.
 */
#include "JXComponentParticles.h"

#include "JXAttributeFloat.h"
#include "JXAttributeTable.h"
#include "JXAttributeVector3D.h"
#include "JXBaseAttribute.h"
#include "JXEntityAssetCc.h"
#include "JXModelComponentParticles.h"
#include "3d/PUParticleSystem3D.h"

namespace {

constexpr float kParticlesPointsPerUnit = 50.0f;
constexpr const char* kMaterialFile = "pu_example.material";

}  // namespace

JXComponentParticles::~JXComponentParticles()
{
    if (m_particleSystem) m_particleSystem->release();
}

void JXComponentParticles::attachToCompound(JXCompound* compound)
{
    JXComponent::attachToCompound(compound);
    const auto model = modelCast<JXModelComponentParticles>(getModel());
    // A repeated attach keeps the existing effect, so none is leaked or doubled.
    if (!model || m_particleSystem) {
        return;
    }
    m_particleSystem = fw::PUParticleSystem3D::create(model->getEffectFilePath(), kMaterialFile);
    if (!m_particleSystem) {
        return;
    }
    // The component's own reference keeps the pointer valid until the destructor, even when there
    // is no entity to hold the effect as a child.
    m_particleSystem->retain();
    m_particleSystem->startParticleSystem();
    m_particleSystem->setPosition3D(attributeValue(getAttributeAs<JXAttributeVector3D>("Position")) * kParticlesPointsPerUnit);
    // A "Scale" of 0.5 becomes 25 on each axis.
    const float scale = attributeValue(getAttributeAs<JXAttributeFloat>("Scale")) * kParticlesPointsPerUnit;
    m_particleSystem->setScale(scale);
    m_particleSystem->setScaleY(scale);
    m_particleSystem->setScaleZ(scale);
    if (JXEntityAssetCc* entity = getEntity()) {
        entity->addChild(m_particleSystem);
    }
}

void JXComponentParticles::onBoolSignal(JXComponent*, JXBaseAttribute* port, bool value)
{
    // The port is matched by identity with this model's attribute, not by its name.
    if (!m_particleSystem || !port || !getModel() || port != getModel()->getAttribute("Enabled")) {
        return;
    }
    if (value) {
        m_particleSystem->startParticleSystem();
    } else {
        m_particleSystem->stopParticleSystem();
    }
}
