#pragma once
// The entity node of a spot light: a point-light entity whose light (type 2) points along the
// entity's -z axis and also follows the model's "Cut Off Angle". Main thread only.
#include "JXEntityPointLightCc.h"

class JXModelEntitySpotLight;

class JXEntitySpotLightCc : public JXEntityPointLightCc {
public:
    // screen is not owned; the 3D screen adds the node to its parent.
    JXEntitySpotLightCc(const std::shared_ptr<JXModelEntitySpotLight>& model, JXScreenScene3D* screen);
};
