#include "JXPEntryPoint.h"

#include "JXDebugLog.h"
#include "JXModelController.h"
#include "JXModelGeneralSettings.h"
#include "JXPAppDelegate.h"
#include "JXPSettingsController.h"
#include "JXPasswordSlot.h"
#include "JXServices.h"
#include "JXStartupStandIns.h"
#include "app/Director.h"
#include "fs/FileUtils.h"
#include "gl/GLContextAttrs.h"
#include "gl/GLView.h"
#include "gl/WindowDriver.h"
#include "os/Steam.h"
#include "os/WindowsStandIns.h"

#include <csignal>
#include <string>

namespace {

constexpr float kWindowWidth = 1136.0f;
constexpr float kWindowHeight = 640.0f;

// SIGTERM and SIGINT close the window like the close button: the loop ends after the frame and
// the exit save runs. Only an atomic flag is touched here.
extern "C" void onCloseSignal(int)
{
    fw::win::requestClose(nullptr);
}

}  // namespace

int runPlayer()
{
    auto* delegate = dynamic_cast<JXPAppDelegate*>(fw::Application::getInstance());
    if (!delegate) {
        debugLog("[JXPAppDelegate] no application object");
        return 1;
    }
    JXModelController* controller = JXModelController::getInstance();
    controller->clear();

    // Archive mode when "data/data.pkg" has data, folder mode otherwise.
    {
        const fw::Data archive = fw::FileUtils::getInstance()->getDataFromFile("data/data.pkg");
        if (!archive.isNull() && archive.getSize() > 0) {
            controller->setArchivePresent(true);
        }
    }
    const std::string slot = passwordSlotText();
    controller->openDataArchive("data/data.pkg", slot.c_str());
    if (controller->hasLoadFailed()) {
        return 1;
    }
    delegate->setPasswordCopy(slot);
    delegate->ensureScriptContext();

    debugLog("Steam initialized: %d", fw::steam::init() ? 1 : 0);

    fw::GLContextAttrs attributes;
    attributes.redBits = 8;
    attributes.greenBits = 8;
    attributes.blueBits = 8;
    attributes.alphaBits = 8;
    attributes.depthBits = 24;
    attributes.stencilBits = 8;
    fw::GLView::setGLContextAttrs(attributes);

    fw::GLView* view = fw::GLView::createWithRect(JXModelGeneralSettings::getInstance()->getApplicationName(),
                                                  fw::Rect(0.0f, 0.0f, kWindowWidth, kWindowHeight), 1.0f, false);
    if (!view) {
        return 1;
    }
    fw::Director* director = fw::Director::getInstance();
    director->setOpenGLView(view);
    director->setAnimationInterval(1.0f / 60.0f);
    fw::WindowDriver driver(view);
    director->setFrameDriver(&driver);

    JXPSettingsController* settings = JXPSettingsController::getInstance();
    settings->load();
    if (settings->useModelFullscreen()) {
        const bool fullscreen = JXModelGeneralSettings::getInstance()->isFullscreen();
        applyWindowMode(fullscreen, true);
        settings->setUseModelFullscreen(false);
        settings->setFullscreen(fullscreen);
    } else {
        applyWindowMode(settings->isFullscreen(), true);
    }

    JXServices::getInstance().addGlobalEventListener(fullscreenEventListener);
    JXServices::getInstance().setExitHandler([] { fw::win::requestClose(fw::Director::getInstance()->getOpenGLView()); });
    fw::win::setWindowIcon(view, fw::FileUtils::getExecutableDirectory() + "icon.ico");

    std::signal(SIGTERM, onCloseSignal);
    std::signal(SIGINT, onCloseSignal);

    // The loop ends the Director (it is purged); the driver and the view outlive it here.
    int status = delegate->run();
    if (controller->hasLoadFailed()) {
        status = 1;
    }
    delegate->saveSettingsAtExit();
    JXPUiScreenStack::getInstance()->clear();
    controller->clear();
    return status;
}
