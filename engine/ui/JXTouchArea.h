#pragma once
// The touch area shared by the invisible touch widgets (joystick, swipe control, character
// selector): a rectangle centred on the node, 100 x the model's scale x wide and 100 x scale y
// high, with the model's scale at time 0, state 0. The point is tested in the node's own space,
// so the node's position and rotation count; the edges belong to the area.
namespace fw {
class Node;
class Touch;
}  // namespace fw

class JXBaseModelObject;

bool isInTouchArea(const fw::Node& node, const JXBaseModelObject& model, const fw::Touch& touch);
