#include "JXArchivePrefetch.h"
#include "JXArchiveWriter.h"
#include "JXAttributeBool.h"
#include "JXAttributeBrainEvent.h"
#include "JXAttributeFloat.h"
#include "JXAttributeMesh.h"
#include "JXAttributeSize.h"
#include "JXAttributeString.h"
#include "JXAttributeStringList.h"
#include "JXAttributeUInt.h"
#include "JXGamePacker.h"
#include "JXKeyTable.h"
#include "JXMessagePackMap.h"
#include "JXMessagePackReader.h"
#include "JXMessagePackWriter.h"
#include "JXModelAnimation.h"
#include "JXModelBrainEvent.h"
#include "JXModelComponentAnimation.h"
#include "JXModelComponentAnimation3D.h"
#include "JXModelComponentAttraction.h"
#include "JXModelComponentBrainEvent.h"
#include "JXModelComponentCollision.h"
#include "JXModelComponentDelay.h"
#include "JXModelComponentDistance.h"
#include "JXModelComponentFollow.h"
#include "JXModelComponentLevelPath.h"
#include "JXModelComponentMove3D.h"
#include "JXModelComponentPhysics3D.h"
#include "JXModelComponentPhysics3DMove.h"
#include "JXModelComponentRemove.h"
#include "JXModelComponentScriptedGenerator.h"
#include "JXModelComponentState.h"
#include "JXModelComponentTrail.h"
#include "JXModelController.h"
#include "JXModelEntityAsset.h"
#include "JXModelComponentTileMap.h"
#include "JXModelComponentTileSheet.h"
#include "JXModelEntityGround.h"
#include "JXModelEntityLabel.h"
#include "JXModelEntityLinker.h"
#include "JXModelEntitySpotLight.h"
#include "JXModelLevelPath.h"
#include "JXModelGeneralSettings.h"
#include "JXModelMesh.h"
#include "JXModelSkeleton.h"
#include "JXModelSound.h"
#include "JXModelSpriteContainer.h"
#include "JXModelObjectCharacterSelector.h"
#include "JXModelObjectEventObserver.h"
#include "JXModelObjectFlag.h"
#include "JXModelObjectGatekeeper.h"
#include "JXModelObjectGroup.h"
#include "JXModelObjectImage.h"
#include "JXModelObjectInstance.h"
#include "JXModelObjectLoadingBar.h"
#include "JXModelObjectMirror.h"
#include "JXModelObjectParticles.h"
#include "JXModelObjectParticlesEmitter.h"
#include "JXModelObjectPath.h"
#include "JXModelObjectScreenJump.h"
#include "JXModelObjectSwipeControl.h"
#include "JXModelObjectTeleport.h"
#include "JXModelObjectTrail.h"
#include "JXPasswordSlotPatcher.h"
#include "fs/FileUtils.h"
#include "model/fixtures/JXTestModels.h"
#include "os/DebugOutput.h"
#include "model/fixtures/JXDeflatedZipEntry.h"
#include "model/fixtures/JXPackedGameFolder.h"

#include <gtest/gtest.h>
#include <msgpack.hpp>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <thread>

namespace fs = std::filesystem;

namespace {

const char* const kPassword = "secret-pw";
// Steps after which a load that has not reported completion is taken as hung.
constexpr int kMaxSteps = 10000;

std::string fixturePath(const char* name) { return std::string(JX_TEST_SOURCE_DIR) + "/fixtures/" + name; }

// Log lines, from whichever thread writes them.
class LogCapture {
public:
    LogCapture()
    {
        fw::setDebugOutputSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back(line);
        });
    }
    ~LogCapture() { fw::setDebugOutputSink(nullptr); }
    std::vector<std::string> lines()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.clear();
    }
    bool contains(const std::string& prefix)
    {
        for (const std::string& line : lines()) {
            if (line.rfind(prefix, 0) == 0) {
                return true;
            }
        }
        return false;
    }
    // The names of the data files read, as "pass:name".
    std::vector<std::string> reads()
    {
        std::vector<std::string> result;
        for (const std::string& line : lines()) {
            for (const char* prefix : {"[JXModelController] load data(", }) {
                if (line.rfind(prefix, 0) == 0) {
                    const std::size_t colon = line.rfind(": ");
                    result.push_back(line.substr(std::string(prefix).size(), 1) + ":" +
                                     fs::path(line.substr(colon + 2)).filename().string());
                }
            }
        }
        return result;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

std::string readArchive(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void expectRoundTrip(const JXPackedGame& game);

class GameDataLoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = makePackedGameFolder("jx_loader_");
        fs::create_directories(root_ / "data");
        JXKeyTable::replace({});
    }
    void TearDown() override { removePackedGameFolder(root_); }

    static JXModelController* store() { return JXModelController::getInstance(); }
    static std::string slot(const std::string& password = kPassword) { return encodePasswordSlot(password); }

    // Archive mode start-up, as the entry point does it.
    void open(const std::string& password = kPassword)
    {
        store()->setArchivePresent();
        store()->openDataArchive("data/data.pkg", slot(password));
    }
    // The application's loader thread: steps until completion; the number of steps taken.
    int runSteps(const std::string& password = kPassword)
    {
        int steps = 0;
        while (steps < kMaxSteps && !store()->loadNextDataFile(slot(password))) {
            ++steps;
        }
        return steps;
    }

    // A fresh start-up on the archive as it is now: opened, then stepped to the end of the load;
    // the number of steps taken.
    // Writes the patched game and loads it afresh: the load ends within the step bound, failed.
    void loadFailing(const JXPackedGame& patched)
    {
        writePackedGame(patched, root_, "");
        EXPECT_LT(loadAfresh(""), kMaxSteps);
        EXPECT_TRUE(store()->hasLoadFailed());
    }
    int loadAfresh(const std::string& password)
    {
        store()->closeDataArchive();
        store()->clear();
        JXKeyTable::replace({});
        open(password);
        store()->clear();
        return runSteps(password);
    }

    // A fixture game packed by jxpack, written as the archive and loaded to the end; every model
    // must pack again to the bytes it was loaded from.
    void loadFixtureGame(const char* fixture)
    {
        const JXPackedGame game = packGameFile(fixturePath(fixture));
        writePackedGame(game, root_, kPassword);
        open();
        ASSERT_FALSE(store()->hasLoadFailed()) << store()->getLoadFailure();
        store()->clear();
        ASSERT_LT(runSteps(), kMaxSteps);
        ASSERT_FALSE(store()->hasLoadFailed()) << store()->getLoadFailure();
        expectRoundTrip(game);
    }

    fs::path root_;
};

// Every map of every attribute and connection file equals the loaded model packed again.
void expectRoundTrip(const JXPackedGame& game)
{
    for (const auto& [name, bytes] : game.dataFiles) {
        const bool attributes = name.find(".attributes.") != std::string::npos;
        std::size_t offset = 0;
        while (offset < bytes.size()) {
            const std::size_t start = offset;
            msgpack::object_handle stored = msgpack::unpack(bytes.data(), bytes.size(), offset);
            const JXMessagePackMap storedMap = JXMessagePackMap::fromObject(stored.get());
            std::uint32_t id = 0;
            ASSERT_TRUE(storedMap.getUInt("id", id)) << name;
            const std::shared_ptr<JXModel> model = JXModelController::getInstance()->getModel(static_cast<int>(id));
            ASSERT_TRUE(model) << name << " id " << id;
            msgpack::zone zone;
            JXMessagePackMap map(zone);
            if (attributes) {
                model->pack(map);
            } else {
                model->packConnections(map);
            }
            msgpack::sbuffer repacked;
            JXMessagePackWriter(repacked).write(JXMessagePackMap::toObject(map, zone));
            EXPECT_EQ(std::string(repacked.data(), repacked.size()), bytes.substr(start, offset - start))
                << name << " id " << id;
        }
    }
}


using Packer = msgpack::packer<msgpack::sbuffer>;

// The line of the key name in the game's key table.
std::uint32_t keyIdOf(const JXPackedGame& game, const std::string& key)
{
    return static_cast<std::uint32_t>(std::find(game.keyNames.begin(), game.keyNames.end(), key) - game.keyNames.begin());
}

// The game with the value under key in the first map of the data file replaced.
JXPackedGame withValue(const JXPackedGame& game, const std::string& file, const std::string& key,
                       const std::function<void(Packer&)>& value)
{
    JXPackedGame changed = game;
    const std::uint32_t keyId = keyIdOf(game, key);
    for (auto& [name, bytes] : changed.dataFiles) {
        if (name != file) {
            continue;
        }
        std::size_t offset = 0;
        const msgpack::object_handle first = msgpack::unpack(bytes.data(), bytes.size(), offset);
        const msgpack::object_map& map = first.get().via.map;
        msgpack::sbuffer buffer;
        Packer packer(buffer);
        packer.pack_map(map.size);
        bool replaced = false;
        for (std::uint32_t i = 0; i < map.size; ++i) {
            packer.pack(map.ptr[i].key);
            if (map.ptr[i].key.as<std::uint32_t>() == keyId) {
                value(packer);
                replaced = true;
            } else {
                packer.pack(map.ptr[i].val);
            }
        }
        EXPECT_TRUE(replaced) << file << " " << key;
        bytes = std::string(buffer.data(), buffer.size()) + bytes.substr(offset);
    }
    return changed;
}


