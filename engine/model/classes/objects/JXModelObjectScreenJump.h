#pragma once
// A contact zone of a 2D game field that jumps to another screen ("Function": "kStartCheckpointJump"
// starts from the checkpoint), shown by its asset, with a 60 x 60 zone of its own (made by each
// constructor, never saved) and a content size of 60 x 60.
#include "JXModelObjectAsset.h"

#include <memory>
#include <string>

class JXAttributeBool;
class JXAttributeStringList;
template <class Model> class JXAttributeRow;

class JXModelObjectScreenJump : public JXModelObjectAsset {
    JX_MODEL_IDENTITY(JXModelObjectScreenJump, JXModelObjectAsset)
    JX_MODEL_CLONE(JXModelObjectScreenJump)

public:
    static std::shared_ptr<JXModelObjectScreenJump> create()
    {
        return makeModel<JXModelObjectScreenJump>("Menu Jump");
    }

    std::shared_ptr<JXModelPolygon> getCollisionShape() const override { return m_zone; }
    fw::Size getContentSize(float time) const override;

    const std::string& getFunction() const;
    bool isPauseCurrentWorld() const;

protected:
    explicit JXModelObjectScreenJump(const std::string& name);
    JXModelObjectScreenJump(const JXModelObjectScreenJump& source);

private:
    static const JXAttributeRow<JXModelObjectScreenJump> kAttributes[];

    JXAttributeStringList* m_function = nullptr;
    JXAttributeBool* m_pauseCurrentWorld = nullptr;
    std::shared_ptr<JXModelPolygon> m_zone;
};
