/*
 * Passes the spot type to the shared point-light constructor, which then sets angle and direction.
 */
#include "JXEntitySpotLightCc.h"

#include "JXEntityLightCc.h"
#include "JXModelEntitySpotLight.h"

JXEntitySpotLightCc::JXEntitySpotLightCc(const std::shared_ptr<JXModelEntitySpotLight>& model, JXScreenScene3D* screen)
    : JXEntityPointLightCc(model, screen, JXEntityLightCc::kSpot, "Spot Light")
{
}
