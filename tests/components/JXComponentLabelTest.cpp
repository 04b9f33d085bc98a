// The label component: alignment and anchors, colour, flat placement and the wrappers of 3D
// mode, the script operations, the glyphs' global depth, data without font or entity, and the
// text drawn offscreen at its place.
#include "components/fixtures/JXMeshEntitySupport.h"

#include "JXAttributeInt.h"
#include "JXAttributeString.h"
#include "JXComponentLabel.h"
#include "JXModelComponentLabel.h"
#include "JXModelController.h"
#include "JXModelFont.h"
#include "JXEntityCameraCc.h"
#include "3d/BillBoard.h"
#include "app/Director.h"
#include "label/Label.h"
#include "platform/fixtures/GLTestSupport.h"
#include "scene/Camera.h"

#include <filesystem>
#include <limits>

namespace {

using meshtest::setAttribute;

// The depth getDepth reports for a flat label and for a component that has no label. With a
// wrapper node the depth is that node's z instead.
constexpr float kLargestLabel = std::numeric_limits<float>::max();

// Fixture for labels on an asset entity. A test fills a model through labelModel, which adds it to
// the asset, then builds an entity from the asset and picks the component out with labelOf. The
// font has to be in the model store by then, because a label model names its font by id.
class LabelComponentTest : public meshtest::MeshEntityTest {
protected:
    void SetUp() override
    {
        meshtest::MeshEntityTest::SetUp();
        // A skip in the base SetUp does not leave this function by itself, so the check keeps the
        // font files from being written for a test that won't run.
        if (IsSkipped()) return;
        font = blockFont(5);
    }
    void TearDown() override
    {
        // The scene graph goes first, while the font models are still in the store. After a
        // skipped SetUp this still runs, and the loop over the fonts then has nothing to do.
        closeRoot();
        // The model controller is one instance shared by the tests of the process, so a font left
        // in it would be found under id 5 or 6 by a later test.
        for (const auto& model : fonts) JXModelController::getInstance()->removeModel(model);
        meshtest::MeshEntityTest::TearDown();
    }
    // A font model of that id in the store whose every printable character is a solid 6 x 10
    // block advancing 8 on a line 16 high.
    std::shared_ptr<JXModelFont> blockFont(int id)
    {
        std::filesystem::create_directories(files.dir.file("data/fonts"));
        EXPECT_TRUE(fwtest::writePng(files.dir.file("data/fonts/block.png"), 8, 12,
                                     [](int, int) { return fw::Color4B(255, 255, 255, 255); }));
        // The page is 8 x 12 pixels, the size of the image written above. The glyph rectangle
        // starts at 1,1 and measures 6 x 10, which leaves a border of one pixel on each side (1 +
        // 6 + 1 = 8, 1 + 10 + 1 = 12).
        std::string fnt = "info face=\"Block\" size=16\ncommon lineHeight=16 base=12 scaleW=8 scaleH=12 pages=1\n"
                          "page id=0 file=\"block.png\"\n";
        // Codes 33 to 126 get a glyph. The space, 32, has none, so test texts should do without
        // it.
        for (int c = 33; c < 127; ++c) {
            fnt += "char id=" + std::to_string(c) + " x=1 y=1 width=6 height=10 xoffset=1 yoffset=2 xadvance=8 page=0\n";
        }
        // The id is part of the file name, so two fonts have different paths although they share
        // one image. The setFont checks compare these paths.
        files.write("data/fonts/JXModelFont_ID" + std::to_string(id) + ".fnt", fnt);
        auto model = JXModelFont::create();
        model->setId(id);
        JXModelController::getInstance()->addModel(model);
        fonts.push_back(model);
        return model;
    }
    // Makes an enabled label model with the fixture's font and adds it to the asset. "3D Mode"
    // keeps its default, which gives a wrapped label; a flat one has to switch it off. Attributes
    // a test wants in the built label must be set before makeEntity.
    std::shared_ptr<JXModelComponentLabel> labelModel(const std::string& text = "AB")
    {
        auto model = JXModelComponentLabel::create();
        setAttribute<JXAttributeBool>(model, "Enabled", true);
        setAttribute<JXAttributeString>(model, "Text", text);
        setAttribute<JXAttributeStringList>(model, "Font", std::to_string(font->getId()));
        asset->addChild(model);
        return model;
    }
    // Gives null if the entity has no component for the model or if that component is of another
    // type.
    JXComponentLabel* labelOf(JXEntityAssetCc* entity, const std::shared_ptr<JXModelComponentLabel>& model)
    {
        return dynamic_cast<JXComponentLabel*>(entity->getComponentByModel(model.get()));
    }

