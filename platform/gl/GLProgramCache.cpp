#include "gl/GLProgramCache.h"

#include <cassert>
#include <utility>

#include "gl/ccShaders.h"

namespace fw {

namespace {
GLProgramCache* g_instance = nullptr;
}

GLProgramCache* GLProgramCache::getInstance() {
    if (!g_instance) {
        g_instance = new GLProgramCache();
        g_instance->loadDefaultGLPrograms();
    }
    return g_instance;
}

void GLProgramCache::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

GLProgramCache::~GLProgramCache() {
    for (auto& [name, program] : _programs) program->release();
}

GLProgram* GLProgramCache::getGLProgram(const std::string& name) const {
    auto it = _programs.find(name);
    return it == _programs.end() ? loadSkinnedProgram(name) : it->second;
}

GLProgram* GLProgramCache::loadSkinnedProgram(const std::string& name) const {
    const bool textured = name == GLProgram::SHADER_3D_SKINPOSITION_TEXTURE;
    if (!textured && name != GLProgram::SHADER_3D_SKINPOSITION) return nullptr;
    GLProgram* program = textured ? GLProgram::createWithByteArrays(ccSkinPosition_vert, ccPositionTexture_uColor_frag,
                                                                    "", "USE_TEXTURE")
                                  : GLProgram::createWithByteArrays(ccSkinPosition_vert, ccPosition_uColor_frag);
    if (!program) return nullptr;
    program->retain();
    _programs.emplace(name, program);
    return program;
}

void GLProgramCache::addGLProgram(GLProgram* program, const std::string& name) {
    assert(program && "addGLProgram needs a program");
    if (!program) return;
    program->retain();
    auto it = _programs.find(name);
    if (it != _programs.end()) {
        it->second->release();
        it->second = program;
    } else {
        _programs.emplace(name, program);
    }
}

void GLProgramCache::loadDefaultGLPrograms() {
    struct Builtin {
        const char* name;
        const char* vert;
        const char* frag;
    };
    const Builtin builtins[] = {
        {GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR, ccPositionTextureColor_noMVP_vert, ccPositionTextureColor_frag},
        {GLProgram::SHADER_NAME_POSITION_COLOR, ccPositionColor_vert, ccPositionColor_frag},
        {GLProgram::SHADER_NAME_POSITION_U_COLOR, ccPosition_uColor_vert, ccPosition_uColor_frag},
        {GLProgram::SHADER_NAME_POSITION_TEXTURE_U_COLOR, ccPositionTexture_uColor_vert, ccPositionTexture_uColor_frag},
    };
    for (const Builtin& b : builtins) {
        if (GLProgram* program = GLProgram::createWithByteArrays(b.vert, b.frag)) addGLProgram(program, b.name);
    }
    // The unlit 3D programs draw exactly as the u_color programs (the mesh command sets u_color and
    // binds the mesh's texture on unit 0): one program object under both names.
    const std::pair<const char*, const char*> aliases[] = {
        {GLProgram::SHADER_3D_POSITION, GLProgram::SHADER_NAME_POSITION_U_COLOR},
        {GLProgram::SHADER_3D_POSITION_TEXTURE, GLProgram::SHADER_NAME_POSITION_TEXTURE_U_COLOR},
    };
    for (const auto& [alias, name] : aliases) {
        if (GLProgram* program = getGLProgram(name)) addGLProgram(program, alias);
    }
}

}  // namespace fw
