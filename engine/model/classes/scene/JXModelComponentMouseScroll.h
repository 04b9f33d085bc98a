#pragma once
// Mouse wheel of an entity or a scene: the scroll amounts (x, y) of each wheel event leave on
// "Scroll".
#include "JXModelComponent.h"

#include <memory>
#include <string>

class JXAttributePoint;
template <class Model> class JXAttributeRow;

class JXModelComponentMouseScroll : public JXModelComponent {
    JX_MODEL_IDENTITY(JXModelComponentMouseScroll, JXModelComponent)
    JX_MODEL_CLONE(JXModelComponentMouseScroll)

public:
    static std::shared_ptr<JXModelComponentMouseScroll> create()
    {
        return makeModel<JXModelComponentMouseScroll>("Mouse Scroll");
    }

protected:
    explicit JXModelComponentMouseScroll(const std::string& name);
    JXModelComponentMouseScroll(const JXModelComponentMouseScroll& source);

private:
    static const JXAttributeRow<JXModelComponentMouseScroll> kAttributes[];

    JXAttributePoint* m_scroll = nullptr;
};
