// 200 asset entities, each with a billboard frame animation, a bitmap-font label and a trail,
// drawn offscreen through the default camera while one entity is removed and one spawned every
// step (the whole set renewed every 200 steps) for a minute of steps: the frame time, the draw
// calls of the last frame, and the streak nodes left in the scene graph. A trail leaves its
// streak in the entity's parent when it dies, so the count grows with every removed entity.
#include <benchmark/benchmark.h>

#include <zlib.h>

#include <cstdint>
#include <deque>
#include <fstream>
#include <string>
#include <vector>

#include "3d/MotionStreak3D.h"
#include "JXAllModelClasses.h"
#include "JXAttributeAnimation.h"
#include "JXAttributeBool.h"
#include "JXAttributePoint.h"
#include "JXAttributeSprite.h"
#include "JXAttributeString.h"
#include "JXAttributeStringList.h"
#include "JXAttributeVector3D.h"
#include "JXEntityAssetCc.h"
#include "JXModelAnimation.h"
#include "JXModelAsset.h"
#include "JXModelComponentAnimation.h"
#include "JXModelComponentLabel.h"
#include "JXModelComponentTrail.h"
#include "JXModelController.h"
#include "JXModelFont.h"
#include "JXModelObjectImage.h"
#include "JXModelScene.h"
#include "JXModelSprite.h"
#include "JXModelSpriteContainer.h"
#include "JXScene.h"
#include "JXScreenScene3D.h"
#include "MeshBenchFolder.h"
#include "OffscreenBench.h"
#include "gl/GLHeaders.h"
#include "renderer/Renderer.h"

