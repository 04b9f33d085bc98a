// A menu screen of 200 buttons, 200 images whose pictures come from one atlas and 50 labels, shown
// through the screen stack as the player shows a screen, drawn per frame into the offscreen view.
// Reports the frame time and the GL draw calls of the last frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "HeapInUse.h"
#include "JXAllModelClasses.h"
#include "JXAttributeFloat.h"
#include "JXAttributeInt.h"
#include "JXAttributePoint.h"
#include "JXAttributeSprite.h"
#include "JXAttributeString.h"
#include "JXAttributeStringList.h"
#include "JXAttributeBool.h"
#include "JXModelController.h"
#include "JXModelFont.h"
#include "JXModelGeneralSettings.h"
#include "JXModelObjectButton.h"
#include "JXModelObjectImage.h"
#include "JXModelObjectLabel.h"
#include "JXModelScreen.h"
#include "JXModelSprite.h"
#include "JXModelSpriteContainer.h"
#include "JXPUiScreenStack.h"
#include "base/AutoreleasePool.h"
#include "OffscreenBench.h"
#include "fs/FileUtils.h"
#include "gl/GLHeaders.h"
#include "label/Label.h"
#include "os/DebugOutput.h"
#include "renderer/Image.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "scene/SpriteFrame.h"
#include "scene/SpriteFrameCache.h"