    // The font with id 5, which labelModel gives to its labels.
    std::shared_ptr<JXModelFont> font;
    // The fonts blockFont has registered, kept so that TearDown can take them out of the store
    // again.
    std::vector<std::shared_ptr<JXModelFont>> fonts;
};

// Model units become points by a factor of 50. The box of 4 x 1 units is therefore 200 x 50
// points, and alignText shifts the label by half of it towards the aligned side: left gives -100
// on x, top gives +25 on y, and a centred axis stays where it is.
TEST_F(LabelComponentTest, AlignmentSetsAnchorsAndAlignTextMovesByTheBox)
{
    struct Case {
        const char* horizontal;
        const char* vertical;
        fw::Vec2 anchor;
        fw::TextHAlignment textH;
        fw::TextVAlignment textV;
        fw::Vec2 moved;  // by alignText (4, 1), points
        fw::Label::Overflow overflow;
    } cases[] = {
        {"kCCTextAlignmentLeft", "kCCTextAlignmentTop", fw::Vec2(0.0f, 1.0f), fw::TextHAlignment::LEFT,
         fw::TextVAlignment::TOP, fw::Vec2(-100.0f, 25.0f), fw::Label::Overflow::CLAMP},
        {"kCCTextAlignmentRight", "kCCTextAlignmentBottom", fw::Vec2(1.0f, 0.0f), fw::TextHAlignment::RIGHT,
         fw::TextVAlignment::BOTTOM, fw::Vec2(100.0f, -25.0f), fw::Label::Overflow::NONE},
        {"kCCTextAlignmentCenter", "kMiddle", fw::Vec2(0.5f, 0.5f), fw::TextHAlignment::CENTER,
         fw::TextVAlignment::CENTER, fw::Vec2(0.0f, 0.0f), fw::Label::Overflow::NONE},
    };
    openScreen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.horizontal);
        auto model = labelModel();
        setAttribute<JXAttributeStringList>(model, "Horizontal Alignment", std::string(c.horizontal));
        setAttribute<JXAttributeStringList>(model, "Vertical Alignment", std::string(c.vertical));
        setAttribute<JXAttributeVector3D>(model, "Position", fw::Vec3(1.0f, 2.0f, 0.0f));
        JXComponentLabel* component = labelOf(makeEntity(), model);
        // The entity is already built. Without this the asset would still hold this label when the
        // next case makes its entity.
        asset->removeChild(model);
        ASSERT_NE(component, nullptr);
        fw::Label* label = component->getLabel();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getAnchorPoint(), c.anchor);
        EXPECT_EQ(label->getHorizontalAlignment(), c.textH);
        EXPECT_EQ(label->getVerticalAlignment(), c.textV);

        component->alignText(4.0f, 1.0f);
        // The position 1,2 of the model is 50,100 in points, and the shift of the case is added to
        // it. For left and top that gives -50,125.
        EXPECT_EQ(label->getPosition(), fw::Vec2(50.0f, 100.0f) + c.moved);
        EXPECT_EQ(label->getOverflow(), c.overflow);
        EXPECT_EQ(label->getDimensions().width, 200.0f);
        EXPECT_EQ(label->getDimensions().height, 50.0f);
    }
}