namespace {

constexpr int kEntities = 200;
constexpr int kSteps = 3600;  // a minute at 60 steps a second
constexpr int kFontId = 901;
constexpr int kSpriteId = 902;

// A PNG chunk: length, type, data, CRC of type and data.
void writeChunk(std::ofstream& out, const char* type, const std::string& data)
{
    const auto bigEndian = [&](std::uint32_t value) {
        const char bytes[4] = {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
                               static_cast<char>(value)};
        out.write(bytes, 4);
    };
    bigEndian(static_cast<std::uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    out.write(typed.data(), static_cast<std::streamsize>(typed.size()));
    bigEndian(static_cast<std::uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}

// An 8 x 12 opaque white page as a PNG, and a font of the printable characters as blocks on it,
// in the folder's data/fonts.
void writeBlockFont(const bench::MeshFolder& folder)
{
    std::filesystem::create_directories(folder.root() / "data/fonts");
    std::ofstream page(folder.root() / "data/fonts/block.png", std::ios::binary);
    page.write("\x89PNG\r\n\x1a\n", 8);
    const std::string header("\0\0\0\x08\0\0\0\x0c\x08\x06\0\0\0", 13);  // 8 x 12, RGBA 8 bits
    writeChunk(page, "IHDR", header);
    std::string rows;
    for (int y = 0; y < 12; ++y) rows += std::string(1, '\0') + std::string(8 * 4, static_cast<char>(0xff));
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(rows.data()),
             static_cast<uLong>(rows.size()));
    packed.resize(size);
    writeChunk(page, "IDAT", packed);
    writeChunk(page, "IEND", "");
    page.close();
    std::string fnt = "info face=\"Block\" size=16\ncommon lineHeight=16 base=12 scaleW=8 scaleH=12 pages=1\n"
                      "page id=0 file=\"block.png\"\n";
    for (int c = 33; c < 127; ++c) {
        fnt += "char id=" + std::to_string(c) + " x=1 y=1 width=6 height=10 xoffset=1 yoffset=2 xadvance=8 page=0\n";
    }
    std::ofstream(folder.root() / ("data/fonts/JXModelFont_ID" + std::to_string(kFontId) + ".fnt")) << fnt;
}

// The asset: a point billboard of one 64 x 64 frame, a label "Score" on a point billboard and a
// trail, all switched on.
std::shared_ptr<JXModelAsset> displayAsset(const std::shared_ptr<JXModelSpriteContainer>& picture)
{
    auto asset = JXModelAsset::create();
    auto animation = JXModelAnimation::create();
    animation->setDuration(1.0f);
    animation->setLoop(true);
    auto image = JXModelObjectImage::create();
    image->getAttribute<JXAttributePoint>("Position")->setValue(fw::Vec2(0.0f, 0.0f), true);
    image->getAttribute<JXAttributeSprite>("Image")->setValue(picture);
    animation->addChild(image);
    auto frames = JXModelComponentAnimation::create();
    frames->getAttribute<JXAttributeAnimation>("Animation")->setValue(animation);
    frames->getAttribute<JXAttributeBool>("3D Mode")->setValue(true);
    frames->getAttribute<JXAttributeStringList>("Billboard Mode")->setValue("kPoint");
    asset->addChild(frames);

    auto label = JXModelComponentLabel::create();
    label->getAttribute<JXAttributeBool>("Enabled")->setValue(true);
    label->getAttribute<JXAttributeString>("Text")->setValue("Score");
    label->getAttribute<JXAttributeStringList>("Font")->setValue(std::to_string(kFontId));
    label->getAttribute<JXAttributeStringList>("Billboard Mode")->setValue("kPoint");
    label->getAttribute<JXAttributeVector3D>("Position")->setValue(fw::Vec3(0.0f, 1.0f, 0.0f));
    asset->addChild(label);

    auto trail = JXModelComponentTrail::create();
    trail->getAttribute<JXAttributeBool>("Enabled")->setValue(true);
    asset->addChild(trail);
    return asset;
}

int countStreaks(const fw::Node* node)
{
    int count = dynamic_cast<const fw::MotionStreak3D*>(node) ? 1 : 0;
    for (const fw::Node* child : node->getChildren()) count += countStreaks(child);
    return count;
}

void BM_SpawnAndRemoveDisplayEntities(benchmark::State& state)
{
    bench::MeshFolder folder("display", "void main() { gl_FragColor = vec4(1.0); }\n");
    fw::GLViewEGL* view = bench::openOffscreenView();
    if (!view) {
        state.SkipWithError("no EGL offscreen context");
        return;
    }
    writeBlockFont(folder);
    auto font = JXModelFont::create();
    font->setId(kFontId);
    JXModelController::getInstance()->addModel(font);
    auto picture = JXModelSpriteContainer::create();
    auto sprite = JXModelSprite::create();
    sprite->setId(kSpriteId);
    picture->addChild(sprite, true);
    const std::string frameName = sprite->getFrameName();
    fw::Texture2D* atlas =
        bench::registerShadedAtlas([&](int i) { return i == 0 ? frameName : "display bench " + std::to_string(i); });
    auto asset = displayAsset(picture);

    JXScreenScene3D* screen = JXScreenScene3D::create(JXModelScene::create());
    screen->init();
    JXScene* root = JXScene::create();
    root->addChild(screen);
    fw::Director* director = fw::Director::getInstance();
    director->runWithScene(root);
    director->mainLoop(0.0f);

    std::deque<JXEntityCc*> alive;
    int spawned = 0;
    const auto spawn = [&] {
        JXEntityCc* entity = screen->createEntityFromAsset(asset, nullptr, true);
        if (!entity) return;
        entity->setPosition3D(fw::Vec3(static_cast<float>(spawned % 20) * 50.0f - 500.0f, 0.0f,
                                       static_cast<float>(spawned / 20 % 10) * -50.0f));
        alive.push_back(entity);
        ++spawned;
    };
    for (int i = 0; i < kEntities; ++i) spawn();
    director->mainLoop(1.0f / 60.0f);

    for (auto _ : state) {
        alive.front()->remove();
        alive.pop_front();
        spawn();
        director->mainLoop(1.0f / 60.0f);
        glFinish();
    }
    state.counters["draw_calls"] = static_cast<double>(director->getRenderer()->getDrawnBatches());
    state.counters["entities"] = static_cast<double>(alive.size());
    state.counters["streaks_left"] = static_cast<double>(countStreaks(screen) - kEntities);

    root->removeChild(screen);
    screen->release();
    bench::closeOffscreenView(view);
    atlas->release();
    JXModelController::getInstance()->clear();
}

BENCHMARK(BM_SpawnAndRemoveDisplayEntities)->Unit(benchmark::kMillisecond)->Iterations(kSteps);

}  // namespace
