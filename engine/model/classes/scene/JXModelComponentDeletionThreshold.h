#pragma once
// How far behind the camera and beside the screen (scene points) objects of the 2D game field are
// deleted; a game screen that holds one reads its values instead of its own.
#include "JXModelComponent.h"

#include <memory>
#include <string>

class JXAttributeFloat;
template <class Model> class JXAttributeRow;

class JXModelComponentDeletionThreshold : public JXModelComponent {
    JX_MODEL_IDENTITY(JXModelComponentDeletionThreshold, JXModelComponent)
    JX_MODEL_CLONE(JXModelComponentDeletionThreshold)

public:
    static std::shared_ptr<JXModelComponentDeletionThreshold> create()
    {
        return std::shared_ptr<JXModelComponentDeletionThreshold>(
            new JXModelComponentDeletionThreshold("Object Deletion Threshold"));
    }

    float getBackDeletionThreshold() const;
    float getSidesDeletionThreshold() const;

protected:
    explicit JXModelComponentDeletionThreshold(const std::string& name);
    JXModelComponentDeletionThreshold(const JXModelComponentDeletionThreshold& source);

private:
    static const JXAttributeRow<JXModelComponentDeletionThreshold> kAttributes[];

    JXAttributeFloat* m_backDeletionThreshold = nullptr;
    JXAttributeFloat* m_sidesDeletionThreshold = nullptr;
};
