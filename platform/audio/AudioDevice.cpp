#include "audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cassert>
#include <cstdio>

#include "os/DebugOutput.h"

namespace fw {
namespace {

int gReferences = 0;
bool gOpen = false;

bool openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(AudioDevice::kFrequency, AUDIO_S16SYS, AudioDevice::kChannels, 1024) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

bool AudioDevice::acquire() {
    if (gReferences++ == 0) {
        gOpen = openDevice();
        if (!gOpen) {
            char line[256];
            std::snprintf(line, sizeof line, "[Audio] no audio output (%s): sound is off", SDL_GetError());
            outputDebugLine(line);
        }
    }
    return gOpen;
}

void AudioDevice::release() {
    assert(gReferences > 0);
    if (--gReferences > 0) return;
    if (gOpen) {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    gOpen = false;
}

bool AudioDevice::isOpen() { return gOpen; }

}  // namespace fw
