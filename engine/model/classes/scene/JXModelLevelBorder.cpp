/*
 * Holds a border's attributes and brings loaded data into one consistent form. Loading first reads
 * the stored values, then derives the index from the border type and turns the old drawing switch
 * into a shape. The getters therefore see the adjusted values after a load.
 */
#include "JXModelLevelBorder.h"

#include "JXAttributeBool.h"
#include "JXAttributeInt.h"
#include "JXAttributeSprite.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"

using JXModelLevelBorderRow = JXAttributeRow<JXModelLevelBorder>;

// The default type 2 is neither kEntry nor kExit, so loading leaves such a border's index as it
// was stored.
constinit const JXModelLevelBorderRow JXModelLevelBorder::kAttributes[] = {
    JXModelLevelBorderRow::of<&JXModelLevelBorder::m_drawPath>("Draw Path", true),
    JXModelLevelBorderRow::of<&JXModelLevelBorder::m_borderType>("Border Type", 2),
    JXModelLevelBorderRow::of<&JXModelLevelBorder::m_borderIndex>("Border Index"),
    JXModelLevelBorderRow::of<&JXModelLevelBorder::m_drawShape>("Draw Shape"),
    JXModelLevelBorderRow::of<&JXModelLevelBorder::m_texture>("Texture"),
};

JXModelLevelBorder::JXModelLevelBorder(const std::string& name)
    : JXModelEntity(name)
{
    createAttributes(*this, kAttributes);
    // The path's texture never goes into a sprite atlas.
    m_texture->setExcludedFromAtlasState(true);
}

JXModelLevelBorder::JXModelLevelBorder(const JXModelLevelBorder& source)
    : JXModelEntity(source)
{
    bindAttributes(*this, kAttributes);
}

void JXModelLevelBorder::unpack(const JXMessagePackMap& map)
{
    JXModelEntity::unpack(map);
    // The stored index is overridden for both end types: an exit saved with index 3 comes back as
    // 255.
    if (m_borderType && m_borderIndex) {
        if (m_borderType->getValue() == kEntry) {
            m_borderIndex->setValue(0);
        } else if (m_borderType->getValue() == kExit) {
            m_borderIndex->setValue(kExitIndex);
        }
    }
    // Setting the flag back to true makes the conversion happen once. After saving, a shape chosen
    // later is not replaced by "kNone" on the next load.
    if (m_drawPath && !m_drawPath->getValue()) {
        m_drawPath->setValue(true);
        if (m_drawShape) {
            m_drawShape->setValue(kDrawShapeNone);
        }
    }
}

int JXModelLevelBorder::getBorderType() const { return attributeValue(m_borderType); }
int JXModelLevelBorder::getBorderIndex() const { return attributeValue(m_borderIndex); }
std::string JXModelLevelBorder::getDrawShape() const { return attributeValue(m_drawShape); }
bool JXModelLevelBorder::isDrawPath() const { return attributeValue(m_drawPath); }
