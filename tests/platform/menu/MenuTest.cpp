// Menus driven through the view's input entry point (frame pixels from the top-left), rendered
// offscreen where what is drawn matters.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "app/Director.h"
#include "input/EventDispatcher.h"
#include "input/EventTouch.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "menu/MenuItemSprite.h"
#include "platform/fixtures/GLTestSupport.h"
#include "platform/fixtures/InputRecorder.h"
#include "renderer/Texture2D.h"
#include "scene/Camera.h"
#include "scene/Layer.h"
#include "scene/Sprite.h"

using namespace fw;
using fwtest::colorNear;
using fwtest::pixelAt;

namespace {

const Color4B kRed(255, 0, 0, 255);
const Color4B kBlue(0, 0, 255, 255);
const Color4B kGreen(0, 255, 0, 255);

// An item that writes "name selected", "name unselected" and "name activate" to a log.
class LoggingItem : public MenuItem {
public:
    // The name is copied into the callback, but the log is a raw pointer, so the vector must
    // outlive the item; the tests pass a member of the fixture. Anchor (0, 0) makes area.origin
    // the lower left corner, so area is the rectangle the item covers.
    static LoggingItem* create(const std::string& name, std::vector<std::string>* log, const Rect& area) {
        auto* item = new LoggingItem();
        item->initWithCallback([name, log](Ref*) { log->push_back(name + " activate"); });
        item->_name = name;
        item->_log = log;
        item->setContentSize(area.size);
        item->setAnchorPoint(Vec2(0, 0));
        item->setPosition(area.origin);
        item->autorelease();
        return item;
    }
    void selected() override {
        // The base class does its own work first; the log entry only comes on top of it.
        MenuItem::selected();
        _log->push_back(_name + " selected");
    }
    void unselected() override {
        MenuItem::unselected();
        _log->push_back(_name + " unselected");
    }

private:
    std::string _name;
    std::vector<std::string>* _log = nullptr;
};

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        view = fwtest::offscreenView(kWidth, kHeight);
        if (!view) GTEST_SKIP() << "no EGL offscreen context";
        startScene();
        // The fixture holds the reference from new until TearDown; the sprites made by solid share
        // this texture.
        white = new Texture2D();
        const unsigned char pixel[4] = {255, 255, 255, 255};
        ASSERT_TRUE(white->initWithData(pixel, 4, Texture2D::PixelFormat::RGBA8888, 1, 1, Size(1, 1)));
    }
    void TearDown() override {
        if (!view) return;
        // Undoes what a test may have left on the view: a button still held, and the frame size
        // and design resolution that the camera test changes.
        view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE);
        white->release();
        view->setFrameSize(kWidth, kHeight);
        view->setDesignResolutionSize(kWidth, kHeight, ResolutionPolicy::UNKNOWN);
        fwtest::runScene(Scene::create());
        AutoreleasePool::getInstance().clear();
    }
    void startScene() {
        scene = Scene::create();
        fwtest::runScene(scene);
    }

    // A menu with the two logging items A (100..200 x 100..150) and B (300..400 x 100..150).
    Menu* twoItemMenu(bool swallow = true) {
        Menu* menu = Menu::create(swallow);
        menu->addChild(LoggingItem::create("A", &log, Rect(100, 100, 100, 50)));
        menu->addChild(LoggingItem::create("B", &log, Rect(300, 100, 100, 50)));
        return menu;
    }
    // Frame pixels from the top-left; with the default design the frame is the window, y flipped.
    void press(float x, float y) {
        // The position goes in first because the button call carries none. The y axis is turned
        // over: 120 from the bottom becomes 360 - 120 = 240 from the top.
        view->handleMouseMove(x, kHeight - y);
        view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
    }
    void moveTo(float x, float y) { view->handleMouseMove(x, kHeight - y); }
    // Carries no position, so it acts wherever the last press or moveTo left the pointer.
    void release() { view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE); }
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }
    // The texture is a single white pixel, so the sprite shows the given colour unchanged.
    Sprite* solid(const Color3B& color, float w, float h) {
        Sprite* sprite = Sprite::createWithTexture(white, Rect(0, 0, w, h));
        sprite->setColor(color);
        return sprite;
    }
    void frame() { Director::getInstance()->mainLoop(1.0f / 60.0f); }

    static constexpr int kWidth = 640;
    static constexpr int kHeight = 360;
    GLView* view = nullptr;
    Scene* scene = nullptr;
    Texture2D* white = nullptr;
    std::vector<std::string> log;
};

