// Every placed-object class of this folder through pack, unpack and clone: each attribute is given
// a value other than its default, and the class's own getters must read the same values back from
// the unpacked model and from copies. A getter whose member a constructor left unbound reads the
// default and shows up as a difference.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "JXAttributeAnimation.h"
#include "JXAttributeAsset.h"
#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeGradient.h"
#include "JXAttributeInt.h"
#include "JXAttributeObjectAsset.h"
#include "JXAttributePoint.h"
#include "JXAttributeSound.h"
#include "JXAttributeSprite.h"
#include "JXAttributeString.h"
#include "JXAttributeUInt.h"
#include "JXModelAnimation.h"
#include "JXModelAssetObstacle.h"
#include "JXModelObjectAccelerometer.h"
#include "JXModelObjectBackground.h"
#include "JXModelObjectButtonCharacterUnlock.h"
#include "JXModelObjectButtonControl.h"
#include "JXModelObjectButtonFacebook.h"
#include "JXModelObjectButtonPowerup.h"
#include "JXModelObjectButtonPurchase.h"
#include "JXModelObjectButtonRevokeConsent.h"
#include "JXModelObjectButtonSoundControl.h"
#include "JXModelObjectButtonSwitch.h"
#include "JXModelObjectCharacterSelector.h"
#include "JXModelObjectEventObserver.h"
#include "JXModelObjectFlag.h"
#include "JXModelObjectGatekeeper.h"
#include "JXModelObjectGroup.h"
#include "JXModelObjectInstance.h"
#include "JXModelObjectLoadingBar.h"
#include "JXModelObjectMirror.h"
#include "JXModelObjectParticles.h"
#include "JXModelObjectParticlesEmitter.h"
#include "JXModelObjectPath.h"
#include "JXModelObjectScreenJump.h"
#include "JXModelObjectSwipeControl.h"
#include "JXModelObjectTeleport.h"
#include "JXModelObjectTrail.h"
#include "JXAttributeColor.h"
#include "JXModelObjectLockButton.h"
#include "JXModelObjectLogic.h"
#include "JXModelSound.h"
#include "JXModelSpriteContainer.h"
#include "model/classes/objects/fixtures/JXObjectModelTest.h"

