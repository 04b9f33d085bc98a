// The bundled demo walked round after round offscreen through every screen it has: the menu, the
// second screen left by its button and by Escape, the 3D world under its HUD, the game sent to
// the background and back, the menu shown over the world, and the 2D level played for a while
// and left by its HUD's "Menu". At each return to the menu the
// resident memory and the live models, nodes, textures, programs and Bullet blocks are sampled;
// after the first round they must stay flat (a growth is a leak). JX_SOAK_ROUNDS sets the number
// of rounds (2 unless set); scripts/soak runs many longer ones and prints the samples.
#include "../fixtures/DemoLevelSession.h"

#include "base/LiveCounts.h"
#include "fixtures/JXAddressSanitizer.h"

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace demotest;

// Bullet's live blocks: its bodies, shapes and worlds all come from its allocator.
std::atomic<long> g_bulletBlocks{0};
void* countedBulletAlloc(size_t size)
{
    ++g_bulletBlocks;
    return std::malloc(size);
}
void countedBulletFree(void* block)
{
    if (!block) return;
    --g_bulletBlocks;
    std::free(block);
}

long residentKb()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

struct Sample {
    int round = 0;
    int frame = 0;
    long residentKb = 0;
    std::map<std::string, long> live;  // models, nodes, textures, programs, bullet blocks
};

Sample takeSample(int round, int frame)
{
    Sample sample{round, frame, residentKb(), fw::LiveCounts::snapshot()};
    sample.live["bullet blocks"] = g_bulletBlocks.load();
    return sample;
}

// Frames the world runs in each round before the game goes to the background: JX_SOAK_WORLD_FRAMES,
// 5 unless set.
int worldFrames()
{
    static const int frames = [] {
        const char* text = std::getenv("JX_SOAK_WORLD_FRAMES");
        return text && std::atoi(text) > 0 ? std::atoi(text) : 5;
    }();
    return frames;
}
// Frames the hero runs in the 2D level each round: ten times the world's, so that the long run
// (60 world frames) carries it past the coin and streams the level's sections in and out.
int levelFrames() { return 10 * worldFrames(); }
// Frames the hero may take to land on the ground, after the level opens or after a jump.
constexpr int kLandingFrames = 180;
// Turns of the application loop the game stays in the background (no frame is drawn there).
constexpr int kBackgroundTurns = 10;
// Frames of a round besides the world's, the level's and the landings, with room to spare: the
// session gives up after that.
constexpr int kFramesPerRound = 400;

// One stage of the walk adds its steps to the session; it starts and ends on the main menu (shown
// over the world from the 3D stages on, until the level replaces the world). Later parts of the
// demo add their stages here.
struct SoakStage {
    const char* name;
    void (*add)(DemoSession& session);
};

void secondScreenAndBack(DemoSession& s)
{
    click(s, "Play", kPlayAt);
    s.add("second screen", screenShown(s, "Second Screen"));
    click(s, "Back", kBackAt);
    s.add("menu after Back", screenShown(s, "Main Menu"));
}

void secondScreenAndEscape(DemoSession& s)
{
    click(s, "Play", kPlayAt);
    s.add("second screen", screenShown(s, "Second Screen"));
    tapKey(s, "Escape", GLFW_KEY_ESCAPE);
    s.add("menu after Escape", screenShown(s, "Main Menu"));
}

void worldUnderItsHud(DemoSession& s)
{
    click(s, "3D", k3DAt);
    s.add("world opens", [] { return currentWorld() != nullptr && currentScreenName() == "HUD"; });
    s.add("world runs", [&s] { return s.framesInStep() >= worldFrames(); });
}

void backgroundAndForeground(DemoSession& s)
{
    s.add("to the background", [&s] {
        s.view()->handleIconify(true);
        return true;
    });
    auto turns = std::make_shared<int>(0);
    s.add("in the background", [turns] {
        EXPECT_FALSE(fw::Director::getInstance()->isAnimating());
        return ++*turns % kBackgroundTurns == 0;
    });
    s.add("to the foreground", [&s] {
        s.view()->handleIconify(false);
        return true;
    });
    s.add("world runs again", [&s] { return s.framesInStep() >= 5; });
}

void menuOverTheWorld(DemoSession& s)
{
    click(s, "Menu", kHudMenuAt);
    s.add("menu over the world", screenShown(s, "Main Menu"));
}

// Waits until the hero stands on the ground (a failure after kLandingFrames).
DemoSession::Step heroLands(DemoSession& s, const char* what)
{
    return [&s, what] {
        JXPObjectAssetCharacter* h = hero();
        if (h && grounded(h)) return true;
        if (s.framesInStep() < kLandingFrames) return false;
        ADD_FAILURE() << "the hero did not land " << what;
        return true;
    };
}

void holdKey(DemoSession& s, const std::string& name, int glfwKey, int action)
{
    s.add(name, [&s, glfwKey, action] {
        key(s, glfwKey, action);
        return true;
    });
}

