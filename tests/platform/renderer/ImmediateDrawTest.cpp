// Raw GL drawing from a node's draw, the way the 2D light, trail and flag do it: their own matrix
// pushes on MODELVIEW, the textured u_color program, client arrays on attributes 0 and 2, one
// glDrawArrays and one drawn batch counted.
#include <gtest/gtest.h>

#include <vector>

#include "app/Director.h"
#include "gl/GLHeaders.h"
#include "gl/GLProgram.h"
#include "gl/GLProgramCache.h"
#include "gl/GLStateCache.h"
#include "platform/fixtures/GLTestSupport.h"
#include "renderer/ImmediateDraw.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "renderer/kmGL.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

using namespace fw;
using fwtest::colorNear;
using fwtest::pixelAt;

namespace {

const Color4B kClear(0, 0, 0, 255);

// One primitive in the node's draw: the matrices pushed before it, its vertices and texture
// coordinates (two floats each).
struct Primitive {
    const char* name;
    GLenum mode;
    // Cancels the node's own rotation and scale the way the 2D light does: times the inverse of
    // the node-to-parent transform, then a translation by the node's position.
    bool undoNodeTransform;
    float rotation;  // kmGLRotatef about z, degrees
    Vec2 translation;
    std::vector<float> positions;
    std::vector<float> texCoords;
};

class PrimitiveNode : public Node {
public:
    static PrimitiveNode* create(const Primitive& primitive, Texture2D* texture) {
        auto* node = new PrimitiveNode(primitive, texture);
        node->init();
        node->autorelease();
        return node;
    }
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override {
        ImmediateDraw::queue(renderer, _globalZOrder, transform, flags, [this, renderer] { drawPrimitive(renderer); });
    }

private:
    PrimitiveNode(const Primitive& primitive, Texture2D* texture) : _primitive(primitive), _texture(texture) {}

    void drawPrimitive(Renderer* renderer) {
        kmGLPushMatrix();
        if (_primitive.undoNodeTransform) {
            const Mat4 inverse = getNodeToParentTransform().getInversed();
            kmGLMultMatrix(&inverse);
            kmGLTranslatef(getPositionX(), getPositionY(), 0);
        }
        if (_primitive.rotation != 0) kmGLRotatef(_primitive.rotation, 0, 0, 1);
        kmGLTranslatef(_primitive.translation.x, _primitive.translation.y, 0);

        GL::enableVertexAttribs(GL::VERTEX_ATTRIB_FLAG_POSITION | GL::VERTEX_ATTRIB_FLAG_TEX_COORD);
        GLProgram* program = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_U_COLOR);
        GL::useProgram(program->getProgram());
        program->setUniformsForBuiltins();
        GL::bindTexture2D(_texture->getName());
        glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, 0, _primitive.positions.data());
        glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, 0, _primitive.texCoords.data());
        program->setUniformLocationWith4f(program->getUniformLocation("u_color"), 0.5f, 0.5f, 0.5f, 0.5f);
        glDrawArrays(_primitive.mode, 0, static_cast<GLsizei>(_primitive.positions.size() / 2));
        renderer->addDrawnBatches(1);
        kmGLPopMatrix();
    }

    Primitive _primitive;
    Texture2D* _texture;
};

class ImmediateDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        view = fwtest::offscreenView(256, 256);
        if (!view) GTEST_SKIP() << "no EGL offscreen context";
        scene = Scene::create();
        fwtest::runScene(scene);
        // 2 x 2 texels, top row first: red, green / blue, white. Sampled at texel centres.
        const unsigned char texels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
        texture = new Texture2D();
        ASSERT_TRUE(texture->initWithData(texels, sizeof texels, Texture2D::PixelFormat::RGBA8888, 2, 2, Size(2, 2)));
        texture->setAliasTexParameters();
        white = new Texture2D();
        const unsigned char pixel[4] = {255, 255, 255, 255};
        ASSERT_TRUE(white->initWithData(pixel, 4, Texture2D::PixelFormat::RGBA8888, 1, 1, Size(1, 1)));
    }
    void TearDown() override {
        safeRelease(texture);
        safeRelease(white);
    }
    Sprite* square(const Color3B& color, float x, float y, float size) {
        Sprite* sprite = Sprite::createWithTexture(white, Rect(0, 0, size, size));
        sprite->setColor(color);
        sprite->setPosition(x, y);
        return sprite;
    }

    GLView* view = nullptr;
    Scene* scene = nullptr;
    Texture2D* texture = nullptr;
    Texture2D* white = nullptr;
};

