#pragma once
// A reusable piece of a 3D scene. Its first child of class JXModelEntityAsset is the root of an
// asset tree that the sub-scene owns alone: a deep copy clones every asset of the tree, and when
// the sub-scene dies the tree's assets leave the model store. It may also hold a skeleton.
#include "JXModel.h"

#include <memory>
#include <string>

class JXModelSkeleton;

class JXModelSubScene : public JXModel {
    JX_MODEL_IDENTITY(JXModelSubScene, JXModel)
    JX_MODEL_CLONE(JXModelSubScene)

public:
    static std::shared_ptr<JXModelSubScene> create() { return makeModel<JXModelSubScene>("Sub Scene"); }

    ~JXModelSubScene() override;

    // The first child of exactly class JXModelSkeleton; empty when none.
    std::shared_ptr<JXModelSkeleton> getSkeleton() const;

    void copyChildren(const JXModel& source, bool deep, bool registerCopy, bool silent) override;

protected:
    explicit JXModelSubScene(const std::string& name) : JXModel(name) {}
    JXModelSubScene(const JXModelSubScene& source) : JXModel(source) {}
};