// The level from the menu: the hero lands, runs on the right arrow, jumps on space (which stops
// the run), runs again and the HUD's "Menu" brings the menu back; the field goes with its scene.
void levelAndBackToTheMenu(DemoSession& s)
{
    click(s, "2D", k2DAt);
    s.add("level opens", [&s] {
        if (runningField() && hero()) return true;
        if (s.framesInStep() < kLandingFrames) return false;
        ADD_FAILURE() << "no game field with a hero";
        return true;
    });
    s.add("hero lands", heroLands(s, "after the level opened"));
    holdKey(s, "press Right", GLFW_KEY_RIGHT, GLFW_PRESS);
    s.add("hero runs", [&s] { return s.framesInStep() >= levelFrames() / 2; });
    holdKey(s, "press Space", GLFW_KEY_SPACE, GLFW_PRESS);
    s.add("hero rises", [&s] { return s.framesInStep() >= 15; });
    holdKey(s, "release Space", GLFW_KEY_SPACE, GLFW_RELEASE);
    s.add("hero lands after the jump", heroLands(s, "after the jump"));
    holdKey(s, "release Right", GLFW_KEY_RIGHT, GLFW_RELEASE);
    holdKey(s, "press Right again", GLFW_KEY_RIGHT, GLFW_PRESS);
    s.add("hero runs again", [&s] { return s.framesInStep() >= levelFrames() / 2; });
    holdKey(s, "release Right at the end", GLFW_KEY_RIGHT, GLFW_RELEASE);
    click(s, "Menu", kLevelMenuAt);
    s.add("menu after the level", screenShown(s, "Main Menu"));
    s.add("level gone", [] {
        EXPECT_EQ(runningField(), nullptr);
        return true;
    });
}

const SoakStage kWalk[] = {
    {"second screen and back", secondScreenAndBack},
    {"second screen and Escape", secondScreenAndEscape},
    {"3D world under its HUD", worldUnderItsHud},
    {"background and foreground", backgroundAndForeground},
    {"menu over the world", menuOverTheWorld},
    {"2D level and back to the menu", levelAndBackToTheMenu},
};

int roundsToRun()
{
    const char* text = std::getenv("JX_SOAK_ROUNDS");
    const int rounds = text ? std::atoi(text) : 2;
    return rounds >= 2 ? rounds : 2;
}

void printSamples(const std::vector<Sample>& samples)
{
    std::printf("\n%5s %7s %10s", "round", "frame", "rss_kb");
    if (!samples.empty()) {
        for (const auto& [kind, count] : samples.front().live) std::printf(" %14s", kind.c_str());
    }
    std::printf("\n");
    for (const Sample& sample : samples) {
        std::printf("%5d %7d %10ld", sample.round, sample.frame, sample.residentKb);
        for (const auto& [kind, count] : sample.live) std::printf(" %14ld", count);
        std::printf("\n");
    }
    std::fflush(stdout);
}

}  // namespace

TEST(DemoSoak, EveryRoundAfterTheFirstEndsWithTheSameLiveObjectsAndMemory)
{
    ::setenv("JX_GL_DRIVER", "offscreen", 1);
    btAlignedAllocSetCustom(countedBulletAlloc, countedBulletFree);
    const int rounds = roundsToRun();

    ExportedDemo demo;
    ASSERT_NO_FATAL_FAILURE(demo.open());

    // Only the error lines are kept: a log that grows with the rounds would be sampled too.
    std::vector<std::string> errors;
    fw::setDebugOutputSink([&errors](const std::string& line) {
        if (line.rfind("E: ", 0) == 0 || line.find("JS Error") != std::string::npos) errors.push_back(line);
    });

    JXPAppDelegate application;
    std::vector<Sample> samples;
    std::string stoppedAt = "(not started)";
    JXPPlayerRunOptions options;
    options.passwordSlot = encodePasswordSlot(kPassword);
    options.makeFrameDriver = [&](fw::GLView* view) -> std::unique_ptr<fw::FrameDriver> {
        auto driver = std::make_unique<DemoSession>(view, "soak", stoppedAt);
        DemoSession& s = *driver;
        s.setFrameLimit(1000 + rounds * (kFramesPerRound + 2 * kLandingFrames + worldFrames() + levelFrames()));
        s.add("menu after loading", screenShown(s, "Main Menu"));
        for (int round = 1; round <= rounds; ++round) {
            for (const SoakStage& stage : kWalk) stage.add(s);
            s.add("sample", [&samples, &s, round] {
                samples.push_back(takeSample(round, s.frames()));
                return true;
            });
        }
        click(s, "Exit", kExitAt);
        return driver;
    };
    const int status = runPlayer(options);
    fw::setDebugOutputSink(nullptr);
    demo.restoreSearchPaths();
    btAlignedAllocSetCustom(nullptr, nullptr);

    printSamples(samples);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(stoppedAt, "(finished)");
    for (const std::string& line : errors) ADD_FAILURE() << line;
    ASSERT_EQ(static_cast<int>(samples.size()), rounds);
    const Sample& first = samples.front();
    for (const Sample& sample : samples) {
        SCOPED_TRACE("round " + std::to_string(sample.round));
        EXPECT_EQ(sample.live, first.live);
    }
    // The live counts above are the exact check. The resident memory moves by some megabytes
    // between rounds without growing (the allocator and the GL driver keep and return blocks), so
    // it is held to a bound that a world or a screen leaked per round soon passes.
    // AddressSanitizer keeps freed memory in quarantine, so there the resident memory only grows:
    // its leak check at exit stands for this one.
    const long growthKb = samples.back().residentKb - first.residentKb;
    RecordProperty("resident_kb_growth_after_round_1", std::to_string(growthKb));
#ifndef JX_ADDRESS_SANITIZER
    EXPECT_LT(growthKb, 24 * 1024 + 256 * static_cast<long>(rounds)) << "resident memory grows from round to round";
#endif
}
