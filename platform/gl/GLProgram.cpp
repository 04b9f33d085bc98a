/*
 * Compiles and links shader text into a GL program, then sends it uniforms while skipping values
 * it is known to hold. Linking ends in updateUniforms, which finds the uniform locations the
 * setters need. Two sets of records track what was sent: flags with copies for projection, colour
 * and normal matrix, and words by location together with the tags of whole uniform groups. Both
 * are dropped when GL::uniformGeneration changes. The setters write to whichever program is in
 * use, so use() has to come before them.
 */
#include "gl/GLProgram.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "base/LiveCounts.h"
#include "gl/GLHeaders.h"
#include "gl/GLStateCache.h"
#include "gl/UniformGroup.h"
#include "os/DebugOutput.h"
#include "app/Director.h"

namespace fw {

// link() binds these names to the VERTEX_ATTRIB_ locations, so a vertex shader has to spell its
// inputs exactly like this to receive the matching vertex data.
const char* const GLProgram::ATTRIBUTE_NAME_POSITION = "a_position";
const char* const GLProgram::ATTRIBUTE_NAME_COLOR = "a_color";
const char* const GLProgram::ATTRIBUTE_NAME_TEX_COORD = "a_texCoord";
const char* const GLProgram::ATTRIBUTE_NAME_TEX_COORD1 = "a_texCoord1";
const char* const GLProgram::ATTRIBUTE_NAME_TEX_COORD2 = "a_texCoord2";
const char* const GLProgram::ATTRIBUTE_NAME_TEX_COORD3 = "a_texCoord3";
const char* const GLProgram::ATTRIBUTE_NAME_NORMAL = "a_normal";
const char* const GLProgram::ATTRIBUTE_NAME_BLEND_WEIGHT = "a_blendWeight";
const char* const GLProgram::ATTRIBUTE_NAME_BLEND_INDEX = "a_blendIndex";
const char* const GLProgram::ATTRIBUTE_NAME_TANGENT = "a_tangent";
const char* const GLProgram::ATTRIBUTE_NAME_BINORMAL = "a_binormal";

// The eight CC_ names must stay spelled as in kPrelude, which declares them for every shader.
// u_color and u_matrixPalette are not in the prelude, so a shader that wants them declares them
// itself.
const char* const GLProgram::UNIFORM_NAME_P_MATRIX = "CC_PMatrix";
const char* const GLProgram::UNIFORM_NAME_MV_MATRIX = "CC_MVMatrix";
const char* const GLProgram::UNIFORM_NAME_MVP_MATRIX = "CC_MVPMatrix";
const char* const GLProgram::UNIFORM_NAME_NORMAL_MATRIX = "CC_NormalMatrix";
const char* const GLProgram::UNIFORM_NAME_SAMPLER0 = "CC_Texture0";
const char* const GLProgram::UNIFORM_NAME_SAMPLER1 = "CC_Texture1";
const char* const GLProgram::UNIFORM_NAME_SAMPLER2 = "CC_Texture2";
const char* const GLProgram::UNIFORM_NAME_SAMPLER3 = "CC_Texture3";
const char* const GLProgram::UNIFORM_NAME_COLOR = "u_color";
const char* const GLProgram::UNIFORM_NAME_MATRIX_PALETTE = "u_matrixPalette";

const char* const GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR = "ShaderPositionTextureColor";
const char* const GLProgram::SHADER_NAME_POSITION_COLOR = "ShaderPositionColor";
const char* const GLProgram::SHADER_NAME_POSITION_U_COLOR = "ShaderPosition_uColor";
const char* const GLProgram::SHADER_NAME_POSITION_TEXTURE_U_COLOR = "ShaderPositionTexture_uColor";
const char* const GLProgram::SHADER_3D_POSITION = "Shader3DPosition";
const char* const GLProgram::SHADER_3D_POSITION_TEXTURE = "Shader3DPositionTexture";
const char* const GLProgram::SHADER_3D_SKINPOSITION = "Shader3DSkinPosition";
const char* const GLProgram::SHADER_3D_SKINPOSITION_TEXTURE = "Shader3DSkinPositionTexture";

namespace {

// Programs that hold a GL program object.
std::atomic<long>& liveGLPrograms()
{
    // The reference is kept in a local static, so the counter is looked up by its name once and
    // later calls go straight to the atomic.
    static std::atomic<long>& count = LiveCounts::counter("programs");
    return count;
}

// No #version: game shaders are GLSL 1.10 / ES 2 style text run in the compatibility profile.
const char* const kPrelude =
    "#define lowp\n"
    "#define mediump\n"
    "#define highp\n"
    "uniform mat4 CC_PMatrix;\n"
    "uniform mat4 CC_MVMatrix;\n"
    "uniform mat4 CC_MVPMatrix;\n"
    "uniform mat3 CC_NormalMatrix;\n"
    "uniform sampler2D CC_Texture0;\n"
    "uniform sampler2D CC_Texture1;\n"
    "uniform sampler2D CC_Texture2;\n"
    "uniform sampler2D CC_Texture3;\n";

// "A;B=1" -> "#define A\n#define B 1\n".
std::string defineLines(const std::string& defines) {
    std::string out;
    size_t start = 0;
    // The test is <= so that an empty last item ends the loop in the normal way. For "A;B=1" (5
    // characters) start goes 0, 2, 6: "A" and "B=1" are taken and 6 ends the loop. Empty items, as
    // in "A;;B" or an empty string, give no line.
    while (start <= defines.size()) {
        size_t end = defines.find(';', start);
        if (end == std::string::npos) end = defines.size();
        std::string item = defines.substr(start, end - start);
        if (!item.empty()) {
            const size_t eq = item.find('=');
            // Only the first '=' becomes a space, so "A=x==1" gives "#define A x==1".
            if (eq != std::string::npos) item[eq] = ' ';
            out += "#define " + item + "\n";
        }
        start = end + 1;
    }
    return out;
}

void programLogLine(const std::string& text) { outputDebugLine(("[GLProgram] " + text).c_str()); }

// GL's length counts the terminating null and is 0 when there is no log. The buffer therefore has
// at least one character, and returning through c_str() cuts the text at the first null, so no
// stray null ends up in the string.
std::string shaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    return log.c_str();
}

// Works as shaderLog does, but for the messages of the link step.
std::string programLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program, length, nullptr, log.data());
    return log.c_str();
}

