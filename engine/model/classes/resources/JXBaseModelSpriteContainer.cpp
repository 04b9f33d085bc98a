/*
 * Keeps the ordered frame list of a sprite container in step with its children and answers which
 * frame is shown at a given time. The child callbacks maintain m_sprites, and the size queries
 * look a frame up there through getFrameIndexAt. The attribute getters fall back to fixed values
 * when the attribute pointer is null, so a copy that failed to bind one still answers.
 */
#include "JXBaseModelSpriteContainer.h"

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeTable.h"
#include "JXModelSprite.h"

#include <algorithm>

using JXBaseModelSpriteContainerRow = JXAttributeRow<JXBaseModelSpriteContainer>;

constinit const JXBaseModelSpriteContainerRow JXBaseModelSpriteContainer::kAttributes[] = {
    JXBaseModelSpriteContainerRow::of<&JXBaseModelSpriteContainer::m_animationSpeed>("Animation Speed", 1.0f),
    JXBaseModelSpriteContainerRow::of<&JXBaseModelSpriteContainer::m_duration>("Duration"),
    JXBaseModelSpriteContainerRow::of<&JXBaseModelSpriteContainer::m_excludedFromAtlas>("Excluded From Atlas"),
    JXBaseModelSpriteContainerRow::of<&JXBaseModelSpriteContainer::m_hasAlpha>("Has Alpha"),
};

JXBaseModelSpriteContainer::JXBaseModelSpriteContainer(const std::string& name)
    : JXModel(name)
{
    createAttributes(*this, kAttributes);
}

// Only the offset is copied here. The copy's m_sprites starts empty and is filled by childAdded
// alone.
JXBaseModelSpriteContainer::JXBaseModelSpriteContainer(const JXBaseModelSpriteContainer& source)
    : JXModel(source)
    , offset(source.offset)
{
    bindAttributes(*this, kAttributes);
}

float JXBaseModelSpriteContainer::getAnimationSpeed() const { return m_animationSpeed ? m_animationSpeed->getValue() : 1.0f; }
float JXBaseModelSpriteContainer::getDuration() const { return m_duration ? m_duration->getValue() : 0.0f; }
bool JXBaseModelSpriteContainer::hasAlpha() const { return m_hasAlpha && m_hasAlpha->getValue(); }
bool JXBaseModelSpriteContainer::isExcludedFromAtlas() const { return m_excludedFromAtlas && m_excludedFromAtlas->getValue(); }

void JXBaseModelSpriteContainer::setExcludedFromAtlas(bool excluded)
{
    if (m_excludedFromAtlas) {
        m_excludedFromAtlas->setValue(excluded);
    }
}

// "Duration" plays no part in the choice. With "Animation Speed" 1 and time 0.5 the frame value is
// 15, and with 4 sprites 15 % 4 shows index 3. The modulo needs at least one sprite, so the size
// queries test for an empty list first.
std::size_t JXBaseModelSpriteContainer::getFrameIndexAt(float time) const
{
    const float frame = getAnimationSpeed() * time * 30.0f;
    return static_cast<std::size_t>(static_cast<unsigned>(frame)) % m_sprites.size();
}

fw::Size JXBaseModelSpriteContainer::getFrameSizeAt(float time) const
{
    return m_sprites.empty() ? fw::Size() : m_sprites[getFrameIndexAt(time)]->getSize();
}

fw::Size JXBaseModelSpriteContainer::getFrameSourceSizeAt(float time) const
{
    return m_sprites.empty() ? fw::Size() : m_sprites[getFrameIndexAt(time)]->getSourceSize();
}

void JXBaseModelSpriteContainer::childAdded(const std::shared_ptr<JXModel>& child)
{
    JXModel::childAdded(child);
    // The exact cast leaves out children of other classes, derived ones included; they stay
    // children but are no frames.
    if (auto sprite = modelCastExact<JXModelSprite>(child)) {
        m_sprites.push_back(std::move(sprite));
    }
}

void JXBaseModelSpriteContainer::childRemoved(const std::shared_ptr<JXModel>& child)
{
    JXModel::childRemoved(child);
    // Compares object identity. A child that is no frame finds nothing, and erasing a frame moves
    // the later ones down by one index.
    auto it = std::find_if(m_sprites.begin(), m_sprites.end(), [&](const auto& sprite) { return sprite == child; });
    if (it != m_sprites.end()) {
        m_sprites.erase(it);
    }
}

void JXBaseModelSpriteContainer::childrenCleared(int value)
{
    JXModel::childrenCleared(value);
    m_sprites.clear();
}