// Moving off A unselects it at once, and moving onto B selects B within the same touch. The second
// move on B logs nothing, since the item under the touch stays the same. On release the item is
// unselected before it is activated.
TEST_F(MenuTest, TrackingFollowsTheTouchAndActivatesOnRelease) {
    scene->addChild(twoItemMenu());
    press(150, 120);
    moveTo(250, 120);  // between the items
    moveTo(350, 130);
    moveTo(360, 140);  // still on B
    release();
    EXPECT_EQ(take(), (std::vector<std::string>{"A selected", "A unselected", "B selected", "B unselected",
                                                "B activate"}));
    // Released off every item: nothing activates.
    press(150, 120);
    moveTo(20, 20);
    release();
    EXPECT_EQ(take(), (std::vector<std::string>{"A selected", "A unselected"}));
}

TEST_F(MenuTest, ItemsThatCannotBeHitClaimNothing) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing;
        // they get what they change as arguments.
        void (*spoil)(Menu* menu, Node* parent);
    };
    // getChildren()[0] is item A, which was added first, and the press at (150, 120) falls into
    // it. Without the spoiling step the menu would claim and swallow the touch.
    const Case cases[] = {
        {"disabled item", [](Menu* m, Node*) { static_cast<MenuItem*>(m->getChildren()[0])->setEnabled(false); }},
        {"invisible item", [](Menu* m, Node*) { m->getChildren()[0]->setVisible(false); }},
        {"invisible menu", [](Menu* m, Node*) { m->setVisible(false); }},
        {"disabled menu", [](Menu* m, Node*) { m->setEnabled(false); }},
        {"invisible ancestor", [](Menu*, Node* parent) { parent->setVisible(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* parent = Node::create();
        Menu* menu = twoItemMenu();
        parent->addChild(menu);
        scene->addChild(parent);
        c.spoil(menu, parent);
        // Made anew in each round, so it holds only the touches of this case. It sees both phases
        // because the menu claimed nothing.
        fwtest::InputRecorder behind(1);
        press(150, 120);
        release();
        EXPECT_TRUE(take().empty());
        EXPECT_EQ(menu->getState(), Menu::State::WAITING);
        EXPECT_EQ(behind.takeTouches(), (std::vector<std::string>{"touch began 150.0,120.0", "touch ended 150.0,120.0"}));
        // Takes the menu out of the scene, or the next case would run with two menus at the same
        // place.
        parent->removeFromParent();
    }
}

TEST_F(MenuTest, OneTouchAtATimeAndCancelOrExitUnselects) {
    Menu* menu = twoItemMenu();
    scene->addChild(menu);
    Touch second;
    // Placed on item B under another id: if the menu accepted it, "B selected" would show up in
    // the log.
    second.setTouchInfo(1, 350, 120);
    EventTouch began;
    began.setTouches({&second});

    press(150, 120);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&began);
    EXPECT_EQ(take(), (std::vector<std::string>{"A selected"})) << "the second touch is refused";
    // Iconifying cancels the held touch: A is unselected, but without the "A activate" that a
    // release would bring. The second call restores the window for the steps below.
    view->handleIconify(true);
    view->handleIconify(false);
    EXPECT_EQ(take(), (std::vector<std::string>{"A unselected"}));
    EXPECT_EQ(menu->getState(), Menu::State::WAITING);

    // The menu leaves the running scene in the middle of a touch.
    menu->retain();
    press(150, 120);
    // Leaving the scene unselects A and drops the touch, so moving to B and releasing afterwards
    // log nothing. The reference taken above lets the test go on using the menu.
    menu->removeFromParent();
    EXPECT_EQ(menu->getState(), Menu::State::WAITING);
    moveTo(350, 120);
    release();
    EXPECT_EQ(take(), (std::vector<std::string>{"A selected", "A unselected"}));
    // Added before the release, so that the scene's reference takes over from the test's own.
    scene->addChild(menu);
    menu->release();
    press(350, 120);
    release();
    EXPECT_EQ(take(), (std::vector<std::string>{"B selected", "B unselected", "B activate"}));
}

TEST_F(MenuTest, ASwallowingMenuComesBeforePriorityOneListeners) {
    struct Case {
        const char* name;
        bool swallow;
        float x;
        bool behindSees;
    };
    // x 150 hits item A and x 250 falls between the items. The recorders are left out only when
    // the menu both claims the touch and swallows it; a miss or a menu made with false lets them
    // see it.
    const Case cases[] = {
        {"swallowing menu, item hit", true, 150, false},
        {"swallowing menu, item missed", true, 250, true},
        {"menu created with false, item hit", false, 150, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Menu* menu = twoItemMenu(c.swallow);
        scene->addChild(menu);
        // Both recorders are registered after the menu and with the same priority, so one
        // swallowed touch has to be missing from both.
        fwtest::InputRecorder first(1);
        fwtest::InputRecorder second(1);
        press(c.x, 120);
        release();
        // The log is empty just when the press missed the items. The call also clears it for the
        // next case.
        EXPECT_EQ(take().empty(), c.x != 150);
        EXPECT_EQ(!first.takeTouches().empty(), c.behindSees);
        EXPECT_EQ(!second.takeTouches().empty(), c.behindSees);
        menu->removeFromParent();
    }
}

TEST_F(MenuTest, ACallbackThatDestroysTheMenuCrashesNothing) {
    // A screen switch: the item's callback removes the layer that holds its menu, the last
    // reference to both, while the menu is still inside its touch handler.
    Layer* screen = Layer::create();
    Menu* menu = twoItemMenu();
    screen->addChild(menu);
    scene->addChild(screen);
    AutoreleasePool::getInstance().clear();
    // Replaces the logging callback, which is why "switch" stands where "A activate" would.
    // Removing the layer destroys layer, menu and item while the item's callback is still running,
    // so menu and screen must not be used after the first release.
    static_cast<MenuItem*>(menu->getChildren()[0])->setCallback([&](Ref*) {
        log.push_back("switch");
        screen->removeFromParent();
    });
    fwtest::InputRecorder behind(1);
    press(150, 120);
    release();
    EXPECT_EQ(take(), (std::vector<std::string>{"A selected", "A unselected", "switch"}));
    press(150, 120);
    release();
    // Two entries are the began and ended of the second touch alone; the first was swallowed by
    // the menu that still existed then.
    EXPECT_EQ(behind.takeTouches().size(), 2u) << "the next touch finds no menu";
}

// The red pixels of the frame as a rectangle of frame pixels from the top-left.
Rect redBounds(GLView* view) {
    const Size frame = view->getFrameSize();
    const int w = static_cast<int>(frame.width);
    const int h = static_cast<int>(frame.height);
    const std::vector<uint8_t> p = view->readPixels(Rect(0, 0, frame.width, frame.height));
    // Start values beyond any pixel, so the first red one sets all four. maxX still at -1 after
    // the loops means that none was found.
    int minX = INT_MAX, minY = INT_MAX, maxX = -1, maxY = -1;
    for (int row = 0; row < h; ++row) {
        for (int x = 0; x < w; ++x) {
            const uint8_t* c = &p[static_cast<size_t>((row * w + x) * 4)];
            // Leaves some tolerance around pure red, so small rounding differences in the
            // rendering do not matter.
            if (c[0] > 200 && c[1] < 50 && c[2] < 50) {
                // The rows read back start at the bottom, while input positions count from the
                // top.
                const int y = h - 1 - row;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    if (maxX < 0) return Rect();
    // Both ends are inclusive, hence the + 1: red columns 10 to 69 are 60 pixels wide.
    return Rect(static_cast<float>(minX), static_cast<float>(minY), static_cast<float>(maxX - minX + 1),
                static_cast<float>(maxY - minY + 1));
}

// The item is drawn through a camera whose picture is shifted against the window. The click
// position is taken from the pixels actually drawn, so the test holds only if hit testing applies
// the same shift as drawing.
TEST_F(MenuTest, HitTestGoesThroughTheOffsetUiCamera) {
    struct Case {
        ResolutionPolicy policy;
        float frameWidth;
        float frameHeight;
        Vec2 offset;  // of the UI camera, in points
    };
    // FIXED_WIDTH at 1024 x 768 keeps the width 1136 and makes the window 768 * 1136 / 1024 = 852
    // points high, so the offset is (852 - 640) / 2 = 106. FIXED_HEIGHT makes it about 853 points
    // wide, less than 1136, which gives a negative offset.
    const Case cases[] = {
        {ResolutionPolicy::FIXED_HEIGHT, 1024, 768, {-141, 0}},
        {ResolutionPolicy::FIXED_WIDTH, 1024, 768, {0, 106}},
        {ResolutionPolicy::FIXED_HEIGHT, 1280, 720, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.policy)) + " " + std::to_string(int(c.frameWidth)));
        // The scene is started after both sizes are set, so that it is built for the new window.
        view->setFrameSize(c.frameWidth, c.frameHeight);
        view->setDesignResolutionSize(1136, 640, c.policy);
        startScene();
        // The UI screen's camera: the design area centred in the window (flag USER2, depth 100).
        const Size win = Director::getInstance()->getWinSize();
        const Vec2 offset((win.width - 1136) * 0.5f, (win.height - 640) * 0.5f);
        EXPECT_NEAR(offset.x, c.offset.x, 0.5f);
        EXPECT_NEAR(offset.y, c.offset.y, 0.5f);
        Camera* camera = Camera::createOrthographic(1, 1, -1000, 1000);
        // Replaces the 1 x 1 projection from create. With offset (0, 106) the camera shows y from
        // -106 to 746, which puts the design area 0 to 640 in the middle with 106 points free on
        // either side.
        camera->initOrthographic(-offset.x, win.width - offset.x, -offset.y, win.height - offset.y, -1000, 1000);
        camera->setCameraFlag(CameraFlag::USER2);
        camera->setDepth(100);
        scene->addChild(camera);

        int activations = 0;
        MenuItemSprite* item = MenuItemSprite::create(solid(Color3B::RED, 60, 40), nullptr,
                                                      [&activations](Ref*) { ++activations; });
        item->setPosition(Vec2(300, 200));
        Menu* menu = Menu::create(true);
        menu->setAnchorPoint(Vec2(0, 0));
        menu->addChild(item);
        // The mask has to match the camera's USER2 flag, so that this camera draws the item.
        menu->setCameraMask(4);
        scene->addChild(menu);
        frame();

        const Rect drawn = redBounds(view);
        // redBounds gives an empty rectangle if nothing red was drawn, and the clicks below would
        // then mean nothing. The smallest scale here is 1024 / 1136, which still leaves the 60
        // points of the item about 54 pixels wide.
        ASSERT_GT(drawn.size.width, 40.0f) << "the item is drawn";
        const float cx = drawn.getMidX();
        const float cy = drawn.getMidY();
        view->handleMouseMove(cx, cy);
        view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
        view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE);
        EXPECT_EQ(activations, 1) << "a click on the drawn pixels";
        // One click beyond each edge. The count must stay at 1, so the area that reacts may not be
        // noticeably larger than the drawn one.
        for (const Vec2& outside : {Vec2(drawn.getMinX() - 4, cy), Vec2(drawn.getMaxX() + 4, cy),
                                    Vec2(cx, drawn.getMinY() - 4), Vec2(cx, drawn.getMaxY() + 4)}) {
            view->handleMouseMove(outside.x, outside.y);
            view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
            view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE);
        }
        EXPECT_EQ(activations, 1) << "clicks a few pixels outside";
    }
}

TEST_F(MenuTest, MenuItemSpriteShowsTheImageOfItsState) {
    std::vector<Ref*> senders;
    MenuItemSprite* item = MenuItemSprite::create(solid(Color3B::RED, 80, 60), solid(Color3B::BLUE, 80, 60),
                                                  [&senders](Ref* sender) { senders.push_back(sender); });
    EXPECT_EQ(item->getContentSize(), Size(80, 60));
    item->setPosition(Vec2(200, 150));  // anchor (0.5, 0.5): covers 160..240 x 120..180
    Menu* menu = Menu::create(true);
    menu->addChild(item);
    scene->addChild(menu);

    // A change of state shows up in the pixels only after another frame, so one is drawn before
    // each comparison.
    frame();
    EXPECT_TRUE(colorNear(pixelAt(view, 200, 150), kRed));
    press(200, 150);
    frame();
    EXPECT_TRUE(colorNear(pixelAt(view, 200, 150), kBlue)) << "while the touch is held";
    release();
    frame();
    EXPECT_TRUE(colorNear(pixelAt(view, 200, 150), kRed));
    // One press and release gives exactly one call, with the item itself as the sender.
    EXPECT_EQ(senders, (std::vector<Ref*>{item}));

    // Disabled: the disabled image, else the normal one; touches are ignored.
    item->setDisabledImage(solid(Color3B::GREEN, 80, 60));
    item->setEnabled(false);
    frame();
    EXPECT_TRUE(colorNear(pixelAt(view, 200, 150), kGreen));
    // Taking the disabled image away while the item is disabled must bring the normal one back,
    // not leave the item blank.
    item->setDisabledImage(nullptr);
    frame();
    EXPECT_TRUE(colorNear(pixelAt(view, 200, 150), kRed));
    press(200, 150);
    release();
    // A direct call must respect the disabled state as well: the number of senders stays at 1.
    item->activate();
    EXPECT_EQ(senders.size(), 1u);
    item->setEnabled(true);

    // Initialised again: new images, the old ones gone.
    item->initWithNormalSprite(solid(Color3B::GREEN, 40, 30), nullptr, nullptr, [](Ref*) {});
    // The size follows the new image, and the single child shows that the earlier sprites were
    // removed. The position is kept, so the smaller item still covers the pixel at (200, 150).
    EXPECT_EQ(item->getContentSize(), Size(40, 30));
    EXPECT_EQ(item->getChildrenCount(), 1u);
    frame();
    EXPECT_TRUE(colorNear(pixelAt(view, 200, 150), kGreen));
    press(200, 150);
    frame();
    EXPECT_TRUE(colorNear(pixelAt(view, 200, 150), kGreen)) << "no selected image: the normal one";
    release();

    // The legacy target and selector replace the callback.
    struct Target : Ref {
        void onActivated(Ref* sender) { got = sender; }
        Ref* got = nullptr;
    } target;
    item->setTarget(&target, menu_selector(Target::onActivated));
    // Neither a touch nor a frame is needed: the call reaches the target before activate returns,
    // with the item as the sender.
    item->activate();
    EXPECT_EQ(target.got, item);
}

}  // namespace