// The archive with the last stored byte of the named entry (part of an AES entry's authentication
// code) changed: reading that entry fails as damaged, every other entry reads as before.
std::string withDamagedEntry(std::string archive, const std::string& name)
{
    const std::string signature("PK\x03\x04", 4);
    for (std::size_t at = archive.find(signature); at != std::string::npos; at = archive.find(signature, at + 4)) {
        std::uint32_t storedSize = 0;
        std::uint16_t nameLength = 0;
        std::uint16_t extraLength = 0;
        std::memcpy(&storedSize, archive.data() + at + 18, sizeof storedSize);
        std::memcpy(&nameLength, archive.data() + at + 26, sizeof nameLength);
        std::memcpy(&extraLength, archive.data() + at + 28, sizeof extraLength);
        if (storedSize > 0 && archive.compare(at + 30, nameLength, name) == 0) {
            archive[at + 30 + nameLength + extraLength + storedSize - 1] ^= 0x5A;
            return archive;
        }
    }
    ADD_FAILURE() << "no entry " << name;
    return archive;
}

// Loads read ahead again at the end of a test that switched it off.
struct ReadAheadSwitch {
    explicit ReadAheadSwitch(bool enabled) { JXModelController::getInstance()->setReadAheadEnabled(enabled); }
    ~ReadAheadSwitch() { JXModelController::getInstance()->setReadAheadEnabled(true); }
};

}  // namespace

// The walk of a packed game: settings first, every attribute file before any connection file,
// "Keys.pack" never unpacked, each file once, and the percent of each step from its phase and
// the entries read before it.
TEST_F(GameDataLoaderTest, ArchiveLoadWalksInOrderWithPercentPerPhase)
{
    const JXPackedGame game = packGameFile(fixturePath("loader_game.json"));
    writePackedGame(game, root_, kPassword);
    LogCapture log;
    open();
    ASSERT_FALSE(store()->hasLoadFailed()) << store()->getLoadFailure();
    // Preloaded: the loading screen's classes only.
    EXPECT_TRUE(store()->getModel(1) && store()->getModel(30) && store()->getModel(40) && store()->getModel(41) &&
                store()->getModel(42) && store()->getModel(43));
    EXPECT_FALSE(store()->getModel(10));
    EXPECT_EQ(JXModelGeneralSettings::getInstance()->getApplicationName(), "Loader Fixture");

    store()->clear();
    log.clear();
    const std::size_t classes = store()->getRegisteredClassCount();
    std::vector<int> percents;
    bool done = false;
    for (int step = 0; step < kMaxSteps && !done; ++step) {
        done = store()->loadNextDataFile(slot());
        percents.push_back(store()->getLoadingProgress());
    }
    ASSERT_TRUE(done);
    EXPECT_FALSE(store()->hasLoadFailed());

    const std::vector<std::string> reads = log.reads();
    std::vector<std::string> expected;
    for (const char* ending : {".attributes.pack", ".connections.pack"}) {
        const char* pass = ending[1] == 'a' ? "0:" : "1:";
        expected.push_back(std::string(pass) + "JXModelGeneralSettings.0" + ending);
        for (const auto& file : game.dataFiles) {
            if (file.first.find(ending) != std::string::npos && file.first.rfind("JXModelGeneralSettings", 0) != 0) {
                expected.push_back(pass + file.first);
            }
        }
    }
    EXPECT_EQ(reads, expected);
    ASSERT_EQ(percents.size(), reads.size());
    const std::size_t perPhase = reads.size() / 2;
    for (std::size_t i = 0; i + 1 < percents.size(); ++i) {
        const std::size_t phase = i / perPhase;
        const std::size_t before = i % perPhase;
        EXPECT_EQ(percents[i], static_cast<int>(static_cast<double>(before) / static_cast<double>(classes) * 50.0 +
                                                static_cast<double>(phase) * 50.0))
            << "step " << i;
    }
    EXPECT_EQ(percents[perPhase], 50);
    EXPECT_EQ(percents.back(), 100);
    expectRoundTrip(game);
}

// The application's way: the loader runs on its own thread; afterwards every model, value,
// reference and child is what the description holds.
TEST_F(GameDataLoaderTest, PackedGameRoundTripsThroughTheLoaderThread)
{
    const JXPackedGame game = packGameFile(fixturePath("loader_game.json"));
    writePackedGame(game, root_, kPassword);
    open();
    store()->clear();
    std::atomic<bool> loaded{false};
    std::thread loader([this, &loaded] {
        runSteps();
        loaded.exchange(true);
    });
    int lastPercent = 0;
    while (!loaded.load()) {
        const int percent = store()->getLoadingProgress();
        EXPECT_LE(percent, 100);
        lastPercent = std::max(lastPercent, percent);
        std::this_thread::yield();
    }
    loader.join();
    ASSERT_FALSE(store()->hasLoadFailed()) << store()->getLoadFailure();
    EXPECT_EQ(store()->getLoadingProgress(), 100);

    expectRoundTrip(game);
    EXPECT_EQ(store()->getModelCount(), 11u);
    auto settings = JXModelGeneralSettings::getInstance();
    EXPECT_EQ(settings->getUserId(), "fixture-user-42");
    EXPECT_EQ(settings->getDesignSize().width, 640.0f);
    EXPECT_EQ(settings->getDesignSize().height, 960.0f);
    // "Last ID" raised to the highest id; new models continue after it.
    EXPECT_EQ(settings->getLastId(), 50u);
    EXPECT_GT(store()->takeNextId(), 50);
    auto container = store()->getModel<JXModelSpriteContainer>(11);
    ASSERT_TRUE(container);
    ASSERT_EQ(container->getChildren().size(), 2u);
    EXPECT_EQ(container->getChildren()[0]->getId(), 10);
    EXPECT_EQ(container->getChildren()[1]->getId(), 12);
    auto image = store()->getModel<JXModelObjectImage>(20);
    ASSERT_TRUE(image);
    EXPECT_EQ(store()->getModel(10)->getName(), "hero");
}