// The compiler's first error line (its first line when none says "error"), without line breaks.
std::string firstError(const std::string& infoLog) {
    std::string first;
    size_t start = 0;
    while (start < infoLog.size()) {
        size_t end = infoLog.find('\n', start);
        if (end == std::string::npos) end = infoLog.size();
        std::string line = infoLog.substr(start, end - start);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        // Moved on before the blank-line test below, whose continue would otherwise read the same
        // line for ever.
        start = end + 1;
        if (line.empty()) continue;
        std::string lower = line;
        // The search runs on a lower-case copy, so "ERROR:" and "error" both match while the line
        // is returned as the compiler wrote it. The lambda takes unsigned char because
        // std::tolower is undefined for negative values.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        if (lower.find("error") != std::string::npos) return line;
        // Remembered as the fallback: it is returned only when the loop ends without finding an
        // error line.
        if (first.empty()) first = line;
    }
    return first.empty() ? std::string("no compiler log") : first;
}

// A compiler's whole log can run to thousands of lines: it is shown once per process.
bool g_fullProgramLogShown = false;

}  // namespace

// Each failure gets one summary line. The first failure in the process also gets the compiler's
// log, passed on line by line without its empty lines.
void GLProgram::logFailure(const std::string& what, const std::string& infoLog) const {
    const std::string name = _name.empty() ? std::string("unnamed program") : _name;
    programLogLine(name + ": " + what + ": " + firstError(infoLog));
    if (g_fullProgramLogShown) return;
    g_fullProgramLogShown = true;
    programLogLine("the compiler's whole log for " + name + " (shown for the first failure only):");
    size_t start = 0;
    while (start < infoLog.size()) {
        size_t end = infoLog.find('\n', start);
        if (end == std::string::npos) end = infoLog.size();
        if (end > start) outputDebugLine(infoLog.substr(start, end - start).c_str());
        start = end + 1;
    }
}

