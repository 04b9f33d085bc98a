#include "audio/AudioLibrary.h"

#include <dlfcn.h>

#include <cassert>

namespace fw {
namespace {

// The names of the libraries' ABI versions, as the linker would have recorded them.
constexpr const char* kSdlLibrary = "libSDL2-2.0.so.0";
constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";

enum class State { NotTried, Loaded, Failed };

State gState = State::NotTried;
std::string gError;
AudioLibrary gLibrary;

std::string dlError(const std::string& what) {
    const char* text = dlerror();
    return text ? std::string(text) : what;
}

// Never closed: the mixer's threads and the sound server's client live as long as the process.
bool openAll(AudioLibrary& library) {
    void* sdl = dlopen(kSdlLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!sdl) {
        gError = dlError(std::string("cannot open ") + kSdlLibrary);
        return false;
    }
    void* mixer = dlopen(kMixerLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!mixer) {
        gError = dlError(std::string("cannot open ") + kMixerLibrary);
        return false;
    }
    // Each name is looked up in the mixer and, through its dependencies, in SDL.
#define FW_AUDIO_LIBRARY_FIND(name)                                              \
    library.name = reinterpret_cast<decltype(library.name)>(dlsym(mixer, #name)); \
    if (!library.name) {                                                          \
        gError = dlError(std::string("no entry point ") + #name);                 \
        return false;                                                             \
    }
    FW_AUDIO_LIBRARY_ENTRY_POINTS(FW_AUDIO_LIBRARY_FIND)
#undef FW_AUDIO_LIBRARY_FIND
    return true;
}

}  // namespace

bool AudioLibrary::load() {
    if (gState == State::NotTried) {
        AudioLibrary library;
        if (openAll(library)) {
            gLibrary = library;
            gState = State::Loaded;
        } else {
            gState = State::Failed;
        }
    }
    return gState == State::Loaded;
}

const std::string& AudioLibrary::error() { return gError; }

const AudioLibrary& AudioLibrary::get() {
    assert(gState == State::Loaded);
    return gLibrary;
}

}  // namespace fw
