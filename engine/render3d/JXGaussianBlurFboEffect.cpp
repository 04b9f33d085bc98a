/*
 * Blurs the ring's current target by repeated pairs of draws, one horizontal and one vertical,
 * each reading what the draw before it produced. configure stores the model's values, and apply
 * writes the kernel and offsets once, then flips only the direction uniform between draws. The
 * last target drawn into stays the ring's current one, ready for the next effect.
 */
#include "JXGaussianBlurFboEffect.h"

#include "JXFboRenderTargets.h"
#include "JXModelComponentGaussianBlurEffect.h"
#include "gl/GLProgram.h"
#include "gl/GLProgramState.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kGaussianBlurKind = 1;
// -1 / (2 sigma^2) for sigma = 1/3, and sigma itself, as single-precision values.
constexpr float kExponentFactor = -4.4999995f;
constexpr float kSigma = 0.33333334f;
// 2 pi as a float.
constexpr double kTwoPi = 6.2831854820251465;

unsigned heldBlurSize(unsigned blurSize) { return std::clamp(blurSize, 1u, JXGaussianBlurFboEffect::kMaxBlurSize); }

}  // namespace

JXGaussianBlurFboEffect::JXGaussianBlurFboEffect() : m_programState(createProgramState(kGaussianBlurKind)) {}

JXGaussianBlurFboEffect::~JXGaussianBlurFboEffect()
{
    if (m_programState) m_programState->release();
}

void JXGaussianBlurFboEffect::configure(const std::shared_ptr<JXModelComponentGaussianBlurEffect>& model)
{
    if (!model) {
        return;
    }
    // A count of 0 still leaves the effect switched on, but apply then returns before it touches
    // the ring.
    m_passes = model->getPassesCount();
    m_blurSize = heldBlurSize(model->getBlurSize());
    m_horizontalOffset = model->getHorizontalOffset();
    m_verticalOffset = model->getVerticalOffset();
    setEnabled(true);
}

std::vector<float> JXGaussianBlurFboEffect::computeWeights(unsigned blurSize)
{
    const unsigned n = heldBlurSize(blurSize);
    std::vector<float> weights(n, 0.0f);
    weights[0] = 1.0f;
    // A single weight needs no curve, and the step below would divide by zero.
    if (n == 1) {
        return weights;
    }
    const float step = 1.0f / static_cast<float>(n - 1);
    const float root = static_cast<float>(std::sqrt(static_cast<float>(kTwoPi)));
    // For 5 weights the step is 0.25 and the norm about 0.239. The weights at 0.25, 0.5, 0.75 and
    // 1 come to about 0.181, 0.078, 0.019 and 0.003, which leaves about 0.440 for the centre.
    const float norm = 1.0f / (root * kSigma * static_cast<float>(n));
    for (unsigned i = 1; i < n; ++i) {
        const float x = static_cast<float>(i) * step;
        weights[i] = static_cast<float>(std::exp(static_cast<double>(x * x * kExponentFactor))) * norm;
        // Each outer weight counts on both sides of the centre, so it is taken off twice.
        weights[0] -= 2.0f * weights[i];
    }
    return weights;
}

// Needs a program state, since the program is used unchecked; apply returns early when there is
// none.
void JXGaussianBlurFboEffect::setUniforms(const JXFboRenderTarget& source)
{
    fw::GLProgram* program = useProgramOf(m_programState);
    const std::vector<float> weights = computeWeights(m_blurSize);
    // The size of one source pixel in texture coordinates. It is written once per apply, so it
    // fits the later draws as long as the ring's targets share one size.
    program->setUniformLocationWith2f(program->getUniformLocation("pixelSize"),
                                      1.0f / static_cast<float>(source.getWidth()),
                                      1.0f / static_cast<float>(source.getHeight()));
    program->setUniformLocationWith1fv(program->getUniformLocation("weights"), weights.data(),
                                       static_cast<unsigned>(weights.size()));
    // Despite its name, this uniform receives the number of weights; m_passes only drives the loop
    // in apply.
    program->setUniformLocationWith1i(program->getUniformLocation("passesCount"), static_cast<int>(weights.size()));
    program->setUniformLocationWith2f(program->getUniformLocation("horizontalOffset"), m_horizontalOffset.x,
                                      m_horizontalOffset.y);
    program->setUniformLocationWith2f(program->getUniformLocation("verticalOffset"), m_verticalOffset.x,
                                      m_verticalOffset.y);
}

void JXGaussianBlurFboEffect::apply(JXFboRenderTargets& targets)
{
    JXFboRenderTarget* source = targets.current();
    if (m_passes == 0 || !source || !m_programState) {
        return;
    }
    setUniforms(*source);
    fw::GLProgram* program = m_programState->getGLProgram();
    const int horizontal = program->getUniformLocation("horizontal");
    for (unsigned pass = 0; pass < m_passes; ++pass) {
        program->use();
        program->setUniformLocationWith1i(horizontal, 1);
        JXFboRenderTarget* first = targets.next();
        first->draw(m_programState, source->getTexture());
        // Uniforms are written to the current program, so it is made current again after the draw.
        program->use();
        program->setUniformLocationWith1i(horizontal, 0);
        JXFboRenderTarget* second = targets.next();
        second->draw(m_programState, first->getTexture());
        // The vertical result feeds the next pass. The default 5 passes make 10 draws and move the
        // ring on 10 places.
        source = second;
    }
}
