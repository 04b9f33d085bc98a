// The script class "ComponentLabel" on the player's script context against a headless 3D screen
// whose asset entities show labels in block fonts written into a test folder: text, opacity
// bytes, positions in model units, fonts by id and by name, box fitting and dimensions, a
// component without label node, and the messages before and after the component is gone.
#include "script/fixtures/ScriptPhysicsSupport.h"

#include "JXAttributeBool.h"
#include "JXAttributeString.h"
#include "JXAttributeStringList.h"
#include "JXComponentLabel.h"
#include "JXModelComponentLabel.h"
#include "JXModelController.h"
#include "JXModelFont.h"
#include "label/Label.h"
#include "render3d/fixtures/JXRender3DSupport.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

class ComponentLabelScriptTest : public ScriptPhysicsTest {
protected:
    void SetUp() override
    {
        ScriptPhysicsTest::SetUp();
        if (IsSkipped()) return;
        files = std::make_unique<render3dtest::GameFiles>();
    }
    void TearDown() override
    {
        for (const auto& model : fonts) JXModelController::getInstance()->removeModel(model);
        files.reset();
        ScriptPhysicsTest::TearDown();
    }

    // A font model of that id and name in the store whose printable characters are solid blocks
    // advancing `advance` points.
    std::shared_ptr<JXModelFont> blockFont(int id, const std::string& name, int advance)
    {
        std::filesystem::create_directories(files->dir.file("data/fonts"));
        EXPECT_TRUE(fwtest::writePng(files->dir.file("data/fonts/block.png"), 8, 12,
                                     [](int, int) { return fw::Color4B(255, 255, 255, 255); }));
        std::string fnt = "info face=\"" + name + "\" size=16\n"
                          "common lineHeight=16 base=12 scaleW=8 scaleH=12 pages=1\npage id=0 file=\"block.png\"\n";
        for (int c = 33; c < 127; ++c) {
            fnt += "char id=" + std::to_string(c) + " x=1 y=1 width=6 height=10 xoffset=1 yoffset=2 xadvance=" +
                   std::to_string(advance) + " page=0\n";
        }
        files->write("data/fonts/JXModelFont_ID" + std::to_string(id) + ".fnt", fnt);
        auto model = JXModelFont::create();
        model->setId(id);
        model->setName(name);
        JXModelController::getInstance()->addModel(model);
        fonts.push_back(model);
        return model;
    }
    // An entity of a new asset with one enabled label "Caption" in the font named by fontId
    // (none: a component without label node); the component's object in the global "label".
    JXComponentLabel* labelAt(const std::string& fontId, const std::string& horizontal = "kCCTextAlignmentCenter",
                              const std::string& vertical = "kCCTextAlignmentCenter")
    {
        auto model = JXModelComponentLabel::create();
        model->setName("Caption");
        model->getAttribute<JXAttributeBool>("Enabled")->setValue(true);
        model->getAttribute<JXAttributeString>("Text")->setValue("AB");
        model->getAttribute<JXAttributeStringList>("Font")->setValue(fontId);
        model->getAttribute<JXAttributeStringList>("Horizontal Alignment")->setValue(horizontal);
        model->getAttribute<JXAttributeStringList>("Vertical Alignment")->setValue(vertical);
        auto asset = JXModelAsset::create();
        asset->addChild(model);
        labelEntity = entityOf(asset, fw::Vec3());
        auto* label = dynamic_cast<JXComponentLabel*>(labelEntity->getComponentByModel(model.get()));
        withGlobal("label", label ? label->getJsObject() : nullptr);
        return label;
    }

    std::unique_ptr<render3dtest::GameFiles> files;
    std::vector<std::shared_ptr<JXModelFont>> fonts;
    JXEntityAssetCc* labelEntity = nullptr;
};

}  // namespace

