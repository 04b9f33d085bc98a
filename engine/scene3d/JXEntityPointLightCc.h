#pragma once
// The entity node of a point light: an entity node that owns one light node (type 0) at its
// origin and keeps it up to date with the model's "Color", "Intensity" and "Range". The light is
// shown exactly while neither the entity nor any of its ancestors is hidden, checked at every
// update. The spot light (JXEntitySpotLightCc) shares this behaviour. Main thread only.
#include "JXEntityCc.h"

#include <memory>

class JXBaseModelEntityLight;
class JXEntityLightCc;
class JXModelEntityPointLight;

class JXEntityPointLightCc : public JXEntityCc {
public:
    // screen is not owned; the 3D screen adds the node to its parent.
    JXEntityPointLightCc(const std::shared_ptr<JXModelEntityPointLight>& model, JXScreenScene3D* screen);

    // Keyframe replay, then the light's visibility from the entity's and its ancestors'.
    void update(float dt) override;
    // Schedules the light's own update, which keeps its world direction current.
    void onAddedToScene() override;
    void attributeChanged(JXBaseAttribute* attribute, int changeKind) override;

    // A child of this node; lives as long as it.
    JXEntityLightCc* getLight() const { return m_light; }

protected:
    // scriptClassName: the script class of the node's wrapper ("Point Light", "Spot Light").
    JXEntityPointLightCc(const std::shared_ptr<JXBaseModelEntityLight>& model, JXScreenScene3D* screen, int lightType,
                         const char* scriptClassName);

private:
    JXEntityLightCc* m_light = nullptr;
};
