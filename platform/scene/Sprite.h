#pragma once
// A textured quad. Content size = the frame's original size (a trimmed frame sits inside it at its
// offset) or the rectangle's size. Default anchor (0.5, 0.5). Vertex colour = displayed colour
// and opacity (colour times opacity for premultiplied textures). The quad's vertices are transformed
// to world space on the CPU and queued as one quad command, so sprites sharing texture, program
// state and blending are drawn together.
#include <list>
#include <string>

#include "base/Rect.h"
#include "renderer/BlendFunc.h"
#include "renderer/QuadCommand.h"
#include "renderer/VertexTypes.h"
#include "scene/Node.h"

namespace fw {

class GLProgram;
class GLProgramState;
class SpriteFrame;
class Texture2D;

class Sprite : public Node {
public:
    // An empty sprite (no texture: draws nothing).
    static Sprite* create();
    // Texture from the TextureCache; null when it cannot be loaded.
    static Sprite* create(const std::string& filename);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // Null (with a log line) when the SpriteFrameCache has no such frame.
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    ~Sprite() override;

    bool init() override;
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);

    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return _texture; }
    // rect in texture pixels from the top-left; sets the content size.
    virtual void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }
    virtual void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& frameName);
    // The frame shown now (built from texture and rect when set by rectangle).
    SpriteFrame* getSpriteFrame() const;
    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }
    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    void setGLProgram(GLProgram* program);
    void setGLProgramState(GLProgramState* state);
    GLProgramState* getGLProgramState() const { return _programState; }
    GLProgram* getGLProgram() const;
    const V3F_C4B_T2F_Quad& getQuad() const { return _quad; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    Sprite() = default;
    void updateColor() override;
    void updateBlendFunc();
    void setTextureCoords(const Rect& rect);
    // Local corner positions from rect, offset and flips.
    void updateVertices();

    Texture2D* _texture = nullptr;              // retained
    GLProgramState* _programState = nullptr;    // retained
    SpriteFrame* _spriteFrame = nullptr;        // retained; the frame last set
    Rect _rect;
    bool _rectRotated = false;
    Vec2 _unflippedOffset;  // trim offset of the frame (y up)
    bool _flippedX = false;
    bool _flippedY = false;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    V3F_C4B_T2F_Quad _quad;        // local space
    V3F_C4B_T2F_Quad _worldQuad;   // world space, rebuilt per draw
    QuadCommand _quadCommand;
    // The later draws of a sprite drawn more than once before a render (Renderer::isQueued), each
    // with its own copy of the quad; kept for the next frames, so a steady frame allocates nothing.
    struct RepeatDraw {
        QuadCommand command;
        V3F_C4B_T2F_Quad quad;
    };
    // A list, not a deque: an empty one takes no heap, and every glyph of a label is a sprite.
    std::list<RepeatDraw> _repeatDraws;
};

}  // namespace fw
