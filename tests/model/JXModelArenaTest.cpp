// The arena the loader gives the models and attributes of one data file: what a scope makes comes
// from the arena, which lives until the last of those objects is freed (the sanitizer build sees a
// use after free or a leaked block).
#include "JXAttributeString.h"
#include "JXModelArena.h"
#include "JXModelController.h"
#include "JXModelSprite.h"
#include "model/fixtures/JXPackedMapTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

class JXModelArenaTest : public ::testing::Test {
protected:
    void TearDown() override { JXModelController::getInstance()->clear(); }
};

using JXModelArenaTextTest = JXPackedMapTest;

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

// Texts read in a scope live in the arena; what callers read of them keeps working as a string
// of their own: made when first asked for, the same one for every caller and thread, following
// every change, and valid as long as the attribute, whatever happens to the arena.
TEST_F(JXModelArenaTextTest, TextsReadInAScopeLiveInTheArenaAndReadAsStrings)
{
    const std::string longText(3000, 't');
    installKeyTable({"id", "value", "Name", "Image Hash"});
    JXMessagePackMap value = packing();
    value.putString("value", longText);
    JXMessagePackMap record = packing();
    record.putMap("Name", value);
    record.putMap("Image Hash", value);
    const JXMessagePackMap map = roundTrip(record);

    auto handle = std::make_unique<JXModelArena::Handle>();
    std::vector<std::shared_ptr<JXModelSprite>> sprites;
    {
        const JXModelArena::Scope scope(*handle);
        for (int i = 0; i < 100; ++i) {
            sprites.push_back(JXModelSprite::create());
            sprites.back()->unpack(map);
        }
    }
    EXPECT_GE(JXModelArena::blockCount(*handle), 2u) << "the texts fill blocks of the arena";
    std::shared_ptr<JXModel> copy = sprites[0]->clone(false, false);
    handle.reset();

    auto* hash = sprites[0]->getAttribute<JXAttributeString>("Image Hash");
    EXPECT_EQ(hash->getText(), longText);
    EXPECT_EQ(sprites[0]->getName(), longText);
    // Two threads asking at once for the first time get the same string.
    const std::string* asked[2] = {};
    std::thread other([&] { asked[1] = &hash->getValue(); });
    asked[0] = &hash->getValue();
    other.join();
    EXPECT_EQ(asked[0], asked[1]);
    EXPECT_EQ(*asked[0], longText);
    const std::string& read = hash->getValue();
    hash->setValue("changed at run time");
    EXPECT_EQ(read, "changed at run time");
    EXPECT_EQ(hash->getText(), "changed at run time");
    sprites[1]->setName("short");
    EXPECT_EQ(sprites[1]->getName(), "short");

    sprites.clear();
    auto* copiedHash = copy->getAttribute<JXAttributeString>("Image Hash");
    EXPECT_EQ(copiedHash->getValue(), longText) << "the copy's text outlives the arena";
}