TEST_F(LabelComponentTest, FlatLabelTakesTextColourTransformAndDepthOrder)
{
    openScreen();
    auto model = labelModel("Hi");
    // The channels lose their fraction rather than being rounded: 255.9 becomes 255 and 128.4
    // becomes 128. The alpha of 10 is not taken over, and the opacity stays 255.
    setAttribute<JXAttributeColor>(model, "Color", fw::Color4F(255.9f, 128.4f, 0.0f, 10.0f));
    setAttribute<JXAttributeBool>(model, "3D Mode", false);
    setAttribute<JXAttributeStringList>(model, "Billboard Mode", std::string("kPoint"));  // not in 3D mode
    setAttribute<JXAttributeInt>(model, "Depth Order", 7);
    setAttribute<JXAttributeVector3D>(model, "Position", fw::Vec3(1.0f, 2.0f, 3.0f));
    setAttribute<JXAttributeVector3D>(model, "Scale", fw::Vec3(2.0f, 3.0f, 4.0f));
    JXEntityAssetCc* entity = makeEntity();
    JXComponentLabel* component = labelOf(entity, model);
    fw::Label* label = component->getLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Hi");
    EXPECT_EQ(label->getColor(), fw::Color3B(255, 128, 0));
    EXPECT_EQ(label->getOpacity(), 255);
    // A flat label hangs directly on the entity with no container between them, so its own z order
    // and visibility are the ones that count.
    EXPECT_EQ(label->getParent(), entity);
    EXPECT_EQ(component->getContainer(), nullptr);
    EXPECT_EQ(label->getLocalZOrder(), 7);
    EXPECT_EQ(label->getCameraMask(), entity->getCameraMask());
    EXPECT_EQ(label->getPosition3D(), fw::Vec3(50.0f, 100.0f, 150.0f));
    EXPECT_FLOAT_EQ(label->getScaleY(), 3.0f);
    EXPECT_EQ(component->getDepth(), kLargestLabel);
    EXPECT_TRUE(label->isVisible());

    component->onBoolSignal(nullptr, model->getAttribute("Enabled"), false);
    EXPECT_FALSE(label->isVisible());
    // The label is still hidden here, so a signal that was wrongly taken as "Enabled" would show
    // up as a visible label.
    component->onBoolSignal(nullptr, model->getAttribute("3D Mode"), true);  // not an input
    EXPECT_FALSE(label->isVisible());
    component->setActive(true);
    EXPECT_TRUE(label->isVisible());

    // Script operations.
    component->setPosition(fw::Vec2(4.0f, 5.0f));
    // A two-dimensional position replaces x and y, 4 and 5 units becoming 200 and 250 points, and
    // leaves z at the 150 points that came from the model.
    EXPECT_EQ(label->getPosition3D(), fw::Vec3(200.0f, 250.0f, 150.0f));
    component->setText("ABC");
    EXPECT_EQ(label->getString(), "ABC");
    EXPECT_EQ(label->getGlyphCount(), 3u);
    component->setGlobalDepth(4.5f);
    // The depth has to arrive at the glyph nodes below the label, so they are checked one by one.
    for (fw::Node* glyph : label->getChildren()) EXPECT_FLOAT_EQ(glyph->getGlobalZOrder(), 4.5f);
    EXPECT_FLOAT_EQ(component->getGlobalDepth(), 4.5f);
    const std::string path = label->getBMFontFilePath();
    // An id without a model leaves the current font in place. The path is saved first so that both
    // failed changes can be compared with it.
    component->setFont("99");  // no such font
    component->setFont("many");  // reads as 0: no such font either
    EXPECT_EQ(label->getBMFontFilePath(), path);
    // The new font has to be registered before setFont looks it up by its id.
    auto other = blockFont(6);
    component->setFont("6");
    EXPECT_EQ(label->getBMFontFilePath(), other->getPath());

    // Dimensions: the scaled box in model units.
    const fw::Rect box = label->getBoundingBox();
    const fw::Rect dimensions = component->getDimensions();
    EXPECT_FLOAT_EQ(dimensions.origin.x, box.getMinX() / 50.0f);
    EXPECT_FLOAT_EQ(dimensions.size.width, box.size.width / 50.0f);
    EXPECT_GT(dimensions.size.width, 0.0f);

    // The label leaves the entity with the component.
    label->retain();
    entity->removeComponent(component);
    // The parent is checked after an update of the entity, so removeComponent alone is not
    // required to detach the label.
    entity->update(1.0f / 60.0f);
    EXPECT_EQ(label->getParent(), nullptr);
    label->release();
}

