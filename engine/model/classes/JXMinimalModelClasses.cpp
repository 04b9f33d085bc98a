#include "JXMinimalModelClasses.h"

#include "JXAttributeFloat.h"
#include "JXModelController.h"
#include "JXModelEntityAsset.h"

// ---- JXModelObjectEntityProxy ----

std::shared_ptr<JXModelEntityAsset> JXModelObjectEntityProxy::getEntityAsset() const
{
    for (const std::shared_ptr<JXModel>& child : getChildren()) {
        if (auto entity = modelCastExact<JXModelEntityAsset>(child)) {
            return entity;
        }
    }
    return nullptr;
}

// ---- JXModelComponentDeletionThreshold ----

JXModelComponentDeletionThreshold::JXModelComponentDeletionThreshold(const std::string& name)
    : JXModelComponent(name)
{
    m_backDeletionThreshold = new JXAttributeFloat("Back Deletion Threshold", this);
    m_backDeletionThreshold->setValue(300.0f, true);
    m_sidesDeletionThreshold = new JXAttributeFloat("Sides Deletion Threshold", this);
    m_sidesDeletionThreshold->setValue(550.0f, true);
}

JXModelComponentDeletionThreshold::JXModelComponentDeletionThreshold(const JXModelComponentDeletionThreshold& source)
    : JXModelComponent(source)
    , m_backDeletionThreshold(getAttribute<JXAttributeFloat>("Back Deletion Threshold"))
    , m_sidesDeletionThreshold(getAttribute<JXAttributeFloat>("Sides Deletion Threshold"))
{
}

float JXModelComponentDeletionThreshold::getBackDeletionThreshold() const
{
    return m_backDeletionThreshold ? m_backDeletionThreshold->getValue() : 0.0f;
}

float JXModelComponentDeletionThreshold::getSidesDeletionThreshold() const
{
    return m_sidesDeletionThreshold ? m_sidesDeletionThreshold->getValue() : 0.0f;
}

// ---- JXModelComponentForcedMovement ----

JXModelComponentForcedMovement::JXModelComponentForcedMovement(const std::string& name)
    : JXModelComponent(name)
{
    m_forceMin = new JXAttributeFloat("Froce Min", this);
    m_forceMin->setValue(3.0f, true);
    m_forceMax = new JXAttributeFloat("Force Max", this);
    m_forceMax->setValue(10.0f, true);
    m_forceIncrease = new JXAttributeFloat("Force Increase", this);
    m_forceIncrease->setValue(0.1f, true);
}

JXModelComponentForcedMovement::JXModelComponentForcedMovement(const JXModelComponentForcedMovement& source)
    : JXModelComponent(source)
    , m_forceMin(getAttribute<JXAttributeFloat>("Froce Min"))
    , m_forceMax(getAttribute<JXAttributeFloat>("Force Max"))
    , m_forceIncrease(getAttribute<JXAttributeFloat>("Force Increase"))
{
}

float JXModelComponentForcedMovement::getForceMin() const { return m_forceMin ? m_forceMin->getValue() : 0.0f; }
float JXModelComponentForcedMovement::getForceMax() const { return m_forceMax ? m_forceMax->getValue() : 0.0f; }
float JXModelComponentForcedMovement::getForceIncrease() const { return m_forceIncrease ? m_forceIncrease->getValue() : 0.0f; }
