/*
 * Describes a mesh file: where it lies, its hashes, and its skin and texture-coordinate settings.
 * The attributes come from one table, created for a new mesh and bound for a copy, and the getters
 * replace a missing one by a neutral value. The path is put together anew on each call and checks
 * the extension first.
 */
#include "JXBaseModelMesh.h"

#include "JXAttributeBool.h"
#include "JXAttributeString.h"
#include "JXAttributeTable.h"
#include "JXAttributeUInt.h"
#include "JXBaseModelSprite.h"
#include "JXDebugLog.h"

using JXBaseModelMeshRow = JXAttributeRow<JXBaseModelMesh>;

constinit const JXBaseModelMeshRow JXBaseModelMesh::kAttributes[] = {
    JXBaseModelMeshRow::of<&JXBaseModelMesh::m_extension>("Extension", kDefaultExtension),
    JXBaseModelMeshRow::of<&JXBaseModelMesh::m_hasSkin>("Has Skin"),
    JXBaseModelMeshRow::of<&JXBaseModelMesh::m_meshHash>("Mesh Hash"),
    JXBaseModelMeshRow::of<&JXBaseModelMesh::m_skinHash>("Skin Hash"),
    JXBaseModelMeshRow::of<&JXBaseModelMesh::m_uvsCount>("UVs Count"),
    JXBaseModelMeshRow::of<&JXBaseModelMesh::m_uv1ActionType>("UV1 Action Type"),
};

JXBaseModelMesh::JXBaseModelMesh(const std::string& name)
    : JXModel(name)
{
    createAttributes(*this, kAttributes);
}

JXBaseModelMesh::JXBaseModelMesh(const JXBaseModelMesh& source)
    : JXModel(source)
{
    bindAttributes(*this, kAttributes);
}

std::string JXBaseModelMesh::getPath() const
{
    // A missing attribute takes the default silently; only a rejected text is logged.
    std::string extension = m_extension ? m_extension->getValue() : std::string(kDefaultExtension);
    if (!isSafeFileExtension(extension)) {
        // The message must come before the assignment below, which overwrites the rejected text.
        // The attribute itself keeps its value, so the message returns on every call.
        debugLog("JXBaseModelMesh - extension \"%s\" of mesh %d is not a plain extension, using \"%s\"",
                 extension.c_str(), getId(), kDefaultExtension);
        extension = kDefaultExtension;
    }
    // Mesh 12 with "fbx" gives "data/meshes/JXModelMesh_ID12.fbx"; with "a/b" it ends in "12.obj".
    return "data/meshes/JXModelMesh_ID" + std::to_string(getId()) + "." + extension;
}

bool JXBaseModelMesh::hasSkin() const { return m_hasSkin && m_hasSkin->getValue(); }
std::string JXBaseModelMesh::getMeshHash() const { return m_meshHash ? m_meshHash->getValue() : std::string(); }
std::string JXBaseModelMesh::getSkinHash() const { return m_skinHash ? m_skinHash->getValue() : std::string(); }
std::uint32_t JXBaseModelMesh::getUVsCount() const { return m_uvsCount ? m_uvsCount->getValue() : 0u; }
// Casts without mapping anything, so callers should compare with the known values and treat the
// rest as kNone.
int JXBaseModelMesh::getUV1ActionType() const { return m_uv1ActionType ? static_cast<int>(m_uv1ActionType->getValue()) : 0; }
