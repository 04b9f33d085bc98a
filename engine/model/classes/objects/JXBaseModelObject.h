#pragma once
// Generated half of every placed-object model (UI screens and 2D game fields): the transform and
// visibility attributes every placed object carries, the values derived from them at an
// animation time and state (keyframe curves hold offsets added to the stored values), and the
// virtual operations through which screens, widgets and the game field ask any placed object for
// what shows it, its outline, its size and its spawning.
//
// Units: positions in design coordinates (scene points of the general settings' "Design Size"),
// rotations in degrees, opacity as a fraction (1 opaque).
#include "JXModelCompound.h"
#include "base/Size.h"
#include "base/Vec2.h"

#include <memory>
#include <string>

class JXAttributeBool;
class JXAttributeFloat;
class JXAttributeInt;
class JXAttributePoint;
class JXModelPolygon;
class JXModelSpriteContainer;
template <class Model> class JXAttributeRow;

class JXBaseModelObject : public JXModelCompound {
public:
    // "Position" plus its curves' offset under the state at the time.
    fw::Vec2 getPosition(float time, int state) const;
    // Per axis the curve under the state at the time; 0 for an axis without one.
    fw::Vec2 getPositionAnimationOffset(float time, int state) const;
    float getRotation(float time, int state) const;
    float getRotationAnimationOffset(float time, int state) const;
    fw::Vec2 getScale(float time, int state) const;
    fw::Vec2 getScaleAnimationOffset(float time, int state) const;
    float getOpacity(float time, int state) const;
    // The variance of "Position".
    fw::Vec2 getPositionVariance() const;
    // "Position" drawn with its variance; the first rand() draw goes to y.
    fw::Vec2 getRandomizedPosition() const;
    // "Rotation" drawn with its variance (one rand() draw).
    float getRandomizedRotation() const;
    // The animated position moved with the nearest screen edge when the visible area differs from
    // the design size: an object in the outer 30 % of the design width (height) keeps its distance
    // from that edge of the visible area; one in the middle stays where it is.
    fw::Vec2 getAnchoredPosition(float time, int state) const;

    bool isHidden() const;
    // "Z Depth": drawing order among the objects of a screen.
    int getZDepth() const;

    // Not silent: each axis clamped, a real change reported.
    void setPosition(const fw::Vec2& position);
    void setScale(const fw::Vec2& scale);
    // Clamped; a different value is stored and reported with change kind 0.
    void setZDepth(int depth);

    // The sprite container that shows the object; empty by default.
    virtual std::shared_ptr<JXModelSpriteContainer> getDisplayModel() const;
    // The collision polygon of the object; empty by default.
    virtual std::shared_ptr<JXModelPolygon> getCollisionShape() const;
    // Scene points: the source size of the display model's frame at the time, 100 x 100 without
    // a display model.
    virtual fw::Size getContentSize(float time) const;
    // Whether the object spawns copies of itself, and the interval of spawning.
    virtual bool isSpawner() const { return false; }
    virtual float getSpawnRate() const { return 0.0f; }

protected:
    explicit JXBaseModelObject(const std::string& name);
    JXBaseModelObject(const JXBaseModelObject& source);

private:
    static const JXAttributeRow<JXBaseModelObject> kAttributes[];

    JXAttributePoint* m_position = nullptr;
    JXAttributeFloat* m_rotation = nullptr;
    JXAttributePoint* m_scale = nullptr;
    JXAttributeFloat* m_opacity = nullptr;
    JXAttributeInt* m_zDepth = nullptr;
    JXAttributeBool* m_hidden = nullptr;
};