// Returns null when a shader does not compile or the program does not link; the reason has been
// logged by then. On success the program is autoreleased, so a caller that wants to keep it has to
// retain it.
GLProgram* GLProgram::createWithByteArrays(const char* vShaderByteArray, const char* fShaderByteArray,
                                           const std::string& compileTimeHeaders,
                                           const std::string& compileTimeDefines, const std::string& name) {
    auto* program = new GLProgram();
    program->setName(name);
    if (!program->initWithByteArrays(vShaderByteArray, fShaderByteArray, compileTimeHeaders, compileTimeDefines) ||
        !program->link()) {
        // Deleted directly, as it has not been autoreleased yet. The destructor's reset() frees
        // the shaders and program object that a failed link leaves behind.
        delete program;
        return nullptr;
    }
    program->updateUniforms();
    program->autorelease();
    return program;
}

// reset() makes GL calls, so the last release has to happen where the GL context is current.
GLProgram::~GLProgram() {
    // Every holder of a group retains the program.
    assert(_groups.empty());
    reset();
}

// Leaves the program created but not linked, so that a caller can still use bindAttribLocation
// before link(). It may be called again on the same object: the reset() at the start frees what
// the earlier call made.
bool GLProgram::initWithByteArrays(const char* vShaderByteArray, const char* fShaderByteArray,
                                   const std::string& compileTimeHeaders, const std::string& compileTimeDefines) {
    reset();
    if (!vShaderByteArray || !fShaderByteArray) {
        programLogLine("missing shader source");
        return false;
    }
    const std::string defines = defineLines(compileTimeDefines);
    // A vertex shader that fails stops the test, so the fragment shader is not compiled and one
    // failure is logged. When only the fragment shader fails, the reset() below frees the vertex
    // shader already made.
    if (!compileShader(&_vertShader, GL_VERTEX_SHADER, vShaderByteArray, compileTimeHeaders, defines) ||
        !compileShader(&_fragShader, GL_FRAGMENT_SHADER, fShaderByteArray, compileTimeHeaders, defines)) {
        reset();
        return false;
    }
    _program = glCreateProgram();
    ++liveGLPrograms();
    glAttachShader(_program, _vertShader);
    glAttachShader(_program, _fragShader);
    return true;
}

bool GLProgram::compileShader(unsigned int* shader, unsigned int type, const char* source, const std::string& headers,
                              const std::string& defines) {
    // GL joins the four strings in this order. The defines follow the headers, so a #if in the
    // headers does not see them, while the shader source sees the prelude, the headers and the
    // defines.
    const char* sources[] = {kPrelude, headers.c_str(), defines.c_str(), source};
    *shader = glCreateShader(type);
    // With null for the lengths, GL reads each string up to its terminating null.
    glShaderSource(*shader, 4, sources, nullptr);
    glCompileShader(*shader);
    GLint status = GL_FALSE;
    glGetShaderiv(*shader, GL_COMPILE_STATUS, &status);
    if (status != GL_TRUE) {
        logFailure(std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader failed to compile",
                   shaderLog(*shader));
        // Deleted only after its log has been read above. The handle is then zeroed, so a later
        // reset() does not delete it a second time.
        glDeleteShader(*shader);
        *shader = 0;
        return false;
    }
    return true;
}

// GL applies a binding at the next link, so this has no effect on a program already linked until
// it is linked again. link() binds the standard attribute names after it and so overrides a
// binding made here for one of them.
void GLProgram::bindAttribLocation(const std::string& attributeName, unsigned int index) const {
    if (_program) glBindAttribLocation(_program, index, attributeName.c_str());
}

// Without a program it gives -1, the same answer GL gives for a name the program does not use.
int GLProgram::getAttribLocation(const std::string& attributeName) const {
    return _program ? glGetAttribLocation(_program, attributeName.c_str()) : -1;
}

// Asks GL at each call rather than the _uniforms table, so a caller that sets a uniform often
// should keep the location.
int GLProgram::getUniformLocation(const std::string& uniformName) const {
    return _program ? glGetUniformLocation(_program, uniformName.c_str()) : -1;
}

