#pragma once
// The collision polygon that the jump and move component models make for themselves: each starts
// with a new, empty polygon of its own, which the model store takes in when it takes in the
// model, and gives it up when the loaded data names another outline.
#include "JXAttributeShape.h"

#include <memory>

// Makes a new unnamed polygon without points the value of the attribute, reported as a change.
void setDefaultCollisionPolygon(JXAttributeShape& shape);

// When the attribute refers to another model than `before`, `before` leaves the model store.
void releaseReplacedCollisionPolygon(const JXAttributeShape* shape, const std::shared_ptr<JXModelPolygon>& before);

// Runs the model's connections pass; when the data named another outline than the one the
// attribute held, the earlier polygon leaves the model store. The same model, or data naming no
// shape, keeps it.
template <class Pass>
void unpackConnectionsReplacingPolygon(const JXAttributeShape* shape, Pass&& pass)
{
    const std::shared_ptr<JXModelPolygon> before = shape ? shape->getValue() : nullptr;
    pass();
    releaseReplacedCollisionPolygon(shape, before);
}
