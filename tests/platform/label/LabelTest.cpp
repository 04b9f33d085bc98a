/*
 * Checks how bitmap font labels place, wrap, clamp and replace their glyphs, and what a bad font
 * leads to. The fixture writes a small page image and its font description to a temporary
 * directory and runs a scene on an offscreen view. One test reads drawn pixels back after a frame;
 * others compare sizes, counts and child positions worked out by hand from the font's metrics. The
 * tests of broken fonts write their own font text and collect log lines through the debug output
 * sink.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Director.h"
#include "base/AutoreleasePool.h"
#include "label/Label.h"
#include "label/LabelBMFont.h"
#include "os/DebugOutput.h"
#include "platform/fixtures/GLTestSupport.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

using namespace fw;
using fwtest::colorNear;
using fwtest::pixelAt;

namespace {

// Page 32 x 16: "A" is the solid rectangle (0,0,10,12), "B" the solid rectangle (16,0,10,12).
// Both advance 12 with offsets (1, 2); space advances 6. Line height 16.
const char* const kFont =
    "info face=\"Test\" size=16 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0\n"
    "common lineHeight=16 base=12 scaleW=32 scaleH=16 pages=1 packed=0\n"
    "page id=0 file=\"page.png\"\n"
    "chars count=3\n"
    "char id=65 x=0 y=0 width=10 height=12 xoffset=1 yoffset=2 xadvance=12 page=0 chnl=15\n"
    "char id=66 x=16 y=0 width=10 height=12 xoffset=1 yoffset=2 xadvance=12 page=0 chnl=15\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=6 page=0 chnl=15\n"
    "kernings count=0\n";

class LabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        view = fwtest::offscreenView(200, 100);
        if (!view) GTEST_SKIP() << "no EGL offscreen context";
        // The glyphs are opaque white on a transparent ground, so the label's colour alone decides
        // what is drawn. The two conditions repeat the rectangles in kFont: columns 0 to 9 and 16
        // to 25, rows 0 to 11. They have to be changed together.
        ASSERT_TRUE(fwtest::writePng(dir.file("page.png"), 32, 16, [](int x, int y) {
            const bool inA = x < 10 && y < 12;
            const bool inB = x >= 16 && x < 26 && y < 12;
            return (inA || inB) ? Color4B(255, 255, 255, 255) : Color4B(0, 0, 0, 0);
        }));
        // The font names its page as plain "page.png", so it has to lie in the same directory as
        // the image.
        fwtest::writeText(dir.file("test.fnt"), kFont);
        scene = Scene::create();
        fwtest::runScene(scene);
        Director::getInstance()->mainLoop(0.0f);
    }
    void TearDown() override {
        // gtest calls TearDown after a skipped SetUp too; then there is no view and no scene to
        // replace.
        if (!view) return;
        Director::getInstance()->replaceScene(Scene::create());
        Director::getInstance()->mainLoop(0.0f);
        AutoreleasePool::getInstance().clear();
    }
    void frame() { Director::getInstance()->mainLoop(1.0f / 60.0f); }

    fwtest::TempDir dir;
    GLView* view = nullptr;
    Scene* scene = nullptr;
};

TEST_F(LabelTest, SceneWithSpriteAndLabelRendersBothAtKnownPixels) {
    Texture2D* white = new Texture2D();
    const unsigned char pixel[4] = {255, 255, 255, 255};
    ASSERT_TRUE(white->initWithData(pixel, 4, Texture2D::PixelFormat::RGBA8888_LEGACY, 1, 1, Size(1, 1)));
    Sprite* square = Sprite::createWithTexture(white, Rect(0, 0, 20, 20));
    // Gives up the reference from new; the sprite keeps its own.
    white->release();
    square->setColor(Color3B::BLUE);
    square->setPosition(30, 30);
    scene->addChild(square);

    Label* label = Label::createWithBMFont(dir.file("test.fnt"), "AB");
    ASSERT_NE(label, nullptr);
    // Two advances of 12 give the width, one line height of 16 the height.
    EXPECT_EQ(label->getContentSize(), Size(24, 16));
    label->setPosition(100, 50);  // content from (88, 42) to (112, 58)
    label->setColor(Color3B::RED);
    scene->addChild(label);
    frame();
    EXPECT_TRUE(colorNear(pixelAt(view, 30, 30), Color4B(0, 0, 255, 255)));
    // A starts at 88 + xoffset 1 = 89 and is 10 wide; its top is 58 - yoffset 2 = 56 and its
    // bottom 56 - 12 = 44. B starts one advance further on, at 101. So x 100 lies in the gap
    // between 99 and 101, and y 57 lies just above both glyphs.
    EXPECT_TRUE(colorNear(pixelAt(view, 94, 50), Color4B(255, 0, 0, 255)));   // A: x 89..99, y 44..56
    EXPECT_TRUE(colorNear(pixelAt(view, 106, 50), Color4B(255, 0, 0, 255)));  // B: x 101..111
    EXPECT_TRUE(colorNear(pixelAt(view, 100, 50), Color4B(0, 0, 0, 255)));    // between the glyphs
    EXPECT_TRUE(colorNear(pixelAt(view, 94, 57), Color4B(0, 0, 0, 255)));     // above the glyphs
    // Both glyphs and the square share a program; glyphs of one page are one batch.
    EXPECT_LE(Renderer::getInstance()->getDrawnBatches(), 2u);
}

TEST_F(LabelTest, AlignmentWrappingAndClamping) {
    Label* label = Label::createWithBMFont(dir.file("test.fnt"), "A\nAB", TextHAlignment::CENTER);
    ASSERT_NE(label, nullptr);
    // The widest line, "AB", gives the width 24; two lines of 16 give the height.
    EXPECT_EQ(label->getContentSize(), Size(24, 32));
    // Child 0 is the A of the first line. That line is shorter than the label, so a change of
    // alignment moves it.
    ASSERT_GE(label->getChildrenCount(), 1u);
    EXPECT_FLOAT_EQ(label->getChildren()[0]->getPositionX(), 7.0f);  // (24 - 12) / 2 + xoffset 1
    EXPECT_FLOAT_EQ(label->getChildren()[0]->getPositionY(), 18.0f); // top 32 - yoffset 2 - height 12

    label->setAlignment(TextHAlignment::RIGHT);
    // 24 - 12 + xoffset 1: the first line now ends at the right edge.
    EXPECT_FLOAT_EQ(label->getChildren()[0]->getPositionX(), 13.0f);

    label->setAlignment(TextHAlignment::LEFT);
    label->setString("AB AB");
    label->setMaxLineWidth(30);
    // On one line the text needs 24 + 6 + 24 = 54, more than 30, so it breaks at the space. A
    // space makes no glyph, hence 4, and the one at the break adds nothing to the width, which
    // stays 24 instead of 30.
    EXPECT_EQ(label->getGlyphCount(), 4u);
    EXPECT_EQ(label->getContentSize(), Size(24, 32));

    // 0 lifts the line limit, so that only the dimensions and the overflow mode act on the next
    // text.
    label->setMaxLineWidth(0);
    label->setString("AB");
    label->setDimensions(15, 16);
    label->setOverflow(Label::Overflow::CLAMP);
    // A ends at 1 + 10 = 11 and fits into 15. B would end at 12 + 1 + 10 = 23 and is dropped as a
    // whole. The content size is the one that was set, not that of the remaining text.
    EXPECT_EQ(label->getGlyphCount(), 1u);
    EXPECT_EQ(label->getContentSize(), Size(15, 16));
}

TEST_F(LabelTest, GlyphsTakeTheLabelsGlobalZAndMask) {
    Label* label = Label::createWithBMFont(dir.file("test.fnt"), "AB");
    ASSERT_NE(label, nullptr);
    label->setGlobalZOrder(5.0f);
    label->setCameraMask(4);
    // The text changes after z and mask are set, so the loop below looks at glyphs made later:
    // they have to take over the label's current values.
    label->setString("BA");
    for (Node* glyph : label->getChildren()) {
        EXPECT_FLOAT_EQ(glyph->getGlobalZOrder(), 5.0f);
        EXPECT_EQ(glyph->getCameraMask(), 4);
    }
}

// A new text replaces exactly the old glyphs, whatever else the label holds and however its
// children were sorted since: nodes an author added to the label stay, glyphs never pile up.
TEST_F(LabelTest, ANewTextReplacesOnlyTheGlyphsAmongOtherChildren) {
    Label* label = Label::createWithBMFont(dir.file("test.fnt"), "AB");
    ASSERT_NE(label, nullptr);
    scene->addChild(label);
    Node* behind = Node::create();
    Node* inFront = Node::create();
    label->addChild(behind, -1);
    label->addChild(inFront, 1);
    frame();  // sorts the children: "behind" now comes before the glyphs
    // The test means something only if the glyphs do not start at index 0. Code that removed the
    // first children instead of the glyphs would then take this node and be noticed.
    ASSERT_EQ(label->getChildren().front(), behind);
    for (const char* text : {"BAB", "", "A", "ABABAB"}) {
        label->setString(text);
        // One child for each letter plus the two added nodes. "BAB" gives 3 + 2 = 5, where
        // leftover glyphs of "AB" would give 7; the empty text leaves just the two nodes.
        EXPECT_EQ(label->getChildrenCount(), std::string(text).size() + 2) << text;
        EXPECT_EQ(behind->getParent(), label) << text;
        EXPECT_EQ(inFront->getParent(), label) << text;
        // Sorts the new glyphs in between the two nodes, so that the next text meets the same
        // mixture.
        frame();
    }
}

TEST_F(LabelTest, LabelBMFontWrapsALabel) {
    // The text comes first here and the font second, the other way round from createWithBMFont.
    LabelBMFont* label = LabelBMFont::create("AB", dir.file("test.fnt"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "AB");
    EXPECT_EQ(label->getContentSize(), Size(24, 16));
    label->setString("A");
    EXPECT_EQ(label->getContentSize(), Size(12, 16));
    // Through a Node pointer both casts are decided at run time, by the actual type of the object.
    Node* asNode = label;
    EXPECT_NE(dynamic_cast<LabelBMFont*>(asNode), nullptr);
    EXPECT_NE(dynamic_cast<LabelProtocol*>(asNode), nullptr);
}

TEST_F(LabelTest, UnreadableFontsGiveNullAndALogLine) {
    struct Case {
        const char* name;
        std::string text;
    };
    // The fonts fail in turn on a missing common line, an x that is no number, a page image that
    // does not exist, page 3 where only page 0 is declared, a page number too large for an int, a
    // character id of 2^32, which would turn into 0 if cut to 32 bits, and an infinite advance.
    const Case cases[] = {
        {"no_common.fnt", "page id=0 file=\"page.png\"\nchar id=65 x=0 y=0 width=1 height=1 xadvance=1 page=0\n"},
        {"bad_char.fnt", "common lineHeight=16\npage id=0 file=\"page.png\"\nchar id=65 x=zero\n"},
        {"missing_page.fnt", "common lineHeight=16\npage id=0 file=\"absent.png\"\nchar id=65 x=0 y=0 width=1 "
                             "height=1 xadvance=1 page=0\n"},
        {"page_out_of_range.fnt", "common lineHeight=16\npage id=0 file=\"page.png\"\nchar id=65 x=0 y=0 "
                                  "width=1 height=1 xadvance=1 page=3\n"},
        {"page_beyond_int.fnt", "common lineHeight=16\npage id=0 file=\"page.png\"\nchar id=65 x=0 y=0 "
                                "width=1 height=1 xadvance=1 page=1e30\n"},
        {"id_beyond_unicode.fnt", "common lineHeight=16\npage id=0 file=\"page.png\"\nchar id=4294967296 x=0 "
                                  "y=0 width=1 height=1 xadvance=1 page=0\n"},
        {"infinite_advance.fnt", "common lineHeight=16\npage id=0 file=\"page.png\"\nchar id=65 x=0 y=0 "
                                 "width=1 height=1 xadvance=inf page=0\n"},
    };
    for (const Case& c : cases) {
        fwtest::writeText(dir.file(c.name), c.text);
        std::vector<std::string> lines;
        // The sink refers to a vector that lives for one round only, so it is taken out before the
        // round ends.
        setDebugOutputSink([&](const std::string& line) { lines.push_back(line); });
        EXPECT_EQ(Label::createWithBMFont(dir.file(c.name), "A"), nullptr) << c.name;
        EXPECT_EQ(LabelBMFont::create("A", dir.file(c.name)), nullptr) << c.name;
        setDebugOutputSink(nullptr);
        // Asks for some output over both attempts, not for a certain text or number of lines.
        EXPECT_FALSE(lines.empty()) << c.name;
    }
    EXPECT_EQ(Label::createWithBMFont(dir.file("nothing_here.fnt"), "A"), nullptr);
}

// A page that does not decode fails its font once: later labels of the font neither read it nor
// decode its page again.
TEST_F(LabelTest, AFontWhosePageFailsIsLoadedOnceForAllItsLabels) {
    // Plain text under an image name: the file can be read but not decoded.
    fwtest::writeText(dir.file("broken_page.png"), "not an image at all");
    fwtest::writeText(dir.file("broken_page.fnt"), "common lineHeight=16\npage id=0 file=\"broken_page.png\"\n"
                                                   "char id=65 x=0 y=0 width=1 height=1 xadvance=1 page=0\n");
    std::vector<std::string> lines;
    setDebugOutputSink([&](const std::string& line) { lines.push_back(line); });
    // Seven labels ask for the same font. If each tried again, the counts below would be 7 instead
    // of 1.
    for (int label = 0; label < 7; ++label) {
        EXPECT_EQ(Label::createWithBMFont(dir.file("broken_page.fnt"), "A"), nullptr);
    }
    setDebugOutputSink(nullptr);
    // The font's own line names the page too; the image reader's lines are the others. The
    // labels that go without the font say so once, not once each.
    int pageLines = 0, fontLines = 0, labelLines = 0;
    for (const std::string& line : lines) {
        const bool fontLine = line.find("[BMFontConfiguration]") != std::string::npos;
        pageLines += !fontLine && line.find("broken_page.png") != std::string::npos;
        fontLines += fontLine;
        labelLines += line.find("[Label] cannot read bitmap font") != std::string::npos;
    }
    EXPECT_EQ(pageLines, 1);
    EXPECT_EQ(fontLines, 1);
    EXPECT_EQ(labelLines, 1);
}

}  // namespace