// Text and opacity reach the node (the opacity as the low byte of the truncated number);
// positions cross in model units, two numbers keeping the stored z.
TEST_F(ComponentLabelScriptTest, TextOpacityAndPositionReachTheLabelNode)
{
    blockFont(5, "Block", 8);
    JXComponentLabel* component = labelAt("5");
    ASSERT_NE(component, nullptr);
    fw::Label* node = component->getLabel();
    ASSERT_NE(node, nullptr);

    expectOutcomes({
        {"label.setText('Hello')", "undefined"},
        {"label.opacity()", "255"},
        {"label.setOpacity(300)", "undefined"},
        {"label.opacity()", "44"},
        {"label.setOpacity(127.9)", "undefined"},
        {"label.opacity()", "127"},
        {"label.setOpacity(-1)", "undefined"},
        {"label.opacity()", "255"},
        {"label.setPosition(1, 2, 3)", "undefined"},
        {"label.setPosition(4, 5)", "undefined"},
        {"label.position()", "{\"x\":4,\"y\":5}"},
        {"label.name()", "\"Caption\""},
        {"label.isRemoved()", "false"},
        {"label.opacity.length + ',' + label.position.length + ',' + label.alignText.length", "\"0,0,2\""},
    });
    EXPECT_EQ(node->getString(), "Hello");
    EXPECT_EQ(node->getPosition3D(), fw::Vec3(200.0f, 250.0f, 150.0f));
}

// font () gives the font model's name, setFont takes the model's id as text: the name, a text
// without leading digits (id 0) and an id that is no font leave the font; leading digits suffice.
TEST_F(ComponentLabelScriptTest, FontsByNameAndById)
{
    blockFont(5, "Block", 8);
    const std::string wide = blockFont(12, "Wide", 16)->getPath();
    JXComponentLabel* component = labelAt("5");
    ASSERT_NE(component, nullptr);
    fw::Label* node = component->getLabel();
    ASSERT_NE(node, nullptr);
    const std::string block = node->getBMFontFilePath();

    for (const char* unchanged : {"label.setFont(label.font())", "label.setFont('x12')", "label.setFont('99')"}) {
        EXPECT_EQ(outcome(unchanged), "undefined") << unchanged;
        EXPECT_EQ(node->getBMFontFilePath(), block) << unchanged;
    }
    EXPECT_EQ(outcome("label.font()"), "\"Block\"");
    EXPECT_EQ(outcome("label.setFont('12 wide')"), "undefined");
    EXPECT_EQ(node->getBMFontFilePath(), wide);
    // The name comes from the component's model, not from the node.
    EXPECT_EQ(outcome("label.font()"), "\"Block\"");
}

// alignText on a left- and top-aligned label: 100 points left and 50 up for (4, 2), clamping and
// dimensions (200, 100); dimensions () reads the node's box in model units.
TEST_F(ComponentLabelScriptTest, AlignTextFitsTheLabelIntoABox)
{
    blockFont(5, "Block", 8);
    JXComponentLabel* component = labelAt("5", "kCCTextAlignmentLeft", "kCCTextAlignmentTop");
    ASSERT_NE(component, nullptr);
    fw::Label* node = component->getLabel();
    ASSERT_NE(node, nullptr);

    EXPECT_EQ(outcome("label.alignText(4, 2)"), "undefined");
    EXPECT_EQ(node->getPosition(), fw::Vec2(-100.0f, 50.0f));
    EXPECT_EQ(node->getOverflow(), fw::Label::Overflow::CLAMP);
    EXPECT_EQ(node->getDimensions().width, 200.0f);
    EXPECT_EQ(node->getDimensions().height, 100.0f);

    const fw::Rect box = node->getBoundingBox();
    ASSERT_TRUE(context().evaluate("var d = label.dimensions();"));
    EXPECT_FLOAT_EQ(number("d.minX"), box.getMinX() / 50.0f);
    EXPECT_FLOAT_EQ(number("d.minY"), box.getMinY() / 50.0f);
    EXPECT_FLOAT_EQ(number("d.maxX"), box.getMaxX() / 50.0f);
    EXPECT_FLOAT_EQ(number("d.maxY"), box.getMaxY() / 50.0f);
    EXPECT_FLOAT_EQ(number("d.maxX - d.minX"), 4.0f);
}

