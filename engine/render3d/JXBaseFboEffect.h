#pragma once
// One full-screen effect of the post-effects chain: it reads the ring's current target and draws
// into the ring's next ones. Switched on by its configuration, off by the pass.
#include <typeinfo>

class JXFboRenderTargets;

namespace fw {
class GLProgram;
class GLProgramState;
}  // namespace fw

class JXBaseFboEffect {
public:
    virtual ~JXBaseFboEffect() = default;
    // The hash of the effect's class: one value per class.
    virtual int typeId() const = 0;
    // Draws the effect through the ring; an empty ring draws nothing.
    virtual void apply(JXFboRenderTargets& targets) = 0;

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

protected:
    JXBaseFboEffect() = default;

    // A new state on the effect program of that kind (buildPostEffectShader), retained, its
    // program linked again, made current and its "texture" sampler bound to unit 0. Null (with a
    // log line) when no state can be made.
    static fw::GLProgramState* createProgramState(int kind);
    // Makes the state's program the current one and returns it; null for a null state.
    static fw::GLProgram* useProgramOf(fw::GLProgramState* state);

    template <class Effect>
    static int typeIdOf()
    {
        return static_cast<int>(typeid(Effect).hash_code());
    }

private:
    bool m_enabled = false;
};