TEST_F(ImmediateDrawTest, PrimitivesLandWhereTheMatricesPutThemAndBlendPremultiplied) {
    // A texel times u_color (0.5, 0.5, 0.5, 0.5), blended (ONE, ONE_MINUS_SRC_ALPHA) over black.
    const Color4B blueHalf(0, 0, 128, 255), whiteHalf(128, 128, 128, 255);
    const Color4B greenHalf(0, 128, 0, 255);
    const Primitive primitives[] = {
        // A 40 x 40 fan around the node's position (64, 64), unrotated and unscaled although the
        // node turns by 30 degrees and scales by 2. Corners take the four texels.
        {"fan", GL_TRIANGLE_FAN, true, 0, {0, 0},
         {0, 0, -20, 20, -20, -20, 20, -20, 20, 20, -20, 20},
         {0.5f, 0.5f, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0}},
        // A 30 x 10 strip moved 10 along x, then turned by 90 degrees: it stands above the node at
        // (192, 64), x 187..197, y 74..104. All of it samples the green texel.
        {"strip", GL_TRIANGLE_STRIP, false, 90, {10, 0},
         {0, -5, 0, 5, 30, -5, 30, 5},
         {0.75f, 0.25f, 0.75f, 0.25f, 0.75f, 0.25f, 0.75f, 0.25f}},
        // A horizontal line 20.5 above the node at (64, 192), blue texel.
        {"line strip", GL_LINE_STRIP, false, 0, {0, 20.5f},
         {-30, 0, 0, 0, 30, 0},
         {0.25f, 0.75f, 0.25f, 0.75f, 0.25f, 0.75f}},
    };
    const Vec2 places[] = {{64, 64}, {192, 64}, {64, 192}};

    // The fan's node lies over a green square added before it and under a blue one added after.
    // The green one blends additively: the fan must not inherit that blend function.
    Sprite* under = square(Color3B::GREEN, 54, 74, 20);  // the fan's top-left quarter
    under->setBlendFunc(BlendFunc::ADDITIVE);
    scene->addChild(under);
    for (size_t i = 0; i < 3; ++i) {
        PrimitiveNode* node = PrimitiveNode::create(primitives[i], texture);
        node->setPosition(places[i]);
        if (i == 0) {
            node->setRotation(30);
            node->setScale(2);
        }
        scene->addChild(node);
    }
    scene->addChild(square(Color3B::BLUE, 79, 49, 10));  // the fan's bottom-right corner

    // The MODELVIEW stack is as deep after the frame as before: a marker on top survives it.
    Director* director = Director::getInstance();
    Mat4 marker;
    Mat4::createTranslation(7, 8, 9, &marker);
    director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, marker);
    director->mainLoop(1.0f / 60.0f);
    EXPECT_EQ(director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW), marker);
    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    // Three primitives and the sprites' batches (green, then blue after the custom commands).
    EXPECT_EQ(director->getRenderer()->getDrawnBatches(), 5u);

    // Fan: each quarter shows its texel at half strength; the green square shows through the red
    // quarter, the blue square covers the white quarter's corner; nothing beyond 20 points.
    EXPECT_TRUE(colorNear(pixelAt(view, 50, 80), Color4B(128, 128, 0, 255))) << "red half over green";
    EXPECT_TRUE(colorNear(pixelAt(view, 50, 50), blueHalf));
    EXPECT_TRUE(colorNear(pixelAt(view, 70, 50), whiteHalf));
    EXPECT_TRUE(colorNear(pixelAt(view, 78, 78), greenHalf));
    EXPECT_TRUE(colorNear(pixelAt(view, 80, 48), Color4B(0, 0, 255, 255))) << "the later sprite on top";
    EXPECT_TRUE(colorNear(pixelAt(view, 94, 64), kClear)) << "the node's scale does not reach the fan";
    EXPECT_TRUE(colorNear(pixelAt(view, 64, 90), kClear));

    // Strip: above the node, not beside it.
    EXPECT_TRUE(colorNear(pixelAt(view, 192, 90), greenHalf));
    EXPECT_TRUE(colorNear(pixelAt(view, 192, 76), greenHalf));
    EXPECT_TRUE(colorNear(pixelAt(view, 215, 64), kClear));
    EXPECT_TRUE(colorNear(pixelAt(view, 192, 108), kClear));

    // Line strip: one pixel row at y 212.
    EXPECT_TRUE(colorNear(pixelAt(view, 64, 212), blueHalf));
    EXPECT_TRUE(colorNear(pixelAt(view, 50, 212), blueHalf));
    EXPECT_TRUE(colorNear(pixelAt(view, 64, 216), kClear));
    EXPECT_TRUE(colorNear(pixelAt(view, 64, 192), kClear));
}

}  // namespace
