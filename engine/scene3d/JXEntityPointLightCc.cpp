/*
 * Copies a light model's values into a child light node, all of them at construction and
 * afterwards one attribute at a time as changes are reported. The public constructor hands over to
 * the protected one, whose light type decides whether a cut-off angle and a fixed local direction
 * are set as well. Visibility is worked out anew at each update.
 */
#include "JXEntityPointLightCc.h"

#include "JXAttributeFloat.h"
#include "JXBaseAttribute.h"
#include "JXEntityLightCc.h"
#include "JXModelEntityPointLight.h"

#include <string>

namespace {

// Colour components are stored 0..255; the light takes 0..1. Alpha is not used.
fw::Vec3 pointLightCcLightColor(const fw::Color4F& color) { return fw::Vec3(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f); }

// Callers pass the light's current value as the fallback, so a model without the attribute leaves
// the light as it was: with no "Range", a new light keeps 100.
float pointLightCcFloatAttribute(const JXModelEntity& model, const char* name, float fallback)
{
    const JXAttributeFloat* attribute = model.getAttribute<JXAttributeFloat>(name);
    return attribute ? attribute->getValue() : fallback;
}

}  // namespace

JXEntityPointLightCc::JXEntityPointLightCc(const std::shared_ptr<JXModelEntityPointLight>& model, JXScreenScene3D* screen)
    : JXEntityPointLightCc(model, screen, JXEntityLightCc::kPoint, "Point Light")
{
}

JXEntityPointLightCc::JXEntityPointLightCc(const std::shared_ptr<JXBaseModelEntityLight>& model, JXScreenScene3D* screen,
                                           int lightType, const char* scriptClassName)
    : JXEntityCc(model, screen)
{
    m_light = JXEntityLightCc::create(lightType);
    if (model) {
        m_light->color = pointLightCcLightColor(model->getColor());
        m_light->intensity = model->getIntensity();
        m_light->range = pointLightCcFloatAttribute(*model, "Range", m_light->range);
    }
    if (lightType == JXEntityLightCc::kSpot) {
        if (model) m_light->cutOffAngle = pointLightCcFloatAttribute(*model, "Cut Off Angle", m_light->cutOffAngle);
        // Along the entity's -z axis.
        m_light->localDirection = fw::Vec3(0.0f, 0.0f, -1.0f);
    }
    addChild(m_light);
    createJsObject(scriptClassName);
}

void JXEntityPointLightCc::update(float dt)
{
    JXEntityCc::update(dt);
    bool visible = true;
    // Model nodes pick lights by the light node's visibility, so a hidden ancestor has to be
    // written into the light itself. The walk starts at the entity, not at the light: otherwise a
    // light once hidden would never show again.
    for (const fw::Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) {
            visible = false;
            break;
        }
    }
    m_light->setVisible(visible);
}

void JXEntityPointLightCc::onAddedToScene() { m_light->scheduleUpdate(); }

void JXEntityPointLightCc::attributeChanged(JXBaseAttribute* attribute, int changeKind)
{
    const std::shared_ptr<JXModelEntity> model = getModel();
    if (attribute && model) {
        const std::string& name = attribute->getName();
        if (name == "Color") {
            if (auto light = modelCast<JXBaseModelEntityLight>(model)) m_light->color = pointLightCcLightColor(light->getColor());
        } else if (name == "Intensity") {
            if (auto light = modelCast<JXBaseModelEntityLight>(model)) m_light->intensity = light->getIntensity();
        } else if (name == "Range") {
            m_light->range = pointLightCcFloatAttribute(*model, "Range", m_light->range);
        } else if (name == "Cut Off Angle" && m_light->type == JXEntityLightCc::kSpot) {
            m_light->cutOffAngle = pointLightCcFloatAttribute(*model, "Cut Off Angle", m_light->cutOffAngle);
        }
    }
    // The base class gets every call, even one with a null attribute or model, which the light
    // ignores.
    JXEntityCc::attributeChanged(attribute, changeKind);
}