// The wrapper depends on the billboard mode and on the scene. "kPoint" and "kPlane" give a
// billboard of that kind, an empty or "kNone" mode gives a 3D sprite, and a scene in essential 2D
// gives the sprite even for "kPlane". Such a sprite is forced to 2D and does not cull; elsewhere
// it culls back faces unless the label is two-sided.
TEST_F(LabelComponentTest, ThreeDModeWrapsTheLabelInABillboardOrA3DSprite)
{
    enum Wrapper { kPointBoard, kPlaneBoard, kSprite };
    struct Case {
        const char* name;
        const char* billboard;
        bool essential2D;
        bool twoSided;
        Wrapper wrapper;
        bool cull;
        bool force2D;
    } cases[] = {
        {"point", "kPoint", false, false, kPointBoard, false, false},
        {"plane", "kPlane", false, false, kPlaneBoard, false, false},
        {"none", "", false, false, kSprite, true, false},
        {"none, two-sided", "kNone", false, true, kSprite, false, false},
        {"plane in essential 2D", "kPlane", true, false, kSprite, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The 2D flags belong to the scene and must be set before the screen is opened from it, so
        // each case makes its own scene and releases the screen of the case before.
        scene = JXModelScene::create();
        setAttribute<JXAttributeBool>(scene, "Essential Mode", c.essential2D);
        setAttribute<JXAttributeBool>(scene, "2D Mode", c.essential2D);
        if (screen) screen->release();
        openScreen();
        auto model = labelModel();
        setAttribute<JXAttributeStringList>(model, "Billboard Mode", std::string(c.billboard));
        setAttribute<JXAttributeBool>(model, "2 Sided", c.twoSided);
        setAttribute<JXAttributeInt>(model, "Depth Order", 3);
        setAttribute<JXAttributeVector3D>(model, "Position", fw::Vec3(0.0f, 0.0f, 0.5f));
        JXEntityAssetCc* entity = makeEntity();
        asset->removeChild(model);
        JXComponentLabel* component = labelOf(entity, model);
        fw::Node* container = component->getContainer();
        ASSERT_NE(container, nullptr);
        EXPECT_EQ(container->getParent(), entity);
        EXPECT_EQ(component->getLabel()->getParent(), container);
        EXPECT_EQ(container->getCameraMask(), entity->getCameraMask());
        if (c.wrapper == kSprite) {
            auto* sprite = dynamic_cast<JXSprite3D*>(container);
            ASSERT_NE(sprite, nullptr);
            EXPECT_EQ(sprite->cullFaceEnabled, c.cull);
            EXPECT_FALSE(sprite->cullFaceByCommands);
            EXPECT_EQ(sprite->isForce2D(), c.force2D);
            EXPECT_EQ(sprite->getLightMask(), 1u);
            // The model's Depth Order of 3 reaches a billboard, but the sprite has 25 instead.
            EXPECT_EQ(container->getLocalZOrder(), 25);
        } else {
            auto* board = dynamic_cast<fw::BillBoard*>(container);
            ASSERT_NE(board, nullptr);
            EXPECT_EQ(board->getMode(), c.wrapper == kPointBoard ? fw::BillBoard::Mode::VIEW_POINT_ORIENTED
                                                                 : fw::BillBoard::Mode::VIEW_PLANE_ORIENTED);
            EXPECT_EQ(container->getLocalZOrder(), 3);
        }
        EXPECT_FLOAT_EQ(component->getDepth(), container->getPositionZ());
        // Activity switches the wrapper and leaves the label's own flag alone. In flat mode,
        // without a wrapper, the label itself is switched.
        component->setActive(false);
        EXPECT_FALSE(container->isVisible());
        EXPECT_TRUE(component->getLabel()->isVisible());
    }
}

// Without a font model, or without an owning asset entity, nothing is built and nothing fails.
TEST_F(LabelComponentTest, WithoutFontOrEntityTheComponentStaysInert)
{
    openScreen();
    auto model = labelModel();
    // No font with id 12 is registered. The component is still created, but it has no label and
    // adds no child to the entity.
    setAttribute<JXAttributeStringList>(model, "Font", std::string("12"));
    JXEntityAssetCc* entity = makeEntity();
    JXComponentLabel* component = labelOf(entity, model);
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->getLabel(), nullptr);
    EXPECT_TRUE(entity->getChildren().empty());
    // These calls need only run without a label. Even "5", a font that exists, is passed to a
    // component that was built without one.
    component->setText("x");
    component->setFont("5");
    component->setPosition(fw::Vec3(1.0f, 1.0f, 1.0f));
    component->alignText(1.0f, 1.0f);
    component->setGlobalDepth(2.0f);
    component->setActive(true);
    EXPECT_TRUE(component->getDimensions().equals(fw::Rect()));
    EXPECT_EQ(component->getDepth(), kLargestLabel);

    // A label component of the scene's own compound.
    auto sceneModel = JXModelScene::create();
    // This font does exist, so what is lacking here is an asset entity as the owner. The screen
    // must still initialise.
    auto own = JXModelComponentLabel::create();
    setAttribute<JXAttributeStringList>(own, "Font", std::to_string(font->getId()));
    sceneModel->addChild(own);
    JXScreenScene3D* other = JXScreenScene3D::create(sceneModel);
    EXPECT_TRUE(other->init());
    other->release();
}

