/*
 * Resolves bone names to bones once, at creation, and rebuilds the matrix palette from those bones
 * at every request. Names, inverse bind poses and palette entries share one index, three palette
 * rows per bone.
 */
#include "3d/MeshSkin.h"

#include "3d/Bone3D.h"
#include "3d/Skeleton3D.h"
#include "os/DebugOutput.h"

namespace fw {

MeshSkin* MeshSkin::create(Skeleton3D* skeleton, const std::vector<std::string>& boneNames,
                           const std::vector<Mat4>& invBindPoses) {
    if (!skeleton) {
        outputDebugLine("[MeshSkin] no skeleton: the mesh draws unskinned");
        return nullptr;
    }
    if (boneNames.size() > static_cast<size_t>(MAX_BONES)) {
        outputDebugLine(("[MeshSkin] " + std::to_string(boneNames.size()) + " bones, more than the palette's " +
                         std::to_string(MAX_BONES) + ": the mesh draws unskinned")
                            .c_str());
        return nullptr;
    }
    auto* skin = new MeshSkin();
    skin->_skeleton = skeleton;
    skeleton->retain();
    skin->_bones.reserve(boneNames.size());
    skin->_invBindPoses.reserve(boneNames.size());
    for (size_t i = 0; i < boneNames.size(); ++i) {
        // A missing bone is stored as null rather than skipped, so later bones keep their palette
        // positions.
        skin->_bones.push_back(skeleton->getBoneByName(boneNames[i]));
        skin->_invBindPoses.push_back(i < invBindPoses.size() ? invBindPoses[i] : Mat4::IDENTITY);
    }
    skin->_palette.resize(boneNames.size() * 3);
    skin->autorelease();
    return skin;
}

MeshSkin::~MeshSkin() { safeRelease(_skeleton); }

const std::vector<Vec4>& MeshSkin::getMatrixPalette() {
    for (size_t i = 0; i < _bones.size(); ++i) {
        const Mat4 m = _bones[i] ? _bones[i]->getWorldMat() * _invBindPoses[i] : Mat4::IDENTITY;
        Vec4* rows = &_palette[i * 3];
        // Matrices are stored by column, so a row takes every fourth element; a pure translation
        // by 5 along x gives row 0 as (1, 0, 0, 5). The fourth row is dropped, as it is (0, 0, 0,
        // 1) for affine matrices. Bone 2 starts at palette entry 6.
        rows[0] = Vec4(m.m[0], m.m[4], m.m[8], m.m[12]);
        rows[1] = Vec4(m.m[1], m.m[5], m.m[9], m.m[13]);
        rows[2] = Vec4(m.m[2], m.m[6], m.m[10], m.m[14]);
    }
    return _palette;
}

}  // namespace fw
