#pragma once
// A sprite that turns to face the camera drawing it. At every visit its world matrix is rebuilt
// about its anchor point, keeping its position and scale: VIEW_POINT_ORIENTED points the quad's
// normal (+z) at the visiting camera's position; VIEW_PLANE_ORIENTED lays the quad parallel to
// the camera's view plane (normal = the camera's backward axis). The quad's up is the camera's up,
// made square to the normal. The billboard and everything below it are queued as 3D commands
// (transparent, sorted by depth); children turn with it.
#include <string>

#include "scene/Sprite.h"

namespace fw {

class Texture2D;

class BillBoard : public Sprite {
public:
    enum class Mode { VIEW_POINT_ORIENTED = 0, VIEW_PLANE_ORIENTED = 1 };

    // An empty billboard (children only, no quad of its own).
    static BillBoard* create(Mode mode = Mode::VIEW_POINT_ORIENTED);
    // Texture from the TextureCache; null when it cannot be loaded.
    static BillBoard* create(const std::string& filename, Mode mode = Mode::VIEW_POINT_ORIENTED);
    static BillBoard* createWithTexture(Texture2D* texture, Mode mode = Mode::VIEW_POINT_ORIENTED);

    void setMode(Mode mode) { _mode = mode; }
    Mode getMode() const { return _mode; }

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

protected:
    BillBoard() = default;
    // Rebuilds _modelViewTransform (this visit's world matrix) to face the visiting camera.
    void faceVisitingCamera();

    Mode _mode = Mode::VIEW_POINT_ORIENTED;
};

}  // namespace fw