// The mesh, animation, brain-event, shape, physics, move, collision, attraction, level-path,
// distance, follow and trail components, packed by jxpack and loaded through the archive: each
// reads its values through its members, the physics model ends with its brain-event children's
// ports after its own attributes, each event model bears its component's name, the links come
// back once, and every model packs again to the bytes it was loaded from.
TEST_F(GameDataLoaderTest, MeshPhysicsAndMotionComponentsLoad)
{
    ASSERT_NO_FATAL_FAILURE(loadFixtureGame("component_game.json"));

    auto mesh = store()->getModel<JXModelComponentAnimation3D>(10);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->getColor(), fw::Color4F(10.0f, 20.0f, 30.0f, 255.0f));
    EXPECT_EQ(mesh->getMaterial(), "kDefault");
    EXPECT_EQ(mesh->getPosition(), fw::Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(mesh->getRotation(), fw::Vec3(0.0f, 90.0f, 0.0f));
    EXPECT_EQ(mesh->getScale(), fw::Vec3(2.0f, 2.0f, 2.0f));
    EXPECT_EQ(mesh->getAttribute<JXAttributeMesh>("Mesh")->getValue(), store()->getModel(3));
    EXPECT_FLOAT_EQ(mesh->getAttribute<JXAttributeFloat>("Alpha Test Threshold")->getValue(), 0.25f);

    auto animation = store()->getModel<JXModelComponentAnimation>(11);
    auto trail = store()->getModel<JXModelComponentTrail>(21);
    ASSERT_TRUE(animation && trail);
    EXPECT_EQ(animation->getAnimation(), store()->getModel(4));
    EXPECT_EQ(animation->getDepthOrder(), -3);
    EXPECT_EQ(animation->getBillboardMode(), JXModelComponentAnimation::kBillboardPlane);
    EXPECT_TRUE(animation->getAttribute("End")->isLinkedWith(trail->getAttribute("Enabled")));
    EXPECT_EQ(trail->getPosition(), fw::Vec3(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(trail->getColor(), fw::Color4F(1.0f, 2.0f, 3.0f, 4.0f));

    auto physics = store()->getModel<JXModelComponentPhysics3D>(12);
    auto jump = store()->getModel<JXModelComponentBrainEvent>(13);
    auto fall = store()->getModel<JXModelComponentBrainEvent>(14);
    ASSERT_TRUE(physics && jump && fall);
    EXPECT_EQ(physics->getObjectType(), JXModelComponentPhysics3D::kDynamic);
    EXPECT_EQ(physics->getScale(), fw::Vec3(3.0f, 3.0f, 3.0f));
    const std::vector<std::string> names = attributeNames(*physics);
    EXPECT_EQ(std::vector<std::string>(names.end() - 3, names.end()),
              (std::vector<std::string>{"Friction Cutoff", "Jump", "Fall"}));
    EXPECT_EQ(physics->getAttribute("Jump"), jump->getEventPort());
    EXPECT_EQ(physics->getBrainEventComponent("Fall"), fall);
    EXPECT_FLOAT_EQ(jump->getPriority(), 2.0f);
    EXPECT_TRUE(jump->isSelfInterruptible());
    for (const auto& [component, eventId] : {std::pair{jump, 5}, std::pair{fall, 6}}) {
        EXPECT_EQ(component->getEvent(), store()->getModel(eventId));
        EXPECT_EQ(store()->getModel(eventId)->getName(), component->getName());
    }
    EXPECT_EQ(jump->getEventPort()->getLinks(), std::vector<JXBaseAttribute*>{animation->getAttribute("Enabled")});

    auto shape = store()->getModel<JXModelComponentShape>(15);
    auto push = store()->getModel<JXModelComponentPhysics3DMove>(16);
    auto move = store()->getModel<JXModelComponentMove3D>(17);
    auto collision = store()->getModel<JXModelComponentCollision>(18);
    auto attraction = store()->getModel<JXModelComponentAttraction>(19);
    auto path = store()->getModel<JXModelComponentLevelPath>(20);
    auto distance = store()->getModel<JXModelComponentDistance>(22);
    auto follow = store()->getModel<JXModelComponentFollow>(23);
    ASSERT_TRUE(shape && push && move && collision && attraction && path && distance && follow);
    EXPECT_EQ(shape->getScale(), fw::Vec3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(push->getLinearVelocity(), fw::Vec3(0.0f, 5.0f, 0.0f));
    EXPECT_FLOAT_EQ(move->getAttribute<JXAttributeFloat>("Force")->getValue(), 20.0f);
    EXPECT_TRUE(modelCast<JXModelComponentShape>(std::shared_ptr<JXModel>(collision)));
    EXPECT_TRUE(collision->getAttribute("Collide")->isLinkedWith(attraction->getAttribute("Enabled")));
    EXPECT_FLOAT_EQ(attraction->getAttribute<JXAttributeFloat>("Magnitude")->getValue(), 2.0f);
    EXPECT_TRUE(path->getAttribute("Position Out")->isLinkedWith(move->getAttribute("Position")));
    EXPECT_TRUE(distance->getAttribute("Reached")->isLinkedWith(push->getAttribute("Enabled")));
    EXPECT_EQ(follow->getModelToCopy(), "3D Model");
}

// Records are applied in file order: a second record of an id replaces the first; a record of
// an unknown class removes the registered model and adds nothing; a file cut inside a map logs
// "end" and keeps what came before.
TEST_F(GameDataLoaderTest, RecordsReplaceRemoveAndStopAtTruncation)
{
    JXKeyTable::replace({{"id", 0}, {"Class Name", 1}, {"Name", 2}, {"value", 3}});
    auto record = [](std::uint32_t id, const std::string& className, const std::string& name) {
        msgpack::sbuffer buffer;
        msgpack::packer<msgpack::sbuffer> packer(buffer);
        packer.pack_map(name.empty() ? 2 : 3);
        packer.pack(0u).pack(id).pack(1u).pack(className);
        if (!name.empty()) {
            packer.pack(2u).pack_map(1).pack(3u).pack(name);
        }
        return std::string(buffer.data(), buffer.size());
    };
    auto unpack = [](const std::string& bytes, int pass) {
        store()->unpackDataFile(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), pass);
    };
    LogCapture log;

    unpack(record(5, "JXModelFont", "first") + record(5, "JXModelFont", "second"), 0);
    ASSERT_TRUE(store()->getModel(5));
    EXPECT_EQ(store()->getModel(5)->getName(), "second");
    EXPECT_EQ(store()->getModelCount(), 1u);

    unpack(record(5, "NoSuchClass", ""), 0);
    EXPECT_FALSE(store()->getModel(5));
    EXPECT_EQ(store()->getModelCount(), 0u);
    EXPECT_FALSE(log.contains("end"));

    const std::string second = record(7, "JXModelSound", "cut");
    unpack(record(6, "JXModelSound", "kept") + second.substr(0, second.size() - 2), 0);
    EXPECT_TRUE(store()->getModel(6));
    EXPECT_FALSE(store()->getModel(7));
    EXPECT_TRUE(log.contains("end"));

    // A connection record of an unknown id changes nothing.
    unpack(record(99, "JXModelSound", ""), 1);
    EXPECT_EQ(store()->getModelCount(), 1u);
}

// Folder mode reads each class's files from index 0 up to the first missing one.
TEST_F(GameDataLoaderTest, FolderModeStopsAtTheFirstGap)
{
    const JXPackedGame game = packGameFile(fixturePath("loader_game.json"));
    writeLooseDataFiles(game, root_ / "data");
    // Two more fonts in files 1 and 3: file 3 lies after the gap and is never read.
    JXKeyTable::NameTable table;
    for (std::size_t i = 0; i < game.keyNames.size(); ++i) {
        table.emplace(game.keyNames[i], static_cast<std::int32_t>(i));
    }
    JXKeyTable::replace(table);
    for (int id : {31, 33}) {
        std::shared_ptr<JXModel> font = store()->getFactory("JXModelFont")();
        font->setId(id);
        msgpack::zone zone;
        JXMessagePackMap map(zone);
        font->pack(map);
        msgpack::sbuffer buffer;
        msgpack::pack(buffer, JXMessagePackMap::toObject(map, zone));
        writeBytes(root_ / "data" / ("JXModelFont." + std::to_string(id - 30) + ".attributes.pack"),
                   std::string(buffer.data(), buffer.size()));
    }
    store()->clear();
    JXKeyTable::replace({});

    LogCapture log;
    store()->setArchivePresent(false);
    store()->openDataArchive("data/data.pkg", slot());
    ASSERT_FALSE(store()->hasLoadFailed());
    EXPECT_TRUE(store()->getModel(40));
    store()->clear();
    int steps = 0;
    while (steps < kMaxSteps && !store()->loadNextDataFileFromFolder()) {
        EXPECT_LE(store()->getLoadingProgress(), 100);
        ++steps;
    }
    ASSERT_LT(steps, kMaxSteps);
    EXPECT_EQ(store()->getLoadingProgress(), 100);
    EXPECT_TRUE(store()->getModel(30));
    EXPECT_TRUE(store()->getModel(31));
    EXPECT_FALSE(store()->getModel(33));
    expectRoundTrip(game);

    // A step after completion starts the whole load again from an empty store.
    log.clear();
    EXPECT_FALSE(store()->loadNextDataFileFromFolder());
    EXPECT_TRUE(log.contains("CLEANING "));
    EXPECT_EQ(store()->getModelCount(), 1u);
}

// Files the packer writes keep float attributes in the float 32 form, whole numbers and the sign
// of zero included, and the loader reads them back as they were.
TEST_F(GameDataLoaderTest, PackerAndLoaderKeepTheFloatWireForm)
{
    const nlohmann::json description = {
        {"models",
         {{{"class", "JXModelGeneralSettings"}, {"id", 1}},
          {{"class", "JXModelSpriteContainer"}, {"id", 2}, {"attributes", {{"Animation Speed", 5}}}},
          {{"class", "JXModelObjectImage"}, {"id", 3}, {"attributes", {{"Autohide", -0.0}}}}}}};
    const JXPackedGame game = packGame(description, root_);
    const auto file = [&game](const std::string& name) {
        for (const auto& [fileName, bytes] : game.dataFiles) {
            if (fileName == name) {
                return bytes;
            }
        }
        return std::string();
    };
    EXPECT_NE(file("JXModelSpriteContainer.0.attributes.pack").find(std::string("\xca\x40\xa0\x00\x00", 5)),
              std::string::npos);
    EXPECT_NE(file("JXModelObjectImage.0.attributes.pack").find(std::string("\xca\x80\x00\x00\x00", 5)),
              std::string::npos);

    writePackedGame(game, root_, kPassword);
    open();
    store()->clear();
    runSteps();
    ASSERT_FALSE(store()->hasLoadFailed()) << store()->getLoadFailure();
    auto container = store()->getModel<JXModelSpriteContainer>(2);
    auto image = store()->getModel<JXModelObjectImage>(3);
    ASSERT_TRUE(container && image);
    EXPECT_EQ(container->getAnimationSpeed(), 5.0f);
    EXPECT_EQ(image->getAutohide(), 0.0f);
    EXPECT_TRUE(std::signbit(image->getAutohide()));
    expectRoundTrip(game);
}

namespace {

// A skeleton whose joints form one chain of the given length.
std::shared_ptr<JXModelSkeleton> chainSkeleton(int joints)
{
    auto skeleton = JXModelSkeleton::create();
    auto root = std::make_unique<fw::NodeData>();
    fw::NodeData* last = root.get();
    last->id = "joint0";
    for (int i = 1; i < joints; ++i) {
        last->children.push_back(std::make_unique<fw::NodeData>());
        last = last->children.back().get();
        last->id = "joint" + std::to_string(i);
    }
    skeleton->getNodes().push_back(std::move(root));
    return skeleton;
}

int chainLength(const JXModelSkeleton& skeleton)
{
    int length = 0;
    for (const fw::NodeData* node = skeleton.getNodes().empty() ? nullptr : skeleton.getNodes()[0].get(); node;
         node = node->children.empty() ? nullptr : node->children[0].get()) {
        ++length;
    }
    return length;
}

}  // namespace

// Real data nest deep (two levels per joint of a skeleton): a long joint chain loads, and so does
// the model after it in the same file. An object deeper than the reader's cap is damaged data
// that fails the load with the file's name, never a silent end of the file.
TEST_F(GameDataLoaderTest, DeeplyNestedDataLoadsAndTooDeepFailsTheLoad)
{
    // The longest chain within the cap: joint k's map lies 3 + 2k levels deep (model map, "nodes",
    // then a map and a "children" array per joint) and its "transform" one level below.
    constexpr int kJoints = static_cast<int>(JXMessagePackReader::kMaxDepth - 2) / 2;
    auto skeleton = chainSkeleton(kJoints);
    skeleton->setId(7);
    auto sound = JXModelSound::create();
    sound->setId(8);
    std::set<std::string>& names = JXMessagePackMap::keyNameSet();
    names.clear();
    skeleton->collectKeys();
    sound->collectKeys();
    JXKeyTable::NameTable table;
    for (const std::string& name : names) {
        table.emplace(name, static_cast<std::int32_t>(table.size()));
    }
    names.clear();
    JXKeyTable::replace(table);
    msgpack::sbuffer buffer;
    for (const JXModel* model : {static_cast<const JXModel*>(skeleton.get()), static_cast<const JXModel*>(sound.get())}) {
        msgpack::zone zone;
        JXMessagePackMap map(zone);
        model->pack(map);
        JXMessagePackWriter(buffer).write(JXMessagePackMap::toObject(map, zone));
    }
    const std::string skeletonFile(buffer.data(), buffer.size());
    // Past the cap: arrays of one element nested one level deeper than allowed, then a valid map.
    const std::string tooDeep = std::string(JXMessagePackReader::kMaxDepth + 1, '\x91') + '\xc0';

    struct Case {
        const char* what;
        std::string bytes;
        bool fails;
    };
    const Case cases[] = {{"long joint chain", skeletonFile, false}, {"past the cap", tooDeep + skeletonFile, true}};
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        writeBytes(root_ / "data" / "JXModelSkeleton.0.attributes.pack", item.bytes);
        LogCapture log;
        store()->setArchivePresent(false);
        store()->openDataArchive("data/data.pkg", slot());  // no "Keys.pack": the table stays
        store()->clear();
        int steps = 0;
        while (steps < kMaxSteps && !store()->loadNextDataFileFromFolder()) {
            ++steps;
        }
        ASSERT_LT(steps, kMaxSteps);
        EXPECT_FALSE(log.contains("end"));
        EXPECT_EQ(store()->hasLoadFailed(), item.fails);
        if (item.fails) {
            EXPECT_EQ(store()->getLoadFailure(), "Unable to load data: data/JXModelSkeleton.0.attributes.pack: "
                                                 "an object nested deeper than " +
                                                     std::to_string(JXMessagePackReader::kMaxDepth) + " levels");
            EXPECT_TRUE(log.contains(store()->getLoadFailure()));
            EXPECT_FALSE(store()->getModel(7));
        } else {
            auto loaded = store()->getModel<JXModelSkeleton>(7);
            ASSERT_TRUE(loaded);
            EXPECT_EQ(chainLength(*loaded), kJoints);
            EXPECT_TRUE(store()->getModel<JXModelSound>(8));
        }
    }
}

// Values the settings rewrite on load: a stored design size of 0 x 0 is read as 640 x 1136.
TEST_F(GameDataLoaderTest, LoadRewritesAZeroDesignSize)
{
    const nlohmann::json description = {
        {"models", {{{"class", "JXModelGeneralSettings"}, {"id", 3}, {"attributes", {{"Design Size", {0, 0}}}}}}}};
    writeLooseDataFiles(packGame(description, root_), root_ / "data");
    store()->setArchivePresent(false);
    store()->openDataArchive("data/data.pkg", slot());
    store()->clear();
    int steps = 0;
    while (steps < kMaxSteps && !store()->loadNextDataFileFromFolder()) {
        ++steps;
    }
    const fw::Size size = JXModelGeneralSettings::getInstance()->getDesignSize();
    EXPECT_EQ(size.width, 640.0f);
    EXPECT_EQ(size.height, 1136.0f);
}

// Without "Keys.pack" nothing is preloaded and the key table stays as it was.
TEST_F(GameDataLoaderTest, NoKeysPackLogsAndPreloadsNothing)
{
    const JXPackedGame game = packGameFile(fixturePath("loader_game.json"));
    {
        JXArchiveWriter writer((root_ / "data" / "data.pkg").string(), kPassword);
        for (const auto& [name, bytes] : game.dataFiles) {
            writer.addEntry(name, bytes);
        }
        writer.close();
    }
    LogCapture log;
    open();
    EXPECT_TRUE(log.contains("Failed to load keys"));
    EXPECT_FALSE(store()->hasLoadFailed());
    EXPECT_EQ(store()->getModelCount(), 0u);
    EXPECT_TRUE(JXKeyTable::getNameTable().empty());
}

// Opening the archive with entries read ahead logs and preloads exactly what opening it alone
// does, fails the same way, and takes the bytes from the prefetch when it is of the same archive
// and slot (here shown by replacing the archive after the prefetch has read it).
TEST_F(GameDataLoaderTest, AnArchivePrefetchChangesOnlyWhereTheBytesComeFrom)
{
    const JXPackedGame game = packGameFile(fixturePath("loader_game.json"));
    writePackedGame(game, root_, kPassword);
    const std::string archivePath = fw::FileUtils::getInstance()->fullPathForFilename("data/data.pkg");
    struct Outcome {
        std::vector<std::string> lines;
        std::size_t models = 0;
        std::string failure;
    };
    auto openWith = [&](JXArchivePrefetch* prefetch, const std::string& password) {
        store()->closeDataArchive();
        store()->clear();
        JXKeyTable::replace({});
        LogCapture log;
        store()->useArchivePrefetch(prefetch);
        open(password);
        return Outcome{log.lines(), store()->getModelCount(), store()->getLoadFailure()};
    };
    auto prefetchOf = [&](const std::string& password) {
        return std::make_unique<JXArchivePrefetch>(archivePath, JXModelController::startupArchiveEntries(),
                                                   slot(password));
    };
    for (const std::string& password : {std::string(kPassword), std::string("not-the-one")}) {
        SCOPED_TRACE(password);
        const Outcome alone = openWith(nullptr, password);
        const Outcome ahead = openWith(prefetchOf(password).get(), password);
        EXPECT_EQ(ahead.lines, alone.lines);
        EXPECT_EQ(ahead.models, alone.models);
        EXPECT_EQ(ahead.failure, alone.failure);
        // A prefetch of another slot is not used.
        const Outcome other = openWith(prefetchOf("other").get(), password);
        EXPECT_EQ(other.lines, alone.lines);
    }
    // Used once: the store forgets the prefetch, which may then go before the next opening.
    {
        const std::unique_ptr<JXArchivePrefetch> once = prefetchOf(kPassword);
        ASSERT_GT(openWith(once.get(), kPassword).models, 0u);
    }
    store()->closeDataArchive();
    store()->clear();
    open(kPassword);
    EXPECT_FALSE(store()->hasLoadFailed()) << store()->getLoadFailure();
    // A prefetch of a file that another one has replaced at the path since is not used: the
    // opening reads the new file, and fails with its password as it does without the prefetch.
    const std::unique_ptr<JXArchivePrefetch> prefetch = prefetchOf(kPassword);
    std::unique_ptr<unsigned char[]> keys;
    std::int32_t length = 0;
    ASSERT_TRUE(prefetch->take("Keys.pack", keys, length));  // the reads have ended
    fs::create_directories(root_ / "next");
    writePackedGame(game, root_ / "next", "another-pw");
    fs::rename(root_ / "next" / "data" / "data.pkg", root_ / "data" / "data.pkg");
    const Outcome stale = openWith(prefetch.get(), kPassword);
    const Outcome replaced = openWith(nullptr, kPassword);
    EXPECT_EQ(stale.lines, replaced.lines);
    EXPECT_EQ(stale.failure, replaced.failure);
    EXPECT_FALSE(stale.failure.empty());
}

// A damaged data file in the middle of a load fails the load at that file whether the files after
// it were read ahead or not: the same lines, the same failure and the same models, none of them
// from a file after the damaged one.
TEST_F(GameDataLoaderTest, ADamagedFileFailsTheLoadAtThatFileWithOrWithoutReadAhead)
{
    const JXPackedGame game = packGameFile(fixturePath("loader_game.json"));
    std::vector<std::string> attributeFiles;
    for (const auto& file : game.dataFiles) {
        if (file.first.find(".attributes.") != std::string::npos && file.first.rfind("JXModelGeneralSettings", 0) != 0) {
            attributeFiles.push_back(file.first);
        }
    }
    ASSERT_GE(attributeFiles.size(), 3u);
    const std::size_t damaged = attributeFiles.size() / 2;
    writePackedGame(game, root_, kPassword);
    const fs::path archivePath = root_ / "data" / "data.pkg";
    writeBytes(archivePath, withDamagedEntry(readArchive(archivePath), attributeFiles[damaged]));

    struct Outcome {
        std::vector<std::string> lines;
        std::vector<std::string> reads;
        std::string failure;
        std::size_t models = 0;
    };
    auto load = [&](bool readAhead) {
        const ReadAheadSwitch readAheadSwitch(readAhead);
        store()->closeDataArchive();
        store()->clear();
        JXKeyTable::replace({});
        open();
        store()->clear();
        LogCapture log;
        EXPECT_LT(runSteps(), kMaxSteps);
        return Outcome{log.lines(), log.reads(), store()->getLoadFailure(), store()->getModelCount()};
    };
    const Outcome direct = load(false);
    const Outcome ahead = load(true);
    EXPECT_EQ(direct.failure, "Unable to load data: " + archivePath.string() + ": " + attributeFiles[damaged] +
                                  ": Unable to read the file: Bad archive");
    std::vector<std::string> expectedReads{"0:JXModelGeneralSettings.0.attributes.pack"};
    for (std::size_t i = 0; i <= damaged; ++i) {
        expectedReads.push_back("0:" + attributeFiles[i]);
    }
    EXPECT_EQ(direct.reads, expectedReads);
    EXPECT_EQ(ahead.lines, direct.lines);
    EXPECT_EQ(ahead.failure, direct.failure);
    EXPECT_EQ(ahead.models, direct.models);
    for (std::size_t i = damaged; i < attributeFiles.size(); ++i) {
        const std::string className = attributeFiles[i].substr(0, attributeFiles[i].find('.'));
        const std::shared_ptr<JXModel> sample = store()->getFactory(className)();
        EXPECT_TRUE(store()->getModelsByTypeId(sample->typeId()).empty()) << className;
    }
}

// The start-up prefetch holds no bytes once the archive has been opened: the store keeps what it
// took for the load, and the prefetch, which the entry point keeps until the end, must not hold a
// second copy all that time.
TEST_F(GameDataLoaderTest, TheStartUpPrefetchLetsGoOfItsBytesAtTheOpening)
{
    writePackedGame(packGameFile(fixturePath("loader_game.json")), root_, kPassword);
    JXArchivePrefetch prefetch(fw::FileUtils::getInstance()->fullPathForFilename("data/data.pkg"),
                               JXModelController::startupArchiveEntries(), slot());
    std::unique_ptr<unsigned char[]> bytes;
    std::int32_t length = 0;
    ASSERT_TRUE(prefetch.take("Keys.pack", bytes, length));
    store()->useArchivePrefetch(&prefetch);
    open();
    EXPECT_FALSE(store()->hasLoadFailed()) << store()->getLoadFailure();
    for (const std::string& name : JXModelController::startupArchiveEntries()) {
        EXPECT_FALSE(prefetch.take(name, bytes, length)) << name;
    }
    store()->clear();
    EXPECT_LT(runSteps(), kMaxSteps);
    EXPECT_FALSE(store()->hasLoadFailed()) << store()->getLoadFailure();
}

// A large file is handed over by the read-ahead in pieces while it is inflated, and unpacked as
// they arrive; records cut at a piece's end are read again once the rest has arrived. When the
// read-ahead's read fails part-way (here: the directory states less than the entry holds, so the
// content overflows the buffer it was given), the step reads the file itself and goes on from
// the record it had reached. Either way the load logs and builds exactly what it does without
// read-ahead.
TEST_F(GameDataLoaderTest, AFileHandedOverInPiecesLoadsAsOneReadWhole)
{
    nlohmann::json models = nlohmann::json::array();
    models.push_back({{"class", "JXModelGeneralSettings"}, {"id", 1}});
    // Texts of different lengths, so that records end at every offset of a piece.
    const std::string filler(1300, 'x');
    for (int i = 0; i < 1500; ++i) {
        models.push_back({{"class", "JXModelSprite"},
                          {"id", 10 + i},
                          {"attributes", {{"Name", filler.substr(0, 700 + i % 600)}, {"Image Hash", std::to_string(i)}}}});
    }
    const JXPackedGame game = packGame({{"models", models}}, root_);
    const std::string spriteFile = "JXModelSprite.0.attributes.pack";
    const auto sprites = std::find_if(game.dataFiles.begin(), game.dataFiles.end(),
                                      [&](const auto& file) { return file.first == spriteFile; });
    ASSERT_NE(sprites, game.dataFiles.end());
    ASSERT_GT(sprites->second.size(), 3 * JXArchiveReader::kPieceSize);
    writePackedGame(game, root_, kPassword);
    const fs::path archivePath = root_ / "data" / "data.pkg";
    const std::string intact = readArchive(archivePath);

    // The archive with the directory's uncompressed size of the sprite file lowered to stated.
    auto understating = [&](std::uint32_t stated) {
        std::string archive = intact;
        const std::string signature("PK\x01\x02", 4);
        for (std::size_t at = archive.find(signature); at != std::string::npos; at = archive.find(signature, at + 4)) {
            std::uint16_t nameLength = 0;
            std::memcpy(&nameLength, archive.data() + at + 28, sizeof nameLength);
            if (archive.compare(at + 46, nameLength, spriteFile) == 0) {
                std::memcpy(archive.data() + at + 24, &stated, sizeof stated);
                return archive;
            }
        }
        ADD_FAILURE() << "no entry " << spriteFile;
        return archive;
    };
    struct Case {
        const char* what;
        std::string archive;
    };
    const Case cases[] = {
        {"intact", intact},
        {"overflowing its first piece", understating(1000)},
        {"overflowing after several pieces", understating(static_cast<std::uint32_t>(2 * JXArchiveReader::kPieceSize + 777))},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        writeBytes(archivePath, test.archive);
        struct Outcome {
            std::vector<std::string> lines;
            std::string failure;
            std::size_t models = 0;
        };
        auto load = [&](bool readAhead) {
            const ReadAheadSwitch readAheadSwitch(readAhead);
            LogCapture log;
            EXPECT_LT(loadAfresh(kPassword), kMaxSteps);
            return Outcome{log.lines(), store()->getLoadFailure(), store()->getModelCount()};
        };
        const Outcome direct = load(false);
        const Outcome ahead = load(true);
        EXPECT_EQ(direct.failure, "");
        EXPECT_EQ(direct.models, 1501u);
        EXPECT_EQ(ahead.lines, direct.lines);
        EXPECT_EQ(ahead.failure, direct.failure);
        EXPECT_EQ(ahead.models, direct.models);
        expectRoundTrip(game);
    }
}

// A file whose records end early in its content (a nil, or a damaged record), while the rest of
// its data cannot be inflated, fails the load at that file with the read's error, as its whole
// read does, also when the read-ahead hands the part before the end over first.
// (Authenticated data, as a faulty writer could make them.)
TEST_F(GameDataLoaderTest, AFileThatFailsToInflateAfterItsEndFailsTheLoadWithOrWithoutReadAhead)
{
    nlohmann::json models = nlohmann::json::array();
    models.push_back({{"class", "JXModelGeneralSettings"}, {"id", 1}});
    for (int i = 0; i < 20; ++i) {
        models.push_back({{"class", "JXModelSprite"}, {"id", 10 + i}, {"attributes", {{"Name", "sprite " + std::to_string(i)}}}});
    }
    const JXPackedGame game = packGame({{"models", models}}, root_);
    const std::string spriteFile = "JXModelSprite.0.attributes.pack";
    const auto sprites = std::find_if(game.dataFiles.begin(), game.dataFiles.end(),
                                      [&](const auto& file) { return file.first == spriteFile; });
    ASSERT_NE(sprites, game.dataFiles.end());
    const fs::path archivePath = root_ / "data" / "data.pkg";

    // A nil, an object that is not a map, a map with a key that is not an integer.
    const std::string ends[] = {std::string("\xc0"), std::string("\x2a"), std::string("\x81\xc3\x01")};
    for (const std::string& end : ends) {
        SCOPED_TRACE(::testing::PrintToString(end));
        writePackedGame(game, root_, kPassword);
        // The records, the end, then many pieces of text that is never parsed: the first piece
        // holds the end, the inflating fails long after it has been handed over.
        std::string content = sprites->second + end;
        std::mt19937 random(7);
        std::vector<std::string> words(64);
        for (std::string& word : words) {
            for (int letter = 0; letter < 6; ++letter) {
                word.push_back(static_cast<char>('a' + random() % 26));
            }
        }
        while (content.size() < 16 * JXArchiveReader::kPieceSize) {
            content += words[random() % words.size()];
        }
        ASSERT_EQ(replaceWithBreakingEntry(archivePath, spriteFile, content, content.size(), kPassword), "");

        struct Outcome {
            std::vector<std::string> lines;
            std::string failure;
        };
        auto load = [&](bool readAhead) {
            const ReadAheadSwitch readAheadSwitch(readAhead);
            LogCapture log;
            EXPECT_LT(loadAfresh(kPassword), kMaxSteps);
            return Outcome{log.lines(), store()->getLoadFailure()};
        };
        const Outcome direct = load(false);
        const Outcome ahead = load(true);
        EXPECT_EQ(direct.failure, "Unable to load data: " + archivePath.string() + ": " + spriteFile +
                                      ": Unable to read the file: Bad archive");
        EXPECT_EQ(ahead.failure, direct.failure);
        EXPECT_EQ(ahead.lines, direct.lines);
    }
}

// The load after an opening that took its files from the start-up prefetch takes those files'
// bytes from there too instead of reading them again: the same lines, models and no failure as a
// load without the prefetch, and (shown by damaging one of those files in the archive, in place,
// after the opening) only the load without the prefetch meets the damage.
TEST_F(GameDataLoaderTest, TheLoadReusesTheFilesReadAheadAtStartUp)
{
    const JXPackedGame game = packGameFile(fixturePath("loader_game.json"));
    writePackedGame(game, root_, kPassword);
    const fs::path archivePath = root_ / "data" / "data.pkg";
    const std::string intact = readArchive(archivePath);
    const std::string damaged = withDamagedEntry(intact, "JXModelFont.0.attributes.pack");
    struct Outcome {
        std::vector<std::string> lines;
        std::string failure;
        std::size_t models = 0;
    };
    auto load = [&](bool prefetched, bool damageAfterOpening) {
        writeBytes(archivePath, intact);
        store()->closeDataArchive();
        store()->clear();
        JXKeyTable::replace({});
        std::unique_ptr<JXArchivePrefetch> prefetch;
        if (prefetched) {
            prefetch = std::make_unique<JXArchivePrefetch>(
                fw::FileUtils::getInstance()->fullPathForFilename("data/data.pkg"),
                JXModelController::startupArchiveEntries(), slot());
        }
        store()->useArchivePrefetch(prefetch.get());
        open();
        EXPECT_FALSE(store()->hasLoadFailed()) << store()->getLoadFailure();
        if (damageAfterOpening) {
            writeBytes(archivePath, damaged);
        }
        store()->clear();
        LogCapture log;
        EXPECT_LT(runSteps(), kMaxSteps);
        return Outcome{log.lines(), store()->getLoadFailure(), store()->getModelCount()};
    };
    const Outcome alone = load(false, false);
    const Outcome ahead = load(true, false);
    EXPECT_TRUE(alone.failure.empty()) << alone.failure;
    EXPECT_EQ(ahead.lines, alone.lines);
    EXPECT_EQ(ahead.failure, alone.failure);
    EXPECT_EQ(ahead.models, alone.models);
    const std::string fontFileDamaged =
        "Unable to load data: " + archivePath.string() + ": JXModelFont.0.attributes.pack: Unable to read the file: Bad archive";
    EXPECT_EQ(load(false, true).failure, fontFileDamaged);
    const Outcome damagedAhead = load(true, true);
    EXPECT_TRUE(damagedAhead.failure.empty()) << damagedAhead.failure;
    EXPECT_EQ(damagedAhead.models, alone.models);
    // A load after that one reads every file from the archive again.
    store()->clear();
    EXPECT_LT(runSteps(), kMaxSteps);
    EXPECT_EQ(store()->getLoadFailure(), fontFileDamaged);
    writeBytes(archivePath, intact);
}

// A load left part-way, with files read ahead and the read-ahead waiting for room, ends its
// read-ahead at once however it is left (cleared, archive closed, archive opened again); the next
// load then reads everything.
TEST_F(GameDataLoaderTest, ALoadLeftPartWayEndsItsReadAhead)
{
    const JXPackedGame game = packGameFile(fixturePath("loader_game.json"));
    writePackedGame(game, root_, kPassword);
    const std::function<void()> ways[] = {[] { store()->clear(); },
                                          [] { store()->closeDataArchive(); },
                                          [this] { open(); }};
    for (const auto& leave : ways) {
        open();
        store()->clear();
        ASSERT_FALSE(store()->loadNextDataFile(slot()));
        ASSERT_FALSE(store()->loadNextDataFile(slot()));
        leave();
        ASSERT_LT(loadAfresh(kPassword), kMaxSteps);
        ASSERT_FALSE(store()->hasLoadFailed()) << store()->getLoadFailure();
        EXPECT_EQ(store()->getModelCount(), 11u);
    }
}

// The fixture game, and a new export of it in which the model of that id has another "Name".
std::pair<JXPackedGame, JXPackedGame> gameAndNewExport(int modelId, const std::string& newName, const fs::path& base)
{
    std::ifstream in(fixturePath("loader_game.json"));
    nlohmann::json description = nlohmann::json::parse(in);
    JXPackedGame game = packGame(description, base);
    for (auto& model : description["models"]) {
        if (model["id"] == modelId) {
            model["attributes"]["Name"] = newName;
        }
    }
    return {std::move(game), packGame(description, base)};
}

// Writes the game as the archive of that folder and its new export below "next", and leaves the
// store with no archive, no models and no keys.
void writeGameBesideItsNewExport(const JXPackedGame& game, const JXPackedGame& newExport, const fs::path& base)
{
    writePackedGame(game, base, kPassword);
    fs::create_directories(base / "next");
    writePackedGame(newExport, base / "next", kPassword);
    JXModelController* const store = JXModelController::getInstance();
    store->closeDataArchive();
    store->clear();
    JXKeyTable::replace({});
}

// A new export renamed over the archive after it was opened (the game exported again while a
// player loads it): the load reads the archive it opened to its end, whether the files after the
// first are read ahead or not, and mixes in nothing of the new one.
TEST_F(GameDataLoaderTest, AnArchiveReplacedOnDiskDuringALoadIsNotMixedIn)
{
    const auto [game, newExport] = gameAndNewExport(10, "villain", root_);
    for (const bool readAhead : {false, true}) {
        SCOPED_TRACE(readAhead ? "read ahead" : "read in turn");
        const ReadAheadSwitch readAheadSwitch(readAhead);
        writeGameBesideItsNewExport(game, newExport, root_);
        open();
        store()->clear();
        fs::rename(root_ / "next" / "data" / "data.pkg", root_ / "data" / "data.pkg");
        ASSERT_LT(runSteps(), kMaxSteps);
        ASSERT_FALSE(store()->hasLoadFailed()) << store()->getLoadFailure();
        expectRoundTrip(game);
    }
}

// Likewise before the window: a new export renamed over the archive after the start-up entries
// were read ahead and before the store opens it is what the store reads, prefetch or not.
TEST_F(GameDataLoaderTest, AnArchiveReplacedAfterTheStartupPrefetchIsReadFromTheNewFile)
{
    const auto [game, newExport] = gameAndNewExport(30, "New Font", root_);
    for (const bool prefetched : {false, true}) {
        SCOPED_TRACE(prefetched ? "prefetched" : "read in turn");
        writeGameBesideItsNewExport(game, newExport, root_);
        std::unique_ptr<JXArchivePrefetch> prefetch;
        if (prefetched) {
            prefetch = std::make_unique<JXArchivePrefetch>(
                fw::FileUtils::getInstance()->fullPathForFilename("data/data.pkg"),
                JXModelController::startupArchiveEntries(), slot());
            std::unique_ptr<unsigned char[]> bytes;
            std::int32_t length = 0;
            ASSERT_TRUE(prefetch->take("JXModelFont.0.attributes.pack", bytes, length));
        }
        fs::rename(root_ / "next" / "data" / "data.pkg", root_ / "data" / "data.pkg");
        store()->useArchivePrefetch(prefetch.get());
        open();
        ASSERT_FALSE(store()->hasLoadFailed()) << store()->getLoadFailure();
        const std::shared_ptr<JXModel> font = store()->getModel(30);
        ASSERT_TRUE(font);
        EXPECT_EQ(font->getName(), "New Font");
    }
}

// Archive and MessagePack errors end the load with "Unable to load data: ..." naming the file at
// fault and a failure the application can query, never an uncaught exception or a loader that
// never finishes.
TEST_F(GameDataLoaderTest, BadInputFailsCleanly)
{
    const JXPackedGame game = packGameFile(fixturePath("loader_game.json"));
    writePackedGame(game, root_, kPassword);
    const std::string archive = readArchive(root_ / "data" / "data.pkg");

    // A data file whose "Class Name" is a number: a MessagePack type error on the loader thread.
    JXPackedGame mistyped = game;
    for (auto& [name, bytes] : mistyped.dataFiles) {
        if (name == "JXModelSprite.0.attributes.pack") {
            msgpack::sbuffer buffer;
            msgpack::packer<msgpack::sbuffer> packer(buffer);
            packer.pack_map(2).pack(42u).pack(10u).pack(33u).pack(7);
            bytes = std::string(buffer.data(), buffer.size());
        }
    }
    // An entry whose compressed bytes are damaged (the data of the last entries is overwritten).
    std::string damagedEntry = archive;
    const std::size_t end = damagedEntry.rfind("PK\x05\x06", std::string::npos, 4);
    std::uint32_t directory = 0;
    std::memcpy(&directory, damagedEntry.data() + end + 16, sizeof(directory));
    const std::size_t lastEntry = damagedEntry.rfind("PK\x03\x04", directory, 4);
    for (std::size_t i = lastEntry + 60; i < directory; ++i) {
        damagedEntry[i] = static_cast<char>(i * 31);
    }
    std::mt19937 random(7);
    std::string noise(4096, '\0');
    for (char& byte : noise) {
        byte = static_cast<char>(random());
    }

    // The local header of the damaged entry, as it was: its name's length at offset 26, the name at 30.
    std::uint16_t nameLength = 0;
    std::memcpy(&nameLength, archive.data() + lastEntry + 26, sizeof(nameLength));
    const std::string lastEntryName = archive.substr(lastEntry + 30, nameLength);

    // The archive's own damage names the archive, and the entry when one was being read; a data
    // file that does not read names that file.
    const std::string archiveName = (root_ / "data" / "data.pkg").string() + ": ";
    struct Case {
        const char* what;
        std::string archive;
        std::string password;
        bool whileLoading;
        std::string failure;
    };
    std::vector<Case> cases = {
        {"wrong password", archive, "not-the-one", false, archiveName + "Keys.pack: Unable to open a file: Error P17"},
        {"damaged archive (cut in half)", archive.substr(0, archive.size() / 2), kPassword, false,
         archiveName + "Unable to open the archive: Not a zip archive"},
        {"random bytes", noise, kPassword, false, archiveName + "Unable to open the archive: Not a zip archive"},
        {"damaged entry", damagedEntry, kPassword, true,
         archiveName + lastEntryName + ": Unable to open a file: Error P17"},
    };
    {
        const fs::path mistypedRoot = root_ / "mistyped";
        writePackedGame(mistyped, mistypedRoot, "");
        cases.push_back({"mistyped MessagePack", readArchive(mistypedRoot / "data" / "data.pkg"), "", true,
                         "JXModelSprite.0.attributes.pack: model 10: \"Class Name\" is not a text"});
    }
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        store()->closeDataArchive();
        store()->clear();
        JXKeyTable::replace({});
        writeBytes(root_ / "data" / "data.pkg", item.archive);
        LogCapture log;
        open(item.password);
        EXPECT_EQ(store()->hasLoadFailed(), !item.whileLoading);
        store()->clear();
        const int steps = runSteps(item.password);
        EXPECT_LT(steps, kMaxSteps);
        EXPECT_TRUE(store()->hasLoadFailed());
        EXPECT_TRUE(log.contains("Unable to load data: ")) << item.what;
        // Only a refusal of the first entry read is told apart from a damaged archive.
        EXPECT_EQ(log.contains("The archive's password does not match this player's: "),
                  std::string(item.what) == "wrong password");
        EXPECT_EQ(store()->getLoadFailure().rfind("Unable to load data: ", 0), 0u);
        EXPECT_EQ(store()->getLoadFailure(), "Unable to load data: " + item.failure);
    }
    // The wrong password shows on the first read, the encrypted "Keys.pack".
    store()->closeDataArchive();
    writeBytes(root_ / "data" / "data.pkg", archive);
    LogCapture log;
    open("not-the-one");
    EXPECT_TRUE(log.contains("Unable to load data: " + archiveName + "Keys.pack: Unable to open a file: Error P17"));
}

