#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/Director.h"
#include "fs/FileUtils.h"
#include "gl/GLProgram.h"
#include "gl/ccShaders.h"
#include "platform/fixtures/GLTestSupport.h"
#include "renderer/Image.h"
#include "renderer/RenderTexture.h"
#include "renderer/kmGL.h"
#include "renderer/Texture2D.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

using namespace fw;
using fwtest::colorNear;
using fwtest::pixelAt;

namespace {

// Captures a red 10 x 10 square at window points (0..10, 0..10) over a blue clear, every visit.
class Capture : public Node {
public:
    static Capture* create(RenderTexture* target, Sprite* content) {
        auto* node = new Capture();
        node->init();
        node->target = target;
        node->content = content;
        node->autorelease();
        return node;
    }
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override {
        target->beginWithClear(0, 0, 1, 1);
        content->visit(renderer, Mat4::IDENTITY, parentFlags);
        target->end();
        Node::visit(renderer, parentTransform, parentFlags);
    }
    RenderTexture* target = nullptr;
    Sprite* content = nullptr;
};

TEST(RenderTextureTest, CaptureIsShownUprightByItsSprite) {
    GLView* view = fwtest::offscreenView(200, 150);
    if (!view) GTEST_SKIP() << "no EGL offscreen context";
    Scene* scene = Scene::create();
    fwtest::runScene(scene);

    auto* white = new Texture2D();
    const unsigned char pixel[4] = {255, 255, 255, 255};
    ASSERT_TRUE(white->initWithData(pixel, 4, Texture2D::PixelFormat::RGBA8888, 1, 1, Size(1, 1)));
    Sprite* square = Sprite::createWithTexture(white, Rect(0, 0, 10, 10));
    white->release();
    square->setColor(Color3B::RED);
    square->setPosition(5, 5);
    square->retain();

    RenderTexture* rt = RenderTexture::create(64, 64);
    ASSERT_NE(rt, nullptr);
    rt->setPosition(100, 75);  // the sprite covers (68..132, 43..107)
    scene->addChild(Capture::create(rt, square));
    scene->addChild(rt);
    Director::getInstance()->mainLoop(1.0f / 60.0f);
    Director::getInstance()->mainLoop(1.0f / 60.0f);  // the capture of the last frame is shown
    EXPECT_TRUE(colorNear(pixelAt(view, 72, 47), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(colorNear(pixelAt(view, 120, 100), Color4B(0, 0, 255, 255)));
    EXPECT_TRUE(colorNear(pixelAt(view, 30, 30), Color4B(0, 0, 0, 255)));

    fwtest::TempDir dir;
    ASSERT_TRUE(rt->saveToFile(dir.file("capture.png")));
    Image image;
    ASSERT_TRUE(image.initWithImageFile(dir.file("capture.png")));
    // Bottom-left pixel of the image (last row) is red.
    const unsigned char* last = image.getData() + (63 * 64) * 4;
    EXPECT_EQ(last[0], 255);
    EXPECT_EQ(last[2], 0);
    square->release();
}

// The water mirror's capture: at visit time, each render texture begins with a transparent clear,
// the translation and rotation go onto MODELVIEW, another subtree is visited without arguments,
// and the capture ends. Then the first texture's sprite, under a program built from
// ccPositionTextureA8Color_vert and a fragment file, is visited upside down.
class MirrorNode : public Node {
public:
    struct Capture {
        RenderTexture* target;
        Vec2 translation;
        float rotation;
    };
    static MirrorNode* create(Node* field, std::vector<Capture> captures, std::string fragmentPath) {
        auto* node = new MirrorNode();
        node->init();
        node->_field = field;
        node->_captures = std::move(captures);
        node->_fragmentPath = std::move(fragmentPath);
        node->autorelease();
        return node;
    }
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override {
        Node::visit(renderer, parentTransform, parentFlags);
        if (!_prepared) prepare();
        for (const Capture& c : _captures) {
            c.target->beginWithClear(0, 0, 0, 0);
            kmGLTranslatef(c.translation.x, c.translation.y, 0);
            kmGLRotatef(c.rotation, 0, 0, 1);
            _field->visit();
            c.target->end();
        }
        Sprite* reflection = _captures.front().target->getSprite();
        reflection->setPosition(128, 180);
        reflection->setScaleY(-1);
        reflection->visit(renderer, Director::getInstance()->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW), 1);
    }

private:
    // Without the fragment file the sprite keeps its default program.
    void prepare() {
        _prepared = true;
        ssize_t size = 0;
        unsigned char* bytes = FileUtils::getInstance()->getFileData(_fragmentPath, "rt", &size);
        if (bytes && size > 0) {
            const std::string fragment(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size));
            auto* program = new GLProgram();
            program->initWithByteArrays(ccPositionTextureA8Color_vert, fragment.c_str());
            program->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_POSITION, GLProgram::VERTEX_ATTRIB_POSITION);
            program->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_TEX_COORD, GLProgram::VERTEX_ATTRIB_TEX_COORD);
            program->link();
            program->updateUniforms();
            program->use();
            _captures.front().target->getSprite()->setGLProgram(program);
            program->setUniformLocationWith4f(program->getUniformLocation("u_shadeColor"), 0, 0.50196f, 1, 1);
            program->release();  // the sprite's program state holds it
        }
        std::free(bytes);
    }

    Node* _field = nullptr;
    std::vector<Capture> _captures;
    std::string _fragmentPath;
    bool _prepared = false;
};

