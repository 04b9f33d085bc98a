#include "JXMinimalModelClasses.h"

#include "JXAttributeAsset.h"
#include "JXAttributeFloat.h"
#include "JXAttributeStringList.h"
#include "JXModelController.h"

#include <cfloat>
#include <sstream>

// ---- JXModelObjectButton ----

JXModelObjectButton::JXModelObjectButton(const std::string& name)
    : JXModelObjectImage(name)
{
    m_interval = new JXAttributeFloat("Interval", this);
    m_interval->setRange(0.0f, FLT_MAX);
}

JXModelObjectButton::JXModelObjectButton(const JXModelObjectButton& source)
    : JXModelObjectImage(source)
    , m_interval(getAttribute<JXAttributeFloat>("Interval"))
{
}

float JXModelObjectButton::getInterval() const { return m_interval ? m_interval->getValue() : 0.0f; }

void JXModelObjectButton::resetInterval()
{
    m_intervalCountdown = static_cast<int>(getInterval());
    m_shown = false;
}

// ---- JXBaseModelObjectButtonPowerup ----

JXBaseModelObjectButtonPowerup::JXBaseModelObjectButtonPowerup(const std::string& name)
    : JXModelObjectButton(name)
{
    m_powerupSelection = new JXAttributeStringList("Powerup Selection", this);
    m_maxRefill = new JXAttributeFloat("Max Refill", this);
    m_maxRefill->setValue(3.0f, true);
}

JXBaseModelObjectButtonPowerup::JXBaseModelObjectButtonPowerup(const JXBaseModelObjectButtonPowerup& source)
    : JXModelObjectButton(source)
    , m_powerupSelection(getAttribute<JXAttributeStringList>("Powerup Selection"))
    , m_maxRefill(getAttribute<JXAttributeFloat>("Max Refill"))
{
}

float JXBaseModelObjectButtonPowerup::getMaxRefill() const { return m_maxRefill ? m_maxRefill->getValue() : 0.0f; }

int JXBaseModelObjectButtonPowerup::getPowerupSelection() const
{
    if (!m_powerupSelection) {
        return 0;
    }
    std::istringstream stream(m_powerupSelection->getValue());
    int id = 0;
    stream >> id;
    return stream.fail() ? 0 : id;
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

// ---- JXModelEntityAsset ----

JXModelEntityAsset::JXModelEntityAsset(const std::string& name, const std::shared_ptr<JXModelAsset>& asset)
    : JXModelEntity(name)
{
    m_asset = new JXAttributeAsset("Asset", this);
    if (asset) {
        m_asset->setValue(asset, true);
    }
}

JXModelEntityAsset::JXModelEntityAsset(const JXModelEntityAsset& source)
    : JXModelEntity(source)
    , m_asset(getAttribute<JXAttributeAsset>("Asset"))
{
}

std::shared_ptr<JXModelAsset> JXModelEntityAsset::getAsset() const
{
    return m_asset ? m_asset->getValue() : nullptr;
}

void JXModelEntityAsset::setAsset(const std::shared_ptr<JXModelAsset>& asset)
{
    if (m_asset) {
        m_asset->setValue(asset);
    }
}
