#include <gtest/gtest.h>

#include "JXAttributeFloat.h"
#include "JXModelController.h"
#include "JXModelGeneralSettings.h"
#include "JXPGameplaySettings.h"

TEST(GameplaySettings, StartsFromTheGeneralSettingsDefaults)
{
    JXModelController::getInstance()->clear();
    JXModelGeneralSettings::getInstance()->getAttribute<JXAttributeFloat>("Game Angle Direction")->setValue(30.0f);
    JXPGameplaySettings tuning;
    EXPECT_EQ(tuning.gravity, fw::Vec2(0.0f, -50.0f));
    EXPECT_EQ(tuning.moveSpeed, fw::Vec2(0.0f, 0.0f));
    EXPECT_EQ(tuning.bounceForce, fw::Vec2(0.0f, 0.0f));
    EXPECT_EQ(tuning.upForce, fw::Vec2(0.0f, 5.0f));
    EXPECT_EQ(tuning.characterFriction, fw::Vec2(0.8f, 1.0f));
    EXPECT_FLOAT_EQ(tuning.upForceDuration, 0.25f);
    EXPECT_FLOAT_EQ(tuning.upForceCounter, 0.0f);
    EXPECT_FLOAT_EQ(tuning.groundThreshold, 0.01f);
    EXPECT_FLOAT_EQ(tuning.simulationTimeScale, 1.0f);
    EXPECT_FLOAT_EQ(tuning.velocityScale, 0.0f);
    EXPECT_FLOAT_EQ(tuning.rotationScale, 1.0f);
    EXPECT_FLOAT_EQ(tuning.platformFriction, 1.0f);
    EXPECT_FLOAT_EQ(tuning.backDeletionThreshold, 300.0f);
    EXPECT_FLOAT_EQ(tuning.sidesDeletionThreshold, 550.0f);
    EXPECT_FLOAT_EQ(tuning.gameSpeedMin, 3.0f);
    EXPECT_FLOAT_EQ(tuning.gameSpeedMax, 10.0f);
    EXPECT_FLOAT_EQ(tuning.gameSpeedIncrease, 0.1f);
    EXPECT_FLOAT_EQ(tuning.unnamedValue, 3.0f);
    EXPECT_FALSE(tuning.upForceFromGround);
    EXPECT_FALSE(tuning.fixedRotation);
    EXPECT_FALSE(tuning.unnamedFlag1);
    EXPECT_TRUE(tuning.unnamedFlag2);
    EXPECT_FALSE(tuning.unnamedFlag3);
    EXPECT_FLOAT_EQ(tuning.gameplayAngleDirection, 30.0f);
    JXModelController::getInstance()->clear();
}

TEST(GameplaySettings, OnlyTheOutermostSaveKeepsTheValues)
{
    JXModelController::getInstance()->clear();
    JXPGameplaySettings tuning;
    tuning.setGravity(fw::Vec2(0.0f, -10.0f));
    tuning.saveValues();
    tuning.setGravity(fw::Vec2(0.0f, -20.0f));
    tuning.saveValues();
    EXPECT_EQ(tuning.getSaveDepth(), 2);
    EXPECT_EQ(std::get<fw::Vec2>(tuning.getSavedValues().at("gravity")), fw::Vec2(0.0f, -10.0f));
    JXModelController::getInstance()->clear();
}
