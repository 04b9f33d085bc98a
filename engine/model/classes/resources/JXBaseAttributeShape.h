#pragma once
// Reference to a collision polygon (a JXModelPolygon or a JXModelCircle). A copy refers to a deep
// clone of the source's polygon (registered when the source polygon is), so that a copied model
// owns its own collision outline.
#include "JXBaseAttributeModel.h"
#include "JXModelPolygon.h"

class JXBaseAttributeShape : public JXBaseAttributeModel<JXModelPolygon> {
public:
    JXBaseAttributeShape(std::string_view name, JXModel* owner, int kind = 0) : JXBaseAttributeModel<JXModelPolygon>(name, owner, kind) {}
    JXBaseAttributeShape(std::string_view name, JXModel* owner, const JXBaseAttributeShape& source)
        : JXBaseAttributeModel<JXModelPolygon>(name, owner, source)
    {
        cloneTarget();
    }
};
