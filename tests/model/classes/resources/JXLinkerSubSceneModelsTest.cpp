/*
 * Covers linkers, which join two placed objects through a pair of reference attributes, and
 * sub-scenes, which own the assets used by their entity tree. Collecting linkers goes from an
 * object to the linkers that refer to it and, when recursive, on to the object at the other end.
 * References are restored in a separate connection pass that looks ids up in the store, so targets
 * are registered before that pass runs. Several tests count the attributes referring to a model,
 * and each linker end counts separately.
 */
#include "JXModelFileFixture.h"

#include "JXAllModelClasses.h"
#include "JXAttributeBrainEvent.h"
#include "JXAttributeFactory.h"
#include "JXAttributeObject.h"
#include "JXAttributeSound.h"
#include "JXAttributeSubScene.h"
#include "JXModelAssetActor.h"
#include "JXModelAssetPowerup.h"
#include "JXModelBrainEvent.h"
#include "JXModelLinker.h"
#include "JXModelSkeleton.h"
#include "JXModelSprite.h"
#include "JXModelSubScene.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

class LinkerAndSubScene : public JXModelFileTest {
protected:
    // Either end may be null, which leaves that reference empty.
    std::shared_ptr<JXModelLinker> linker(const std::shared_ptr<JXModelObject>& a, const std::shared_ptr<JXModelObject>& b)
    {
        auto made = JXModelLinker::create();
        made->getObjectAAttribute()->setValue(a);
        made->getObjectBAttribute()->setValue(b);
        return made;
    }

    // A set makes the comparisons independent of the order of discovery. It would also hide
    // duplicates, so the sizes are compared before the list is given up.
    static std::set<std::shared_ptr<JXModelLinker>> collect(const std::shared_ptr<JXModel>& model, bool recursive)
    {
        const auto found = JXModelLinker::collectLinkers(model, recursive);
        std::set<std::shared_ptr<JXModelLinker>> unique(found.begin(), found.end());
        EXPECT_EQ(unique.size(), found.size());
        return unique;
    }
};

using Linkers = std::set<std::shared_ptr<JXModelLinker>>;

}  // namespace

TEST_F(LinkerAndSubScene, LinkerDefaults)
{
    auto made = JXModelLinker::create();
    EXPECT_FLOAT_EQ(made->getTorque(), 200.0f);
    EXPECT_FLOAT_EQ(made->getSpeed(), 0.0f);
    EXPECT_FALSE(made->isButtonActivated());
    EXPECT_EQ(made->getObjectA(), nullptr);
    EXPECT_EQ(made->getName(), "");
}

TEST_F(LinkerAndSubScene, CollectsChainsAndCycles)
{
    auto one = JXModelObjectImage::create();
    auto two = JXModelObjectImage::create();
    auto three = JXModelObjectImage::create();
    auto first = linker(one, two);
    auto second = linker(two, three);
    // Starting from the far end, the walk goes from three over second to two and from there over
    // first, so links are followed from B to A as well as from A to B.
    EXPECT_EQ(collect(three, true), (Linkers{first, second}));
    // Without recursion only linkers touching the object itself count: two lies between both,
    // while one touches just first.
    EXPECT_EQ(collect(two, false), (Linkers{first, second}));
    EXPECT_EQ(collect(one, false), (Linkers{first}));
    EXPECT_EQ(collect(one, true), (Linkers{first, second}));

    // An object linked to itself is found once.
    auto lone = JXModelObjectImage::create();
    // Both ends of this linker refer to lone, so it is reachable through two referencing
    // attributes and has to be filtered to one result.
    auto self = linker(lone, lone);
    EXPECT_EQ(collect(lone, true), (Linkers{self}));
    EXPECT_EQ(collect(lone, false), (Linkers{self}));

    // A cycle ends, each linker once.
    auto third = linker(three, one);
    EXPECT_EQ(collect(two, true), (Linkers{first, second, third}));

    // Other referencing attributes and empty objects stop nothing and add nothing.
    auto entity = JXModelEntityAsset::create();
    auto half = linker(JXModelObjectImage::create(), nullptr);
    EXPECT_TRUE(collect(nullptr, true).empty());
    EXPECT_TRUE(collect(entity, true).empty());

    // A long chain does not exhaust the stack.
    std::vector<std::shared_ptr<JXModelObject>> objects{JXModelObjectImage::create()};
    std::vector<std::shared_ptr<JXModelLinker>> chain;
    // Builds 20000 linkers over 20001 objects in a row. The collection then starts at the last
    // object and has to travel the whole length.
    for (int i = 0; i < 20000; ++i) {
        objects.push_back(JXModelObjectImage::create());
        chain.push_back(linker(objects[objects.size() - 2], objects.back()));
    }
    EXPECT_EQ(JXModelLinker::collectLinkers(objects.back(), true).size(), chain.size());
}

