#pragma once
// One joint of a Skeleton3D. Its local pose starts as the node record's transform (the original
// pose); its world matrix (in the skeleton's, that is the sprite's, space) is parent world x local.
//
// During a frame animations hand the bone blend states (setAnimationValue, mode 0). When the
// skeleton updates its matrices (at draw), every channel that some state carries becomes the
// weighted mean of those states (translation and scale linear, rotation as the normalised
// weighted sum of sign-aligned quaternions); channels no state carries, and a bone without any
// state, keep the previous local pose. The states are then cleared.
//
// A manual value (mode 1) is mixed in after the states: local := mix(result, value, weight), lerp
// for translation and scale, slerp for rotation; then it is cleared too.
#include <string>
#include <vector>

#include "base/Mat4.h"
#include "base/Quaternion.h"
#include "base/Ref.h"
#include "base/Vec3.h"

namespace fw {

class Bone3D : public Ref {
public:
    enum BlendMode { BLEND_STATE = 0, BLEND_MANUAL = 1 };

    // Autoreleased bone whose original and current local pose is originalPose.
    static Bone3D* create(const std::string& name, const Mat4& originalPose);
    ~Bone3D() override;

    const std::string& getName() const { return _name; }
    Bone3D* getParentBone() const { return _parent; }
    size_t getChildBoneCount() const { return _children.size(); }
    Bone3D* getChildBoneByIndex(size_t index) const { return index < _children.size() ? _children[index] : nullptr; }
    // Retains the child and becomes its parent.
    void addChildBone(Bone3D* child);

    // t: 3 floats, r: quaternion x, y, z, w, s: 3 floats; a null pointer leaves that channel out.
    // Mode 0 adds a blend state of the frame; a later state with the same tag (the animation that
    // sent it) replaces the earlier one, so a bone that is not drawn for a while keeps one state
    // per animation. Mode 1 sets the pending manual value. Non-finite values and weights, and
    // other modes, are ignored.
    void setAnimationValue(const float* t, const float* r, const float* s, void* tag = nullptr, float weight = 1.0f,
                           int blendMode = BLEND_STATE);
    // The pending manual value when one is set, else the current local pose with weight 1. Any
    // output may be null.
    void getAnimationValue(float* t, float* r, float* s, float* weight) const;

    // Local pose as matrix and as its parts.
    const Mat4& getLocalMat() const { return _local; }
    const Vec3& getLocalTranslation() const { return _translation; }
    const Quaternion& getLocalRotation() const { return _rotation; }
    const Vec3& getLocalScale() const { return _scale; }
    const Mat4& getOriginalPose() const { return _originalPose; }
    // Parent world x local, as of the last update (the original pose until the first one).
    const Mat4& getWorldMat() const { return _world; }

    // Applies this frame's states and manual value to the local pose, then world := parent world
    // x local. The parent must have been updated first.
    void updateWorldMat();

private:
    struct BlendState {
        Vec3 translation;
        Quaternion rotation;
        Vec3 scale;
        bool hasTranslation = false;
        bool hasRotation = false;
        bool hasScale = false;
        void* tag = nullptr;
        float weight = 1.0f;
    };

    Bone3D() = default;
    void blendStates();
    void applyManualValue();
    void composeLocal();

    std::string _name;
    Bone3D* _parent = nullptr;        // not retained: the parent retains its children
    std::vector<Bone3D*> _children;   // retained
    Mat4 _originalPose;
    Mat4 _local;
    Vec3 _translation;
    Quaternion _rotation;
    Vec3 _scale{1.0f, 1.0f, 1.0f};
    Mat4 _world;
    std::vector<BlendState> _states;
    BlendState _manual;
    bool _hasManual = false;
};

}  // namespace fw
