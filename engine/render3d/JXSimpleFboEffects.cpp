/*
 * Draws the ring's current target into its next one through the simple-effect program, with
 * kernel, grayscale and pixelation values passed as uniforms. configure copies those values from
 * the model and enables the effect; apply only reads the copies, so a change in the model shows
 * only after another configure.
 */
#include "JXSimpleFboEffects.h"

#include "JXFboRenderTargets.h"
#include "JXModelComponentSimpleEffects.h"
#include "gl/GLProgram.h"
#include "gl/GLProgramState.h"

namespace {

constexpr int kSimpleEffectKind = 0;

}  // namespace

JXSimpleFboEffects::JXSimpleFboEffects() : m_programState(createProgramState(kSimpleEffectKind)) {}

JXSimpleFboEffects::~JXSimpleFboEffects()
{
    if (m_programState) m_programState->release();
}

void JXSimpleFboEffects::configure(const std::shared_ptr<JXModelComponentSimpleEffects>& model)
{
    // An empty model leaves the stored values and the enabled switch as they were.
    if (!model) {
        return;
    }
    // "Kernel Effect" names no shader kernel type: type 0 whatever it holds.
    m_kernelEffectType = 0;
    m_kernelOffset = model->getKernelOffset();
    m_grayscaleState = model->isGrayscale();
    const fw::Vec2 amount = model->getPixelateAmount();
    m_pixelateAmount = fw::Size(amount.x, amount.y);
    setEnabled(true);
}

void JXSimpleFboEffects::apply(JXFboRenderTargets& targets)
{
    JXFboRenderTarget* source = targets.current();
    fw::GLProgram* program = useProgramOf(m_programState);
    // Tested before next() is called, so without a source or a program nothing is drawn and no
    // target is asked for.
    if (!source || !program) {
        return;
    }
    program->setUniformLocationWith1i(program->getUniformLocation("kernelEffectType"), m_kernelEffectType);
    program->setUniformLocationWith1i(program->getUniformLocation("grayscaleState"), m_grayscaleState ? 1 : 0);
    program->setUniformLocationWith1f(program->getUniformLocation("kernelOffset"), m_kernelOffset);
    program->setUniformLocationWith2f(program->getUniformLocation("pixelateAmount"), m_pixelateAmount.width,
                                      m_pixelateAmount.height);
    JXFboRenderTarget* target = targets.next();
    target->draw(m_programState, source->getTexture());
}