TEST_F(LinkerAndSubScene, ObjectReferenceResolvesInTheConnectionPass)
{
    auto* store = JXModelController::getInstance();
    auto object = JXModelObjectImage::create();
    auto sprite = JXModelSprite::create();
    store->addModel(object);
    store->addModel(sprite);
    auto saved = linker(object, object);
    // The linker's keys have to be in the key table before it is packed, so this comes ahead of
    // packed().
    installKeys({saved.get()});
    JXMessagePackMap connections = packed(*saved, true);

    auto loaded = JXModelLinker::create();
    loaded->unpackConnections(connections);
    EXPECT_EQ(loaded->getObjectA(), object);
    EXPECT_EQ(loaded->getObjectB(), object);
    // The saved and the loaded linker each refer to the object through both ends: 2 + 2 = 4.
    EXPECT_EQ(object->getReferencingAttributes().size(), 4u);

    // An id naming a model that is not a placed object gives an empty reference.
    JXMessagePackMap wrong = packing();
    JXMessagePackMap value = packing();
    // The sprite is registered, so the id is found and it is the type of the model that is
    // rejected.
    value.putUInt("value", static_cast<std::uint32_t>(sprite->getId()));
    wrong.putMap("Object A", value);
    loaded->unpackConnections(roundTrip(wrong));
    EXPECT_EQ(loaded->getObjectA(), nullptr);
    // The map named only "Object A", so loaded gives up one reference and keeps "Object B": 4 - 1
    // = 3. Destroying loaded releases that one too and leaves the 2 of saved.
    EXPECT_EQ(object->getReferencingAttributes().size(), 3u);
    loaded.reset();
    EXPECT_EQ(object->getReferencingAttributes().size(), 2u);
}

TEST_F(LinkerAndSubScene, FactoryRowsOfTheReferenceAttributes)
{
    auto owner = JXModelBrainEvent::create();
    const std::pair<const char*, std::uint32_t> rows[] = {
        {"JXAttributeObject", JXAttributeObject::staticTypeId()},
        {"JXAttributeSound", JXAttributeSound::staticTypeId()},
        {"JXAttributeBrainEvent", JXAttributeBrainEvent::staticTypeId()},
    };
    for (const auto& [typeName, typeId] : rows) {
        JXBaseAttribute* made = createAttributeByType(typeName, std::string("made ") + typeName, owner.get());
        ASSERT_NE(made, nullptr) << typeName;
        EXPECT_EQ(made->typeId(), typeId);
        EXPECT_STREQ(made->className(), typeName);
        EXPECT_EQ(made->getModel(), owner.get());
    }
    // The factory answers null for this type, so a sub-scene reference has to be constructed
    // directly, as SubSceneReferenceSharesItsTarget does.
    EXPECT_EQ(createAttributeByType("JXAttributeSubScene", "sub", owner.get()), nullptr);

    // A brain-event reference also collects its owner's name.
    auto event = JXModelBrainEvent::create();
    // This attribute was made by the loop above under the name "made " plus its type, so the
    // lookup depends on that loop having run.
    auto* reference = owner->getAttribute<JXAttributeBrainEvent>("made JXAttributeBrainEvent");
    reference->setValue(event);
    owner->setName("Jump");
    // The key set is shared by all maps. It is emptied first so that the counts show what this one
    // call adds, and emptied again at the end so that nothing stays behind for later tests.
    JXMessagePackMap::keyNameSet().clear();
    reference->collectKeys();
    EXPECT_EQ(JXMessagePackMap::keyNameSet().count("Jump"), 1u);
    EXPECT_EQ(JXMessagePackMap::keyNameSet().count("value"), 1u);
    JXMessagePackMap::keyNameSet().clear();
}

