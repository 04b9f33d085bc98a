#pragma once
// A water mirror (kind 2048): a rectangle of the field above the mirror is drawn into an
// off-screen texture, which the mirror then shows upside down at its place through the water
// program tinted with the model's "Color". The game field drives the capture: in its own draw it
// draws the whole field once more for every mirror, between beginCapture and endCapture.
//
// The capture area is "Scale" x 100 points per axis, lying above the mirror along its rotation.
// The water program is the data folder's "/shaders/WaterReflection.fsh" over the framework's
// position-texture-colour vertex shader; the mirror sets its "u_shadeColor" uniform (the colour
// as fractions) once. Without the file the texture is drawn with the default program, untinted.
// Main thread only; needs the GL context from the first capture on.
#include "JXPObjectAsset.h"

namespace fw {
class RenderTexture;
}

class JXPObjectAssetMirror : public JXPObjectAsset {
public:
    static constexpr int kKind = 2048;

    explicit JXPObjectAssetMirror(std::shared_ptr<JXBaseModelObject> model);
    // Leaves the running field's mirrors, then releases the render texture.
    ~JXPObjectAssetMirror() override;

    // Prepared on the first call. False when the capture area is not at least one point per axis
    // and finite, or its render texture could not be made (one log line at preparation): the
    // field then draws nothing for this mirror.
    virtual bool canCapture();
    // Hides the mirror (it never reflects itself) and starts drawing into the texture, cleared to
    // transparent black, with the model-view moved so that the field's next draw lands in it.
    virtual void beginCapture();
    // Ends the drawing into the texture and shows the mirror again.
    virtual void endCapture();

    // The node's own visit, then, when visible and captured, the texture at the mirror's place
    // with its rotation, flipped upside down.
    void visit(fw::Renderer* renderer, const fw::Mat4& parentTransform, uint32_t parentFlags) override;
    // Nothing: the mirror neither moves nor changes.
    void update(float dt) override;

    fw::RenderTexture* getRenderTexture() const { return renderTexture; }
    // The location of "u_shadeColor" in the water program; -1 without one.
    int getShadeColorLocation() const { return shadeColorLocation; }
    bool isPrepared() const { return prepared; }

private:
    void prepare();
    // Reads the water program's fragment text and gives the program to the texture's sprite;
    // nothing when the file is missing, empty or does not build.
    void loadWaterProgram();

    fw::RenderTexture* renderTexture = nullptr;  // retained
    int shadeColorLocation = -1;
    bool prepared = false;
};
