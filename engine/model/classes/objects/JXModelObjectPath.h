#pragma once
// A path of a 2D game field (see JXBaseModelObjectPath), shown and outlined by its asset, 30 x 30
// in content.
#include "JXBaseModelObjectPath.h"

#include <memory>
#include <string>

class JXModelObjectPath : public JXBaseModelObjectPath {
    JX_MODEL_IDENTITY(JXModelObjectPath, JXBaseModelObjectPath)
    JX_MODEL_CLONE(JXModelObjectPath)

public:
    static std::shared_ptr<JXModelObjectPath> create()
    {
        return makeModel<JXModelObjectPath>("Path");
    }

    fw::Size getContentSize(float time) const override;

protected:
    explicit JXModelObjectPath(const std::string& name) : JXBaseModelObjectPath(name) {}
    JXModelObjectPath(const JXModelObjectPath& source) : JXBaseModelObjectPath(source) {}
};
