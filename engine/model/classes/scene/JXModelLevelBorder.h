#pragma once
// Marker entity inside a level section: the level path joins sections at their borders and draws
// its shape from them. "Border Type" 0 is an entry, 1 an exit; "Draw Shape" is one of "kInherited",
// "kStrip", "kNone", "kCubeInside", "kCubeOutside", "kCylinder". Older data switched the drawing
// off with "Draw Path" false; loading turns that into "Draw Shape" "kNone".
#include "JXModelEntity.h"

#include <memory>
#include <string>

class JXAttributeBool;
class JXAttributeInt;
class JXAttributeSprite;
class JXAttributeStringList;
template <class Model> class JXAttributeRow;

class JXModelLevelBorder : public JXModelEntity {
    JX_MODEL_IDENTITY(JXModelLevelBorder, JXModelEntity)
    JX_MODEL_CLONE(JXModelLevelBorder)

public:
    static constexpr int kEntry = 0;
    static constexpr int kExit = 1;
    // The "Border Index" every exit border takes when loaded.
    static constexpr int kExitIndex = 255;
    static constexpr const char* kDrawShapeNone = "kNone";

    static std::shared_ptr<JXModelLevelBorder> create() { return makeModel<JXModelLevelBorder>(""); }

    // Reads the attributes, then: an entry gets index 0 and an exit index 255; "Draw Path" false
    // becomes true with "Draw Shape" "kNone". Both through the reporting setters.
    void unpack(const JXMessagePackMap& map) override;

    int getBorderType() const;
    int getBorderIndex() const;
    std::string getDrawShape() const;
    bool isDrawPath() const;
    // Null in a copy whose source lost the attribute.
    JXAttributeSprite* getTexture() const { return m_texture; }

protected:
    explicit JXModelLevelBorder(const std::string& name);
    JXModelLevelBorder(const JXModelLevelBorder& source);

private:
    static const JXAttributeRow<JXModelLevelBorder> kAttributes[];

    JXAttributeInt* m_borderType = nullptr;
    JXAttributeInt* m_borderIndex = nullptr;
    JXAttributeBool* m_drawPath = nullptr;
    JXAttributeStringList* m_drawShape = nullptr;
    JXAttributeSprite* m_texture = nullptr;
};
