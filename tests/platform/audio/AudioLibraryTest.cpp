#include <dlfcn.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include "audio/AudioDevice.h"

namespace {

bool isLoaded(const char* library) {
    void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

}  // namespace

// SDL and its mixer, with the fifty libraries behind them, are not loaded at process start but
// when the first audio device opens. Checked in a fresh process: another test of this binary
// may already have opened the device.
TEST(AudioLibrary, LoadsWithTheFirstAudioDevice) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool before = isLoaded("libSDL2-2.0.so.0") || isLoaded("libSDL2_mixer-2.0.so.0");
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            const bool open = fw::AudioDevice::acquire();
            const bool after = isLoaded("libSDL2-2.0.so.0") && isLoaded("libSDL2_mixer-2.0.so.0");
            fw::AudioDevice::release();
            std::exit((before ? 1 : 0) | (open ? 0 : 2) | (after ? 0 : 4));
        },
        testing::ExitedWithCode(0), "");
}
