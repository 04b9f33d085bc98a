#pragma once
// SDL2 and SDL2_mixer, opened with the audio device instead of at process start. With their
// decoders and sound-server clients they bring in about fifty shared libraries, whose loading
// would otherwise delay the first frame of every game, sound or not. Both libraries stay loaded
// until the process ends. Main thread only.
//
// The entry points the audio code calls are members of the same name and type as the library's
// declarations (the types come from the SDL headers, so a call is checked as a direct call is).
#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

#define FW_AUDIO_LIBRARY_ENTRY_POINTS(X) \
    X(SDL_InitSubSystem)                 \
    X(SDL_QuitSubSystem)                 \
    X(SDL_GetError)                      \
    X(SDL_RWFromConstMem)                \
    X(Mix_Init)                          \
    X(Mix_Quit)                          \
    X(Mix_OpenAudio)                     \
    X(Mix_CloseAudio)                    \
    X(Mix_QuerySpec)                     \
    X(Mix_AllocateChannels)              \
    X(Mix_ChannelFinished)               \
    X(Mix_LoadWAV_RW)                    \
    X(Mix_FreeChunk)                     \
    X(Mix_PlayChannel)                   \
    X(Mix_Playing)                       \
    X(Mix_Volume)                        \
    X(Mix_HaltChannel)                   \
    X(Mix_ExpireChannel)                 \
    X(Mix_Pause)                         \
    X(Mix_Resume)                        \
    X(Mix_LoadMUS_RW)                    \
    X(Mix_FreeMusic)                     \
    X(Mix_MusicDuration)                 \
    X(Mix_PlayMusic)                     \
    X(Mix_HaltMusic)                     \
    X(Mix_PauseMusic)                    \
    X(Mix_ResumeMusic)                   \
    X(Mix_PlayingMusic)                  \
    X(Mix_VolumeMusic)

namespace fw {

class AudioLibrary {
public:
#define FW_AUDIO_LIBRARY_MEMBER(name) decltype(&::name) name = nullptr;
    FW_AUDIO_LIBRARY_ENTRY_POINTS(FW_AUDIO_LIBRARY_MEMBER)
#undef FW_AUDIO_LIBRARY_MEMBER

    // Opens both libraries and finds every entry point on the first call; later calls answer
    // the first call's result. False when a library or an entry point is missing; error() then
    // says which.
    static bool load();
    static const std::string& error();
    // The entry points. Only after load() returned true.
    static const AudioLibrary& get();
};

}  // namespace fw