// The failure line names what failed: the data file, the model and, where one is at fault, the
// attribute; msgpack's bare "std::bad_cast" is put into words.
TEST_F(GameDataLoaderTest, DataErrorsNameModelAndAttribute)
{
    const JXPackedGame game = packGameFile(fixturePath("loader_game.json"));
    auto key = [&game](const char* name) {
        const auto found = std::find(game.keyNames.begin(), game.keyNames.end(), name);
        EXPECT_NE(found, game.keyNames.end()) << name;
        return static_cast<std::uint32_t>(found - game.keyNames.begin());
    };
    auto record = [](auto&& fill) {
        msgpack::sbuffer buffer;
        msgpack::packer<msgpack::sbuffer> packer(buffer);
        fill(packer);
        return std::string(buffer.data(), buffer.size());
    };
    struct Case {
        const char* file;
        std::string bytes;
        const char* message;
    };
    const Case cases[] = {
        {"JXModelSprite.0.attributes.pack", record([&](auto& packer) {
             packer.pack_map(3).pack(key("id")).pack(10u).pack(key("Class Name")).pack("JXModelSprite");
             packer.pack(key("Size")).pack_map(1).pack(key("value")).pack("big");
         }),
         "model 10 (JXModelSprite), attribute \"Size\": a value of the wrong MessagePack type"},
        {"JXModelSprite.0.attributes.pack", record([&](auto& packer) {
             packer.pack_map(2).pack(key("id")).pack(10u).pack(key("Class Name")).pack(7);
         }),
         "model 10: \"Class Name\" is not a text"},
        {"JXModelSpriteContainer.0.connections.pack", record([&](auto& packer) {
             packer.pack_map(2).pack(key("id")).pack(11u).pack(key("children")).pack("ten");
         }),
         "model 11 (JXModelSpriteContainer): a value of the wrong MessagePack type"},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.message);
        JXPackedGame damaged = game;
        for (auto& [name, bytes] : damaged.dataFiles) {
            if (name == item.file) {
                bytes = item.bytes;
            }
        }
        fs::remove_all(root_ / "data");
        writePackedGame(damaged, root_, "");
        store()->closeDataArchive();
        store()->clear();
        JXKeyTable::replace({});
        LogCapture log;
        open("");
        runSteps("");
        ASSERT_TRUE(store()->hasLoadFailed());
        const std::string failure = store()->getLoadFailure();
        EXPECT_EQ(failure, std::string("Unable to load data: ") + item.file + ": " + item.message);
        EXPECT_TRUE(log.contains(failure.substr(0, 200))) << failure;
    }
}

