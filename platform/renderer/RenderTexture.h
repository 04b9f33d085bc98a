#pragma once
// A texture that scenes can be drawn into. Between begin() and end() (both called during a visit)
// every queued command goes to the render texture's own group: when the group runs, its begin
// command binds the texture's framebuffer with a viewport of the texture's size (clearing it for
// beginWithClear) and loads the projection and model-view captured at begin(); the end command
// restores the framebuffer, viewport and matrices. The projection is scaled so that window points
// map 1:1 onto texture pixels. getSprite() shows the texture upright.
#include <string>

#include "base/Color.h"
#include "base/Mat4.h"
#include "renderer/CustomCommand.h"
#include "renderer/GroupCommand.h"
#include "renderer/Texture2D.h"
#include "scene/Node.h"

namespace fw {

class Sprite;

class RenderTexture : public Node {
public:
    // depthStencilFormat 0: colour only; otherwise a 24-bit depth, 8-bit stencil buffer. Null when
    // the framebuffer cannot be made.
    static RenderTexture* create(int width, int height,
                                 Texture2D::PixelFormat format = Texture2D::PixelFormat::RGBA8888,
                                 unsigned int depthStencilFormat = 0);
    ~RenderTexture() override;

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void end();
    // Clears the texture (queued like a begin/end pair).
    void clear(float r, float g, float b, float a);
    Sprite* getSprite() const { return _sprite; }
    Texture2D* getTexture() const { return _texture; }
    // Reads the texture back (needs the GL context) and writes a PNG. False on failure.
    bool saveToFile(const std::string& path);

private:
    RenderTexture() = default;
    bool initWithWidthAndHeight(int width, int height, unsigned int depthStencilFormat);
    void onBegin();
    void onEnd();

    unsigned int _framebuffer = 0;
    unsigned int _depthStencil = 0;
    Texture2D* _texture = nullptr;  // retained
    Sprite* _sprite = nullptr;      // a child
    GroupCommand _groupCommand;
    CustomCommand _beginCommand;
    CustomCommand _endCommand;
    Mat4 _projection;
    Mat4 _modelView;
    bool _clearOnBegin = false;
    Color4F _clearColor;
    int _oldFramebuffer = 0;
    int _oldViewport[4] = {0, 0, 0, 0};
};

}  // namespace fw