bool GLProgram::link() {
    if (!_program) return false;
    static const std::pair<const char*, unsigned int> kAttributes[] = {
        {ATTRIBUTE_NAME_POSITION, VERTEX_ATTRIB_POSITION},       {ATTRIBUTE_NAME_COLOR, VERTEX_ATTRIB_COLOR},
        {ATTRIBUTE_NAME_TEX_COORD, VERTEX_ATTRIB_TEX_COORD},     {ATTRIBUTE_NAME_TEX_COORD1, VERTEX_ATTRIB_TEX_COORD1},
        {ATTRIBUTE_NAME_TEX_COORD2, VERTEX_ATTRIB_TEX_COORD2},   {ATTRIBUTE_NAME_TEX_COORD3, VERTEX_ATTRIB_TEX_COORD3},
        {ATTRIBUTE_NAME_NORMAL, VERTEX_ATTRIB_NORMAL},           {ATTRIBUTE_NAME_BLEND_WEIGHT, VERTEX_ATTRIB_BLEND_WEIGHT},
        {ATTRIBUTE_NAME_BLEND_INDEX, VERTEX_ATTRIB_BLEND_INDEX}, {ATTRIBUTE_NAME_TANGENT, VERTEX_ATTRIB_TANGENT},
        {ATTRIBUTE_NAME_BINORMAL, VERTEX_ATTRIB_BINORMAL},
    };
    // Bound before glLinkProgram, since the linker fixes the locations. Names that the shaders do
    // not use are ignored by GL. With the same location in every program, vertex data can be laid
    // out without asking each program.
    for (const auto& [name, location] : kAttributes) glBindAttribLocation(_program, location, name);
    glLinkProgram(_program);
    GLint status = GL_FALSE;
    glGetProgramiv(_program, GL_LINK_STATUS, &status);
    if (status != GL_TRUE) {
        logFailure("program failed to link", programLog(_program));
        return false;
    }
    updateUniforms();
    return true;
}

void GLProgram::use() { GL::useProgram(_program); }

// Has to run after every link: linking sets uniforms back to their initial values and may move
// their locations, so both the tables and the record of held values start afresh. It leaves this
// program in use.
void GLProgram::updateUniforms() {
    if (!_program) return;
    forgetHeldValues();
    static const char* const kNames[UNIFORM_MAX] = {UNIFORM_NAME_P_MATRIX, UNIFORM_NAME_MV_MATRIX,
                                                    UNIFORM_NAME_MVP_MATRIX, UNIFORM_NAME_NORMAL_MATRIX,
                                                    UNIFORM_NAME_SAMPLER0, UNIFORM_NAME_SAMPLER1,
                                                    UNIFORM_NAME_SAMPLER2, UNIFORM_NAME_SAMPLER3,
                                                    UNIFORM_NAME_COLOR, UNIFORM_NAME_MATRIX_PALETTE};
    // kNames has to follow the order of the UNIFORM_ constants, as the index serves both. A
    // uniform the shaders do not use gets -1, which the setters take as nothing to do.
    for (int i = 0; i < UNIFORM_MAX; ++i) _builtInUniforms[i] = glGetUniformLocation(_program, kNames[i]);

    _uniforms.clear();
    GLint count = 0;
    GLint maxLength = 0;
    glGetProgramiv(_program, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(_program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &maxLength);
    std::vector<char> nameBuffer(static_cast<size_t>(maxLength > 0 ? maxLength : 1) + 1);
    for (GLint i = 0; i < count; ++i) {
        Uniform uniform;
        GLsizei length = 0;
        GLenum type = 0;
        glGetActiveUniform(_program, static_cast<GLuint>(i), static_cast<GLsizei>(nameBuffer.size()), &length,
                           &uniform.size, &type, nameBuffer.data());
        uniform.type = type;
        uniform.name.assign(nameBuffer.data(), static_cast<size_t>(length));
        // Arrays are reported as "name[0]"; they are looked up by their plain name.
        const size_t bracket = uniform.name.find('[');
        if (bracket != std::string::npos) uniform.name.resize(bracket);
        // Asked again by the plain name, because the index i of an active uniform is not its
        // location. For an array this gives the location of its first element.
        uniform.location = glGetUniformLocation(_program, uniform.name.c_str());
        _uniforms[uniform.name] = uniform;
    }
    // The palette is sent as vec4 rows; a program declaring it otherwise does not get it.
    const Uniform* palette = getUniform(UNIFORM_NAME_MATRIX_PALETTE);
    // The size counts vec4 rows, not matrices: a palette of 180 rows holds 60 matrices of three
    // rows. When it is 0 the location is cleared too, so setUniformMatrixPalette always has at
    // least one row of room.
    _paletteRows = palette && palette->type == GL_FLOAT_VEC4 ? palette->size : 0;
    if (_paletteRows == 0) _builtInUniforms[UNIFORM_MATRIX_PALETTE] = -1;

    // glUniform calls act on the program in use, so it is made current before the samplers are
    // set. CC_Texture0 to CC_Texture3 then read from units 0 to 3, which needs their four
    // constants to be consecutive.
    GL::useProgram(_program);
    for (int unit = 0; unit < 4; ++unit) setUniformLocationWith1i(_builtInUniforms[UNIFORM_SAMPLER0 + unit], unit);
}

// The pointer leads into _uniforms and is valid until updateUniforms() or reset() clears the
// table.
const Uniform* GLProgram::getUniform(const std::string& name) const {
    auto it = _uniforms.find(name);
    return it == _uniforms.end() ? nullptr : &it->second;
}

void GLProgram::setUniformsForBuiltins() {
    setUniformsForBuiltins(Director::getInstance()->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW));
}

