#pragma once
// One stretch of a level (see JXBaseModelLevelSection).
#include "JXBaseModelLevelSection.h"

#include <memory>
#include <string>
#include <vector>

class JXModelLevelBorder;

class JXModelLevelSection : public JXBaseModelLevelSection {
    JX_MODEL_IDENTITY(JXModelLevelSection, JXBaseModelLevelSection)
    JX_MODEL_CLONE(JXModelLevelSection)

public:
    static std::shared_ptr<JXModelLevelSection> create() { return makeModel<JXModelLevelSection>(""); }

    // The children that are a kind of level border, in child order.
    std::vector<std::shared_ptr<JXModelLevelBorder>> getLevelBorders() const;

protected:
    explicit JXModelLevelSection(const std::string& name) : JXBaseModelLevelSection(name) {}
    JXModelLevelSection(const JXModelLevelSection& source) : JXBaseModelLevelSection(source) {}
};