// Script components with declared attributes, the scripted generator, states, delay and remove
// nodes and an entity asset with overrides, packed by jxpack and loaded through the archive:
// declared attributes and overrides are made before their values are read, the ports get their
// links back, and every model packs again to the bytes it was loaded from.
TEST_F(GameDataLoaderTest, DeclaredAttributesStatesAndOverridesLoad)
{
    ASSERT_NO_FATAL_FAILURE(loadFixtureGame("declared_game.json"));

    auto script = store()->getModel<JXModelComponentScript>(10);
    ASSERT_TRUE(script);
    EXPECT_EQ(script->getName(), "mover");
    EXPECT_EQ(script->getScript(), "function update(dt){\n    log(dt);\n}\n");
    EXPECT_EQ(attributeNames(*script), (std::vector<std::string>{"Name", "Self", "Speed", "Hit", "Damage"}));
    auto* speed = script->getAttribute<JXAttributeFloat>("Speed");
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->getValue(), 2.5f);
    EXPECT_EQ(speed->getKind(), 1);
    EXPECT_TRUE(speed->canBeEmpty());

    auto generator = store()->getModel<JXModelComponentScriptedGenerator>(11);
    ASSERT_TRUE(generator);
    EXPECT_EQ(generator->getScript(), JXModelComponentScriptedGenerator::kDefaultScript);
    EXPECT_EQ(store()->getModelsKindOf<JXModelComponentScript>().size(), 2u);

    auto state = store()->getModel<JXModelComponentState>(20);
    ASSERT_TRUE(state);
    ASSERT_EQ(state->getStates().size(), 3u);
    EXPECT_EQ(state->getStates()[1].input->getName(), "State2");
    EXPECT_TRUE(script->getAttribute("Hit")->isLinkedWith(state->getStates()[0].input));
    EXPECT_TRUE(state->getStates()[0].output->isLinkedWith(script->getAttribute("Damage")));

    auto delay = store()->getModel<JXModelComponentDelay>(21);
    auto remove = store()->getModel<JXModelComponentRemove>(22);
    ASSERT_TRUE(delay && remove);
    EXPECT_FLOAT_EQ(delay->getDelay(), 1.25f);
    EXPECT_TRUE(delay->getOut()->isLinkedWith(remove->getEnabled()));

    auto entity = store()->getModel<JXModelEntityAsset>(40);
    ASSERT_TRUE(entity);
    EXPECT_EQ(entity->getAsset(), store()->getModel(30));
    ASSERT_EQ(entity->getOverrides().size(), 2u);
    EXPECT_EQ(entity->getOverrides()[0], entity->getAttribute("Speed"));
    EXPECT_EQ(entity->getAttribute<JXAttributeFloat>("Speed")->getValue(), 4.0f);
    EXPECT_EQ(entity->getAttribute<JXAttributeString>("Label")->getValue(), "heavy");
    EXPECT_EQ(entity->getPosition(), fw::Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(entity->getComponents().size(), 5u);
}

