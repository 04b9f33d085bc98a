/*
 * Opens and closes SDL audio and SDL_mixer around a reference count. The first acquire tries the
 * libraries, the subsystem and the mixer in turn, and a failure undoes the steps already taken;
 * later calls only return the stored result.
 */
#include "audio/AudioDevice.h"

#include <cassert>
#include <cstdio>
#include <string>

#include "audio/AudioLibrary.h"
#include "os/DebugOutput.h"

namespace fw {
namespace {

int gReferences = 0;
bool gOpen = false;

// False with *reason set when there is no output: the libraries are missing or SDL found no
// device.
bool openDevice(std::string* reason) {
    if (!AudioLibrary::load()) {
        *reason = AudioLibrary::error();
        return false;
    }
    const AudioLibrary& sdl = AudioLibrary::get();
    if (sdl.SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *reason = sdl.SDL_GetError();
        return false;
    }
    sdl.Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    // Buffers of 1024 sample frames last about 23 ms at 44100 Hz.
    if (sdl.Mix_OpenAudio(AudioDevice::kFrequency, AUDIO_S16SYS, AudioDevice::kChannels, 1024) != 0) {
        *reason = sdl.SDL_GetError();
        // The reason is copied before the teardown, whose SDL calls could replace the error text.
        sdl.Mix_Quit();
        sdl.SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

bool AudioDevice::acquire() {
    // A failed open still counts, so every acquire needs a release, and the device is retried only
    // after the count returns to 0.
    if (gReferences++ == 0) {
        std::string reason;
        gOpen = openDevice(&reason);
        if (!gOpen) {
            char line[256];
            std::snprintf(line, sizeof line, "[Audio] no audio output (%s): sound is off", reason.c_str());
            outputDebugLine(line);
        }
    }
    return gOpen;
}

void AudioDevice::release() {
    assert(gReferences > 0);
    if (--gReferences > 0) return;
    // After a failed open the libraries may not be loaded, and get() would assert.
    if (gOpen) {
        const AudioLibrary& sdl = AudioLibrary::get();
        sdl.Mix_CloseAudio();
        sdl.Mix_Quit();
        sdl.SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    gOpen = false;
}

bool AudioDevice::isOpen() { return gOpen; }

}  // namespace fw