// When the generation has changed it clears the three flags and returns false once; after that it
// returns true although nothing has been sent again. Callers must therefore call it first and then
// test their own flag, as in heldValuesCurrent() && _holdsColor.
bool GLProgram::heldValuesCurrent() {
    const unsigned int generation = GL::uniformGeneration();
    if (_heldGeneration == generation) return true;
    _heldGeneration = generation;
    _holdsProjection = false;
    _holdsColor = false;
    _holdsNormal = false;
    return false;
}

// Raising the epoch makes every record in _sent out of date at once, without visiting them. It
// keeps a generation of its own, so a change already seen by heldValuesCurrent() is still noticed
// here.
void GLProgram::syncRecords() {
    const unsigned int generation = GL::uniformGeneration();
    if (generation != _sentGeneration) {
        _sentGeneration = generation;
        ++_sentEpoch;
        _heldGroups.clear();
    }
}

// Null means the location is not tracked and its value has to be sent each time. The returned
// pointer must not be kept over another call, as the resize below can move the records.
GLProgram::SentValue* GLProgram::sentRecord(int location) {
    // Locations are small indices in practice; a far one is simply not tracked.
    constexpr int kMaxTrackedLocation = 4096;
    if (location < 0 || location > kMaxTrackedLocation) return nullptr;
    // These six have their own setters, which send without writing to _sent; a record for them
    // would go out of date unnoticed. The samplers are not among them and are tracked.
    for (const int builtIn : {UNIFORM_P_MATRIX, UNIFORM_MV_MATRIX, UNIFORM_MVP_MATRIX, UNIFORM_NORMAL_MATRIX,
                              UNIFORM_COLOR, UNIFORM_MATRIX_PALETTE}) {
        if (location == _builtInUniforms[builtIn]) return nullptr;
    }
    syncRecords();
    if (static_cast<size_t>(location) >= _sent.size()) _sent.resize(static_cast<size_t>(location) + 1);
    return &_sent[static_cast<size_t>(location)];
}

// A record names only the last group that set its location. When group B takes a location from
// group A, A is removed from _heldGroups, so the next applyGroup for A compares its values one by
// one instead of returning early. Tag 0 stands for no group.
void GLProgram::leaveGroup(SentValue& sent, unsigned long long newTag) {
    if (sent.groupTag == newTag) return;
    if (sent.groupTag != 0 && sent.epoch == _sentEpoch) {
        const auto held = std::find(_heldGroups.begin(), _heldGroups.end(), sent.groupTag);
        if (held != _heldGroups.end()) _heldGroups.erase(held);
    }
    sent.groupTag = newTag;
}

bool GLProgram::holdsSentWords(int location, const void* values, size_t count) {
    SentValue* record = sentRecord(location);
    return record && recordHolds(*record, values, count);
}