// A sub-scene owns the assets of its entity-asset tree: a deep copy clones them, its death
// releases them from the store.
class SubScene : public LinkerAndSubScene {
protected:
    // sub-scene -> root entity -> child entity, each entity with an asset of its own.
    void build()
    {
        subScene = JXModelSubScene::create();
        root = JXModelEntityAsset::create();
        child = JXModelEntityAsset::create();
        // The two assets are of different types, so a copy can be checked for keeping the concrete
        // type.
        rootAsset = JXModelAssetActor::create();
        childAsset = JXModelAssetPowerup::create();
        root->setAsset(rootAsset);
        child->setAsset(childAsset);
        subScene->addChild(root);
        root->addChild(child);
    }

    // These pointers keep every part alive after the sub-scene is gone, so a test can still ask
    // the store about them.
    std::shared_ptr<JXModelSubScene> subScene;
    std::shared_ptr<JXModelEntityAsset> root;
    std::shared_ptr<JXModelEntityAsset> child;
    std::shared_ptr<JXModelAsset> rootAsset;
    std::shared_ptr<JXModelAsset> childAsset;
};

TEST_F(SubScene, DestroyingItRemovesItsAssetsFromTheStore)
{
    auto* store = JXModelController::getInstance();
    build();
    // The sub-scene itself is not added, so the fixture's pointer is what keeps it alive and the
    // reset below destroys it.
    for (const auto& model : std::vector<std::shared_ptr<JXModel>>{root, child, rootAsset, childAsset}) {
        store->addModel(model);
    }
    const std::int32_t rootAssetId = rootAsset->getId();
    const std::int32_t childAssetId = childAsset->getId();
    subScene.reset();
    EXPECT_FALSE(store->isRegistered(*root));
    EXPECT_EQ(store->getModel(rootAssetId), nullptr);
    EXPECT_EQ(store->getModel(childAssetId), nullptr);

    // Without an entity asset a sub-scene dies like any model.
    auto skeleton = JXModelSkeleton::create();
    auto bare = JXModelSubScene::create();
    bare->addChild(skeleton);
    EXPECT_EQ(bare->getSkeleton(), skeleton);
    store->addModel(skeleton);
    // The skeleton is a registered child as well, but no entity asset, so the dying sub-scene
    // leaves it in the store.
    bare.reset();
    EXPECT_TRUE(store->isRegistered(*skeleton));
}

TEST_F(SubScene, DeepCopyOwnsNewAssetsShallowCopyShares)
{
    auto* store = JXModelController::getInstance();
    build();
    // Only the sub-scene is added; that childAsset is registered afterwards shows that the store
    // follows children and their assets down the tree.
    store->addModel(subScene);
    ASSERT_TRUE(store->isRegistered(*childAsset));

    auto deep = modelCastExact<JXModelSubScene>(subScene->clone(true, true));
    ASSERT_TRUE(deep);
    auto deepRoot = deep->getFirstChild<JXModelEntityAsset>();
    ASSERT_TRUE(deepRoot);
    auto deepChild = deepRoot->getFirstChild<JXModelEntityAsset>();
    ASSERT_TRUE(deepChild);
    EXPECT_NE(deepRoot->getAsset(), rootAsset);
    EXPECT_NE(deepChild->getAsset(), childAsset);
    EXPECT_EQ(deepRoot->getAsset()->typeId(), JXModelAssetActor::staticTypeId());
    // The cloned asset has an id of its own and is registered under it, so looking up either id
    // cannot give the other's asset.
    EXPECT_NE(deepChild->getAsset()->getId(), childAsset->getId());
    EXPECT_TRUE(store->isRegistered(*deepChild->getAsset()));
    EXPECT_EQ(root->getAsset(), rootAsset);

    // The shallow copy holds the very same root entity. Cloning assets here would swap the asset
    // under the source as well, hence the check that root still has rootAsset.
    auto shallow = modelCastExact<JXModelSubScene>(subScene->clone(false, false));
    EXPECT_EQ(shallow->getFirstChild<JXModelEntityAsset>(), root);
    EXPECT_EQ(root->getAsset(), rootAsset);
}

TEST_F(LinkerAndSubScene, SubSceneReferenceSharesItsTarget)
{
    auto owner = JXModelBrainEvent::create();
    auto target = JXModelSubScene::create();
    auto* reference = new JXAttributeSubScene("Scene", owner.get());
    reference->setValue(target);
    auto copy = modelCastExact<JXModelBrainEvent>(owner->clone(false, false));
    EXPECT_EQ(copy->getAttribute<JXAttributeSubScene>("Scene")->getValue(), target);
    // One reference comes from the owner's attribute and one from the copy's, both to the same
    // target.
    EXPECT_EQ(target->getReferencingAttributes().size(), 2u);
}
