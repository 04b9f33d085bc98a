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

TEST_F(JXModelArenaTest, RunTimeModelsComeFromTheHeapAndMixWithTheLoadersOnes)
{
    // Models made outside a scope (at run time, by scripts) take nothing of an arena. Their copies
    // made in a scope do, attributes move between the two kinds and lists grow past their room;
    // each piece of memory still goes back where it came from, in any order and on any thread (a
    // wrong free aborts, or the sanitizer build reports it).
    auto handle = std::make_unique<JXModelArena::Handle>();
    std::shared_ptr<JXModelSprite> runTime = JXModelSprite::create();
    std::shared_ptr<JXModelSprite> loaded;
    std::shared_ptr<JXModel> copyInScope;
    JXBaseAttribute* fromArena = nullptr;
    {
        const JXModelArena::Scope scope(*handle);
        loaded = JXModelSprite::create();
        copyInScope = runTime->clone(false, false);
        fromArena = new JXAttributeString("From The Arena", loaded.get());
    }
    const std::size_t blocks = JXModelArena::blockCount(*handle);
    EXPECT_EQ(blocks, 1u);
    std::shared_ptr<JXModel> copyOutside = loaded->clone(false, false);
    auto* fromHeap = new JXAttributeString("From The Heap", runTime.get());
    fromArena->setModel(runTime.get());
    fromHeap->setModel(loaded.get());
    for (int i = 0; i < 40; ++i) {
        new JXAttributeString("Added " + std::to_string(i), loaded.get());
        new JXAttributeString("Added " + std::to_string(i), copyOutside.get());
    }
    EXPECT_EQ(JXModelArena::blockCount(*handle), blocks) << "nothing made outside the scope comes from the arena";
    EXPECT_EQ(copyOutside->getAttributeAt(copyOutside->attributeCount() - 1)->getName(), "Added 39");
    EXPECT_EQ(runTime->getAttribute("From The Arena"), fromArena);

    handle.reset();
    std::thread([&] { loaded.reset(); }).join();
    copyInScope.reset();
    EXPECT_EQ(runTime->getAttribute("From The Arena"), fromArena) << "kept by the run-time model";
    delete fromArena;
    runTime.reset();
    copyOutside.reset();
}
