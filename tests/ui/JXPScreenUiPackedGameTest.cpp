// A packed game whose button picture is missing from the export: the loaded screen still builds,
// the button becomes the invisible 100 x 100 area that takes taps, and nothing crashes.
#include <gtest/gtest.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <filesystem>
#include <memory>
#include <string>

#include "JXAttributeSize.h"
#include "JXEntityCameraCc.h"
#include "JXGamePacker.h"
#include "JXKeyTable.h"
#include "JXModelController.h"
#include "JXModelGeneralSettings.h"
#include "JXModelScreen.h"
#include "JXPasswordSlotPatcher.h"
#include "JXPScreenUi.h"
#include "JXPSettingsController.h"
#include "JXScreenOpener.h"
#include "fs/FileUtils.h"
#include "scene/SpriteFrameCache.h"
#include "ui/fixtures/ScreenTestSupport.h"

namespace {

namespace fs = std::filesystem;

// The same password packs the archive and is encoded for the slot handed to the store; if the two
// differed, the data files could not be loaded.
const char* const kPassword = "ui-pw";

// Opens every model handed to it and remembers the last.
class RecordingOpener : public JXScreenOpener {
public:
    // Installed for exactly as long as the object lives, so that no pointer to a destroyed local
    // opener stays behind after the test.
    RecordingOpener() { install(this); }
    ~RecordingOpener() override { install(nullptr); }
    std::shared_ptr<JXModel> openScreen(const std::shared_ptr<JXModel>& model) override
    {
        opened = model;
        return model;
    }
    std::shared_ptr<JXModel> opened;
};

// A screen with one button at design (300, 200) showing sprite 50 of container 51 (no atlas, so
// no picture for it), linked to a second screen.
nlohmann::json gameWithoutTheButtonPicture()
{
    return nlohmann::json::parse(R"({
      "models": [
        { "class": "JXModelGeneralSettings", "id": 1, "attributes": { "Application Name": "Missing Picture" } },
        { "class": "JXModelSprite", "id": 50, "attributes": { "Name": "play" } },
        { "class": "JXModelSpriteContainer", "id": 51, "children": [ 50 ] },
        { "class": "JXModelObjectButton", "id": 70,
          "attributes": { "Name": "Play", "Image": 51, "Stick To Edge": false, "Position": [ 300, 200 ] },
          "links": { "Play": [ { "model": 61, "attribute": "Load" } ] } },
        { "class": "JXModelScreen", "id": 60, "children": [ 70 ], "attributes": { "Name": "Menu" } },
        { "class": "JXModelScreen", "id": 61, "attributes": { "Name": "Next" } }
      ]
    })");
}

TEST(UiScreenPackedGame, AButtonWhosePictureIsMissingIsAnInvisibleAreaThatStillTakesTaps)
{
    fw::GLView* view = fwtest::offscreenView(1136, 640);
    if (!view) GTEST_SKIP() << "no EGL offscreen context";
    view->setDesignResolutionSize(1136, 640, fw::ResolutionPolicy::EXACT_FIT);
    fw::Scene* scene = fw::Scene::create();
    fwtest::runScene(scene);

    fwtest::TempDir dir;
    // The packed game is written first, then the search path is pointed at it, and then the
    // archive is opened by a path relative to that root.
    const fs::path root = dir.file("game");
    JXModelController* store = JXModelController::getInstance();
    writePackedGame(packGame(gameWithoutTheButtonPicture(), root), root, kPassword);
    fw::FileUtils::getInstance()->setSearchPaths({root.string() + "/"});
    store->setArchivePresent();
    store->openDataArchive("data/data.pkg", encodePasswordSlot(kPassword));
    int steps = 0;
    // Each call loads one more data file and returns true when all are done. The limit of 1000
    // turns a load that never finishes into a failed check instead of a hang.
    while (steps++ < 1000 && !store->loadNextDataFile(encodePasswordSlot(kPassword))) {
    }
    ASSERT_FALSE(store->hasLoadFailed());
    auto menu = store->getModel<JXModelScreen>(60);
    ASSERT_NE(menu, nullptr);
    // The design size equals the frame size, so design points and pixels agree and the positions
    // below need no scaling.
    JXModelGeneralSettings::getInstance()->getAttribute<JXAttributeSize>("Design Size")->setValue(fw::Size(1136, 640), true);

    RecordingOpener opener;
    auto* screen = new JXPScreenUi(menu);
    screen->autorelease();
    ASSERT_TRUE(screen->init());
    // The UI camera is a node of its own and has to be put in the scene beside the screen.
    scene->addChild(screen->getUiCamera());
    scene->addChild(screen, 0, 0);
    ASSERT_EQ(screen->getObjectCount(), 1u);
    fw::Director::getInstance()->mainLoop(1.0f / 30);

    // Nothing drawn at the button, yet a tap inside the 100 x 100 area follows its link.
    EXPECT_TRUE(fwtest::colorNear(fwtest::pixelAt(view, 300, 200), fw::Color4B(0, 0, 0, 255), 8));
    // The point is 40 right of and 30 above the centre (300, 200), within the 50 that the area
    // reaches to each side. The subtraction turns the height into the window's downward y, here
    // 410.
    view->handleMouseMove(340, 640 - 230);
    view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
    view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE);
    fw::Director::getInstance()->mainLoop(1.0f / 30);
    ASSERT_NE(opener.opened, nullptr);
    EXPECT_EQ(opener.opened->getId(), 61);

    screen->removeFromParent();
    // Runs the loop once with no time passing, so that the removed screen is released before the
    // store behind its models is cleared.
    fw::Director::getInstance()->mainLoop(0.0f);
    store->closeDataArchive();
    store->clear();
    // The key table, settings, search paths and sprite frames are shared by the whole process, so
    // they are put back for the tests that follow.
    JXKeyTable::replace({});
    JXModelGeneralSettings::destroyShared();
    JXPSettingsController::destroyInstance();
    fw::FileUtils::getInstance()->setSearchPaths({});
    fw::SpriteFrameCache::destroyInstance();
}

}  // namespace