namespace {

// The getters of each level of the class tree, written into one text.
class Reading {
public:
    // Ends each value with a bar so that neighbours can't run together: 1 then 23 gives "1|23|",
    // while 12 then 3 gives "12|3|". Without it both would read "123", and two different models
    // could compare equal.
    template <class T>
    Reading& operator<<(const T& value)
    {
        out_ << value << '|';
        return *this;
    }
    // Splits a point into two fields, so (1.5, -2) becomes "1.5|-2|". Being a plain function, it
    // is preferred to the generic template for this type.
    Reading& operator<<(const fw::Vec2& value) { return *this << value.x << value.y; }
    Reading& operator<<(const fw::Color4F& value) { return *this << value.r << value.g << value.b << value.a; }
    // Writes a reference as the id of the model it points to, and 0 for a null one. This overload
    // is more specialised than the generic one and so wins for shared pointers, which would
    // otherwise print as addresses. Two readings therefore agree when they name the same id.
    template <class M>
    Reading& operator<<(const std::shared_ptr<M>& model)
    {
        return *this << (model ? model->getId() : 0);
    }
    std::string text() const { return out_.str(); }

private:
    // Keeps the default formatting: floats come out with six significant digits and bools as 0 or
    // 1. A difference smaller than that doesn't reach the text.
    std::ostringstream out_;
};

// First link of the reading chain: readImage() calls it before adding its own fields, and
// readButton() calls readImage(), so a text begins with the fields of the base classes.
void readObject(Reading& r, const JXModelObject& o)
{
    // Read at time 0 in state 0. fill() installs no curves, so the getters give the stored values
    // without an animation offset. The variance at the end covers the part of the position
    // attribute that getPosition() doesn't show.
    r << o.getName() << o.getPosition(0, 0) << o.getRotation(0, 0) << o.getScale(0, 0) << o.getOpacity(0, 0)
      << o.getZDepth() << o.isHidden() << o.getPositionVariance();
}

// Adds the image fields after the object's. It suits only classes derived from the image model;
// the background has an image as well, but its reader starts from readObject() and adds its own
// fields.
void readImage(Reading& r, const JXModelObjectImage& o)
{
    readObject(r, o);
    r << o.getImage() << o.getAutohide() << o.isStickToEdge() << o.isAdditiveBlending();
}

void readButton(Reading& r, const JXModelObjectButton& o)
{
    readImage(r, o);
    // The link port is a connection point, not a value, so its name is what gets compared. A null
    // port turns into the text "no port", and its loss then shows as a difference in the reading
    // instead of a crash.
    r << o.getImageSelected() << o.getAction() << o.getInterval() << o.isHideForInterval() << o.getBackTo()
      << o.getBackToWorld() << o.getClickSound() << o.getReleaseSound() << o.isBlockTouch() << o.getKeyboardKey()
      << o.isTouchEmulationActive(0, 0) << (o.getLinkPort() ? o.getLinkPort()->getName() : "no port");
}

// Turns a reader for one class into a function that takes any JXModel, so that the table can hold
// readers of different classes in one member type. T can't be deduced from a lambda argument,
// which is why each row names it.
template <class T>
std::function<std::string(const JXModel&)> reader(std::function<void(Reading&, const T&)> read)
{
    // The function is captured by value because the parameter is gone by the time the table calls
    // the lambda.
    return [read](const JXModel& model) {
        const T* typed = dynamic_cast<const T*>(&model);
        if (!typed) {
            // A model of another class gives a fixed text. If a factory made the wrong class, that
            // text would be the same before and after fill(), and the check against the defaults
            // in the test would stop there.
            return std::string("wrong class");
        }
        Reading r;
        read(r, *typed);
        return r.text();
    };
}

// The class name serves twice: as the key for the store's factory and as the trace text that tells
// which row failed.
struct ClassCase {
    const char* className;
    std::function<std::string(const JXModel&)> read;
};

// A row may use the reader of a base class, because the cast accepts derived models:
// JXModelObjectButtonControl is read with readButton, for example. Such a row compares only what
// the base reader lists. When a class gains a getter of its own, it needs a reader of its own
// here, or a value lost in packing or copying goes unnoticed.
const ClassCase kClasses[] = {
    {"JXModelObject", reader<JXModelObject>(readObject)},
    {"JXModelObjectImage", reader<JXModelObjectImage>(readImage)},
    {"JXModelObjectBackground", reader<JXModelObjectBackground>([](Reading& r, const JXModelObjectBackground& o) {
         readObject(r, o);
         // The display model is read beside the image, so a copy has to give the right model
         // through both getters.
         r << o.getImage() << o.getSpeed() << o.getTilingOffset() << o.isFixedRotation() << o.getDisplayModel();
     })},
    {"JXModelObjectButton", reader<JXModelObjectButton>(readButton)},
    {"JXModelObjectButtonControl", reader<JXModelObjectButton>(readButton)},
    {"JXModelObjectButtonRevokeConsent", reader<JXModelObjectButton>(readButton)},
    {"JXModelObjectButtonSwitch", reader<JXModelObjectButton>(readButton)},
    {"JXModelObjectButtonSoundControl", reader<JXModelObjectButton>(readButton)},
    {"JXModelObjectButtonUrl", reader<JXModelObjectButtonUrl>([](Reading& r, const JXModelObjectButtonUrl& o) {
         readButton(r, o);
         r << o.getUrl();
     })},
    {"JXModelObjectButtonFacebook",
     reader<JXModelObjectButtonFacebook>([](Reading& r, const JXModelObjectButtonFacebook& o) {
         readButton(r, o);
         r << o.getUrl() << o.getFacebookId();
     })},
    {"JXModelObjectButtonCharacterUnlock",
     reader<JXModelObjectButtonCharacterUnlock>([](Reading& r, const JXModelObjectButtonCharacterUnlock& o) {
         readButton(r, o);
         r << o.getCharacter() << o.isShowWhenSelected();
     })},
    {"JXModelObjectButtonPowerup",
     reader<JXModelObjectButtonPowerup>([](Reading& r, const JXModelObjectButtonPowerup& o) {
         readButton(r, o);
         r << o.getPowerupSelection() << o.isForceActionOnPress() << o.getLayering() << o.getVisibilityThreshold()
           << o.getLabelOffset() << o.getLabelScale() << o.getLabelVerticalSpacing() << o.isUnlimitedUse()
           << o.getMaxRefill() << o.getRefillTimeout() << o.isRefillAtStart();
     })},
    {"JXModelObjectButtonPurchase",
     reader<JXModelObjectButtonPurchase>([](Reading& r, const JXModelObjectButtonPurchase& o) {
         readButton(r, o);
         r << o.getPowerupSelection() << o.getType() << o.getVisibilityThreshold() << o.isBuyAndUse()
           << o.getQuantity() << o.getPurchaseCompleteSound() << o.getPurchaseMethod() << o.getPrice()
           << o.getOneTimePurchase() << o.getStoreIdentifier();
     })},
    {"JXModelObjectLockButton", reader<JXModelObjectLockButton>([](Reading& r, const JXModelObjectLockButton& o) {
         readButton(r, o);
         r << o.getLockedImage() << o.getLockedImageSelected() << o.getUnlock() << o.getPrice()
           << o.getStoreIdentifier() << o.getDestination() << o.getWorld() << o.getSceneId() << o.isAutoFollow()
           << o.isAutoLock();
     })},
    {"JXModelObjectAsset", reader<JXModelObjectAsset>([](Reading& r, const JXModelObjectAsset& o) {
         readObject(r, o);
         r << o.getAsset();
     })},
    {"JXModelObjectLogic", reader<JXModelObjectLogic>([](Reading& r, const JXModelObjectLogic& o) {
         readObject(r, o);
         // The collision shape adds only whether it exists, so a copy holding another shape object
         // still reads the same.
         r << o.getAsset() << o.getPositionModifier() << o.getRotationModifier() << o.getScaleModifier()
           << o.getLinearVelocityModifier() << o.getAngularVelocityModifier() << o.getAffectedAssetId()
           << o.getAffectOperation() << o.hasPositionModifierX() << o.hasPositionModifierY()
           << o.hasRotationModifier() << o.hasScaleModifierX() << o.hasScaleModifierY()
           << o.hasLinearVelocityModifierX() << o.hasLinearVelocityModifierY() << o.hasAngularVelocityModifier()
           << (o.getCollisionShape() != nullptr);
     })},
    {"JXModelObjectManipulator", reader<JXModelObjectManipulator>([](Reading& r, const JXModelObjectManipulator& o) {
         readObject(r, o);
         r << o.getSensitivity() << o.getControlStyle();
     })},
    {"JXModelObjectAccelerometer",
     reader<JXModelObjectAccelerometer>([](Reading& r, const JXModelObjectAccelerometer& o) {
         readObject(r, o);
         r << o.getSensitivity() << o.getControlStyle() << o.getControlType() << o.getActiveAxes();
     })},
    {"JXModelObjectCharacterSelector",
     reader<JXModelObjectCharacterSelector>([](Reading& r, const JXModelObjectCharacterSelector& o) {
         readObject(r, o);
         // Copies of an animation reference own a copy of the animation: only its presence is compared.
         r << o.isLabelVisible() << o.getLabelVerticalSpacing() << o.getLabelName() << o.getLabelFontId()
           << (o.getUnlockButton() != nullptr) << o.getUnlockYes() << o.getUnlockNo()
           << (o.getUnlockSuggestion() != nullptr) << o.getSpread();
     })},
    {"JXModelObjectEventObserver",
     reader<JXModelObjectEventObserver>([](Reading& r, const JXModelObjectEventObserver& o) {
         readObject(r, o);
         // The port is compared by name, with a text for null, in the same way as the button's
         // link port.
         r << o.getEventType() << o.getLimitNumber() << o.getPlaysBeforeRedirect() << o.getTime() << o.getFunction()
           << o.isPauseCurrentWorld() << (o.getEventPort() ? o.getEventPort()->getName() : "no port");
     })},
    {"JXModelObjectFlag", reader<JXModelObjectFlag>([](Reading& r, const JXModelObjectFlag& o) {
         readObject(r, o);
         r << o.getAsset() << o.getTexture() << o.getStartWidth() << o.getEndWidth() << o.getSpeed() << o.getLength()
           << o.getWaveHeight() << o.getWaveLength();
     })},
    {"JXModelObjectGatekeeper", reader<JXModelObjectGatekeeper>([](Reading& r, const JXModelObjectGatekeeper& o) {
         readObject(r, o);
         r << o.getAsset() << o.getPassedAmount();
     })},
    {"JXModelObjectGroup", reader<JXModelObjectGroup>([](Reading& r, const JXModelObjectGroup& o) {
         readObject(r, o);
         r << o.isAutoDepthSorting() << o.getSortDirection() << o.getSortOrder();
     })},
    {"JXModelObjectInstance", reader<JXModelObjectInstance>([](Reading& r, const JXModelObjectInstance& o) {
         readObject(r, o);
         r << o.getReference();
     })},
    {"JXModelObjectLoadingBar", reader<JXModelObject>(readObject)},
    {"JXModelObjectSwipeControl", reader<JXModelObject>(readObject)},
    {"JXModelObjectMirror", reader<JXModelObjectMirror>([](Reading& r, const JXModelObjectMirror& o) {
         readObject(r, o);
         r << o.getAsset() << o.getColor();
     })},
    {"JXModelObjectParticles", reader<JXModelObjectParticles>([](Reading& r, const JXModelObjectParticles& o) {
         readObject(r, o);
         // Only the presence of the "Emitters" attribute is compared; what it holds doesn't enter
         // the text.
         r << o.getAsset() << (o.getAttribute("Emitters") != nullptr);
     })},
    {"JXModelObjectParticlesEmitter",
     reader<JXModelObjectParticlesEmitter>([](Reading& r, const JXModelObjectParticlesEmitter& o) {
         readObject(r, o);
         // The colour getters take a position along a gradient, so they are sampled at both ends.
         // fill() sets a stop at 0, which the first sample picks up, while the sample at 1 checks
         // that the far end comes through as well.
         r << o.getAsset() << o.getTexture() << o.getTotalParticles() << o.getEmissionRate() << o.isBlendAdditive()
           << o.getStartSize() << o.getStartSizeVariance() << o.getEndSize() << o.getEndSizeVariance()
           << o.getStartSpin() << o.getStartSpinVariance() << o.getEndSpin() << o.getEndSpinVariance()
           << o.getGravity() << o.getRadialAcceleration() << o.getRadialAccelerationVariance() << o.getSpeed()
           << o.getSpeedVariance() << o.getAngle() << o.getAngleVariance() << o.getLife() << o.getLifeVariance()
           << o.getColor(0.0f) << o.getColor(1.0f) << o.getColorVariation(0.0f) << o.getColorVariation(1.0f)
           << o.getPositionType();
     })},
    {"JXModelObjectPath", reader<JXModelObjectPath>([](Reading& r, const JXModelObjectPath& o) {
         readObject(r, o);
         // The number of points goes in before the points, so a lost or added one changes the text
         // at this field already. The test gives the path its points through setPoints(),
         // separately from the attribute values of fill().
         r << o.getAsset() << o.getSearchRadius() << o.getSpeed() << o.getAttractionForce() << o.isKeepVelocity()
           << o.isImageDirection() << o.getPlayMode() << o.getAffectedAsset() << o.getObjectAssetId()
           << o.getImageTransition() << o.getPoints().size();
         for (const fw::Vec2& point : o.getPoints()) {
             r << point;
         }
     })},
    {"JXModelObjectScreenJump", reader<JXModelObjectScreenJump>([](Reading& r, const JXModelObjectScreenJump& o) {
         readObject(r, o);
         r << o.getAsset() << o.getFunction() << o.isPauseCurrentWorld();
     })},
    {"JXModelObjectTeleport", reader<JXModelObjectTeleport>([](Reading& r, const JXModelObjectTeleport& o) {
         readObject(r, o);
         r << o.getAsset() << o.getGroupId() << o.isDeleteInputObject() << o.isSingleUse() << o.isExitOnly()
           << o.getSearchRadius();
     })},
    {"JXModelObjectTrail", reader<JXModelObjectTrail>([](Reading& r, const JXModelObjectTrail& o) {
         readObject(r, o);
         r << o.getAsset() << o.getTexture() << o.getStartWidth() << o.getEndWidth() << o.getSpeed() << o.getLength()
           << o.getWaveHeight() << o.getWaveLength();
     })},
};

// Supplies the values for the round trip. It builds on the shared object fixture and adds only
// what this test needs: filling a model of whatever class, and registering the models it refers
// to.
class ObjectModelRoundTrip : public JXObjectModelTest {
protected:
    // Gives every attribute but "Name" a value of its own: numbers from its position, texts that
    // begin with a number (they are read as ids), and a new registered model per reference.
    void fill(JXModel& model)
    {
        int index = 1;
        for (JXBaseAttribute* attribute : model.getAttributes()) {
            // number is the attribute's position plus a half, and index has already moved on to
            // the position plus one when the branches use it. The second attribute thus gets 2.5
            // as a float, 9 as an integer, 15 as an unsigned value and a text starting with 21.
            // The counter also advances for "Name", so skipping that one doesn't shift the others.
            const float number = static_cast<float>(index++) + 0.5f;
            if (attribute->getName() == "Name") {
                continue;
            }
            // The casts are tried in turn and the first match wins, so an attribute class derived
            // from another one in this chain must be tested before its base. A type without a
            // branch keeps its default, and its getter is then compared at that default only; a
            // new attribute type needs a branch here.
            if (auto* value = dynamic_cast<JXAttributeFloat*>(attribute)) {
                // Stays within the attribute's upper limit. With a maximum of 1, as "Touch
                // Emulation" has, 2.5 becomes 1, whereas an attribute whose limit is higher takes
                // the number itself.
                value->setValue(value->getMax() < number ? value->getMax() : number);
                // The variable part differs from the value, so the two can't be mixed up
                // unnoticed: 2.5 goes with 0.625.
                value->setVariableValue(number / 4.0f);
                value->setEmpty(false);
            } else if (auto* flag = dynamic_cast<JXAttributeBool*>(attribute)) {
                // Flipping, rather than setting true, also changes flags that start out true, such
                // as "Block Touch".
                flag->setValue(!flag->getValue());
            } else if (auto* integer = dynamic_cast<JXAttributeInt*>(attribute)) {
                integer->setValue(index * 3);
            } else if (auto* whole = dynamic_cast<JXAttributeUInt*>(attribute)) {
                whole->setValue(static_cast<std::uint32_t>(index * 5));
            } else if (auto* point = dynamic_cast<JXAttributePoint*>(attribute)) {
                // The second coordinate is the first one negated, and the variance is uneven too,
                // so swapped axes show in the text.
                point->setValue(fw::Vec2(number, -number));
                setVariance(*point, fw::Vec2(1.0f, 2.0f));
                point->setEmpty(false);
            } else if (auto* text = dynamic_cast<JXAttributeString*>(attribute)) {
                // Getters that give an id read the number at the front, and the attribute's name
                // behind it tells the texts apart for those that give the whole string. The fourth
                // attribute gets 35 followed by its name.
                text->setValue(std::to_string(index * 7) + " " + attribute->getName());
            } else if (auto* sprite = dynamic_cast<JXAttributeSprite*>(attribute)) {
                sprite->setValue(registered(JXModelSpriteContainer::create()));
            } else if (auto* sound = dynamic_cast<JXAttributeSound*>(attribute)) {
                sound->setValue(registered(JXModelSound::create()));
            } else if (auto* asset = dynamic_cast<JXAttributeAsset*>(attribute)) {
                asset->setValue(registered(JXModelAssetObstacle::create()));
            } else if (auto* animation = dynamic_cast<JXAttributeAnimation*>(attribute)) {
                animation->setValue(registered(JXModelAnimation::create()));
            } else if (auto* object = dynamic_cast<JXAttributeObjectAsset*>(attribute)) {
                object->setValue(registered(JXModelObjectAsset::create()));
            } else if (auto* colour = dynamic_cast<JXAttributeColor*>(attribute)) {
                // Four different channels, so two that change places alter the text: the eighth
                // attribute would get 8.5, 9.5, 10.5 and 11.5.
                colour->setValue(fw::Color4F(number, number + 1.0f, number + 2.0f, number + 3.0f));
            } else if (auto* gradient = dynamic_cast<JXAttributeGradient*>(attribute)) {
                // The position goes into the blue channel, divided by 100. It stays below 1 for
                // the first 99 attributes and tells two gradients of one model apart.
                gradient->setStop(0.0f, fw::Color4F(0.5f, 0.25f, number / 100.0f, 1.0f));
            }
        }
    }

