#pragma once
// The base of the component models that start with a collision polygon of their own in
// "Collision Shape" (the isometric jump and the advanced move): a new, empty polygon, which the
// model store takes in when it takes in the model and which leaves the store when the loaded data
// names another outline.
#include "JXModelComponent.h"

#include <string>

class JXAttributeShape;

class JXModelComponentOwnPolygon : public JXModelComponent {
public:
    // The model's links; when the data named another outline than the one the attribute held,
    // the earlier polygon leaves the model store. The same model, or data naming no shape, keeps
    // it.
    void unpackConnections(const JXMessagePackMap& map) override;

    // Null in a copy whose source lost the attribute.
    JXAttributeShape* getCollisionShapeAttribute() const { return m_collisionShape; }

protected:
    explicit JXModelComponentOwnPolygon(const std::string& name);
    // The copy's member is bound again by the derived class's attribute table: the copy's
    // "Collision Shape" refers to a clone of the source's polygon.
    JXModelComponentOwnPolygon(const JXModelComponentOwnPolygon& source);

    // Once the derived class has created its attributes: a new unnamed polygon without points
    // becomes the value of "Collision Shape", reported as a change.
    void startWithOwnPolygon();

    // "Collision Shape", a row of the derived class's attribute table.
    JXAttributeShape* m_collisionShape = nullptr;
};
