#pragma once
// A mirroring area of a 2D game field tinted with "Color" (0 to 255 per component), shown by its
// asset, with a 10 x 10 zone of its own (made by each constructor, never saved) and a content size
// of 60 x 60. Its "Scale" stays within 0 to 40.96 on each axis.
#include "JXModelObjectAsset.h"
#include "base/Color.h"

#include <memory>
#include <string>

class JXAttributeColor;
template <class Model> class JXAttributeRow;

class JXModelObjectMirror : public JXModelObjectAsset {
    JX_MODEL_IDENTITY(JXModelObjectMirror, JXModelObjectAsset)
    JX_MODEL_CLONE(JXModelObjectMirror)

public:
    // Each axis of the mirror's scale, at most.
    static constexpr float kMaxScale = 40.96f;

    static std::shared_ptr<JXModelObjectMirror> create()
    {
        return makeModel<JXModelObjectMirror>("Mirror");
    }

    std::shared_ptr<JXModelPolygon> getCollisionShape() const override { return m_zone; }
    fw::Size getContentSize(float time) const override;

    // A "Scale" outside 0 to kMaxScale is brought back into it through the attribute's reporting
    // setter (so observers see the clamped value first); then every change goes on as for any model.
    void attributeChanged(JXBaseAttribute* attribute, int changeKind) override;

    fw::Color4F getColor() const;

protected:
    explicit JXModelObjectMirror(const std::string& name);
    JXModelObjectMirror(const JXModelObjectMirror& source);

private:
    static const JXAttributeRow<JXModelObjectMirror> kAttributes[];

    JXAttributeColor* m_color = nullptr;
    std::shared_ptr<JXModelPolygon> m_zone;
};
