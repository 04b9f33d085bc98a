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

GLProgramState::UniformValue* GLProgramState::slot(const std::string& name) {
    auto it = _values.find(name);
    if (it != _values.end()) {
        ++_version;
        return &it->second;
    }
    const Uniform* uniform = _program->getUniform(name);
    if (!uniform || uniform->location < 0) return nullptr;
    ++_version;
    UniformValue& value = _values[name];
    value.uniform = *uniform;
    return &value;
}

void GLProgramState::setUniformInt(const std::string& name, int v) {
    if (UniformValue* value = slot(name)) {
        value->type = ValueType::INT;
        value->intValue = v;
    }
}

void GLProgramState::setFloats(const std::string& name, unsigned int components, size_t count, const float* values) {
    if (UniformValue* value = slot(name)) {
        // More elements than the shader's array holds would make GL refuse the whole upload.
        if (value->uniform.size > 0) count = std::min(count, static_cast<size_t>(value->uniform.size));
        value->type = ValueType::FLOATS;
        value->components = components;
        value->floats.assign(values, values + components * count);
    }
}

void GLProgramState::setUniformFloat(const std::string& name, float v) { setFloats(name, 1, 1, &v); }
void GLProgramState::setUniformVec2(const std::string& name, const Vec2& v) { setFloats(name, 2, 1, &v.x); }
void GLProgramState::setUniformVec3(const std::string& name, const Vec3& v) { setFloats(name, 3, 1, &v.x); }
void GLProgramState::setUniformVec4(const std::string& name, const Vec4& v) { setFloats(name, 4, 1, &v.x); }

void GLProgramState::setUniformMat4(const std::string& name, const Mat4& v) {
    if (UniformValue* value = slot(name)) {
        value->type = ValueType::MAT4;
        value->floats.assign(v.m, v.m + 16);
    }
}

void GLProgramState::setUniformFloatv(const std::string& name, size_t count, const float* values) {
    setFloats(name, 1, count, values);
}

void GLProgramState::setUniformVec2v(const std::string& name, size_t count, const Vec2* values) {
    std::vector<float> flat;
    for (size_t i = 0; i < count; ++i) flat.insert(flat.end(), {values[i].x, values[i].y});
    setFloats(name, 2, count, flat.data());
}

void GLProgramState::setUniformVec3v(const std::string& name, size_t count, const Vec3* values) {
    std::vector<float> flat;
    for (size_t i = 0; i < count; ++i) flat.insert(flat.end(), {values[i].x, values[i].y, values[i].z});
    setFloats(name, 3, count, flat.data());
}

void GLProgramState::setUniformVec4v(const std::string& name, size_t count, const Vec4* values) {
    std::vector<float> flat;
    for (size_t i = 0; i < count; ++i) flat.insert(flat.end(), {values[i].x, values[i].y, values[i].z, values[i].w});
    setFloats(name, 4, count, flat.data());
}

void GLProgramState::setUniformCallback(const std::string& name, const UniformCallback& callback) {
    if (UniformValue* value = slot(name)) {
        value->type = ValueType::CALLBACK;
        value->callback = callback;
    }
}

void GLProgramState::setUniformTexture(const std::string& name, Texture2D* texture) {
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

void GLProgramState::setUniformTexture(const std::string& name, unsigned int textureId) {
    UniformValue* value = slot(name);
    if (!value) return;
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
        case ValueType::INT: glUniform1i(location, value.intValue); break;
        case ValueType::FLOATS: {
            const auto count = static_cast<GLsizei>(value.floats.size() / value.components);
            switch (value.components) {
                case 1: glUniform1fv(location, count, value.floats.data()); break;
                case 2: glUniform2fv(location, count, value.floats.data()); break;
                case 3: glUniform3fv(location, count, value.floats.data()); break;
                default: glUniform4fv(location, count, value.floats.data()); break;
            }
            break;
        }
        case ValueType::MAT4: glUniformMatrix4fv(location, 1, GL_FALSE, value.floats.data()); break;
        case ValueType::CALLBACK:
            if (value.callback) value.callback(_program, &value.uniform);
            break;
        case ValueType::TEXTURE:
            GL::bindTexture2DN(value.textureUnit, value.textureId);
            glUniform1i(location, static_cast<GLint>(value.textureUnit));
            break;
    }
}

}  // namespace fw