// The single glyph is a solid block, so the probed pixel cannot fall into a gap between letters.
// At scale 8 its 6 x 10 points become 48 x 80, large enough to cover the origin, while a point 400
// to the side lies well outside.
TEST_F(LabelComponentTest, ABitmapTextDrawsAtItsPlace)
{
    auto model = labelModel("W");
    setAttribute<JXAttributeColor>(model, "Color", fw::Color4F(255, 0, 0, 255));
    setAttribute<JXAttributeVector3D>(model, "Scale", fw::Vec3(8.0f, 8.0f, 8.0f));
    setAttribute<JXAttributeStringList>(model, "Billboard Mode", std::string("kPoint"));
    auto entityModel = JXModelEntityAsset::create();
    entityModel->setAsset(asset);
    // The asset gets into the picture through the scene model here and not through makeEntity, so
    // it has to be added before the screen is opened.
    scene->addChild(entityModel);
    openScreen();
    showInRoot();
    for (int frame = 0; frame < 2; ++frame) fw::Director::getInstance()->mainLoop(1.0f / 60.0f);
    fw::Camera* camera = screen->getMainCamera()->getCamera();
    const fw::Vec2 at = camera->projectGL(fw::Vec3());
    const fw::Vec2 away = camera->projectGL(fw::Vec3(400.0f, 0.0f, 0.0f));
    fw::GLView* view = fw::Director::getInstance()->getOpenGLView();
    EXPECT_TRUE(fwtest::colorNear(fwtest::pixelAt(view, static_cast<int>(at.x), static_cast<int>(at.y)),
                                  fw::Color4B(255, 0, 0, 255), 8));
    EXPECT_LT(fwtest::pixelAt(view, static_cast<int>(away.x), static_cast<int>(away.y)).r, 8);
}

} // namespace
