/*
 * Builds a rectangle from the model's scale and tests the touch against it in node space.
 */
#include "JXTouchArea.h"

#include "JXBaseModelObject.h"
#include "base/Rect.h"
#include "input/Touch.h"
#include "scene/Node.h"

bool isInTouchArea(const fw::Node& node, const JXBaseModelObject& model, const fw::Touch& touch)
{
    const fw::Vec2 scale = model.getScale(0.0f, 0);
    const float width = 100.0f * scale.x;
    const float height = 100.0f * scale.y;
    // A scale of 2 by 0.5 gives an area from (-100, -25) to (100, 25).
    const fw::Rect area(-width * 0.5f, -height * 0.5f, width, height);
    return area.containsPoint(node.convertToNodeSpace(touch.getLocation()));
}
