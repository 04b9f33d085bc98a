#include "JXPObjectAssetMirror.h"

#include "JXDebugLog.h"
#include "JXBaseModelObject.h"
#include "JXModelController.h"
#include "JXModelObjectMirror.h"
#include "JXPScreenScene.h"
#include "JXScreenNavigatorAccess.h"
#include "JXTruncate.h"
#include "app/Director.h"
#include "fs/FileUtils.h"
#include "gl/GLProgram.h"
#include "gl/GLProgramState.h"
#include "gl/ccShaders.h"
#include "renderer/RenderTexture.h"
#include "renderer/kmGL.h"
#include "scene/Sprite.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

constexpr const char* kWaterShaderFile = "/shaders/WaterReflection.fsh";
constexpr const char* kShadeColorUniform = "u_shadeColor";
// Points of capture per unit of "Scale", and half of it.
constexpr float kPointsPerScale = 100.0f;
constexpr float kHalfPointsPerScale = 50.0f;
constexpr float kMirrorDegreesToRadians = 0.017453292f;
// Visit flags of the texture's draw: its transform is new.
constexpr uint32_t kTransformDirty = 1;

// "Scale" at time 0; (0, 0) without a model.
fw::Vec2 captureScale(const JXPObjectAsset& mirror)
{
    const std::shared_ptr<JXBaseModelObject>& model = mirror.getModel();
    return model ? model->getScale(0.0f, 0) : fw::Vec2();
}

// The fragment text of the water program; empty when the file is missing or empty.
std::string readWaterShader()
{
    const std::string path = JXModelController::getInstance()->getDataFolder() + kWaterShaderFile;
    ssize_t size = 0;
    unsigned char* data = fw::FileUtils::getInstance()->getFileData(path, "rt", &size);
    std::string text;
    if (data && size > 0) {
        text.assign(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size));
    }
    std::free(data);
    return text;
}

}  // namespace

JXPObjectAssetMirror::JXPObjectAssetMirror(std::shared_ptr<JXBaseModelObject> model)
    : JXPObjectAsset(std::move(model))
{
    setType(kKind);
    collisionType = kNoCollision;
    linearMovement = true;
}

JXPObjectAssetMirror::~JXPObjectAssetMirror()
{
    if (JXPScreenScene* field = JXScreenNavigatorAccess::currentGameField()) {
        field->removeMirror(this);
    }
    if (renderTexture) {
        renderTexture->release();
        renderTexture = nullptr;
    }
}

void JXPObjectAssetMirror::prepare()
{
    prepared = true;
    const fw::Vec2 scale = captureScale(*this);
    const float width = scale.x * kPointsPerScale;
    const float height = scale.y * kPointsPerScale;
    // Anything smaller than a point, or not a number, has no texture to draw into; drawing the
    // field "into" it would draw it a second time straight into the frame.
    if (!(width >= 1.0f && height >= 1.0f && std::isfinite(width) && std::isfinite(height))) {
        debugLog("JXPObjectAssetMirror - capture area %f x %f is not usable: the mirror reflects nothing", width,
                 height);
        return;
    }
    renderTexture = fw::RenderTexture::create(truncateTo<int>(width), truncateTo<int>(height));
    if (!renderTexture) {
        debugLog("JXPObjectAssetMirror - unable to make the render texture of %d x %d: the mirror reflects nothing",
                 truncateTo<int>(width), truncateTo<int>(height));
        return;
    }
    renderTexture->retain();
    loadWaterProgram();
}

void JXPObjectAssetMirror::loadWaterProgram()
{
    const std::string fragment = readWaterShader();
    if (fragment.empty()) {
        return;
    }
    auto* program = new fw::GLProgram();
    if (!program->initWithByteArrays(fw::ccPositionTextureA8Color_vert, fragment.c_str())) {
        debugLog("JXPObjectAssetMirror - the water program does not build: the reflection stays untinted");
        program->release();
        return;
    }
    program->bindAttribLocation(fw::GLProgram::ATTRIBUTE_NAME_POSITION, fw::GLProgram::VERTEX_ATTRIB_POSITION);
    program->bindAttribLocation(fw::GLProgram::ATTRIBUTE_NAME_TEX_COORD, fw::GLProgram::VERTEX_ATTRIB_TEX_COORD);
    if (!program->link()) {
        debugLog("JXPObjectAssetMirror - the water program does not link: the reflection stays untinted");
        program->release();
        return;
    }
    program->updateUniforms();
    program->use();
    // A state of its own, freed with the sprite (the shared state of a program lives as long as
    // the process): every mirror has its own program, since each holds its own tint.
    renderTexture->getSprite()->setGLProgramState(fw::GLProgramState::create(program));
    shadeColorLocation = program->getUniformLocation(kShadeColorUniform);
    const auto mirror = std::dynamic_pointer_cast<JXModelObjectMirror>(getModel());
    const fw::Color4F colour = mirror ? mirror->getColor() : fw::Color4F();
    program->setUniformLocationWith4f(shadeColorLocation, colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f,
                                      colour.a / 255.0f);
    program->release();  // the program state holds it
}

bool JXPObjectAssetMirror::canCapture()
{
    if (!prepared) {
        prepare();
    }
    return renderTexture != nullptr;
}

void JXPObjectAssetMirror::beginCapture()
{
    if (!prepared) {
        prepare();
    }
    setVisible(false);
    if (!renderTexture) {
        return;
    }
    renderTexture->beginWithClear(0.0f, 0.0f, 0.0f, 0.0f);

    // The area above the mirror, turned upright about its centre, lands in the texture: its
    // centre lies 100 x "Scale".y points from the mirror along the mirror's up direction d.
    const fw::Vec2 s = captureScale(*this);
    const float r = getRotation();
    const fw::Vec2 d = fw::Vec2::forAngle((90.0f - r) * kMirrorDegreesToRadians);
    const fw::Node* layer = getGameLayer();
    const fw::Vec2 o = layer ? layer->getPosition() : fw::Vec2();
    const fw::Vec2& p = getPosition();
    fw::kmGLTranslatef(s.x * kHalfPointsPerScale, s.y * kHalfPointsPerScale, 0.0f);
    fw::kmGLRotatef(r, 0.0f, 0.0f, 1.0f);
    fw::kmGLTranslatef(-s.x * kHalfPointsPerScale, -s.y * kHalfPointsPerScale, 0.0f);
    fw::kmGLTranslatef(s.x * kHalfPointsPerScale - s.y * kPointsPerScale * d.x - p.x - o.x,
                       s.y * kHalfPointsPerScale - s.y * kPointsPerScale * d.y - p.y - o.y, 0.0f);
}

void JXPObjectAssetMirror::endCapture()
{
    if (renderTexture) {
        renderTexture->end();
    }
    setVisible(true);
}

void JXPObjectAssetMirror::visit(fw::Renderer* renderer, const fw::Mat4& parentTransform, uint32_t parentFlags)
{
    JXPObjectAsset::visit(renderer, parentTransform, parentFlags);
    if (!isVisible() || !renderTexture) {
        return;
    }
    renderTexture->setPosition(getPosition());
    renderTexture->setRotation(getRotation());
    renderTexture->setScaleY(-1.0f);
    fw::Director* director = fw::Director::getInstance();
    renderTexture->visit(director->getRenderer(),
                         director->getMatrix(fw::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW), kTransformDirty);
}

void JXPObjectAssetMirror::update(float dt) { (void)dt; }
