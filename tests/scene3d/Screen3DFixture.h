/*
 * Gives a test an empty scene model to fill and then turns it into an initialised screen, so
 * whatever the screen should build on opening must be added before open(). Without an offscreen
 * view the test is skipped and the screen stays null, which the teardown allows for. Teardown
 * releases the screen first and then empties the autorelease pool.
 */
#pragma once
// The fixture of the 3D screen tests: a scene model, its screen (one reference held here) and the
// offscreen view the screen's textures need.
#include "JXAllModelClasses.h"
#include "JXEntityCameraCc.h"
#include "JXEntityCc.h"
#include "JXEntityLightSunCc.h"
#include "JXModelAsset.h"
#include "JXModelEntityAsset.h"
#include "JXModelScene.h"
#include "JXScreenOpener.h"
#include "JXScreenScene3D.h"
#include "base/AutoreleasePool.h"
#include "platform/fixtures/GLTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

class Screen3D : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The skip leaves only this function; a derived SetUp must check IsSkipped() before it
        // goes on.
        if (!fwtest::offscreenView(64, 64)) GTEST_SKIP() << "no EGL";
        scene->setName("World A");
    }
    void TearDown() override
    {
        if (screen) screen->release();
        fw::AutoreleasePool::getInstance().clear();
    }

    JXScreenScene3D* open()
    {
        // Call it once per test: a second call would overwrite the only pointer through which
        // TearDown releases the screen.
        screen = JXScreenScene3D::create(scene);
        EXPECT_TRUE(screen->init());
        return screen;
    }
    template <class T>
    std::shared_ptr<T> add(const std::shared_ptr<JXModel>& parent)
    {
        auto model = T::create();
        parent->addChild(model);
        return model;
    }
    std::shared_ptr<JXModelEntityAsset> assetEntity(const std::shared_ptr<JXModel>& parent,
                                                    const std::shared_ptr<JXModelAsset>& asset = JXModelAsset::create())
    {
        auto model = add<JXModelEntityAsset>(parent);
        // The default argument is evaluated anew at each call, so entities made without an asset
        // do not share one.
        model->setAsset(asset);
        return model;
    }
    template <class T>
    int countOf() const
    {
        return static_cast<int>(std::count_if(screen->getEntities().begin(), screen->getEntities().end(),
                                              [](JXEntityCc* e) { return dynamic_cast<T*>(e) != nullptr; }));
    }

    std::shared_ptr<JXModelScene> scene = JXModelScene::create();
    JXScreenScene3D* screen = nullptr;
};

// Remembers the models it was asked to open.
struct RecordingOpener : JXScreenOpener {
    std::shared_ptr<JXModel> openScreen(const std::shared_ptr<JXModel>& model) override
    {
        opened.push_back(model);
        return model;
    }
    std::vector<std::shared_ptr<JXModel>> opened;
};

}  // namespace
