/*
 * Keeps linked programs under their names and builds the built-in ones on demand. A lookup that
 * misses goes to the tables below: an alias is resolved by looking up the name it stands for,
 * another name is compiled and linked from its table row, and a program obtained that way is
 * stored for later lookups. The map owns one reference per name, so a program stored under two
 * names is released twice when the cache goes.
 */
#include "gl/GLProgramCache.h"

#include <cassert>

#include "gl/ccShaders.h"

namespace fw {

namespace {

GLProgramCache* g_programCache = nullptr;

struct BuiltinProgram {
    const char* name;
    const char* vert;
    const char* frag;
    // Put before the shader text, so the two skinned rows can share one vertex source and still
    // compile differently.
    const char* defines;
};

// Every built-in program, compiled the first time its name is asked for: a loading screen needs
// one or two of them, and each compile costs several milliseconds on a software rasteriser.
const BuiltinProgram kBuiltins[] = {
    {GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR, ccPositionTextureColor_noMVP_vert, ccPositionTextureColor_frag, ""},
    {GLProgram::SHADER_NAME_POSITION_COLOR, ccPositionColor_vert, ccPositionColor_frag, ""},
    {GLProgram::SHADER_NAME_POSITION_U_COLOR, ccPosition_uColor_vert, ccPosition_uColor_frag, ""},
    {GLProgram::SHADER_NAME_POSITION_TEXTURE_U_COLOR, ccPositionTexture_uColor_vert, ccPositionTexture_uColor_frag, ""},
    {GLProgram::SHADER_3D_SKINPOSITION, ccSkinPosition_vert, ccPosition_uColor_frag, ""},
    {GLProgram::SHADER_3D_SKINPOSITION_TEXTURE, ccSkinPosition_vert, ccPositionTexture_uColor_frag, "USE_TEXTURE"},
};

// The unlit 3D programs draw exactly as the u_color programs (the mesh command sets u_color and
// binds the mesh's texture on unit 0): one program object under both names.
struct ProgramAlias {
    const char* alias;
    const char* name;
};
const ProgramAlias kAliases[] = {
    {GLProgram::SHADER_3D_POSITION, GLProgram::SHADER_NAME_POSITION_U_COLOR},
    {GLProgram::SHADER_3D_POSITION_TEXTURE, GLProgram::SHADER_NAME_POSITION_TEXTURE_U_COLOR},
};

}  // namespace

GLProgramCache* GLProgramCache::getInstance() {
    if (!g_programCache) g_programCache = new GLProgramCache();
    return g_programCache;
}

// The next getInstance() starts with an empty map and compiles again. A program somebody else
// retained outlives this call.
void GLProgramCache::destroyInstance() {
    delete g_programCache;
    g_programCache = nullptr;
}

GLProgramCache::~GLProgramCache() {
    for (auto& [name, program] : _programs) program->release();
}

// The pointer is borrowed: the cache keeps its reference, and a caller that stores the program
// must retain it. A miss may compile, which is why a const lookup can still change the mutable
// map.
GLProgram* GLProgramCache::getGLProgram(const std::string& name) const {
    auto it = _programs.find(name);
    return it == _programs.end() ? loadBuiltinProgram(name) : it->second;
}

GLProgram* GLProgramCache::newBuiltinProgram(const std::string& name) {
    for (const BuiltinProgram& builtin : kBuiltins) {
        if (name != builtin.name) continue;
        auto* program = new GLProgram();
        program->setName(builtin.name);
        // Linking is tried only after both shaders compiled. On failure the release drops the sole
        // reference and so deletes the program.
        if (!program->initWithByteArrays(builtin.vert, builtin.frag, "", builtin.defines) || !program->link()) {
            program->release();
            return nullptr;
        }
        program->updateUniforms();
        return program;
    }
    return nullptr;
}

// A failure is not stored, so asking for the same name again tries the compile again.
GLProgram* GLProgramCache::loadBuiltinProgram(const std::string& name) const {
    GLProgram* program = nullptr;
    for (const ProgramAlias& alias : kAliases) {
        if (name == alias.alias) {
            program = getGLProgram(alias.name);
            // The map will hold this object under the alias as well, and the destructor releases
            // once per entry.
            if (program) program->retain();
        }
    }
    // An alias whose target failed also gets here; it has no row in kBuiltins, so the result is
    // null.
    if (!program) program = newBuiltinProgram(name);
    if (!program) return nullptr;
    _programs.emplace(name, program);
    return program;
}

void GLProgramCache::addGLProgram(GLProgram* program, const std::string& name) {
    assert(program && "addGLProgram needs a program");
    if (!program) return;
    // Retained before the old entry is released, so storing the same program again under its name
    // cannot delete it in between.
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
    for (const BuiltinProgram& builtin : kBuiltins) getGLProgram(builtin.name);
    for (const ProgramAlias& alias : kAliases) getGLProgram(alias.alias);
}

}  // namespace fw
