#pragma once
// The level path: the course along which the 3D scene streams its level sections. It holds the
// drawing and physics settings of the course's mesh, which the level-path entity and its pieces
// read ("Texture", "Shape", "Physics", "Material", and the shader values "Incandescence",
// "Specular Intensity" and "Specular Hardness"), and the path parameter of each child entity.
#include "JXModelEntity.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class JXAttributeBool;
class JXAttributeFloat;
class JXAttributeSprite;
class JXAttributeStringList;
class JXModelSpriteContainer;
template <class Model> class JXAttributeRow;

class JXModelLevelPath : public JXModelEntity {
    JX_MODEL_IDENTITY(JXModelLevelPath, JXModelEntity)
    JX_MODEL_CLONE(JXModelLevelPath)

public:
    static std::shared_ptr<JXModelLevelPath> create()
    {
        return makeModel<JXModelLevelPath>("");
    }

    // Empty when unset.
    std::shared_ptr<JXModelSpriteContainer> getTexture() const;
    std::string getMaterial() const;
    float getIncandescence() const;
    float getSpecularIntensity() const;
    float getSpecularHardness() const;
    bool hasPhysics() const;
    // "kStrip" 0, "kCylinder" 1, "kCubeInside" 2, "kCubeOutside" 3, any other text 4.
    int getShapeKind() const;
    // True with the stored path parameter of that child entity model; false (out untouched) when
    // the map has no entry for it.
    bool getChildPosition(std::uint32_t childId, float& position) const;

    // The children map travels under the model-level key "childrenPosMap": a map from child ids
    // (positive 32-bit integers, ascending) to float32 path parameters.
    void collectKeys() const override;
    void pack(JXMessagePackMap& map) const override;
    // A present "childrenPosMap" replaces the map (a repeated id keeps its later value); a value
    // that is not such a map, a key that is no 32-bit positive integer or a value that is no
    // number raises the MessagePack type error and leaves the map as it was.
    void unpack(const JXMessagePackMap& map) override;

    // Deep: every child is cloned, and a clone takes the path parameter of the child it was made
    // from (an id already in the map keeps its value). Shallow: the children are shared and the
    // source's entries copied as they are. Only a level-path source has entries to give.
    void copyChildren(const JXModel& source, bool deep, bool registerCopy, bool silent) override;

protected:
    explicit JXModelLevelPath(const std::string& name);
    // The children map starts empty: clone fills it through copyChildren.
    JXModelLevelPath(const JXModelLevelPath& source);

private:
    static const JXAttributeRow<JXModelLevelPath> kAttributes[];

    std::map<std::uint32_t, float> m_childrenPosMap;
    JXAttributeFloat* m_incandescence = nullptr;
    JXAttributeFloat* m_specularIntensity = nullptr;
    JXAttributeFloat* m_specularHardness = nullptr;
    JXAttributeStringList* m_material = nullptr;
    JXAttributeSprite* m_texture = nullptr;
    JXAttributeBool* m_physics = nullptr;
    JXAttributeStringList* m_shape = nullptr;
};
