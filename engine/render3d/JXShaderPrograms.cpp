#include "JXShaderPrograms.h"

#include <memory>
#include <string_view>

#include "JXDebugLog.h"
#include "JXGraphicsUtils.h"
#include "JXModelLightSun.h"
#include "JXModelScene.h"
#include "JXSceneRenderAccess.h"
#include "JXShadowmapPass.h"
#include "fs/FileUtils.h"
#include "gl/GLProgram.h"
#include "gl/GLProgramCache.h"
#include "gl/GLProgramState.h"

namespace {

constexpr std::string_view kIncludeDirective = "#pragma include ";
// Deeper includes are files that include each other: their lines are left in place.
constexpr int kMaxIncludeDepth = 16;
// The included text one shader gathers in all. Far above any real shader, it ends the exponential
// growth of files that include each other more than once per level.
constexpr size_t kMaxIncludedBytes = size_t{1} << 20;

struct IncludeBudget {
    size_t bytesLeft = kMaxIncludedBytes;
    bool reported = false;
};

std::string readShaderFile(const std::string& name)
{
    fw::FileUtils* files = fw::FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(name);
    return path.empty() ? std::string() : files->getStringFromFile(path);
}

// An include name that stays below "shaders/".
bool isSafeIncludeName(const std::string& name)
{
    return (name.empty() || name.front() != '/') && name.find("..") == std::string::npos;
}

std::string expandIncludes(std::string text, const std::string& fileName, int depth, IncludeBudget& budget)
{
    size_t position = text.find(kIncludeDirective);
    while (position != std::string::npos) {
        if (position != 0 && text[position - 1] != '\n') {
            position = text.find(kIncludeDirective, position + 1);
            continue;
        }
        // The line ends at its line feed, or before the carriage return of a CR LF pair; a last
        // line without a line break ends with the text.
        const size_t nameStart = position + kIncludeDirective.size();
        const size_t lineEnd = std::min(text.find('\n', nameStart), text.find("\r\n", nameStart));
        const std::string name = text.substr(nameStart, lineEnd == std::string::npos ? std::string::npos : lineEnd - nameStart);
        std::string included;
        if (!isSafeIncludeName(name)) {
            debugLog("preprocessShaderSource - include \"%s\" in \"%s\" leaves the shaders folder: not read", name.c_str(),
                     fileName.c_str());
        } else if (depth >= kMaxIncludeDepth) {
            debugLog("preprocessShaderSource - include \"%s\" in \"%s\" nests deeper than %d levels: not read", name.c_str(),
                     fileName.c_str(), kMaxIncludeDepth);
        } else if (!name.empty()) {
            included = readShaderFile("shaders/" + name);
        }
        if (included.size() > budget.bytesLeft) {
            if (!budget.reported) {
                debugLog("preprocessShaderSource - include \"%s\" in \"%s\" takes the included text past %zu bytes: "
                         "not read (further such includes are not logged)",
                         name.c_str(), fileName.c_str(), kMaxIncludedBytes);
            }
            budget.reported = true;
            included.clear();
        }
        if (included.empty()) {
            position = text.find(kIncludeDirective, position + 1);
            continue;
        }
        budget.bytesLeft -= included.size();
        included = expandIncludes(std::move(included), "shaders/" + name, depth + 1, budget);
        const std::string rest = lineEnd == std::string::npos ? std::string() : text.substr(lineEnd);
        text = text.substr(0, position) + included + rest;
        position = text.find(kIncludeDirective, position + included.size());
    }
    return text;
}

std::string shadowFilterLine() { return supportsPcfShadows() ? "#define JX_PCF_SHADOWS\n" : ""; }

struct ProgramSource {
    const std::string& cacheName;
    const char* logName;
    const char* vertexFile;
    const char* fragmentFile;
    const std::string& headers;
};

// A missing file is named as such: compiled as empty text it would only say that a shader lacks
// "main".
bool shaderFilesPresent(const ProgramSource& source)
{
    bool present = true;
    for (const char* file : {source.vertexFile, source.fragmentFile}) {
        if (fw::FileUtils::getInstance()->fullPathForFilename(file).empty()) {
            debugLog("Missing shader file: %s (%s is drawn with the plain program)", file, source.logName);
            present = false;
        }
    }
    return present;
}

// The cached program of the name, compiled on a miss; the platform's plain 3D program when it
// cannot be built. A failed name keeps the plain program in the cache, so it is not compiled
// again while the cache lives, and is compiled afresh once the cache has been dropped (as when
// a view releases its context's resources).
fw::GLProgram* cachedProgram(const ProgramSource& source)
{
    fw::GLProgramCache* cache = fw::GLProgramCache::getInstance();
    if (fw::GLProgram* program = cache->getGLProgram(source.cacheName)) return program;
    debugLog("Compiling Shader for: %s", source.logName);
    fw::GLProgram* program = nullptr;
    if (shaderFilesPresent(source)) {
        const std::string vertex = preprocessShaderSource(source.vertexFile);
        const std::string fragment = preprocessShaderSource(source.fragmentFile);
        program = fw::GLProgram::createWithByteArrays(vertex.c_str(), fragment.c_str(), source.headers, "",
                                                      source.logName);
    }
    if (!program) program = cache->getGLProgram(fw::GLProgram::SHADER_3D_POSITION);
    if (program) cache->addGLProgram(program, source.cacheName);
    return program;
}

// The scene's light, fog and shadow values and the screen's shared values; fogEnabled only for the
// ground.
void bindSceneUniforms(fw::GLProgramState* state, JXSceneRenderAccess* screen, bool withFogSwitch)
{
    std::shared_ptr<JXModelLightSun> sunModel = screen->getSunModel();
    if (!sunModel) sunModel = JXModelLightSun::create();  // a screen without a sun: the defaults
    const std::shared_ptr<JXModelScene>& scene = screen->getSceneModel();

    const fw::Color4F ambient = sunModel->getAmbientColor();
    state->setUniformVec3("lightAmbientColor", fw::Vec3(ambient.r / 255.0f, ambient.g / 255.0f, ambient.b / 255.0f));
    if (withFogSwitch) state->setUniformInt("fogEnabled", scene && scene->isFogEnabled() ? 1 : 0);
    state->setUniformFloat("fogStartDistance", scene ? scene->getFogStartDistance() : 0.0f);
    state->setUniformFloat("fogEndDistance", scene ? scene->getFogEndDistance() : 0.0f);
    state->setUniformFloat("shadowFarPlane", sunModel->getShadowDistance());
    state->setUniformFloat("shadowIntensity", sunModel->getShadowIntensity());
    // The shadow map comes with the shared values; without a shadow pass the sampler reads
    // texture 0.
    state->setSharedUniforms(screen->getSceneUniforms());
    JXShadowmapPass* shadowPass = screen->getShadowPass();
    if (!shadowPass || !shadowPass->getDepthTarget()) state->setUniformTexture("shadowMapTexture", 0u);
}

}  // namespace