// RGBA of texture pixel (x, y), y from the bottom, read back through a PNG of the capture.
Color4B texel(RenderTexture* rt, const fwtest::TempDir& dir, int x, int y) {
    const std::string path = dir.file("texel.png");
    Image image;
    if (!rt->saveToFile(path) || !image.initWithImageFile(path)) return Color4B(1, 2, 3, 4);
    const int w = image.getWidth();
    const unsigned char* p = image.getData() + ((image.getHeight() - 1 - y) * w + x) * 4;
    return Color4B(p[0], p[1], p[2], p[3]);
}

TEST(RenderTextureTest, MirrorCaptureThroughMatricesShownFlippedUnderAFileProgram) {
    GLView* view = fwtest::offscreenView(256, 256);
    if (!view) GTEST_SKIP() << "no EGL offscreen context";
    fwtest::TempDir dir;
    // Half the captured colour plus half the shade colour where something was captured.
    fwtest::writeText(dir.file("WaterReflection.fsh"), R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform vec4 u_shadeColor;
void main()
{
    vec4 texel = texture2D(CC_Texture0, v_texCoord);
    gl_FragColor = vec4(texel.rgb * 0.5 + u_shadeColor.rgb * texel.a * 0.5, texel.a);
}
)");
    const struct {
        std::string fragmentFile;
        Color4B reflected;
    } cases[] = {
        {dir.file("WaterReflection.fsh"), Color4B(128, 64, 128, 255)},
        {dir.file("Missing.fsh"), Color4B(255, 0, 0, 255)},
    };
    auto* white = new Texture2D();
    const unsigned char pixel[4] = {255, 255, 255, 255};
    ASSERT_TRUE(white->initWithData(pixel, 4, Texture2D::PixelFormat::RGBA8888, 1, 1, Size(1, 1)));
    const Color4B red(255, 0, 0, 255), transparent(0, 0, 0, 0), black(0, 0, 0, 255);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.fragmentFile);
        Scene* scene = Scene::create();
        fwtest::runScene(scene);
        // The captured field: a red 20 x 20 square centred at (30, 20); not part of the scene.
        Node* field = Node::create();
        Sprite* square = Sprite::createWithTexture(white, Rect(0, 0, 20, 20));
        square->setColor(Color3B::RED);
        square->setPosition(30, 20);
        field->addChild(square);
        RenderTexture* a = RenderTexture::create(200, 100);
        RenderTexture* b = RenderTexture::create(200, 100);
        ASSERT_TRUE(a && b);
        // Kept past the frame's pool drain for the read-back.
        for (Ref* r : {static_cast<Ref*>(field), static_cast<Ref*>(a), static_cast<Ref*>(b)}) r->retain();
        // a: turned by 90 degrees, then moved by (150, 10): the square's centre lands at (130, 40).
        // b: turned by 180 degrees, then moved by (100, 50): at (70, 30).
        scene->addChild(MirrorNode::create(field, {{a, {150, 10}, 90}, {b, {100, 50}, 180}}, c.fragmentFile));
        Director::getInstance()->mainLoop(1.0f / 60.0f);

        EXPECT_TRUE(colorNear(texel(a, dir, 130, 40), red));
        EXPECT_TRUE(colorNear(texel(a, dir, 123, 47), red));
        EXPECT_TRUE(colorNear(texel(a, dir, 70, 30), transparent));
        EXPECT_TRUE(colorNear(texel(a, dir, 30, 20), transparent));
        EXPECT_TRUE(colorNear(texel(a, dir, 190, 90), transparent));
        EXPECT_TRUE(colorNear(texel(b, dir, 70, 30), red));
        EXPECT_TRUE(colorNear(texel(b, dir, 130, 40), transparent));

        // The reflection covers (28..228, 130..230) upside down: texture row 40 shows 10 points
        // above its centre, not 10 below as an upright sprite would show it.
        EXPECT_TRUE(colorNear(pixelAt(view, 158, 190), c.reflected));
        EXPECT_TRUE(colorNear(pixelAt(view, 152, 196), c.reflected));
        EXPECT_TRUE(colorNear(pixelAt(view, 158, 170), black));
        EXPECT_TRUE(colorNear(pixelAt(view, 60, 150), black));
        fwtest::runScene(Scene::create());  // the mirror leaves before what it points to
        for (Ref* r : {static_cast<Ref*>(field), static_cast<Ref*>(a), static_cast<Ref*>(b)}) r->release();
    }
    white->release();
}

}  // namespace
