/*
 * Draws a sprite whose matrix is rebuilt at each visit so that it faces the visiting camera. visit
 * first gets the ordinary world matrix, faceVisitingCamera replaces it by one with the same anchor
 * position and axis lengths, and the drawing below then uses the result.
 */
#include "3d/BillBoard.h"

#include <cmath>

#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "scene/Camera.h"

namespace fw {

namespace {

constexpr float kTiny = 1e-6f;

BillBoard* finish(BillBoard* billboard, bool ok, BillBoard::Mode mode) {
    if (!ok) {
        // Not yet autoreleased, so a failed billboard is deleted directly.
        delete billboard;
        return nullptr;
    }
    billboard->setMode(mode);
    billboard->autorelease();
    return billboard;
}

// Matrices are column-major: columns 0 to 2 are the axes, column 3 the position.
Vec3 column(const Mat4& m, int c) { return Vec3(m.m[c * 4], m.m[c * 4 + 1], m.m[c * 4 + 2]); }

}  // namespace

BillBoard* BillBoard::create(Mode mode) {
    auto* billboard = new BillBoard();
    return finish(billboard, billboard->init(), mode);
}

BillBoard* BillBoard::create(const std::string& filename, Mode mode) {
    return createWithTexture(TextureCache::getInstance()->addImage(filename), mode);
}

BillBoard* BillBoard::createWithTexture(Texture2D* texture, Mode mode) {
    if (!texture) return nullptr;
    auto* billboard = new BillBoard();
    const Size size = texture->getContentSize();
    return finish(billboard, billboard->initWithTexture(texture, Rect(0.0f, 0.0f, size.width, size.height), false),
                  mode);
}

void BillBoard::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible) return;
    const uint32_t flags = processParentFlags(parentTransform, parentFlags) | FLAGS_RENDER_AS_3D;
    faceVisitingCamera();
    visitWithTransform(renderer, flags);
}

void BillBoard::faceVisitingCamera() {
    const Camera* camera = Camera::getVisitingCamera();
    if (!camera) return;
    const Mat4 cameraWorld = camera->getNodeToWorldTransform();
    const Vec3 anchor(_anchorPointInPoints.x, _anchorPointInPoints.y, 0.0f);
    Vec3 pivot;
    _modelViewTransform.transformPoint(anchor, &pivot);

    const Vec3 cameraBack = column(cameraWorld, 2).getNormalized();
    Vec3 normal = cameraBack;
    if (_mode == Mode::VIEW_POINT_ORIENTED) {
        const Vec3 toCamera = column(cameraWorld, 3) - pivot;
        // With the camera on the pivot there is no direction to take, and the camera's backward
        // axis stays.
        if (toCamera.length() > kTiny) normal = toCamera.getNormalized();
    }
    // Right and up square to the normal, the up as close to the camera's as it can be.
    Vec3 right = column(cameraWorld, 1).cross(normal);
    // The cross product vanishes when the camera's up is parallel to the normal, as for a
    // billboard straight above the camera; the camera's right axis then serves.
    if (right.length() < kTiny) right = column(cameraWorld, 0);
    right.normalize();
    const Vec3 up = normal.cross(right).getNormalized();

    // The lengths of the old axes are the scale of the node and its parents, which the new unit
    // axes lack.
    const float scaleX = column(_modelViewTransform, 0).length();
    const float scaleY = column(_modelViewTransform, 1).length();
    const float scaleZ = column(_modelViewTransform, 2).length();
    Mat4 facing;
    const Vec3 axes[3] = {right * scaleX, up * scaleY, normal * scaleZ};
    for (int c = 0; c < 3; ++c) {
        facing.m[c * 4] = axes[c].x;
        facing.m[c * 4 + 1] = axes[c].y;
        facing.m[c * 4 + 2] = axes[c].z;
    }
    facing.m[12] = pivot.x;
    facing.m[13] = pivot.y;
    facing.m[14] = pivot.z;
    // Shifts the anchor to the origin first, so that it lands exactly on pivot.
    facing.translate(-anchor);
    setModelViewTransform(facing);
}

}  // namespace fw
