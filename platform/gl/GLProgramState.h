#pragma once
// A program plus the uniform values to set whenever it is used. Values are stored and applied at
// every use, after the built-ins: the values shared with other states (setSharedUniforms), the
// state's own values, then its callbacks and textures. Callbacks run at each use with the program
// and the uniform. Names the program does not have are accepted and ignored. Array setters store at
// most as many elements as the shader's array has. Setting a value equal to the stored one is no
// change.
//
// The own values go to the program as two groups (UniformGroup): those marked as shading only and
// the rest, each shared with every state of the program that holds equal values. A program whose
// uniforms each last received the group's value (in this uniform generation) is sent nothing for
// it; otherwise each value goes through the program's record of what its uniforms hold, so a
// value the program already has is not sent again. While the frame buffer drawn into
// keeps no colour (GL::colourKept), the values marked as shading only are left out.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Mat4.h"
#include "base/Ref.h"
#include "base/Vec2.h"
#include "base/Vec3.h"
#include "base/Vec4.h"
#include "gl/GLProgram.h"
#include "gl/UniformGroup.h"

namespace fw {

class SharedUniforms;
class Texture2D;

class GLProgramState : public Ref {
public:
    using UniformCallback = std::function<void(GLProgram*, Uniform*)>;

    // Autoreleased state over the program (retained); null when program is null.
    static GLProgramState* create(GLProgram* program);
    // The shared state of the cached program of that name (one per program, so nodes using it
    // batch together); null when the cache has no such program. Use create() for private values.
    static GLProgramState* getOrCreateWithGLProgramName(const std::string& name);
    static GLProgramState* getOrCreateWithGLProgram(GLProgram* program);
    // Drops the shared states (before their GL context goes away).
    static void purgeSharedStates();
    ~GLProgramState() override;

    GLProgram* getGLProgram() const { return _program; }
    // Uses the program, sets the built-ins with the given model-view and the PROJECTION top, then
    // every stored value.
    void apply(const Mat4& modelView);
    // Sets only the stored values (the program must be in use).
    void applyUniforms();
    // Autoreleased copy with the same program and values.
    GLProgramState* clone() const;

    void setUniformInt(std::string_view name, int value);
    void setUniformFloat(std::string_view name, float value);
    void setUniformVec2(std::string_view name, const Vec2& value);
    void setUniformVec3(std::string_view name, const Vec3& value);
    void setUniformVec4(std::string_view name, const Vec4& value);
    void setUniformMat4(std::string_view name, const Mat4& value);
    void setUniformFloatv(std::string_view name, size_t count, const float* values);
    void setUniformVec2v(std::string_view name, size_t count, const Vec2* values);
    void setUniformVec3v(std::string_view name, size_t count, const Vec3* values);
    void setUniformVec4v(std::string_view name, size_t count, const Vec4* values);
    void setUniformCallback(std::string_view name, const UniformCallback& callback);
    // The texture is retained while stored. CC_Texture0 uses unit 0, other samplers units 1, 2, ...
    // in the order they are first set.
    void setUniformTexture(std::string_view name, Texture2D* texture);
    void setUniformTexture(std::string_view name, unsigned int textureId);
    // The named value (set before or after) only shades what is drawn: it is not sent while the
    // frame buffer keeps no colour, as when a shadow map is drawn, where it could change nothing.
    // It must not decide which fragments are kept (a discard) nor their depth.
    void setShadingOnly(std::string_view name);
    // Values this state applies with its own (retained; null: none). Its own values of the same
    // names win.
    void setSharedUniforms(SharedUniforms* shared);
    // Whether the two states send the same at every use but the numbers of the values marked as
    // shading only: the same program, shared values, other values and textures (a callback of its
    // own makes a state unlike any other), and shading values of the same uniforms and lengths.
    // Such states' draws differ only where their shadingKey differs, whatever their order.
    bool sendsAlikeButShading(GLProgramState& other);
    unsigned long long shadingKey();
    // Process-unique, never reused.
    unsigned long long getId() const { return _id; }
    // Moves on at every change of a stored value: while it stands, setting again what was set
    // since it last moved is no change.
    unsigned long long getVersion() const { return _version; }

private:
    enum class ValueType : uint8_t { INT, FLOATS, MAT4, CALLBACK, TEXTURE };
    // What apply() reads of a value, kept together for all values of the state; the numbers are
    // in _words, the rest in the parallel lists below.
    struct UniformValue {
        int location = -1;
        ValueType type = ValueType::INT;
        uint8_t components = 1;  // floats per element for FLOATS
        bool shadingOnly = false;
        uint32_t offset = 0;     // first word in _words
        uint32_t length = 0;     // words of the value: 1 for INT, 16 for MAT4
        uint32_t capacity = 0;   // words reserved at offset
        unsigned int textureUnit = 0;
        unsigned int textureId = 0;
    };

    GLProgramState() = default;
    // The index of the stored value of an active uniform, or -1 for unknown names.
    int slot(std::string_view name);
    // Where the value's length words go: its own words while they are enough, else new ones.
    float* reserveWords(UniformValue& value, uint32_t length);
    void setFloats(std::string_view name, unsigned int components, size_t count, const float* values);
    // A stored value changed (or how it is sent): the groups are made again at the next use.
    void changed();
    // The groups of the current values, and the list of the callbacks and textures.
    void makeGroups();
    // Runs a callback, or binds a texture and names its unit.
    void applyPerUse(size_t index);
    void setTexture(std::string_view name, unsigned int textureId, Texture2D* texture);

    // What every use reads, together at the start of the object: the groups of the current values
    // (made at the first use after a change), the list of callbacks and textures applied at every
    // use, and the shared values.
    GLProgram* _program = nullptr;  // retained
    SharedUniforms* _shared = nullptr;  // retained
    bool _groupsCurrent = false;
    std::shared_ptr<const UniformGroup> _group;         // the values not marked as shading only
    std::shared_ptr<const UniformGroup> _shadingGroup;  // those marked
    // The callbacks and textures, by index, and whether each only shades.
    struct PerUse {
        uint32_t index;
        bool shadingOnly;
    };
    std::vector<PerUse> _perUse;
    // By name; the same index in each list.
    std::vector<UniformValue> _values;
    std::vector<std::string> _names;
    std::vector<uint32_t> _nameHashes;        // looked through before any name is compared
    std::vector<Uniform> _uniforms;           // the program's record, handed to callbacks
    std::vector<UniformCallback> _callbacks;  // empty unless CALLBACK
    std::vector<Texture2D*> _textures;        // retained; null unless a texture object was set
    std::vector<float> _words;                // floats, and ints by their bits
    std::vector<std::string> _shadingOnlyNames;
    unsigned int _nextTextureUnit = 1;
    unsigned long long _id = 0;
    unsigned long long _version = 0;
};

}  // namespace fw
