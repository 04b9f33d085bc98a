#pragma once
// What the 3D model nodes and the material and ground programs need of the 3D screen that runs
// now: its current render pass, its shadow pass, its sun's and scene's light and fog values, and
// the values its programs share (fog colour, eye position, light matrix). Main thread only.
//
// Implemented by the 3D game screen (JXScreenScene3D, scene3d); the lookup of the running screen
// is installed by the first 3D screen built, since no screen can run before one exists.
#include <memory>

class JXBaseRenderPass;
class JXModelLightSun;
class JXModelScene;
class JXShadowmapPass;

namespace fw {
class SharedUniforms;
}  // namespace fw

class JXSceneRenderAccess {
public:
    virtual ~JXSceneRenderAccess() = default;

    // The pass whose render runs now; null between the sweeps.
    virtual JXBaseRenderPass* getCurrentPass() const = 0;
    // Null when the screen has no shadow pass.
    virtual JXShadowmapPass* getShadowPass() const = 0;
    // The sun's model; null when the screen has no sun.
    virtual std::shared_ptr<JXModelLightSun> getSunModel() const = 0;
    virtual const std::shared_ptr<JXModelScene>& getSceneModel() const = 0;
    // "fogColor" (the screen's clear colour), "eyePosition" (the main camera's place) and
    // "worldToLightViewportTexCoord" (the sun's shadow matrix), as of the pass being drawn; a value
    // whose camera or sun is gone keeps its last. Lives as long as the states that carry it.
    virtual fw::SharedUniforms* getSceneUniforms() const = 0;

    using Lookup = JXSceneRenderAccess* (*)();
    static void installLookup(Lookup lookup);
    // The 3D screen running now; null when none runs or no lookup is installed.
    static JXSceneRenderAccess* current();
};