// Tests and records in one step: on false the new words are already stored, so the caller has to
// send them or the record will be wrong. The comparison is by bits, so 0.0 and -0.0 count as
// different, and a NaN equals the same NaN. Fewer words than the record holds match when they
// equal its beginning.
bool GLProgram::recordHolds(SentValue& sent, const void* values, size_t count) {
    const size_t bytes = count * sizeof(uint32_t);
    if (sent.epoch == _sentEpoch && sent.words.size() >= count && std::memcmp(sent.words.data(), values, bytes) == 0) {
        return true;
    }
    // The location is about to change, so the group that set it is no longer held as a whole.
    leaveGroup(sent, 0);
    // Words beyond the ones sent now keep what they held, when that is known.
    if (sent.epoch != _sentEpoch) sent.words.clear();
    // Grows but does not shrink: after 16 known words, sending 4 replaces the first four and the
    // other twelve stay comparable.
    if (sent.words.size() < count) sent.words.resize(count);
    std::memcpy(sent.words.data(), values, bytes);
    sent.epoch = _sentEpoch;
    return false;
}

// Sends only the values that differ from the records, and nothing at all when the group's tag is
// still in _heldGroups. The program has to be in use.
void GLProgram::applyGroup(const UniformGroup& group) {
    const unsigned long long tag = group.tag();
    syncRecords();
    // Searched from the back, where the tags added last are.
    if (std::find(_heldGroups.rbegin(), _heldGroups.rend(), tag) != _heldGroups.rend()) return;
    bool tracked = true;
    group.forEachValue([&](const UniformGroup::Value& value) {
        const uint32_t* words = value.words;
        SentValue* sent = sentRecord(value.location);
        if (!sent || !recordHolds(*sent, words, value.length)) {
            const auto* floats = reinterpret_cast<const float*>(words);
            switch (value.kind) {
                case UniformGroup::Kind::INT:
                    glUniform1i(value.location, static_cast<GLint>(words[0]));
                    break;
                case UniformGroup::Kind::FLOATS: {
                    // The length counts words while GL wants elements: 8 words with 4 components
                    // are 2 vec4 values.
                    const auto count = static_cast<GLsizei>(value.length / value.components);
                    switch (value.components) {
                        case 1: glUniform1fv(value.location, count, floats); break;
                        case 2: glUniform2fv(value.location, count, floats); break;
                        case 3: glUniform3fv(value.location, count, floats); break;
                        default: glUniform4fv(value.location, count, floats); break;
                    }
                    break;
                }
                case UniformGroup::Kind::MAT4:
                    glUniformMatrix4fv(value.location, 1, GL_FALSE, floats);
                    break;
            }
        }
        if (sent) {
            // Done for values that were skipped as well. The tag has to be on every location of
            // the group, or a later change to one of them would not take the group off the held
            // list.
            leaveGroup(*sent, tag);
        } else {
            tracked = false;
        }
    });
    // A group with a location not tracked is never known to be held.
    if (!tracked) return;
    // A few at a time: the groups drawn with lately. One dropped here is found held again, value
    // by value, at its next use.
    constexpr size_t kHeldGroupsKept = 16;
    // Tags are added at the back and a hit does not move them, so the one dropped is the one added
    // longest ago, even if it was used a moment before. Testing with == is enough because the list
    // grows by one at a time.
    if (_heldGroups.size() == kHeldGroupsKept) _heldGroups.erase(_heldGroups.begin());
    _heldGroups.push_back(tag);
}

// Returns true when the caller may leave out its GL call, which happens only while a state is
// being applied. Otherwise the value is sent each time. The built-ins without a record are sent in
// both cases.
bool GLProgram::skipDirectSet(int location, const void* values, size_t count) {
    noteDirectSet(location);
    return _applyingState && holdsSentWords(location, values, count);
}

// Keeps the flags of the built-in setters honest: a direct set may overwrite a value they believe
// the program holds, and they would then skip a send that is needed.
void GLProgram::noteDirectSet(int location) {
    if (!_applyingState) {
        forgetHeldValues();
        return;
    }
    // A callback of the state being applied: its own values are sent at every use anyway.
    if (location == _builtInUniforms[UNIFORM_P_MATRIX]) _holdsProjection = false;
    if (location == _builtInUniforms[UNIFORM_COLOR]) _holdsColor = false;
    if (location == _builtInUniforms[UNIFORM_NORMAL_MATRIX]) _holdsNormal = false;
}

