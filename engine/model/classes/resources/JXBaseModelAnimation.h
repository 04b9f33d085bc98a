#pragma once
// Generated half of the animation model: a timeline of placed objects (mostly image objects showing
// sprite containers) that the 2D display node plays. Its objects are its children that are a kind
// of JXModelObject, in the order they became children.
#include "JXModel.h"

#include <memory>
#include <string>
#include <vector>

class JXAttributeBool;
class JXAttributeFloat;
class JXModelObject;
template <class Model> class JXAttributeRow;

class JXBaseModelAnimation : public JXModel {
public:
    // Frames of the timeline per second: an animation built from N frames lasts N / 30 s.
    static constexpr double kFramesPerSecond = 30.0;

    float getSpeed() const;
    float getDuration() const;
    // Seconds; stored (within the attribute's range) and reported on a real change.
    void setDuration(float seconds);
    bool getLoop() const;
    void setLoop(bool loop);
    bool isAdditiveBlending() const;

    const std::vector<std::shared_ptr<JXModelObject>>& getObjects() const { return m_objects; }
    // Empty when index is not below the number of objects.
    std::shared_ptr<JXModelObject> getObjectAt(std::size_t index) const;
    // Empties the list first, then removes each of its models from the children (reported).
    void removeAllObjects();

    void childAdded(const std::shared_ptr<JXModel>& child) override;
    void childRemoved(const std::shared_ptr<JXModel>& child) override;
    void childrenCleared(int value) override;

protected:
    explicit JXBaseModelAnimation(const std::string& name);
    JXBaseModelAnimation(const JXBaseModelAnimation& source);

private:
    static const JXAttributeRow<JXBaseModelAnimation> kAttributes[];

    JXAttributeFloat* m_speed = nullptr;
    JXAttributeFloat* m_duration = nullptr;
    JXAttributeBool* m_loop = nullptr;
    JXAttributeBool* m_additiveBlending = nullptr;
    std::vector<std::shared_ptr<JXModelObject>> m_objects;
};
