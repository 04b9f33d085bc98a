/*
 * Picks the borders out of a section's children; the border's full type is included here because
 * the header only declares it.
 */
#include "JXModelLevelSection.h"

#include "JXModelLevelBorder.h"

std::vector<std::shared_ptr<JXModelLevelBorder>> JXModelLevelSection::getLevelBorders() const
{
    return getChildrenKindOf<JXModelLevelBorder>();
}