// A declaration list, a state list or an override list of the wrong shape in the data ends the
// load with "Unable to load data: ...", never with an uncaught exception.
TEST_F(GameDataLoaderTest, MalformedDeclarationsFailCleanly)
{
    const JXPackedGame game = packGameFile(fixturePath("declared_game.json"));
    struct Case {
        const char* what;
        const char* file;
        const char* key;
        std::function<void(Packer&)> value;
    };
    const Case cases[] = {
        {"declarations not an array", "JXModelComponentScript", "attributes", [](Packer& p) { p.pack(5); }},
        {"declaration not a map", "JXModelComponentScript", "attributes", [](Packer& p) { p.pack_array(1).pack(7); }},
        {"declaration field mistyped", "JXModelComponentScript", "attributes",
         [](Packer& p) { p.pack_array(1).pack_map(1).pack("hasVariance").pack("yes"); }},
        {"script text a number", "JXModelComponentScript", "script", [](Packer& p) { p.pack(3); }},
        {"generator text a map", "JXModelComponentScriptedGenerator", "script", [](Packer& p) { p.pack_map(0); }},
        {"states not an array", "JXModelComponentState", "states", [](Packer& p) { p.pack("Idle"); }},
        {"state name a number", "JXModelComponentState", "states", [](Packer& p) { p.pack_array(1).pack(1); }},
        {"overrides not an array", "JXModelEntityAsset", "overrides", [](Packer& p) { p.pack_map(0); }},
        {"override boolean mistyped", "JXModelEntityAsset", "overrides",
         [](Packer& p) { p.pack_array(1).pack_map(1).pack("hasEmpty").pack(1); }},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        LogCapture log;
        loadFailing(withValue(game, std::string(item.file) + ".0.attributes.pack", item.key, item.value));
        EXPECT_TRUE(log.contains("Unable to load data: "));
        // The line names the file and the model, and puts msgpack's bare "std::bad_cast" into words.
        const std::string failure = store()->getLoadFailure();
        EXPECT_EQ(failure.rfind("Unable to load data: " + std::string(item.file) + ".0.attributes.pack: model ", 0), 0u)
            << failure;
        EXPECT_NE(failure.find(std::string(" (") + item.file + "): a value of the wrong MessagePack type"),
                  std::string::npos)
            << failure;
    }
}

