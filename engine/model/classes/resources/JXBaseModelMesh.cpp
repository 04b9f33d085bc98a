#include "JXBaseModelMesh.h"

#include "JXAttributeBool.h"
#include "JXAttributeString.h"
#include "JXAttributeUInt.h"
#include "JXBaseModelSprite.h"
#include "JXDebugLog.h"

JXBaseModelMesh::JXBaseModelMesh(const std::string& name)
    : JXModel(name)
{
    m_extension = new JXAttributeString("Extension", this);
    m_extension->setValue(kDefaultExtension, true);
    m_hasSkin = new JXAttributeBool("Has Skin", this);
    m_meshHash = new JXAttributeString("Mesh Hash", this);
    m_skinHash = new JXAttributeString("Skin Hash", this);
    m_uvsCount = new JXAttributeUInt("UVs Count", this);
    m_uv1ActionType = new JXAttributeUVActionType("UV1 Action Type", this);
}

JXBaseModelMesh::JXBaseModelMesh(const JXBaseModelMesh& source)
    : JXModel(source)
    , m_extension(getAttribute<JXAttributeString>("Extension"))
    , m_hasSkin(getAttribute<JXAttributeBool>("Has Skin"))
    , m_meshHash(getAttribute<JXAttributeString>("Mesh Hash"))
    , m_skinHash(getAttribute<JXAttributeString>("Skin Hash"))
    , m_uvsCount(getAttribute<JXAttributeUInt>("UVs Count"))
    , m_uv1ActionType(getAttribute<JXAttributeUVActionType>("UV1 Action Type"))
{
}

std::string JXBaseModelMesh::getPath() const
{
    std::string extension = m_extension ? m_extension->getValue() : std::string(kDefaultExtension);
    if (!isSafeFileExtension(extension)) {
        debugLog("JXBaseModelMesh - extension \"%s\" of mesh %d is not a plain extension, using \"%s\"",
                 extension.c_str(), getId(), kDefaultExtension);
        extension = kDefaultExtension;
    }
    return "data/meshes/JXModelMesh_ID" + std::to_string(getId()) + "." + extension;
}

bool JXBaseModelMesh::hasSkin() const { return m_hasSkin && m_hasSkin->getValue(); }
std::string JXBaseModelMesh::getMeshHash() const { return m_meshHash ? m_meshHash->getValue() : std::string(); }
std::string JXBaseModelMesh::getSkinHash() const { return m_skinHash ? m_skinHash->getValue() : std::string(); }
std::uint32_t JXBaseModelMesh::getUVsCount() const { return m_uvsCount ? m_uvsCount->getValue() : 0u; }
int JXBaseModelMesh::getUV1ActionType() const { return m_uv1ActionType ? static_cast<int>(m_uv1ActionType->getValue()) : 0; }
