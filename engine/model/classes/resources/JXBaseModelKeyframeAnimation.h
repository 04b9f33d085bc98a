#pragma once
// Generated half of the keyframe-animation model: a packed 3D animation file of the archive.
#include "JXModel.h"

#include <string>

class JXAttributeFloat;
class JXAttributeString;
template <class Model> class JXAttributeRow;

class JXBaseModelKeyframeAnimation : public JXModel {
public:
    // "data/animations/JXModelKeyframeAnimation_ID" + id + ".pack_animation", whatever the data
    // folder is.
    virtual std::string getPath() const;
    std::string getHash() const;
    float getDuration() const;

protected:
    explicit JXBaseModelKeyframeAnimation(const std::string& name);
    JXBaseModelKeyframeAnimation(const JXBaseModelKeyframeAnimation& source);

private:
    static const JXAttributeRow<JXBaseModelKeyframeAnimation> kAttributes[];

    JXAttributeString* m_hash = nullptr;
    JXAttributeFloat* m_duration = nullptr;
};