// An "event" or a brain-event port's link sub-map of the wrong type ends the load with one line
// naming the file and the model, never with an uncaught exception.
TEST_F(GameDataLoaderTest, MalformedBrainEventsFailCleanly)
{
    const JXPackedGame game = packGameFile(fixturePath("component_game.json"));
    const std::uint32_t connectedModels = keyIdOf(game, "connectedModels");
    struct Case {
        const char* what;
        const char* file;
        const char* key;
        std::function<void(Packer&)> value;
    };
    const Case cases[] = {
        {"event a text", "JXModelComponentBrainEvent.0.attributes.pack", "event", [](Packer& p) { p.pack("five"); }},
        {"event negative", "JXModelComponentBrainEvent.0.attributes.pack", "event", [](Packer& p) { p.pack(-5); }},
        {"port links not a map", "JXModelComponentBrainEvent.0.connections.pack", "Jump", [](Packer& p) { p.pack(3); }},
        {"port link ids mistyped", "JXModelComponentBrainEvent.0.connections.pack", "Jump",
         [connectedModels](Packer& p) { p.pack_map(1).pack(connectedModels).pack("eleven"); }},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        LogCapture log;
        loadFailing(withValue(game, item.file, item.key, item.value));
        EXPECT_EQ(store()->getLoadFailure(), std::string("Unable to load data: ") + item.file +
                                                 ": model 13 (JXModelComponentBrainEvent): a value of the wrong "
                                                 "MessagePack type");
    }
}

