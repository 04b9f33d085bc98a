// The arena the loader gives the models and attributes of one data file: what a scope makes comes
// from the arena, which lives until the last of those objects is freed (the sanitizer build sees a
// use after free or a leaked block).
#include "JXAttributeString.h"
#include "JXModelArena.h"
#include "JXModelController.h"
#include "JXModelSprite.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

class JXModelArenaTest : public ::testing::Test {
protected:
    void TearDown() override { JXModelController::getInstance()->clear(); }
};

}  // namespace

TEST_F(JXModelArenaTest, WhatAScopeMakesOutlivesTheHandleUntilTheLastObjectGoes)
{
    auto handle = std::make_unique<JXModelArena::Handle>();
    std::vector<std::shared_ptr<JXModelSprite>> sprites;
    {
        const JXModelArena::Scope scope(*handle);
        for (int i = 0; i < 2000; ++i) {
            sprites.push_back(JXModelSprite::create());
            sprites.back()->setName("sprite " + std::to_string(i));
        }
    }
    const std::size_t blocks = JXModelArena::blockCount(*handle);
    EXPECT_GE(blocks, 2u) << "2,000 models with their attributes fill more than the first block";
    auto outside = JXModelSprite::create();
    EXPECT_EQ(JXModelArena::blockCount(*handle), blocks) << "made after the scope: from the heap";

    handle.reset();
    // Half the models go first, the rest on another thread.
    sprites.resize(1000);
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        EXPECT_EQ(sprites[i]->getName(), "sprite " + std::to_string(i));
        sprites[i]->setName("renamed");
        EXPECT_EQ(sprites[i]->getAttribute<JXAttributeString>("Name")->getValue(), "renamed");
    }
    std::thread([&] { sprites.clear(); }).join();
    JXModelController::getInstance()->clear();
}

TEST_F(JXModelArenaTest, ScopesNestAndTheOuterArenaServesAgainAfterTheInnerEnds)
{
    JXModelArena::Handle outer;
    JXModelArena::Handle inner;
    std::vector<std::shared_ptr<JXModelSprite>> sprites;
    const JXModelArena::Scope outerScope(outer);
    sprites.push_back(JXModelSprite::create());
    {
        const JXModelArena::Scope innerScope(inner);
        sprites.push_back(JXModelSprite::create());
    }
    EXPECT_EQ(JXModelArena::blockCount(outer), 1u);
    EXPECT_EQ(JXModelArena::blockCount(inner), 1u);
    for (int i = 0; i < 2000; ++i) {
        sprites.push_back(JXModelSprite::create());
    }
    EXPECT_GE(JXModelArena::blockCount(outer), 2u);
    EXPECT_EQ(JXModelArena::blockCount(inner), 1u);
}