void GLProgram::setUniformColor(const Vec4& color) {
    const int location = _builtInUniforms[UNIFORM_COLOR];
    if (location == -1) return;
    // heldValuesCurrent() comes first because it can clear _holdsColor.
    if (heldValuesCurrent() && _holdsColor && _heldColor == color) return;
    glUniform4f(location, color.x, color.y, color.z, color.w);
    _holdsColor = true;
    _heldColor = color;
}

// Rows beyond the program's capacity are cut off: 200 rows for a palette of 180 send 180. With
// fewer, the remaining rows keep what they held. A count of 0 fills the whole palette with
// identity matrices, so rows is not read then. Nothing is compared, so each call sends.
void GLProgram::setUniformMatrixPalette(const Vec4* rows, unsigned int count) {
    const int location = _builtInUniforms[UNIFORM_MATRIX_PALETTE];
    if (location == -1) return;
    const auto capacity = static_cast<unsigned int>(_paletteRows);
    if (count > 0) {
        glUniform4fv(location, static_cast<GLsizei>(std::min(count, capacity)), &rows[0].x);
        return;
    }
    // Shared by all programs and grown to the largest capacity asked for. It grows by three rows,
    // one matrix, at a time: a capacity of 8 makes 9 rows, of which 8 are sent.
    static std::vector<Vec4> identity;
    while (identity.size() < capacity) {
        identity.insert(identity.end(), {Vec4(1, 0, 0, 0), Vec4(0, 1, 0, 0), Vec4(0, 0, 1, 0)});
    }
    glUniform4fv(location, static_cast<GLsizei>(capacity), &identity[0].x);
}

// The projection and the normal matrix are sent only when they have changed. The model-view and
// its product with the projection are sent at each call, if the program uses them.
void GLProgram::setUniformsForBuiltins(const Mat4& modelView) {
    const Mat4& projection = Director::getInstance()->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    const int projectionLocation = _builtInUniforms[UNIFORM_P_MATRIX];
    if (projectionLocation != -1 &&
        !(heldValuesCurrent() && _holdsProjection && _heldProjection == projection)) {
        glUniformMatrix4fv(projectionLocation, 1, GL_FALSE, projection.m);
        _holdsProjection = true;
        _heldProjection = projection;
    }
    if (_builtInUniforms[UNIFORM_MV_MATRIX] != -1) {
        glUniformMatrix4fv(_builtInUniforms[UNIFORM_MV_MATRIX], 1, GL_FALSE, modelView.m);
    }
    if (_builtInUniforms[UNIFORM_MVP_MATRIX] != -1) {
        // With column vectors the right-hand matrix applies first: model-view, then projection.
        const Mat4 mvp = projection * modelView;
        glUniformMatrix4fv(_builtInUniforms[UNIFORM_MVP_MATRIX], 1, GL_FALSE, mvp.m);
    }
    if (_builtInUniforms[UNIFORM_NORMAL_MATRIX] != -1) {
        // Normal matrix: inverse transpose of the model-view's upper 3x3, which is all it depends
        // on: meshes turned and scaled alike share it.
        const float from[9] = {modelView.m[0], modelView.m[1], modelView.m[2], modelView.m[4], modelView.m[5],
                               modelView.m[6], modelView.m[8], modelView.m[9], modelView.m[10]};
        // The key leaves out the translation in m[12] to m[14], so an object that only moves does
        // not cause a new inverse or a send.
        if (!(heldValuesCurrent() && _holdsNormal && std::memcmp(from, _normalFrom, sizeof from) == 0)) {
            // The inverse transpose keeps normals at right angles to a surface under uneven
            // scaling: a scale of 2 along x becomes 0.5 for normals. m3 below takes the first
            // three entries of each of the first three columns.
            Mat4 normal = modelView.getInversed();
            normal.transpose();
            const float m3[9] = {normal.m[0], normal.m[1], normal.m[2], normal.m[4], normal.m[5],
                                 normal.m[6], normal.m[8], normal.m[9], normal.m[10]};
            glUniformMatrix3fv(_builtInUniforms[UNIFORM_NORMAL_MATRIX], 1, GL_FALSE, m3);
            _holdsNormal = true;
            std::memcpy(_normalFrom, from, sizeof from);
        }
    }
}

