// The loading bar: its outline and fill as pixels at the node's position for the loading
// percent, its size whatever the model's, and the model's keyframed transform on the node.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "JXAnimationCurve.h"
#include "JXAttributeFloat.h"
#include "JXAttributePoint.h"
#include "JXModelController.h"
#include "JXModelObjectLoadingBar.h"
#include "JXPObjectLoadingBar.h"
#include "ui/fixtures/ScreenTestSupport.h"

namespace {

// Grey 0.75 at alpha 0.75 over the black clear colour: 0.5625 x 255.
constexpr int kBarShade = 143;

class LoadingBarTest : public uitest::DesignSceneTest {
protected:
    void TearDown() override
    {
        JXModelController::getInstance()->setLoadingProgress(0);
        DesignSceneTest::TearDown();
    }

    JXPObjectLoadingBar* bar(const std::shared_ptr<JXModelObjectLoadingBar>& model)
    {
        JXPObjectLoadingBar* node = JXPObjectLoadingBar::create(model);
        scene->addChild(node);
        return node;
    }
    static std::shared_ptr<JXModelObjectLoadingBar> placed(float x, float y)
    {
        auto model = JXModelObjectLoadingBar::create();
        model->getAttribute<JXAttributePoint>("Position")->setValue(fw::Vec2(x, y), true);
        return model;
    }
    // The runs [first, last] of bar-coloured pixels on row y after a frame.
    std::vector<std::pair<int, int>> barRuns(int y)
    {
        fw::Director::getInstance()->mainLoop(1.0f / 60);
        const std::vector<uint8_t> row = view->readPixels(fw::Rect(0, static_cast<float>(y), 1136, 1));
        std::vector<std::pair<int, int>> runs;
        for (int x = 0; x < 1136; ++x) {
            const uint8_t* p = &row[static_cast<std::size_t>(x) * 4];
            // Where outline and fill overlap the grey is drawn twice, a little lighter.
            const bool lit = p[0] >= kBarShade - 12 && p[0] <= 200 && p[0] == p[1] && p[1] == p[2];
            if (!lit) continue;
            if (!runs.empty() && runs.back().second == x - 1) {
                runs.back().second = x;
            } else {
                runs.emplace_back(x, x);
            }
        }
        return runs;
    }
};

std::string text(const std::vector<std::pair<int, int>>& runs)
{
    std::string out = "runs:";
    for (const auto& [first, last] : runs) out += " " + std::to_string(first) + "-" + std::to_string(last);
    return out;
}

// A run starting or ending within a pixel of x.
::testing::AssertionResult near(int actual, int expected)
{
    if (std::abs(actual - expected) <= 1) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not within 1 of " << expected;
}

}  // namespace

TEST_F(LoadingBarTest, OutlineAloneAtZeroAndFillToThePercent)
{
    JXPObjectLoadingBar* node = bar(placed(500, 300));
    EXPECT_EQ(node->getChildrenCount(), 0u);

    // At 0 % the middle row crosses only the outline's two ends.
    JXModelController::getInstance()->setLoadingProgress(0);
    auto runs = barRuns(300);
    SCOPED_TRACE(text(runs));
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(near(runs[0].first, 300));
    EXPECT_TRUE(near(runs[1].second, 700));
    // The outline's long sides, 4 points apart (a line covers the pixel row beside it).
    int lit = 0;
    for (int y = 290; y <= 310; ++y) {
        const auto row = barRuns(y);
        if (row.empty()) continue;
        ++lit;
        EXPECT_GE(y, 297);
        EXPECT_LE(y, 302);
    }
    EXPECT_GE(lit, 4);

    // 37 %: the fill runs from the left end to x - 200 + 148.
    JXModelController::getInstance()->setLoadingProgress(37);
    runs = barRuns(300);
    SCOPED_TRACE(text(runs));
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(near(runs[0].first, 300));
    EXPECT_TRUE(near(runs[0].second, 448));
    EXPECT_TRUE(near(runs[1].second, 700));

    JXModelController::getInstance()->setLoadingProgress(100);
    runs = barRuns(300);
    SCOPED_TRACE(text(runs));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(near(runs[0].second, 700));
}

TEST_F(LoadingBarTest, SizeIgnoresTheModelAndTheBarFollowsThePositionCurve)
{
    auto model = placed(500, 300);
    model->getAttribute<JXAttributePoint>("Scale")->setValue(fw::Vec2(3, 2), true);
    model->getAttribute<JXAttributeFloat>("Rotation")->setValue(30, true);
    model->getAttribute<JXAttributeFloat>("Opacity")->setValue(0.5f, true);
    // x moves by +100 over the first second of the opening state.
    auto curve = std::make_unique<JXAnimationCurve>();
    curve->addPoint(0.0f, 0.0f, false);
    curve->addPoint(100.0f, 1.0f, false);
    curve->setMode(JXAnimationCurve::Linear);
    model->getAttribute<JXAttributePoint>("Position")->setAnimations({curve.release(), nullptr}, 0);

    JXPObjectLoadingBar* node = bar(model);
    EXPECT_FLOAT_EQ(node->getRotation(), 30);
    EXPECT_FLOAT_EQ(node->getScaleX(), 3);
    EXPECT_FLOAT_EQ(node->getScaleY(), 2);
    EXPECT_EQ(node->getUserData(), model.get());
    JXModelController::getInstance()->setLoadingProgress(50);
    auto runs = barRuns(300);
    SCOPED_TRACE(text(runs));
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(near(runs[0].first, 300));
    EXPECT_TRUE(near(runs[0].second, 500));
    EXPECT_TRUE(near(runs[1].second, 700));

    node->update(0.5f);
    EXPECT_EQ(node->getPosition(), fw::Vec2(550, 300));
    node->update(0.5f);
    runs = barRuns(300);
    SCOPED_TRACE(text(runs));
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(near(runs[0].first, 400));
    EXPECT_TRUE(near(runs[1].second, 800));
}