// The placed objects of UI screens and 2D game fields, packed by jxpack and loaded through the
// archive: the instance finds the unit it repeats, the observers' ports bear their names (or keep
// theirs when the name clashes) and link to the screen, the path gets its points, the group counts
// its characters, the particles object its emitter, and every model packs again to the bytes it was
// loaded from.
TEST_F(GameDataLoaderTest, PlacedObjectModelsLoad)
{
    ASSERT_NO_FATAL_FAILURE(loadFixtureGame("objects_game.json"));

    auto instance = store()->getModel<JXModelObjectInstance>(5);
    ASSERT_TRUE(instance);
    EXPECT_EQ(instance->getReference(), store()->getModel(4));

    auto screen = store()->getModel(6);
    auto watch = store()->getModel<JXModelObjectEventObserver>(7);
    auto clash = store()->getModel<JXModelObjectEventObserver>(8);
    ASSERT_TRUE(screen && watch && clash);
    ASSERT_TRUE(watch->getEventPort());
    EXPECT_EQ(watch->getEventPort(), watch->getAttribute("Game Over Watch"));
    EXPECT_EQ(watch->getEventPort()->getLinks(), std::vector<JXBaseAttribute*>{screen->getAttribute("Load")});
    EXPECT_EQ(watch->getEventType(), "kGameOver");
    EXPECT_EQ(watch->getTime(), 2500u);
    ASSERT_TRUE(clash->getEventPort());
    EXPECT_EQ(clash->getEventPort()->getName(), "Event Observer");

    EXPECT_EQ(store()->getModel<JXModelObjectCharacterSelector>(9)->getLabelFontId(), 12);
    EXPECT_EQ(store()->getModel<JXModelObjectGroup>(10)->getCharacterCount(), 2);

    auto path = store()->getModel<JXModelObjectPath>(13);
    ASSERT_TRUE(path);
    EXPECT_EQ(path->getPoints(), (std::vector<fw::Vec2>{{0.0f, 0.0f}, {100.0f, 50.5f}, {-20.0f, 7.0f}}));
    EXPECT_EQ(path->getAttractionForce(), 75.0f);
    EXPECT_EQ(path->getObjectAssetId(), 3);
    EXPECT_EQ(path->getPlayMode(), "kPlayModeLoop");

    EXPECT_EQ(store()->getModel<JXModelObjectMirror>(14)->getColor(), fw::Color4F(10.0f, 20.0f, 30.5f, 255.0f));
    auto particles = store()->getModel<JXModelObjectParticles>(15);
    auto emitter = store()->getModel<JXModelObjectParticlesEmitter>(16);
    ASSERT_TRUE(particles && emitter);
    EXPECT_EQ(particles->getEmitters(), std::vector<std::shared_ptr<JXModelObjectParticlesEmitter>>{emitter});
    EXPECT_EQ(emitter->getTexture(), store()->getModel(2));
    EXPECT_EQ(emitter->getTotalParticles(), 90);
    EXPECT_EQ(emitter->getEmissionRate(), 50.0f);
    EXPECT_EQ(emitter->getPositionType(), JXModelObjectParticlesEmitter::kPositionGrouped);

    auto teleport = store()->getModel<JXModelObjectTeleport>(17);
    ASSERT_TRUE(teleport);
    EXPECT_EQ(teleport->getGroupId(), 2.0f);
    EXPECT_TRUE(teleport->isExitOnly());
    EXPECT_TRUE(teleport->isSingleUse());
    EXPECT_EQ(store()->getModel<JXModelObjectFlag>(18)->getLength(), 240.0f);
    EXPECT_EQ(store()->getModel<JXModelObjectTrail>(19)->getWaveHeight(), 12.0f);
    EXPECT_EQ(store()->getModel<JXModelObjectGatekeeper>(20)->getPassedAmount(), 3.0f);
    EXPECT_EQ(store()->getModel<JXModelObjectScreenJump>(21)->getFunction(), "kStartCheckpointJump");
    EXPECT_TRUE(store()->getModel<JXModelObjectSwipeControl>(22));
    EXPECT_TRUE(store()->getModel<JXModelObjectLoadingBar>(23));
}

// A path's points or a colour of the wrong shape in the data ends the load with one line naming
// the file and the model, never with an uncaught exception.
TEST_F(GameDataLoaderTest, MalformedPointsAndColoursFailCleanly)
{
    const JXPackedGame game = packGameFile(fixturePath("objects_game.json"));
    const std::uint32_t value = keyIdOf(game, "value");
    struct Case {
        const char* what;
        const char* file;
        const char* key;
        std::function<void(Packer&)> value;
        const char* message;
    };
    const Case cases[] = {
        {"points not an array", "JXModelObjectPath", "points", [](Packer& p) { p.pack(5); },
         "model 13 (JXModelObjectPath): a value of the wrong MessagePack type"},
        {"point of three numbers", "JXModelObjectPath", "points",
         [](Packer& p) { p.pack_array(1).pack_array(3).pack(1).pack(2).pack(3); },
         "model 13 (JXModelObjectPath): a value of the wrong MessagePack type"},
        {"point a text", "JXModelObjectPath", "points", [](Packer& p) { p.pack_array(1).pack("x"); },
         "model 13 (JXModelObjectPath): a value of the wrong MessagePack type"},
        {"colour of three numbers", "JXModelObjectMirror", "Color",
         [value](Packer& p) { p.pack_map(1).pack(value).pack_array(3).pack(1).pack(2).pack(3); },
         "model 14 (JXModelObjectMirror), attribute \"Color\": a value of the wrong MessagePack type"},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        const std::string file = std::string(item.file) + ".0.attributes.pack";
        LogCapture log;
        loadFailing(withValue(game, file, item.key, item.value));
        EXPECT_EQ(store()->getLoadFailure(), "Unable to load data: " + file + ": " + item.message);
    }
}

// The scene entities and tile models, packed by jxpack and loaded through the archive: the linker
// finds both ends, the level path its children's path parameters, the label its text object, the
// tile sheet its texture but no numbered pairs; every model packs again to the bytes it was
// loaded from.
TEST_F(GameDataLoaderTest, SceneEntityModelsLoad)
{
    ASSERT_NO_FATAL_FAILURE(loadFixtureGame("entities_game.json"));

    auto linker = castToEntityLinker(store()->getModel(13));
    auto left = store()->getModel<JXModelEntityAsset>(10);
    ASSERT_TRUE(linker && left);
    EXPECT_EQ(linker->getEntityA(), left);
    EXPECT_EQ(linker->getEntityB(), store()->getModel(11));
    EXPECT_EQ(linker->getHingeAxis()->getValue(), "kY");
    EXPECT_EQ(left->getReferencingAttributes(), std::vector<JXBaseAttribute*>{linker->getAttribute("Entity A")});

    auto path = modelCastExact<JXModelLevelPath>(store()->getModel(14));
    ASSERT_TRUE(path);
    float position = 0.0f;
    ASSERT_TRUE(path->getChildPosition(11, position));
    EXPECT_EQ(position, 0.75f);
    EXPECT_EQ(path->getShapeKind(), 1);
    EXPECT_TRUE(path->hasPhysics());
    EXPECT_EQ(path->getTexture(), store()->getModel(2));
    EXPECT_EQ(path->getSpecularHardness(), 8.0f);

    EXPECT_EQ(store()->getModel<JXModelEntityLabel>(15)->getLabelObject(), store()->getModel(16));
    auto sheet = store()->getModel<JXModelComponentTileSheet>(17);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->getTexture(), store()->getModel(2));
    EXPECT_EQ(sheet->getPadding(), 6u);
    EXPECT_TRUE(store()->getModel<JXModelComponentTileMap>(18)->getTileSizes().empty());
    EXPECT_EQ(store()->getModel<JXModelEntitySpotLight>(21)->getCutOffAngle(), 30.0f);
    EXPECT_EQ(store()->getModel<JXModelEntityGround>(22)->getLength(), 120.0f);
}

// A level path's children map of the wrong shape ends the load with one line naming the file and
// the model, never with an uncaught exception.
TEST_F(GameDataLoaderTest, MalformedChildrenPositionsFailCleanly)
{
    const JXPackedGame game = packGameFile(fixturePath("entities_game.json"));
    struct Case {
        const char* what;
        std::function<void(Packer&)> value;
    };
    const Case cases[] = {
        {"not a map", [](Packer& p) { p.pack_array(1).pack(0.5f); }},
        {"negative id", [](Packer& p) { p.pack_map(1).pack(-10).pack(0.5f); }},
        {"id beyond 32 bits", [](Packer& p) { p.pack_map(1).pack(std::uint64_t{1} << 32).pack(0.5f); }},
        {"id a text", [](Packer& p) { p.pack_map(1).pack("10").pack(0.5f); }},
        {"position a text", [](Packer& p) { p.pack_map(1).pack(10).pack("half"); }},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        LogCapture log;
        loadFailing(withValue(game, "JXModelLevelPath.0.attributes.pack", "childrenPosMap", item.value));
        EXPECT_EQ(store()->getLoadFailure(), "Unable to load data: JXModelLevelPath.0.attributes.pack: model 14 "
                                             "(JXModelLevelPath): a value of the wrong MessagePack type");
    }
}

// Fuzz driver: random byte changes in the data files (and now and then in the archive itself);
// every load ends, either complete or failed, and nothing crashes.
TEST_F(GameDataLoaderTest, FuzzMutatedPackedGame)
{
    // Seeds: the loader's game, one of declared attributes, states and overrides, one of the
    // mesh, physics, brain-event and motion components, one of placed objects (paths' points,
    // colours, references to placed objects, observers' ports), and one of scene entities (a
    // linker's ends, a level path's children map, tile sheets).
    const std::pair<const char*, int> seeds[] = {{"loader_game.json", 150},
                                                 {"declared_game.json", 100},
                                                 {"component_game.json", 60},
                                                 {"objects_game.json", 60},
                                                 {"entities_game.json", 60}};
    std::mt19937 random(20261214);
    int failed = 0;
    for (const auto& [fixture, iterations] : seeds) {
        const JXPackedGame game = packGameFile(fixturePath(fixture));
        for (int iteration = 0; iteration < iterations; ++iteration) {
            JXPackedGame mutated = game;
            const int changes = 1 + static_cast<int>(random() % 8);
            for (int change = 0; change < changes; ++change) {
                std::string& bytes = mutated.dataFiles[random() % mutated.dataFiles.size()].second;
                if (bytes.empty()) {
                    continue;
                }
                switch (random() % 3) {
                case 0:
                    bytes[random() % bytes.size()] = static_cast<char>(random());
                    break;
                case 1:
                    bytes.resize(random() % bytes.size());
                    break;
                default:
                    bytes.insert(random() % bytes.size(), 1, static_cast<char>(random()));
                    break;
                }
            }
            writePackedGame(mutated, root_, "");
            if (iteration % 4 == 3) {
                std::string archive = readArchive(root_ / "data" / "data.pkg");
                archive[random() % archive.size()] = static_cast<char>(random());
                writeBytes(root_ / "data" / "data.pkg", archive);
            }
            LogCapture log;
            ASSERT_LT(loadAfresh(""), kMaxSteps) << fixture << " iteration " << iteration;
            failed += store()->hasLoadFailed() ? 1 : 0;
        }
    }
    RecordProperty("failed_loads", failed);
}
