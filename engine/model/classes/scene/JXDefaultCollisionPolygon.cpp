/*
 * Gives a shape attribute a fresh polygon, and removes a replaced one from the store; polygons are
 * compared by identity, not by their points.
 */
#include "JXDefaultCollisionPolygon.h"

#include "JXAttributeShape.h"
#include "JXModelController.h"
#include "JXModelPolygon.h"

void setDefaultCollisionPolygon(JXAttributeShape& shape)
{
    shape.setValue(JXModelPolygon::create());
}

void releaseReplacedCollisionPolygon(const JXAttributeShape* shape, const std::shared_ptr<JXModelPolygon>& before)
{
    if (shape && before && shape->getValue() != before) {
        JXModelController::getInstance()->removeModel(before);
    }
}
