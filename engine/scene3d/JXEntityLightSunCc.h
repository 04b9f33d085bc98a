#pragma once
// The sun of a 3D scene (and the default sun of every UI screen, built without a 3D screen): an
// entity node that keeps the identity transform and owns the scene's directional light and the
// shadow camera, an invisible orthographic camera (flag USER3) from which the shadow-map pass
// draws. While shadows are on, the 3D screen refits the shadow camera once per update around the
// part of the main camera's view that can receive shadows, seen along the light. Main thread only.
#include "JXEntityCc.h"
#include "base/Mat4.h"

#include <memory>

class JXEntityCameraCc;
class JXEntityLightCc;
class JXModelLightSun;

class JXEntityLightSunCc : public JXEntityCc {
public:
    // screen is not owned and may be null (a UI screen's sun).
    JXEntityLightSunCc(const std::shared_ptr<JXModelLightSun>& model, JXScreenScene3D* screen);
    // Autoreleased.
    static JXEntityLightSunCc* create(const std::shared_ptr<JXModelLightSun>& model, JXScreenScene3D* screen);

    // Schedules the light's own update, which keeps its world direction current.
    void onAddedToScene() override;
    // Only "Rotation", "Light Color" and "Intensity" reach the light; nothing else changes.
    void attributeChanged(JXBaseAttribute* attribute, int changeKind) override;

    // The light flag of the sun's light: a scene's sun keeps 1, a UI screen's sets 2.
    void setLightFlag(int flag);
    // World to shadow-map texture coordinates: the shadow camera's view-projection followed by a
    // bias of scale 0.5 and offset 0.5 on x, y and z.
    fw::Mat4 getShadowMatrix() const;
    // Fits the shadow camera to the main camera's view; nothing for a null camera. The window
    // size in pixels is read at every call.
    void updateShadowCamera(JXEntityCameraCc* camera);

    // Children of this node; they live as long as it.
    fw::Camera* getShadowCamera() const { return m_shadowCamera; }
    JXEntityLightCc* getLight() const { return m_light; }

private:
    fw::Camera* m_shadowCamera = nullptr;
    JXEntityLightCc* m_light = nullptr;
    // The last shadow matrix and the shadow camera's place and projection it came from: every
    // material asks at each of its draws, and the camera moves at most once a frame.
    mutable bool m_shadowMatrixKnown = false;
    mutable fw::Mat4 m_shadowMatrix;
    mutable fw::Mat4 m_shadowMatrixCameraPlace;
    mutable fw::Mat4 m_shadowMatrixProjection;
};
