#pragma once
// The node that carries the objects of a 2D game field (the field's camera node derives from it):
// an object's field z order is taken from the chain of objects held directly by this layer.
#include "scene/Node.h"

class JXGameLayer : public fw::Node {};
