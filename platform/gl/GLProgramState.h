#pragma once
// A program plus the uniform values to set whenever it is used. Values are stored and applied at
// every use (after the built-ins), so values survive other code using the same program in between.
// Callbacks run at each use with the program and the uniform. Names the program does not have are
// accepted and ignored. Array setters store at most as many elements as the shader's array has.
// When the program already holds this state's values (it was the last state applied to it and
// nothing changed since), apply() sends only the callbacks and the texture bindings again; setting
// a value equal to the stored one is no change. Otherwise each value goes through the program's
// record of what its uniforms hold, so a value the program already has is not sent again.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/Mat4.h"
#include "base/Ref.h"
#include "base/Vec2.h"
#include "base/Vec3.h"
#include "base/Vec4.h"
#include "gl/GLProgram.h"

namespace fw {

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

private:
    enum class ValueType { INT, FLOATS, MAT4, CALLBACK, TEXTURE };
    struct UniformValue {
        Uniform uniform;
        ValueType type = ValueType::INT;
        int intValue = 0;
        unsigned int components = 1;  // floats per element for FLOATS
        std::vector<float> floats;
        UniformCallback callback;
        unsigned int textureUnit = 0;
        unsigned int textureId = 0;
        Texture2D* texture = nullptr;  // retained
    };

    GLProgramState() = default;
    // The stored value slot of an active uniform, or null for unknown names.
    UniformValue* slot(std::string_view name);
    void setFloats(std::string_view name, unsigned int components, size_t count, const float* values);
    void applyValue(UniformValue& value);

    GLProgram* _program = nullptr;  // retained
    std::map<std::string, UniformValue, std::less<>> _values;
    unsigned int _nextTextureUnit = 1;
    // Process-unique identity and a count of value changes, for GLProgram::holdsValuesOf.
    unsigned long long _id = 0;
    unsigned long long _version = 0;
};

}  // namespace fw
