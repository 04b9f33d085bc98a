#pragma once
// Generated half of every placed-object model (UI screens and 2D game fields). The placed-object
// issue completes it with the transform attributes and their keyframes; for now it holds the
// drawing order and the virtual operations the other models and the runtime read.
#include "JXModelCompound.h"
#include "base/Size.h"

#include <memory>
#include <string>

class JXAttributeInt;
class JXModelPolygon;
class JXModelSpriteContainer;

class JXBaseModelObject : public JXModelCompound {
public:
    // "Z Depth": drawing order among the objects of a screen.
    int getZDepth() const;
    void setZDepth(int depth);

    // The sprite container that shows the object; empty by default.
    virtual std::shared_ptr<JXModelSpriteContainer> getDisplayModel() const;
    // The collision polygon of the object; empty by default.
    virtual std::shared_ptr<JXModelPolygon> getCollisionShape() const;
    // Scene points: the source size of the display model's frame at the time, 100 x 100 without
    // a display model.
    virtual fw::Size getContentSize(float time) const;
    virtual bool isSpawner() const { return false; }
    virtual float getSpawnRate() const { return 0.0f; }

protected:
    explicit JXBaseModelObject(const std::string& name);
    JXBaseModelObject(const JXBaseModelObject& source);

private:
    JXAttributeInt* m_zDepth = nullptr;
};
