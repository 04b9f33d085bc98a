#pragma once
// A camera trigger of the 2D game field (kind 128): the first character-side object (kind bit 1)
// that starts touching it makes the field's camera zoom; later contacts do nothing.
//
// The zoom comes from the attributes the placed model has beyond those of a placed asset object
// ("Asset" and the ones before it), in their order: the second 2D vector is the target scale, the
// first the offset from the window centre and the first float the speed. A model without them
// (the camera-trigger model class declares none) makes a trigger that never zooms: a zoom to
// scale (0, 0) would hide the field.
//
// The body is a trigger (JXPTriggerBody.h); the asset object's collision callbacks are not run.
// Main thread only.
#include "JXPObjectAsset.h"
#include "base/Vec2.h"

class JXPObjectAssetCamera : public JXPObjectAsset {
public:
    static constexpr int kKind = 128;

    // Logs a line when the model gives no zoom.
    explicit JXPObjectAssetCamera(std::shared_ptr<JXBaseModelObject> model);

    void initPhysics(b2World* world, bool allowSkip) override;
    void beginContact(JXPObjectAsset* other, b2Contact* contact, bool flag) override;

    bool hasFired() const { return triggered; }
    bool hasZoom() const { return zoomFound; }

private:
    // Reads the zoom from the model's own attributes; false when one of the three is missing.
    bool readZoom();

    bool triggered = false;
    bool zoomFound = false;
    fw::Vec2 zoomOffset;  // the first 2D vector
    fw::Vec2 zoomScale;   // the second 2D vector
    float zoomSpeed = 0.0f;
};