// In this and the setters that follow, -1 is tested first, so a set for a uniform the program
// lacks does not drop any held values. skipDirectSet is given the count in 32-bit words, whatever
// the type.
void GLProgram::setUniformLocationWith1i(int location, int i1) {
    if (location == -1 || skipDirectSet(location, &i1, 1)) return;
    glUniform1i(location, i1);
}
void GLProgram::setUniformLocationWith2i(int location, int i1, int i2) {
    const int values[] = {i1, i2};
    if (location == -1 || skipDirectSet(location, values, 2)) return;
    glUniform2i(location, i1, i2);
}
void GLProgram::setUniformLocationWith1f(int location, float f1) {
    if (location == -1 || skipDirectSet(location, &f1, 1)) return;
    glUniform1f(location, f1);
}
void GLProgram::setUniformLocationWith2f(int location, float f1, float f2) {
    const float values[] = {f1, f2};
    if (location == -1 || skipDirectSet(location, values, 2)) return;
    glUniform2f(location, f1, f2);
}
void GLProgram::setUniformLocationWith3f(int location, float f1, float f2, float f3) {
    const float values[] = {f1, f2, f3};
    if (location == -1 || skipDirectSet(location, values, 3)) return;
    glUniform3f(location, f1, f2, f3);
}
void GLProgram::setUniformLocationWith4f(int location, float f1, float f2, float f3, float f4) {
    const float values[] = {f1, f2, f3, f4};
    if (location == -1 || skipDirectSet(location, values, 4)) return;
    glUniform4f(location, f1, f2, f3, f4);
}
void GLProgram::setUniformLocationWith1fv(int location, const float* floats, unsigned int n) {
    if (location == -1 || skipDirectSet(location, floats, n)) return;
    glUniform1fv(location, static_cast<GLsizei>(n), floats);
}
// n counts vectors, so 3 of them are 6 words. The cast comes before the multiplication so that the
// product is computed as size_t; the other array setters do the same.
void GLProgram::setUniformLocationWith2fv(int location, const float* floats, unsigned int n) {
    if (location == -1 || skipDirectSet(location, floats, 2 * static_cast<size_t>(n))) return;
    glUniform2fv(location, static_cast<GLsizei>(n), floats);
}
void GLProgram::setUniformLocationWith3fv(int location, const float* floats, unsigned int n) {
    if (location == -1 || skipDirectSet(location, floats, 3 * static_cast<size_t>(n))) return;
    glUniform3fv(location, static_cast<GLsizei>(n), floats);
}
void GLProgram::setUniformLocationWith4fv(int location, const float* floats, unsigned int n) {
    if (location == -1 || skipDirectSet(location, floats, 4 * static_cast<size_t>(n))) return;
    glUniform4fv(location, static_cast<GLsizei>(n), floats);
}
// Nine words a matrix, tightly packed by columns, as the GL_FALSE for transposing implies.
void GLProgram::setUniformLocationWithMatrix3fv(int location, const float* matrixArray, unsigned int n) {
    if (location == -1 || skipDirectSet(location, matrixArray, 9 * static_cast<size_t>(n))) return;
    glUniformMatrix3fv(location, static_cast<GLsizei>(n), GL_FALSE, matrixArray);
}
void GLProgram::setUniformLocationWithMatrix4fv(int location, const float* matrixArray, unsigned int n) {
    if (location == -1 || skipDirectSet(location, matrixArray, 16 * static_cast<size_t>(n))) return;
    glUniformMatrix4fv(location, static_cast<GLsizei>(n), GL_FALSE, matrixArray);
}

// Frees the GL objects and returns to the state before initWithByteArrays; calling it again does
// nothing more to GL, as the handles are zeroed. The live count goes down only when there was a
// program, matching the increment made at its creation.
void GLProgram::reset() {
    // GL only marks a shader that is still attached and frees it with the program, so deleting the
    // shaders first is allowed.
    if (_vertShader) glDeleteShader(_vertShader);
    if (_fragShader) glDeleteShader(_fragShader);
    if (_program) {
        GL::deleteProgram(_program);
        --liveGLPrograms();
    }
    _vertShader = _fragShader = _program = 0;
    forgetHeldValues();
    // With every location at -1 the built-in setters do nothing until updateUniforms() has run for
    // a new program.
    for (int& location : _builtInUniforms) location = -1;
    _uniforms.clear();
}

}  // namespace fw
