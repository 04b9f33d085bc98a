/*
 * Holds the uniform values and textures set for one program and sends them before a draw. Setters
 * find or add a slot, write plain values as words into one common buffer and mark the groups
 * stale; the next apply gathers those values into interned groups and handles callbacks and
 * textures one by one. The arrays of values, names, hashes, uniforms, callbacks and textures run
 * in parallel, sorted by name, so one index serves them all and must be moved in all of them
 * together.
 */
#include "gl/GLProgramState.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "gl/GLHeaders.h"
#include "gl/GLProgramCache.h"
#include "gl/GLStateCache.h"
#include "gl/SharedUniforms.h"
#include "renderer/Texture2D.h"

namespace fw {

// Each state gets its own id, counted up from 1, and keeps its program alive. The result is
// autoreleased, so a caller that keeps it must retain it.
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

// All callers asking for the same program get the same state, so a value set on it shows in every
// use of it; clone() gives one to change alone. The state retains its program, so the address used
// as key cannot pass to another program while the entry stands.
GLProgramState* GLProgramState::getOrCreateWithGLProgram(GLProgram* program) {
    if (!program) return nullptr;
    auto& states = sharedStates();
    auto it = states.find(program);
    if (it != states.end()) return it->second;
    GLProgramState* state = create(program);
    // The table's own reference; without it the autoreleased state would be deleted and leave a
    // dangling pointer in the table.
    state->retain();
    states.emplace(program, state);
    return state;
}

// Only the table's references go. A state retained elsewhere lives on, but a later request for its
// program makes a new one.
void GLProgramState::purgeSharedStates() {
    for (auto& [program, state] : sharedStates()) state->release();
    sharedStates().clear();
}

GLProgramState::~GLProgramState() {
    for (Texture2D* texture : _textures) {
        if (texture) texture->release();
    }
    if (_shared) _shared->release();
    // The groups go before the program, whose table lists them.
    _group.reset();
    _shadingGroup.reset();
    if (_program) _program->release();
}

// The copy has its own id and its own values, but starts with the same interned groups, so nothing
// is rebuilt until one of the two is changed.
GLProgramState* GLProgramState::clone() const {
    GLProgramState* copy = create(_program);
    copy->_values = _values;
    copy->_names = _names;
    copy->_nameHashes = _nameHashes;
    copy->_uniforms = _uniforms;
    copy->_callbacks = _callbacks;
    copy->_textures = _textures;
    copy->_words = _words;
    copy->_shadingOnlyNames = _shadingOnlyNames;
    copy->_nextTextureUnit = _nextTextureUnit;
    copy->_groupsCurrent = _groupsCurrent;
    copy->_group = _group;
    copy->_shadingGroup = _shadingGroup;
    copy->_perUse = _perUse;
    copy->setSharedUniforms(_shared);
    // The pointers were copied without references; the copy's destructor will release each, so
    // each needs one of its own.
    for (Texture2D* texture : copy->_textures) {
        if (texture) texture->retain();
    }
    return copy;
}

// The shared values are not part of this state's own groups, so only the version moves and the
// groups stay current. The new object is retained before the old one is released.
void GLProgramState::setSharedUniforms(SharedUniforms* shared) {
    if (shared == _shared) return;
    if (shared) shared->retain();
    if (_shared) _shared->release();
    _shared = shared;
    ++_version;
}

// Called by the setters before they write. It only marks the groups stale, so many changes between
// two draws cost one rebuild.
void GLProgramState::changed() {
    ++_version;
    _groupsCurrent = false;
}

namespace {
// FNV-1a.
uint32_t nameHash(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}
}  // namespace

// Returns the index of the named value, adding it when the program has such a uniform, or -1 when
// it has not, which makes the setters do nothing. An index holds only until another name is added.
int GLProgramState::slot(std::string_view name) {
    // Light setters look up several names at every draw: a short list of hashes is cheaper to go
    // through than the names themselves.
    const uint32_t hash = nameHash(name);
    for (size_t i = 0; i < _nameHashes.size(); ++i) {
        // Two names can share a hash, so the name itself decides.
        if (_nameHashes[i] == hash && _names[i] == name) return static_cast<int>(i);
    }
    const auto at = std::lower_bound(_names.begin(), _names.end(), name);
    const auto index = static_cast<size_t>(at - _names.begin());
    const Uniform* uniform = _program->getUniform(std::string(name));
    if (!uniform || uniform->location < 0) return -1;
    // Adding a slot shifts the indices after it, and _perUse stores indices; marking the groups
    // stale has them collected anew before the next use.
    changed();
    // A new value is the int 0 until it is set.
    UniformValue value;
    value.location = uniform->location;
    value.offset = static_cast<uint32_t>(_words.size());
    value.length = 1;
    value.capacity = 1;
    // setShadingOnly() may have been called before the value existed, so its list is asked here.
    value.shadingOnly = std::find(_shadingOnlyNames.begin(), _shadingOnlyNames.end(), name) != _shadingOnlyNames.end();
    _words.push_back(0.0f);
    const auto position = static_cast<std::ptrdiff_t>(index);
    // Inserting at the sorted place keeps the binary searches valid. With names a and c stored, b
    // goes in at 1 and c moves from 1 to 2 in every array.
    _values.insert(_values.begin() + position, value);
    _names.insert(_names.begin() + position, std::string(name));
    _nameHashes.insert(_nameHashes.begin() + position, hash);
    _uniforms.insert(_uniforms.begin() + position, *uniform);
    _callbacks.insert(_callbacks.begin() + position, UniformCallback());
    _textures.insert(_textures.begin() + position, nullptr);
    return static_cast<int>(index);
}

// Returns room for length words and records that length. The value must be an element of _values,
// since its index is taken from its address, and its components must already be set. The pointer
// holds only until _words grows again.
float* GLProgramState::reserveWords(UniformValue& value, uint32_t length) {
    if (length > value.capacity) {
        // Room for the whole shader array at once, so a list that grows moves once. The old words
        // stay behind unused.
        const auto whole = static_cast<uint32_t>(value.components) *
                           static_cast<uint32_t>(std::max(_uniforms[static_cast<size_t>(&value - _values.data())].size, 1));
        // For a vec4 array of 8, a first set of 2 elements asks for 8 words and gets 4 * 8 = 32 at
        // the end of the buffer; a later set of 5 needs 20 and stays in place.
        value.capacity = std::max(length, whole);
        value.offset = static_cast<uint32_t>(_words.size());
        _words.resize(_words.size() + value.capacity);
    }
    value.length = length;
    return _words.data() + value.offset;
}

void GLProgramState::setUniformInt(std::string_view name, int v) {
    const int index = slot(name);
    if (index < 0) return;
    UniformValue& value = _values[static_cast<size_t>(index)];
    float* words = _words.data() + value.offset;
    // The int lies in a float buffer as raw bits, so it is compared and copied as bytes, never
    // converted. A new slot already reads as int 0, so setting 0 first ends here.
    if (value.type == ValueType::INT && std::memcmp(words, &v, sizeof v) == 0) return;
    changed();
    value.type = ValueType::INT;
    value.components = 1;
    std::memcpy(reserveWords(value, 1), &v, sizeof v);
}

// Common path of the float and vector setters: count is in elements, length in floats. With 4
// components, an array of 8 and a count of 10, count becomes 8 and length 32.
void GLProgramState::setFloats(std::string_view name, unsigned int components, size_t count, const float* values) {
    const int index = slot(name);
    if (index < 0) return;
    UniformValue& value = _values[static_cast<size_t>(index)];
    // More elements than the shader's array holds would make GL refuse the whole upload.
    const int size = _uniforms[static_cast<size_t>(index)].size;
    if (size > 0) count = std::min(count, static_cast<size_t>(size));
    const size_t length = components * count;
    const float* stored = _words.data() + value.offset;
    if (value.type == ValueType::FLOATS && value.components == components && value.length == length &&
        std::equal(values, values + length, stored)) {
        return;
    }
    changed();
    value.type = ValueType::FLOATS;
    value.components = static_cast<uint8_t>(components);
    // With a count of 0 the values pointer may be null, so nothing is copied and only the length
    // below is set to 0.
    if (length > 0) std::memcpy(reserveWords(value, static_cast<uint32_t>(length)), values, length * sizeof(float));
    value.length = static_cast<uint32_t>(length);
}

// The vector types are plain runs of floats, so arrays of them are passed on as they are.
static_assert(sizeof(Vec2) == 2 * sizeof(float) && sizeof(Vec3) == 3 * sizeof(float) && sizeof(Vec4) == 4 * sizeof(float));

void GLProgramState::setUniformFloat(std::string_view name, float v) { setFloats(name, 1, 1, &v); }
void GLProgramState::setUniformVec2(std::string_view name, const Vec2& v) { setFloats(name, 2, 1, &v.x); }
void GLProgramState::setUniformVec3(std::string_view name, const Vec3& v) { setFloats(name, 3, 1, &v.x); }
void GLProgramState::setUniformVec4(std::string_view name, const Vec4& v) { setFloats(name, 4, 1, &v.x); }

void GLProgramState::setUniformMat4(std::string_view name, const Mat4& v) {
    const int index = slot(name);
    if (index < 0) return;
    UniformValue& value = _values[static_cast<size_t>(index)];
    // A matrix equal to the stored one leaves the groups current, so the next apply need not
    // rebuild them.
    if (value.type == ValueType::MAT4 && std::equal(v.m, v.m + 16, _words.data() + value.offset)) return;
    changed();
    value.type = ValueType::MAT4;
    value.components = 16;
    std::memcpy(reserveWords(value, 16), v.m, sizeof v.m);
}

void GLProgramState::setUniformFloatv(std::string_view name, size_t count, const float* values) {
    setFloats(name, 1, count, values);
}

void GLProgramState::setUniformVec2v(std::string_view name, size_t count, const Vec2* values) {
    // An empty list may have no first element to take the address of, so null is passed and
    // setFloats does not read it.
    setFloats(name, 2, count, count ? &values[0].x : nullptr);
}

void GLProgramState::setUniformVec3v(std::string_view name, size_t count, const Vec3* values) {
    setFloats(name, 3, count, count ? &values[0].x : nullptr);
}

void GLProgramState::setUniformVec4v(std::string_view name, size_t count, const Vec4* values) {
    setFloats(name, 4, count, count ? &values[0].x : nullptr);
}

// Callbacks are not compared with the one stored, so each call makes the groups stale. The
// function runs at every apply that reaches it, not here.
void GLProgramState::setUniformCallback(std::string_view name, const UniformCallback& callback) {
    const int index = slot(name);
    if (index < 0) return;
    changed();
    _values[static_cast<size_t>(index)].type = ValueType::CALLBACK;
    _callbacks[static_cast<size_t>(index)] = callback;
}

void GLProgramState::setUniformTexture(std::string_view name, Texture2D* texture) {
    // The GL name is read now and stored; apply does not ask the texture for it again.
    setTexture(name, texture ? texture->getName() : 0u, texture);
}

void GLProgramState::setUniformTexture(std::string_view name, unsigned int textureId) {
    // No reference is held for a bare id, so the caller must keep that GL texture alive while the
    // state uses it.
    setTexture(name, textureId, nullptr);
}

void GLProgramState::setTexture(std::string_view name, unsigned int textureId, Texture2D* texture) {
    const int index = slot(name);
    if (index < 0) return;
    changed();
    UniformValue& value = _values[static_cast<size_t>(index)];
    if (value.type != ValueType::TEXTURE) {
        // The unit is chosen when the value becomes a texture and kept while it stays one, so
        // swapping textures leaves the sampler's unit alone. CC_Texture0 is tied to unit 0; other
        // samplers take the next number from the counter.
        value.textureUnit = name == GLProgram::UNIFORM_NAME_SAMPLER0 ? 0u : _nextTextureUnit++;
    }
    value.type = ValueType::TEXTURE;
    value.textureId = textureId;
    Texture2D*& held = _textures[static_cast<size_t>(index)];
    // Retained before the old one is released, as both may be the same texture.
    if (texture) texture->retain();
    if (held) held->release();
    held = texture;
}

// The name is remembered even when no value exists yet, and slot() looks it up later. An existing
// value has to move to the other group, so the groups become stale.
void GLProgramState::setShadingOnly(std::string_view name) {
    if (std::find(_shadingOnlyNames.begin(), _shadingOnlyNames.end(), name) == _shadingOnlyNames.end()) {
        _shadingOnlyNames.emplace_back(name);
    }
    const auto at = std::lower_bound(_names.begin(), _names.end(), name);
    if (at != _names.end() && *at == name && !_values[static_cast<size_t>(at - _names.begin())].shadingOnly) {
        _values[static_cast<size_t>(at - _names.begin())].shadingOnly = true;
        _groupsCurrent = false;
    }
}

// The program must be in use before values are sent, since GL uniform calls go to the current
// program. Built-ins go first, so a value of this state for the same uniform is sent after them.
void GLProgramState::apply(const Mat4& modelView) {
    _program->use();
    _program->setUniformsForBuiltins(modelView);
    applyUniforms();
}

// Sorts the values into two interned groups, ordinary and shading-only, and lists callbacks and
// textures by index. Values are added in name order, so states with equal values build equal
// groups whatever order they were set in.
void GLProgramState::makeGroups() {
    UniformGroup::Builder group;
    UniformGroup::Builder shadingGroup;
    _perUse.clear();
    for (size_t index = 0; index < _values.size(); ++index) {
        const UniformValue& value = _values[index];
        UniformGroup::Builder& builder = value.shadingOnly ? shadingGroup : group;
        const float* words = _words.data() + value.offset;
        switch (value.type) {
            case ValueType::INT:
                builder.add(value.location, UniformGroup::Kind::INT, 1, words, 1);
                break;
            case ValueType::FLOATS:
                builder.add(value.location, UniformGroup::Kind::FLOATS, value.components, words, value.length);
                break;
            case ValueType::MAT4:
                builder.add(value.location, UniformGroup::Kind::MAT4, 16, words, 16);
                break;
            case ValueType::CALLBACK:
            case ValueType::TEXTURE:
                // A callback's result is known only when it runs, and a texture needs binding
                // besides its sampler value, so neither can be part of a group.
                _perUse.push_back({static_cast<uint32_t>(index), value.shadingOnly});
                break;
        }
    }
    _group = group.intern(_program);
    _shadingGroup = shadingGroup.intern(_program);
    _groupsCurrent = true;
}

// True when the two states differ at most in the values of their shading groups. Interning gives
// equal content one object per program, so comparing the _group pointers compares all their
// ordinary values.
bool GLProgramState::sendsAlikeButShading(GLProgramState& other) {
    if (!_groupsCurrent) makeGroups();
    if (!other._groupsCurrent) other.makeGroups();
    // Both set the same shading uniforms with as many words: neither draws with what the other
    // leaves behind, so their order changes no draw.
    const bool sameShadingLayout = _shadingGroup && other._shadingGroup
                                       ? _shadingGroup->sameLayout(*other._shadingGroup)
                                       : _shadingGroup == other._shadingGroup;
    if (_program != other._program || _shared != other._shared || _group != other._group || !sameShadingLayout ||
        _perUse.size() != other._perUse.size()) {
        return false;
    }
    for (size_t i = 0; i < _perUse.size(); ++i) {
        const UniformValue& mine = _values[_perUse[i].index];
        const UniformValue& theirs = other._values[other._perUse[i].index];
        // A callback on either side makes the answer false, as what it will set cannot be
        // compared. Textures must match in location, unit and id, shading-only ones included.
        if (mine.type != ValueType::TEXTURE || theirs.type != ValueType::TEXTURE || mine.location != theirs.location ||
            mine.textureUnit != theirs.textureUnit || mine.textureId != theirs.textureId ||
            _perUse[i].shadingOnly != other._perUse[i].shadingOnly) {
            return false;
        }
    }
    return true;
}

// States of one program with equal shading values share a group and so get the same key; 0 stands
// for no shading group.
unsigned long long GLProgramState::shadingKey() {
    if (!_groupsCurrent) makeGroups();
    return _shadingGroup ? _shadingGroup->tag() : 0;
}

// Expects the program to be in use. Shared values go first, so where the state sets the same
// uniform its own value is sent later and stands. While GL::colourKept() is false, shading-only
// values, textures and callbacks are left out.
void GLProgramState::applyUniforms() {
    if (!_groupsCurrent) makeGroups();
    const bool colourKept = GL::colourKept();
    // While this is set, setters called from a callback may skip a value the program already
    // holds; it is cleared again before returning.
    _program->_applyingState = true;
    if (_shared) {
        if (const UniformGroup* shared = _shared->groupFor(_program)) _program->applyGroup(*shared);
        _shared->bindTextures();
    }
    if (_group) _program->applyGroup(*_group);
    if (_shadingGroup && colourKept) _program->applyGroup(*_shadingGroup);
    for (const PerUse& each : _perUse) {
        if (each.shadingOnly && !colourKept) continue;
        applyPerUse(each.index);
    }
    _program->_applyingState = false;
}

void GLProgramState::applyPerUse(size_t index) {
    const UniformValue& value = _values[index];
    if (value.type == ValueType::CALLBACK) {
        if (_callbacks[index]) _callbacks[index](_program, &_uniforms[index]);
        return;
    }
    // The texture is bound at every use, but the sampler's unit is sent only when the program does
    // not hold it: for unit 2 the first draw sends 2, and the next one only binds.
    GL::bindTexture2DN(value.textureUnit, value.textureId);
    const auto unit = static_cast<GLint>(value.textureUnit);
    // holdsSentWords() records the unit as sent when it returns false, so the glUniform1i call
    // must follow or the record would be wrong.
    if (!_program->holdsSentWords(value.location, &unit, 1)) glUniform1i(value.location, unit);
}

}  // namespace fw
