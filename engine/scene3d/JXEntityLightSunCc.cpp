#include "JXEntityLightSunCc.h"

#include "JXBaseAttribute.h"
#include "JXEntityCameraCc.h"
#include "JXEntityLightCc.h"
#include "JXMath.h"
#include "JXModelCamera.h"
#include "JXModelLightSun.h"
#include "app/Director.h"
#include "base/Vec4.h"
#include "scene/Camera.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

// Colour components are stored 0..255; the light takes 0..1. Alpha is not used.
fw::Vec3 unitColor(const fw::Color4F& color) { return fw::Vec3(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f); }

// A light direction closer than this to straight up or down has no usable cross product with the
// world's up axis: the look-at then takes -z as its up vector.
const float kVerticalCosine = std::cos(0.5f * 3.14159265f / 180.0f);

// The light's view: from the origin along the light's world direction.
fw::Mat4 lightView(const fw::Vec3& direction)
{
    fw::Vec3 up(0.0f, 1.0f, 0.0f);
    if (std::fabs(direction.getNormalized().dot(up)) > kVerticalCosine) up = fw::Vec3(0.0f, 0.0f, -1.0f);
    fw::Mat4 view;
    fw::Mat4::createLookAt(fw::Vec3::ZERO, direction, up, &view);
    return view;
}

using Corners = std::array<fw::Vec4, 8>;

// The corners, in normalised device coordinates, of the near and the far face of the depth range
// the shadow box covers: normalised depth zNear to zFar.
Corners cornersAt(float zNear, float zFar)
{
    return {fw::Vec4(-1, -1, zNear, 1), fw::Vec4(1, -1, zNear, 1), fw::Vec4(1, 1, zNear, 1), fw::Vec4(-1, 1, zNear, 1),
            fw::Vec4(-1, -1, zFar, 1),  fw::Vec4(1, -1, zFar, 1),  fw::Vec4(1, 1, zFar, 1),  fw::Vec4(-1, 1, zFar, 1)};
}

// The box that holds the corners in the light's view; depth is the distance along the light (-z).
struct LightSpaceBox {
    float minX, maxX, minY, maxY, minDepth, maxDepth;
};

LightSpaceBox lightSpaceBox(const fw::Mat4& light, const fw::Mat4& toWorld, const Corners& corners)
{
    constexpr float kLargest = std::numeric_limits<float>::max();
    LightSpaceBox box{kLargest, -kLargest, kLargest, -kLargest, kLargest, -kLargest};
    for (const fw::Vec4& corner : corners) {
        fw::Vec4 world = toWorld * corner;
        world.x /= world.w;
        world.y /= world.w;
        world.z /= world.w;
        world.w = 1.0f;
        const fw::Vec4 v = light * world;
        box.minX = std::min(box.minX, v.x);
        box.maxX = std::max(box.maxX, v.x);
        box.minY = std::min(box.minY, v.y);
        box.maxY = std::max(box.maxY, v.y);
        box.minDepth = std::min(box.minDepth, -v.z);
        box.maxDepth = std::max(box.maxDepth, -v.z);
    }
    return box;
}

}  // namespace

JXEntityLightSunCc::JXEntityLightSunCc(const std::shared_ptr<JXModelLightSun>& model, JXScreenScene3D* screen)
    : JXEntityCc(model, screen)
{
    // The sun node keeps the identity transform: the model's "Position" and "Scale" play no part.
    fw::Node::setPosition3D(fw::Vec3::ZERO);
    fw::Node::setRotation3D(fw::Vec3::ZERO);
    setScaleX(1.0f);
    setScaleY(1.0f);
    setScaleZ(1.0f);

    m_shadowCamera = fw::Camera::createOrthographic(1.0f, 1.0f, 0.0f, 1.0f);
    m_shadowCamera->setCameraFlag(fw::CameraFlag::USER3);
    m_shadowCamera->setVisible(false);
    addChild(m_shadowCamera);

    m_light = JXEntityLightCc::create(JXEntityLightCc::kDirectional);
    m_light->localDirection = fw::Vec3(0.0f, 0.0f, -1.0f);
    if (model) {
        m_light->setRotationQuat(quaternionFromEuler(model->getRotation()));
        m_light->color = unitColor(model->getColor());
        m_light->intensity = model->getIntensity();
    }
    addChild(m_light);

    createJsObject("Sun");
}

