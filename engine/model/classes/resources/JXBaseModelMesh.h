#pragma once
// Generated half of the mesh model: a 3D mesh file of the archive and how its second set of
// texture coordinates is used.
#include "JXBaseAttributeEnum.h"
#include "JXModel.h"

#include <cstdint>
#include <string>

class JXAttributeBool;
class JXAttributeString;
class JXAttributeUInt;
template <class Model> class JXAttributeRow;

class JXBaseModelMesh : public JXModel {
public:
    // Use of the second texture-coordinate set; any other stored value acts as kNone.
    enum UVActionType : std::int32_t { kNone = 0, kScale = 1 };

    class JXAttributeUVActionType : public JXBaseAttributeEnum<UVActionType> {
        JX_ATTRIBUTE_IDENTITY(JXAttributeUVActionType)

    public:
        JXAttributeUVActionType(std::string_view name, JXModel* owner) : JXBaseAttributeEnum<UVActionType>(name, owner) {}
        JXAttributeUVActionType(std::string_view name, JXModel* owner, const JXAttributeUVActionType& source)
            : JXBaseAttributeEnum<UVActionType>(name, owner, source)
        {
        }
    };

    static constexpr const char* kDefaultExtension = "obj";

    // "data/meshes/JXModelMesh_ID" + id + "." + "Extension", whatever the data folder is. The
    // extension goes into a file path, so only a non-empty text of letters, digits and underscores is used;
    // anything else is logged and replaced by "obj".
    virtual std::string getPath() const;
    bool hasSkin() const;
    std::string getMeshHash() const;
    std::string getSkinHash() const;
    std::uint32_t getUVsCount() const;
    int getUV1ActionType() const;

protected:
    explicit JXBaseModelMesh(const std::string& name);
    JXBaseModelMesh(const JXBaseModelMesh& source);

    JXAttributeString* m_extension = nullptr;

private:
    static const JXAttributeRow<JXBaseModelMesh> kAttributes[];

    JXAttributeBool* m_hasSkin = nullptr;
    JXAttributeString* m_meshHash = nullptr;
    JXAttributeString* m_skinHash = nullptr;
    JXAttributeUInt* m_uvsCount = nullptr;
    JXAttributeUVActionType* m_uv1ActionType = nullptr;
};