namespace {

namespace fs = std::filesystem;

constexpr int kButtons = 200;
constexpr int kImages = 200;
constexpr int kLabels = 50;
constexpr int kFrames = 16;  // atlas frames, 64 x 64 each in a 256 x 256 atlas
constexpr int kFontId = 9000;

// The atlas's 16 frames under the frame names of sprite models 1..16.
fw::Texture2D* registerAtlas()
{
    return bench::registerShadedAtlas([](int i) { return "JXModelSprite_ID" + std::to_string(i + 1); });
}

// A bitmap font of solid 6 x 10 blocks for every printable character, as the font model's path
// finds it below folder/data/fonts/.
void writeFont(const fs::path& folder)
{
    const fs::path fonts = folder / "data" / "fonts";
    fs::create_directories(fonts);
    std::vector<unsigned char> white(8 * 12 * 4, 255);
    fw::Image page;
    page.initWithRawData(white.data(), white.size(), 8, 12, 8);
    page.saveToFile((fonts / "block.png").string());
    std::string fnt = "info face=\"Block\" size=16\ncommon lineHeight=16 base=12 scaleW=8 scaleH=12 pages=1\n"
                      "page id=0 file=\"block.png\"\n";
    for (int c = 33; c < 127; ++c) {
        fnt += "char id=" + std::to_string(c) +
               " x=1 y=1 width=6 height=10 xoffset=1 yoffset=2 xadvance=8 page=0 chnl=15\n";
    }
    fnt += "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=8 page=0 chnl=15\n";
    FILE* out = std::fopen((fonts / ("JXModelFont_ID" + std::to_string(kFontId) + ".fnt")).c_str(), "w");
    std::fputs(fnt.c_str(), out);
    std::fclose(out);
}

// The attribute of that name and class must exist: a screen missing what it should show would
// measure nothing.
template <class Attribute, class Value>
void set(JXModel& model, const char* name, const Value& value)
{
    auto* attribute = model.getAttribute<Attribute>(name);
    if (!attribute) {
        std::fprintf(stderr, "bench_ui_screen: no attribute \"%s\" of that class\n", name);
        std::abort();
    }
    attribute->setValue(value, true);
}

// Position, scale and opacity of a placed object, spread over the design area.
void place(JXModel& object, int i)
{
    set<JXAttributePoint>(object, "Position", fw::Vec2(static_cast<float>(40 + (i * 37) % 1056),
                                                      static_cast<float>(40 + (i * 53) % 560)));
    set<JXAttributePoint>(object, "Scale", fw::Vec2(1.0f, 1.0f));
    set<JXAttributeFloat>(object, "Opacity", 1.0f);
    set<JXAttributeBool>(object, "Stick To Edge", false);
}

// The screen model with its objects, in the store: 16 sprites each in a container of its own,
// the font, and the buttons, images and labels using them.
std::shared_ptr<JXModelScreen> makeScreen()
{
    JXModelController* store = JXModelController::getInstance();
    std::vector<std::shared_ptr<JXModelSpriteContainer>> pictures;
    for (int i = 0; i < kFrames; ++i) {
        auto sprite = JXModelSprite::create();
        sprite->setId(i + 1);
        auto container = JXModelSpriteContainer::create();
        container->setId(100 + i);
        container->addChild(sprite, true);
        store->addModel(sprite);
        store->addModel(container);
        pictures.push_back(container);
    }
    auto font = JXModelFont::create();
    font->setId(kFontId);
    store->addModel(font);

    auto screen = JXModelScreen::create();
    screen->setId(200);
    screen->setName("Crowded Menu");
    store->addModel(screen);
    int id = 1000;
    for (int i = 0; i < kButtons; ++i) {
        auto button = JXModelObjectButton::create();
        button->setId(id++);
        place(*button, i);
        button->getAttribute<JXAttributeSprite>("Image")->setValue(pictures[static_cast<std::size_t>(i % kFrames)], true);
        screen->addChild(button);
    }
    for (int i = 0; i < kImages; ++i) {
        auto image = JXModelObjectImage::create();
        image->setId(id++);
        place(*image, i + kButtons);
        image->getAttribute<JXAttributeSprite>("Image")->setValue(pictures[static_cast<std::size_t>(i % kFrames)], true);
        screen->addChild(image);
    }
    for (int i = 0; i < kLabels; ++i) {
        auto label = JXModelObjectLabel::create();
        label->setId(id++);
        place(*label, i + kButtons + kImages);
        set<JXAttributeStringList>(*label, "Action", std::string("kCustomVector"));
        set<JXAttributeString>(*label, "Text", "Label " + std::to_string(i));
        set<JXAttributeStringList>(*label, "Font", std::to_string(kFontId));
        set<JXAttributeInt>(*label, "Z Depth", 5);
        screen->addChild(label);
    }
    return screen;
}

void BM_MenuOf200Buttons200Images50Labels(benchmark::State& state)
{
    fw::GLViewEGL* view = bench::openOffscreenView();
    if (!view) {
        state.SkipWithError("no EGL offscreen context");
        return;
    }
    fw::setDebugOutputSink([](const std::string&) {});
    const fs::path folder = fs::temp_directory_path() / ("jx_bench_ui_screen_" + std::to_string(::getpid()));
    writeFont(folder);
    const std::vector<std::string> searchPaths = fw::FileUtils::getInstance()->getSearchPaths();
    fw::FileUtils::getInstance()->setSearchPaths({folder.string() + "/"});
    fw::Texture2D* atlas = registerAtlas();

    JXModelGeneralSettings::getInstance()->setDesignSize(1136.0f, 640.0f);
    JXPUiScreenStack* stack = JXPUiScreenStack::getInstance();
    const std::shared_ptr<JXModelScreen> screen = makeScreen();
    stack->openScreen(screen);
    fw::Director* director = fw::Director::getInstance();
    // The scene switch, then the screen's open state.
    for (int i = 0; i < 3; ++i) {
        director->mainLoop(1.0f / 60.0f);
    }
    int objects = 0;
    if (const JXPScreenUi* shown = stack->getCurrentUiScreen()) {
        for (const std::shared_ptr<JXModelObject>& object : screen->getObjects()) {
            objects += shown->getObject(object) ? 1 : 0;
        }
    }
    if (objects != kButtons + kImages + kLabels) {
        state.SkipWithError("the screen did not make every object");
    }

    for (auto _ : state) {
        director->mainLoop(1.0f / 60.0f);
        glFinish();
    }
    fw::Renderer* renderer = director->getRenderer();
    state.counters["draw_calls"] = static_cast<double>(renderer->getDrawnBatches());
    state.counters["objects"] = static_cast<double>(objects);

    stack->clear();
    bench::closeOffscreenView(view);
    JXModelController::getInstance()->clear();
    fw::SpriteFrameCache::getInstance()->removeSpriteFrames();
    atlas->release();
    fw::FileUtils::getInstance()->setSearchPaths(searchPaths);
    fs::remove_all(folder);
    fw::setDebugOutputSink(nullptr);
}
BENCHMARK(BM_MenuOf200Buttons200Images50Labels)->Unit(benchmark::kMillisecond);

// A label of state.range(0) letters given its text, each letter a glyph sprite; the font is
// written below a folder of its own. Runs `each` with the label, which is released afterwards.
template <typename Each>
void withLongLabel(benchmark::State& state, const char* folderTag, Each each)
{
    fw::GLViewEGL* view = bench::openOffscreenView();
    if (!view) {
        state.SkipWithError("no EGL offscreen context");
        return;
    }
    fw::setDebugOutputSink([](const std::string&) {});
    const fs::path folder = fs::temp_directory_path() / (folderTag + std::to_string(::getpid()));
    writeFont(folder);
    const std::string fontPath = (folder / "data" / "fonts" / ("JXModelFont_ID" + std::to_string(kFontId) + ".fnt")).string();
    const std::string text(static_cast<std::size_t>(state.range(0)), 'A');
    fw::Label* label = fw::Label::createWithBMFont(fontPath, "");
    if (!label) {
        state.SkipWithError("no label from the font");
    } else {
        label->retain();
        each(*label, text);
        label->release();
    }
    fw::AutoreleasePool::getInstance().clear();
    bench::closeOffscreenView(view);
    fs::remove_all(folder);
    fw::setDebugOutputSink(nullptr);
}

// An empty label given a text of N letters: the making of a glyph sprite per letter, as every
// change of a label's text, alignment or size ends. Also reports the heap each glyph takes
// (`heap_bytes_per_glyph`, left out when glibc's heap is not the one in use). The label is emptied
// again between iterations, untimed.
void BM_LabelGlyphsMade(benchmark::State& state)
{
    const bool heapCounted = bench::heapIsCounted();
    withLongLabel(state, "jx_bench_label_made_", [&state, heapCounted](fw::Label& label, const std::string& text) {
        double heapPerGlyph = 0.0;
        bool everyLetterAGlyph = true;
        for (auto _ : state) {
            const std::size_t before = bench::heapInUse();
            label.setString(text);
            state.PauseTiming();
            heapPerGlyph = static_cast<double>(bench::heapInUse() - before) / static_cast<double>(text.size());
            everyLetterAGlyph = everyLetterAGlyph && label.getGlyphCount() == text.size();
            label.setString("");
            fw::AutoreleasePool::getInstance().clear();
            state.ResumeTiming();
        }
        if (!everyLetterAGlyph) state.SkipWithError("the label did not make a glyph per letter");
        if (heapCounted) state.counters["heap_bytes_per_glyph"] = heapPerGlyph;
    });
}
BENCHMARK(BM_LabelGlyphsMade)->Arg(10000)->Arg(100000)->Iterations(10)->Unit(benchmark::kMillisecond);

// A label of N letters given an empty text: the removal of the old glyphs that every change of a
// label's text, alignment or size begins with. The text is put back between iterations, untimed
// and far slower than the removal, so the iterations are counted rather than left to the
// library's minimum time.
void BM_LabelGlyphsRemoved(benchmark::State& state)
{
    withLongLabel(state, "jx_bench_label_removed_", [&state](fw::Label& label, const std::string& text) {
        label.setString(text);
        if (label.getGlyphCount() != text.size()) {
            state.SkipWithError("the label did not make a glyph per letter");
            return;
        }
        for (auto _ : state) {
            label.setString("");
            state.PauseTiming();
            fw::AutoreleasePool::getInstance().clear();
            label.setString(text);
            state.ResumeTiming();
        }
    });
}
BENCHMARK(BM_LabelGlyphsRemoved)->Arg(10000)->Arg(100000)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