std::string preprocessShaderSource(const std::string& fileName)
{
    IncludeBudget budget;
    return expandIncludes(readShaderFile(fileName), fileName, 0, budget);
}

fw::GLProgramState* buildMaterialShader(const JXMaterialFeatures& features)
{
    const std::string name = features.getProgramName();
    const std::string headers = shadowFilterLine() + features.getDefineLines();
    fw::GLProgram* program =
        cachedProgram({name, name.c_str(), "shaders/JXGeneric.vsh", "shaders/JXGeneric.fsh", headers});
    fw::GLProgramState* state = fw::GLProgramState::create(program);
    if (!state) return nullptr;
    JXSceneRenderAccess* screen = JXSceneRenderAccess::current();
    if (features.sceneUniforms && screen) {
        bindSceneUniforms(state, screen, false);
    } else {
        state->setUniformVec3("eyePosition", fw::Vec3());
    }
    return state;
}

fw::GLProgramState* buildGroundShader()
{
    JXSceneRenderAccess* screen = JXSceneRenderAccess::current();
    if (!screen) return nullptr;
    static const std::string name = "MaterialGround";
    const std::string headers = shadowFilterLine() + "#define JX_FEATURE_SHADING\n#define JX_FEATURE_SHADOWS\n";
    fw::GLProgram* program =
        cachedProgram({name, "Ground", "shaders/JXTextureGround.vsh", "shaders/JXTextureGround.fsh", headers});
    fw::GLProgramState* state = fw::GLProgramState::create(program);
    if (state) bindSceneUniforms(state, screen, true);
    return state;
}

fw::GLProgramState* buildPostEffectShader(int kind)
{
    static const std::string simpleName = "SimplePostEffect";
    static const std::string blurName = "GaussianBlurPostEffect";
    if (kind != 0 && kind != 1) return nullptr;
    const std::string headers = shadowFilterLine();
    const ProgramSource source =
        kind == 0 ? ProgramSource{simpleName, "SimplePostEffect", "shaders/JXTextureOverlay.vsh",
                                  "shaders/JXTextureSimpleEffects.fsh", headers}
                  : ProgramSource{blurName, "GaussianBlurPostEffect", "shaders/JXTextureOverlay.vsh",
                                  "shaders/JXTextureGaussianBlur.fsh", headers};
    return fw::GLProgramState::create(cachedProgram(source));
}