JXEntityLightSunCc* JXEntityLightSunCc::create(const std::shared_ptr<JXModelLightSun>& model, JXScreenScene3D* screen)
{
    auto* sun = new JXEntityLightSunCc(model, screen);
    sun->autorelease();
    return sun;
}

void JXEntityLightSunCc::onAddedToScene() { m_light->scheduleUpdate(); }

void JXEntityLightSunCc::attributeChanged(JXBaseAttribute* attribute, int changeKind)
{
    (void)changeKind;
    const auto model = modelCast<JXModelLightSun>(getModel());
    if (!attribute || !model) {
        return;
    }
    const std::string& name = attribute->getName();
    if (name == "Rotation") {
        m_light->setRotationQuat(quaternionFromEuler(model->getRotation()));
    } else if (name == "Light Color") {
        m_light->color = unitColor(model->getColor());
    } else if (name == "Intensity") {
        m_light->intensity = model->getIntensity();
    }
}

void JXEntityLightSunCc::setLightFlag(int flag) { m_light->lightFlag = flag; }

fw::Mat4 JXEntityLightSunCc::getShadowMatrix() const
{
    // Worked out again only when its inputs differ in a bit: the same inputs give the same bits.
    const fw::Mat4 place = m_shadowCamera->getNodeToWorldTransform();
    const fw::Mat4& projection = m_shadowCamera->getProjectionMatrix();
    if (m_shadowMatrixKnown && std::memcmp(place.m, m_shadowMatrixCameraPlace.m, sizeof place.m) == 0 &&
        std::memcmp(projection.m, m_shadowMatrixProjection.m, sizeof projection.m) == 0) {
        return m_shadowMatrix;
    }
    // Clip space -1..1 to texture space 0..1 on every axis (column-major).
    fw::Mat4 bias;
    bias.m[0] = bias.m[5] = bias.m[10] = 0.5f;
    bias.m[12] = bias.m[13] = bias.m[14] = 0.5f;
    // The camera's view-projection, from the place just read.
    m_shadowMatrix = bias * (projection * place.getInversed());
    m_shadowMatrixCameraPlace = place;
    m_shadowMatrixProjection = projection;
    m_shadowMatrixKnown = true;
    return m_shadowMatrix;
}

void JXEntityLightSunCc::updateShadowCamera(JXEntityCameraCc* camera)
{
    if (!camera) {
        return;
    }
    const auto sunModel = modelCast<JXModelLightSun>(getModel());
    const auto cameraModel = modelCast<JXModelCamera>(camera->getModel());
    const fw::Size pixels = fw::Director::getInstance()->getWinSizeInPixels();
    // A window of no size (minimised) or a field of view of 0 has no view volume: the shadow
    // camera keeps its last box.
    if (!sunModel || !cameraModel || pixels.width <= 0.0f || pixels.height <= 0.0f) {
        return;
    }
    const float shadowDistance = sunModel->getShadowDistance();
    const fw::Mat4 light = lightView(m_light->direction);

    // The volume that can receive shadows: the main camera's view with a projection of its own
    // kind reaching "Shadow Distance".
    fw::Mat4 projection;
    Corners corners;
    if (cameraModel->getProjection() == JXModelCamera::kPerspective) {
        const float fieldOfView = cameraModel->getFieldOfView();
        if (fieldOfView <= 0.0f) {
            return;
        }
        fw::Mat4::createPerspective(fieldOfView, pixels.width / pixels.height, 1.0f, shadowDistance, &projection);
        corners = cornersAt(0.0f, 1.0f);
    } else {
        const float s = camera->getOrthoScale();
        fw::Mat4::createOrthographicOffCenter(-pixels.width / 2.0f * s, pixels.width / 2.0f * s, -pixels.height / 2.0f * s,
                                              pixels.height / 2.0f * s, 1.0f, shadowDistance, &projection);
        corners = cornersAt(-1.0f, 0.0f);
    }
    const fw::Mat4 toWorld = (projection * camera->getViewMatrix()).getInversed();

    const LightSpaceBox box = lightSpaceBox(light, toWorld, corners);
    m_shadowCamera->initOrthographic(box.minX, box.maxX, box.minY, box.maxY, box.minDepth, box.maxDepth);
    // The shadow camera's world transform becomes the inverse of the light's view, so that its
    // view is the light's (the sun node itself stays at the identity).
    const fw::Mat4 lightToWorld = light.getInversed();
    m_shadowCamera->setAdditionalTransform(&lightToWorld);
}