// Without a label node (the model names no font) the getters answer undefined or empty values
// and the setters do nothing.
TEST_F(ComponentLabelScriptTest, AComponentWithoutLabelNode)
{
    JXComponentLabel* component = labelAt("77");
    ASSERT_NE(component, nullptr);
    ASSERT_EQ(component->getLabel(), nullptr);

    expectOutcomes({
        {"label.opacity()", "undefined"},
        {"label.position()", "undefined"},
        {"label.font()", "\"\""},
        {"label.dimensions()", "{\"minX\":0,\"minY\":0,\"maxX\":0,\"maxY\":0}"},
        {"label.setText('x')", "undefined"},
        {"label.setOpacity(3)", "undefined"},
        {"label.setPosition(1, 2)", "undefined"},
        {"label.setFont('5')", "undefined"},
        {"label.alignText(1, 1)", "undefined"},
    });
}

// The messages: count, then kinds, then "null reference" once the component is gone, except
// setPosition, which looks for the component before it checks the kinds.
TEST_F(ComponentLabelScriptTest, MessagesBeforeAndAfterTheComponentIsGone)
{
    blockFont(5, "Block", 8);
    ASSERT_NE(labelAt("5"), nullptr);
    const std::vector<std::pair<const char*, const char*>> argumentErrors = {
        {"label.setText()", "throws: expecting 1 argument - text"},
        {"label.setText(1)", "throws: expecting string argument"},
        {"label.setOpacity(1, 2)", "throws: expecting 1 argument - alpha"},
        {"label.setOpacity('1')", "throws: expecting number argument"},
        {"label.setPosition(1)", "throws: expecting 2-3 arguments (x, y, optional z)"},
        {"label.setPosition(1, 2, 3, 4)", "throws: expecting 2-3 arguments (x, y, optional z)"},
        {"label.setFont()", "throws: expecting 1 arguments - font"},
        {"label.setFont(12)", "throws: expecting string argument"},
        {"label.alignText(1)", "throws: expecting 2 arguments"},
        {"label.alignText(1, '2')", "throws: expecting number arguments"},
        {"label.opacity(1)", "throws: expecting 0 arguments"},
        {"label.position(1)", "throws: expecting 0 arguments"},
        {"label.font(1)", "throws: expecting 0 arguments"},
        {"label.dimensions(1)", "throws: expecting 0 arguments"},
    };
    for (const auto& [call, expected] : argumentErrors) {
        EXPECT_EQ(outcome(call), expected) << call;
    }
    expectOutcomes({
        {"label.setPosition('a', 1)", "throws: expecting number arguments"},
        {"label.setPosition(1, 2, null)", "throws: expecting number arguments"},
    });

    destroy(labelEntity);
    for (const auto& [call, expected] : argumentErrors) {
        EXPECT_EQ(outcome(call), expected) << "gone: " << call;
    }
    expectOutcomes({
        {"label.isRemoved()", "true"},
        {"label.setPosition('a', 1)", "throws: null reference"},
        {"label.setPosition(1, 2)", "throws: null reference"},
        {"label.setText('x')", "throws: null reference"},
        {"label.setOpacity(1)", "throws: null reference"},
        {"label.opacity()", "throws: null reference"},
        {"label.position()", "throws: null reference"},
        {"label.font()", "throws: null reference"},
        {"label.setFont('5')", "throws: null reference"},
        {"label.alignText(1, 1)", "throws: null reference"},
        {"label.dimensions()", "throws: null reference"},
        {"label.name()", "throws: null reference"},
        {"label.globalDepth()", "throws: null reference"},
    });
}
