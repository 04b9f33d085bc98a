#pragma once
// The skin of a mesh: which bones of a skeleton its vertices follow, and each bone's inverse bind
// pose. Palette entry i = world matrix of bone i (in the sprite's space) x inverse bind pose i,
// sent to the mesh's program as "u_matrixPalette": three vec4 per bone, the first three rows of
// the entry (x' = dot(row0, p), y' = dot(row1, p), z' = dot(row2, p) for p = (x, y, z, 1)).
#include <string>
#include <vector>

#include "base/Mat4.h"
#include "base/Ref.h"
#include "base/Vec4.h"

namespace fw {

class Bone3D;
class Skeleton3D;

class MeshSkin : public Ref {
public:
    // The most bones a skin may name: shaders declare "uniform vec4 u_matrixPalette[180]".
    static constexpr int MAX_BONES = 60;

    // Autoreleased skin over the skeleton (retained). A bone name the skeleton lacks keeps the
    // identity at its palette entry; missing inverse bind poses are the identity. Null, with a log
    // line, without a skeleton or with more than MAX_BONES names.
    static MeshSkin* create(Skeleton3D* skeleton, const std::vector<std::string>& boneNames,
                            const std::vector<Mat4>& invBindPoses);
    ~MeshSkin() override;

    Skeleton3D* getSkeleton() const { return _skeleton; }
    size_t getBoneCount() const { return _bones.size(); }
    // Null for a name the skeleton lacks.
    Bone3D* getBoneByIndex(size_t index) const { return index < _bones.size() ? _bones[index] : nullptr; }
    const Mat4& getInvBindPose(size_t index) const { return _invBindPoses[index]; }

    // Three rows per bone from the bones' current world matrices (the skeleton updates them at
    // draw); 3 x getBoneCount() entries.
    const std::vector<Vec4>& getMatrixPalette();
    int getMatrixPaletteSize() const { return static_cast<int>(_bones.size() * 3); }

private:
    MeshSkin() = default;

    Skeleton3D* _skeleton = nullptr;  // retained; it keeps the bones alive
    std::vector<Bone3D*> _bones;      // null for a name the skeleton lacks
    std::vector<Mat4> _invBindPoses;
    std::vector<Vec4> _palette;
};

}  // namespace fw
