#include "gl/GLProgramState.h"

#include <algorithm>
#include <unordered_map>

#include "gl/GLHeaders.h"
#include "gl/GLProgramCache.h"
#include "gl/GLStateCache.h"
#include "renderer/Texture2D.h"

namespace fw {

GLProgramState* GLProgramState::create(GLProgram* program) {
    if (!program) return nullptr;
    static unsigned long long nextId = 1;
    auto* state = new GLProgramState();
    state->_id = nextId++;
    state->_program = program;
    program->retain();
    state->autorelease();
    return state;
}

namespace {
// States retained. Never destroyed, so the states stay reachable until the process ends.
std::unordered_map<GLProgram*, GLProgramState*>& sharedStates() {
    static auto* states = new std::unordered_map<GLProgram*, GLProgramState*>();
    return *states;
}
}

GLProgramState* GLProgramState::getOrCreateWithGLProgramName(const std::string& name) {
    return getOrCreateWithGLProgram(GLProgramCache::getInstance()->getGLProgram(name));
}

GLProgramState* GLProgramState::getOrCreateWithGLProgram(GLProgram* program) {
    if (!program) return nullptr;
    auto& states = sharedStates();
    auto it = states.find(program);
    if (it != states.end()) return it->second;
    GLProgramState* state = create(program);
    state->retain();
    states.emplace(program, state);
    return state;
}

void GLProgramState::purgeSharedStates() {
    for (auto& [program, state] : sharedStates()) state->release();
    sharedStates().clear();
}

GLProgramState::~GLProgramState() {
    for (auto& [name, value] : _values) {
        if (value.texture) value.texture->release();
    }
    if (_program) _program->release();
}

GLProgramState* GLProgramState::clone() const {
    GLProgramState* copy = create(_program);
    copy->_values = _values;
    copy->_nextTextureUnit = _nextTextureUnit;
    for (auto& [name, value] : copy->_values) {
        if (value.texture) value.texture->retain();
    }
    return copy;
}

GLProgramState::UniformValue* GLProgramState::slot(std::string_view name) {
    auto it = _values.find(name);
    if (it != _values.end()) return &it->second;
    const Uniform* uniform = _program->getUniform(std::string(name));
    if (!uniform || uniform->location < 0) return nullptr;
    ++_version;
    UniformValue& value = _values.emplace(std::string(name), UniformValue()).first->second;
    value.uniform = *uniform;
    return &value;
}

void GLProgramState::setUniformInt(std::string_view name, int v) {
    UniformValue* value = slot(name);
    if (!value || (value->type == ValueType::INT && value->intValue == v)) return;
    ++_version;
    value->type = ValueType::INT;
    value->intValue = v;
}

void GLProgramState::setFloats(std::string_view name, unsigned int components, size_t count, const float* values) {
    UniformValue* value = slot(name);
    if (!value) return;
    // More elements than the shader's array holds would make GL refuse the whole upload.
    if (value->uniform.size > 0) count = std::min(count, static_cast<size_t>(value->uniform.size));
    const size_t length = components * count;
    if (value->type == ValueType::FLOATS && value->components == components && value->floats.size() == length &&
        std::equal(values, values + length, value->floats.begin())) {
        return;
    }
    ++_version;
    value->type = ValueType::FLOATS;
    value->components = components;
    value->floats.assign(values, values + length);
}

// The vector types are plain runs of floats, so arrays of them are passed on as they are.
static_assert(sizeof(Vec2) == 2 * sizeof(float) && sizeof(Vec3) == 3 * sizeof(float) && sizeof(Vec4) == 4 * sizeof(float));

void GLProgramState::setUniformFloat(std::string_view name, float v) { setFloats(name, 1, 1, &v); }
void GLProgramState::setUniformVec2(std::string_view name, const Vec2& v) { setFloats(name, 2, 1, &v.x); }
void GLProgramState::setUniformVec3(std::string_view name, const Vec3& v) { setFloats(name, 3, 1, &v.x); }
void GLProgramState::setUniformVec4(std::string_view name, const Vec4& v) { setFloats(name, 4, 1, &v.x); }

void GLProgramState::setUniformMat4(std::string_view name, const Mat4& v) {
    UniformValue* value = slot(name);
    if (!value || (value->type == ValueType::MAT4 && std::equal(v.m, v.m + 16, value->floats.begin()))) return;
    ++_version;
    value->type = ValueType::MAT4;
    value->floats.assign(v.m, v.m + 16);
}

void GLProgramState::setUniformFloatv(std::string_view name, size_t count, const float* values) {
    setFloats(name, 1, count, values);
}

void GLProgramState::setUniformVec2v(std::string_view name, size_t count, const Vec2* values) {
    setFloats(name, 2, count, count ? &values[0].x : nullptr);
}

void GLProgramState::setUniformVec3v(std::string_view name, size_t count, const Vec3* values) {
    setFloats(name, 3, count, count ? &values[0].x : nullptr);
}

void GLProgramState::setUniformVec4v(std::string_view name, size_t count, const Vec4* values) {
    setFloats(name, 4, count, count ? &values[0].x : nullptr);
}

void GLProgramState::setUniformCallback(std::string_view name, const UniformCallback& callback) {
    if (UniformValue* value = slot(name)) {
        ++_version;
        value->type = ValueType::CALLBACK;
        value->callback = callback;
    }
}

void GLProgramState::setUniformTexture(std::string_view name, Texture2D* texture) {
    if (texture) texture->retain();
    setUniformTexture(name, texture ? texture->getName() : 0u);
    UniformValue* value = slot(name);
    if (value) {
        if (value->texture) value->texture->release();
        value->texture = texture;
    } else if (texture) {
        texture->release();
    }
}

void GLProgramState::setUniformTexture(std::string_view name, unsigned int textureId) {
    UniformValue* value = slot(name);
    if (!value) return;
    ++_version;
    if (value->type != ValueType::TEXTURE) {
        value->textureUnit = name == GLProgram::UNIFORM_NAME_SAMPLER0 ? 0u : _nextTextureUnit++;
    }
    value->type = ValueType::TEXTURE;
    value->textureId = textureId;
    if (value->texture) {
        value->texture->release();
        value->texture = nullptr;
    }
}

void GLProgramState::apply(const Mat4& modelView) {
    _program->use();
    _program->setUniformsForBuiltins(modelView);
    applyUniforms();
}

void GLProgramState::applyUniforms() {
    const bool held = _program->holdsValuesOf(_id, _version);
    _program->_applyingState = true;
    for (auto& [name, value] : _values) {
        if (held && value.type != ValueType::CALLBACK && value.type != ValueType::TEXTURE) continue;
        applyValue(value);
    }
    _program->_applyingState = false;
    _program->noteValuesOf(_id, _version);
}

void GLProgramState::applyValue(UniformValue& value) {
    const GLint location = value.uniform.location;
    switch (value.type) {
        case ValueType::INT:
            if (_program->holdsSent(location, &value.intValue, 1)) break;
            glUniform1i(location, value.intValue);
            break;
        case ValueType::FLOATS: {
            if (_program->holdsSent(location, value.floats.data(), value.floats.size())) break;
            const auto count = static_cast<GLsizei>(value.floats.size() / value.components);
            switch (value.components) {
                case 1: glUniform1fv(location, count, value.floats.data()); break;
                case 2: glUniform2fv(location, count, value.floats.data()); break;
                case 3: glUniform3fv(location, count, value.floats.data()); break;
                default: glUniform4fv(location, count, value.floats.data()); break;
            }
            break;
        }
        case ValueType::MAT4:
            if (_program->holdsSent(location, value.floats.data(), 16)) break;
            glUniformMatrix4fv(location, 1, GL_FALSE, value.floats.data());
            break;
        case ValueType::CALLBACK:
            if (value.callback) value.callback(_program, &value.uniform);
            break;
        case ValueType::TEXTURE: {
            GL::bindTexture2DN(value.textureUnit, value.textureId);
            const auto unit = static_cast<GLint>(value.textureUnit);
            if (_program->holdsSent(location, &unit, 1)) break;
            glUniform1i(location, unit);
            break;
        }
    }
}

}  // namespace fw
