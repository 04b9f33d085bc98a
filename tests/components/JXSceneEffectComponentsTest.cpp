// The scene-effect components: the post-effects switch finds no pass to act on in a screen built
// as the system builds it, the graphics settings set the texture cache's filtering from their
// model (the last one applied wins), and a particles component whose effect cannot be loaded has
// no system and ignores its signals.
#include "components/fixtures/JXComponentGraphScreen.h"

#include "JXAttributeBool.h"
#include "JXComponentFactory.h"
#include "JXComponentParticles.h"
#include "JXComponentPostEffects.h"
#include "JXComponentSceneGraphicsSettings.h"
#include "JXFboPostEffectsPass.h"
#include "JXForwardPass.h"
#include "JXModelComponentGraphicsSettings.h"
#include "JXModelComponentParticles.h"
#include "JXModelComponentPostEffects.h"
#include "gl/GLHeaders.h"
#include "gl/GLStateCache.h"
#include "render3d/fixtures/JXRender3DSupport.h"
#include "renderer/Image.h"
#include "renderer/TextureCache.h"

#include <deque>
#include <memory>
#include <vector>

namespace componenttest {
namespace {

using physicstest::set;

// Keeps a component made straight from its model, without an entity, alive for one scope and
// releases it at the end. A model that yields another type, or no component, leaves the pointer
// null, so tests check it before use. Don't copy one: each copy would release the same component
// again.
template <class Component>
struct ComponentRef {
    explicit ComponentRef(const std::shared_ptr<JXModelComponent>& model)
        : component(dynamic_cast<Component*>(createRuntimeComponent(model)))
    {
    }
    ~ComponentRef()
    {
        if (component) component->release();
    }
    Component* component;
};

// Asks GL itself for the filter instead of trusting a flag of the cache. The query reads whichever
// texture is bound, hence the bind first; afterwards the 2D binding is 0, not what it was before
// the call.
GLint magFilterOf(fw::Texture2D* texture)
{
    fw::GL::bindTexture2D(texture->getName());
    GLint filter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
    fw::GL::bindTexture2D(0);
    return filter;
}

using SceneEffectComponents = ComponentGraphScreen;

TEST_F(SceneEffectComponents, PostEffectsFindOnlyAPassOfTheirOwnType)
{
    JXForwardPass forward(static_cast<JXScreenScene3D*>(nullptr));
    JXFboPostEffectsPass first(static_cast<JXScreenScene3D*>(nullptr));
    JXFboPostEffectsPass second(static_cast<JXScreenScene3D*>(nullptr));
    // With no passes, or only a pass of another type, the search ends in null.
    EXPECT_EQ(JXComponentPostEffects::findPostEffectsPass({}), nullptr);
    EXPECT_EQ(JXComponentPostEffects::findPostEffectsPass({&forward}), nullptr);
    // The null entry must be stepped over, and of two matching passes the earlier one in the list
    // is returned.
    EXPECT_EQ(JXComponentPostEffects::findPostEffectsPass({&forward, nullptr, &first, &second}), &first);
}

TEST_F(SceneEffectComponents, PostEffectsWithoutAPassDoNothingAtStartOrOnSignals)
{
    auto model = add<JXModelComponentPostEffects>();
    ASSERT_TRUE(model->isEnabledAtStart());
    const render3dtest::RunningScreen running(screen);
    // Copied before build(), because the component starts there and a pass added at start has to
    // show up in the comparison.
    const std::deque<JXBaseRenderPass*> passes = screen->getRenderPasses();
    build();  // started here
    auto* component = runtime<JXComponentPostEffects>(model);
    ASSERT_NE(component, nullptr);
    component->onBoolSignal(nullptr, model->getAttribute("Enabled"), true);
    component->onBoolSignal(nullptr, model->getAttribute("Enabled"), false);
    EXPECT_EQ(screen->getRenderPasses(), passes);
    {
        // Within this block null is given as the running screen, so start and the signal must also
        // cope with having no screen to search.
        const render3dtest::RunningScreen none(nullptr);
        component->start();
        component->onBoolSignal(nullptr, model->getAttribute("Enabled"), true);
    }
    EXPECT_EQ(screen->getRenderPasses(), passes);
}

TEST_F(SceneEffectComponents, ImageFilteringSwitchesCachedTexturesAtOnceAndTheLastAppliedWins)
{
    fw::TextureCache* cache = fw::TextureCache::getInstance();
    const unsigned char pixels[4 * 4] = {};
    fw::Image image;
    // 2 x 2 pixels at 4 bytes each make the 16 bytes of the array.
    ASSERT_TRUE(image.initWithRawData(pixels, sizeof(pixels), 2, 2, 8));
    fw::Texture2D* texture = cache->addImage(&image, "filtering probe");
    ASSERT_NE(texture, nullptr);
    // The probe has to begin as linear, or finding it nearest further down would prove nothing.
    ASSERT_EQ(magFilterOf(texture), GL_LINEAR);

    auto first = JXModelComponentGraphicsSettings::create();
    // Stored before a component exists, so the switch to nearest below comes from creating the
    // component, not from a change signal.
    first->getAttribute<JXAttributeBool>("Image Filtering")->setValue(false);
    {
        ComponentRef<JXComponentSceneGraphicsSettings> a(first);
        ASSERT_NE(a.component, nullptr);
        EXPECT_FALSE(a.component->isImageFiltering());
        EXPECT_EQ(magFilterOf(texture), GL_NEAREST);

        // Only the model is touched here; the component has to notice the change and pass it on to
        // the cache and its existing texture.
        first->getAttribute<JXAttributeBool>("Image Filtering")->setValue(true);
        EXPECT_TRUE(cache->isAntialiasEnabled());
        EXPECT_EQ(magFilterOf(texture), GL_LINEAR);

        // Whichever component applies its model last wins.
        auto second = JXModelComponentGraphicsSettings::create();
        second->getAttribute<JXAttributeBool>("Image Filtering")->setValue(false);
        // Creating the second component applies its false over the true that the first has just
        // set.
        ComponentRef<JXComponentSceneGraphicsSettings> b(second);
        EXPECT_FALSE(cache->isAntialiasEnabled());
        set<JXAttributeBool>(second, "Image Filtering", true);
        EXPECT_TRUE(cache->isAntialiasEnabled());
        // The second model still holds true, yet false wins: the settings are not combined, the
        // latest write simply replaces the flag.
        set<JXAttributeBool>(first, "Image Filtering", false);
        EXPECT_FALSE(cache->isAntialiasEnabled());
        EXPECT_EQ(magFilterOf(texture), GL_NEAREST);
    }
    // Both gone: their models' changes reach nobody.
    cache->setAntialiasEnabled(true);
    first->getAttribute<JXAttributeBool>("Image Filtering")->setValue(false);
    EXPECT_TRUE(cache->isAntialiasEnabled());
    // The cache is a singleton that outlives this test, so the probe is taken out under its key,
    // with antialiasing left on.
    cache->removeTextureForKey("filtering probe");
}

TEST_F(SceneEffectComponents, ParticlesWithoutAnEffectFileHaveNoSystemAndIgnoreSignals)
{
    auto model = add<JXModelComponentParticles>();
    build();
    auto* component = runtime<JXComponentParticles>(model);
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->getParticleSystem(), nullptr);
    // Counted after the build, so a node that a later signal or frame hangs on the entity would
    // change the number.
    const auto children = entity->getChildrenCount();
    component->onBoolSignal(nullptr, model->getAttribute("Enabled"), false);
    component->onBoolSignal(nullptr, model->getAttribute("Enabled"), true);
    component->setActive(false);
    frames(2);
    EXPECT_EQ(component->getParticleSystem(), nullptr);
    EXPECT_EQ(entity->getChildrenCount(), children);
}

}  // namespace
}  // namespace componenttest
