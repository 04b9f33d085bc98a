#include "JXComponentKeyMove.h"

#include "JXCompound.h"
#include "JXModelComponentKeyMove.h"

#include <string>

namespace {

enum class Scheme { Wasd, Arrows };

struct KeyStep {
    int keyCode;  // framework code
    Scheme scheme;
    fw::Vec2 press;  // the release takes the same step back
};

constexpr KeyStep kKeySteps[] = {
    {124, Scheme::Wasd, fw::Vec2(-1.0f, 0.0f)},   // A
    {127, Scheme::Wasd, fw::Vec2(1.0f, 0.0f)},    // D
    {146, Scheme::Wasd, fw::Vec2(0.0f, -1.0f)},   // W
    {142, Scheme::Wasd, fw::Vec2(0.0f, 1.0f)},    // S
    {26, Scheme::Arrows, fw::Vec2(-1.0f, 0.0f)},  // left arrow
    {27, Scheme::Arrows, fw::Vec2(1.0f, 0.0f)},   // right arrow
    {28, Scheme::Arrows, fw::Vec2(0.0f, -1.0f)},  // up arrow
    {29, Scheme::Arrows, fw::Vec2(0.0f, 1.0f)},   // down arrow
};

}  // namespace

JXComponentKeyMove::JXComponentKeyMove()
{
    registerKeyListener(1);
}

JXComponentKeyMove::~JXComponentKeyMove() = default;

void JXComponentKeyMove::initWithModel(const std::shared_ptr<JXModel>& model)
{
    JXComponent::initWithModel(model);
    // The port table is filled only when the compound attaches the component: read the model.
    const auto keyMove = modelCast<JXModelComponentKeyMove>(model);
    const std::string keyType = keyMove ? keyMove->getKeyType() : std::string();
    if (keyType == "kAll") {
        wasdEnabled = true;
        arrowsEnabled = true;
    } else if (keyType == "kWASD") {
        wasdEnabled = true;
        arrowsEnabled = false;
    } else if (keyType == "kArrow") {
        wasdEnabled = false;
        arrowsEnabled = true;
    }
}

void JXComponentKeyMove::keyPressed(int keyCode, fw::Event*)
{
    // Nothing can be sent while the world is paused: the screen passes on the keys pressed and
    // let go meanwhile once it resumes.
    if (isScenePaused()) {
        return;
    }
    if (pressedKeys.insert(keyCode).second) {
        step(keyCode, 1.0f);
    }
}

void JXComponentKeyMove::keyReleased(int keyCode, fw::Event*)
{
    if (isScenePaused()) {
        return;
    }
    if (pressedKeys.erase(keyCode) != 0) {
        step(keyCode, -1.0f);
    }
}

void JXComponentKeyMove::step(int keyCode, float sign)
{
    for (const KeyStep& key : kKeySteps) {
        if (key.keyCode != keyCode) {
            continue;
        }
        if (!(key.scheme == Scheme::Wasd ? wasdEnabled : arrowsEnabled)) {
            return;
        }
        moveVector += key.press * sign;
        if (JXCompound* compound = getCompound()) {
            compound->emitSignalFloat(this, getAttribute("X"), moveVector.x);
            compound->emitSignalFloat(this, getAttribute("Y"), moveVector.y);
        }
        return;
    }
}
