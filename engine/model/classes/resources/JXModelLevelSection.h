#pragma once
// One stretch of a level (see JXBaseModelLevelSection).
#include "JXBaseModelLevelSection.h"

#include <memory>
#include <string>

class JXModelLevelSection : public JXBaseModelLevelSection {
    JX_MODEL_IDENTITY(JXModelLevelSection, JXBaseModelLevelSection)
    JX_MODEL_CLONE(JXModelLevelSection)

public:
    static std::shared_ptr<JXModelLevelSection> create() { return std::shared_ptr<JXModelLevelSection>(new JXModelLevelSection("")); }

protected:
    explicit JXModelLevelSection(const std::string& name) : JXBaseModelLevelSection(name) {}
    JXModelLevelSection(const JXModelLevelSection& source) : JXBaseModelLevelSection(source) {}
};