    // Adds the model to the store before it is referred to, so that it can be found there by id
    // when the connections are unpacked. It hands the same pointer back, so the call fits inside a
    // setter's argument.
    template <class M>
    std::shared_ptr<M> registered(std::shared_ptr<M> model)
    {
        store()->addModel(model);
        return model;
    }

    static JXModelController* store() { return JXModelController::getInstance(); }
};

}  // namespace

TEST_F(ObjectModelRoundTrip, PackUnpackAndCloneKeepEveryMember)
{
    for (const ClassCase& c : kClasses) {
        SCOPED_TRACE(c.className);
        // Going through the store by name also checks that the class is registered. The model, the
        // loaded one and the defaults come from this one factory.
        const JXModelController::Factory factory = store()->getFactory(c.className);
        ASSERT_TRUE(factory);
        std::shared_ptr<JXModel> source = factory();
        // Read before anything is set, as the text that the filled model must differ from.
        const std::string defaults = c.read(*source);
        // The keys are taken from a model of this class, so the call belongs inside the loop,
        // ahead of the first packed().
        installKeys({source.get()});
        fill(*source);
        // Among the rows only the path takes this branch. The call must come before the expected
        // text is read, since the reader lists the points.
        if (auto path = modelCast<JXModelObjectPath>(source)) {
            path->setPoints({{1.5f, -2.0f}, {30.0f, 40.25f}});
        }
        const std::string expected = c.read(*source);
        // Without this check, a class whose values fill() didn't change would pass even if packing
        // lost everything. It looks at the whole text, so one changed field is enough to satisfy
        // it.
        ASSERT_NE(expected, defaults) << "the values must differ from the defaults";

        // A fresh model with default values, so whatever differs from the defaults below must have
        // come from the packed data.
        std::shared_ptr<JXModel> loaded = factory();
        loaded->unpack(packed(*source));
        // Unpacking has two passes, each with its own packed form: the plain one goes to unpack(),
        // and the one made with true goes to unpackConnections().
        loaded->unpackConnections(packed(*source, true));
        EXPECT_EQ(c.read(*loaded), expected) << "unpacked";

        // The unpacked model is cloned as well as the built one, because unpacking could leave it
        // in a state that reads correctly but doesn't copy correctly.
        for (const auto& original : {source, loaded}) {
            const std::shared_ptr<JXModel> copy = original->clone(true, false);
            ASSERT_TRUE(copy);
            EXPECT_EQ(copy->typeId(), source->typeId());
            EXPECT_EQ(c.read(*copy), expected) << "copy";
            // Cloning the copy shows that the copy's own attributes hold the values, not just its
            // getters. The first copy is made with true and this one with false, so both settings
            // of the first argument are exercised.
            EXPECT_EQ(c.read(*copy->clone(false, false)), expected) << "copy of a copy";
        }
    }
}
