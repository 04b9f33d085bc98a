#pragma once
// The process-wide audio output shared by the music channel and the effects engine: SDL's audio
// subsystem with SDL_mixer on top. Each engine holds one reference while it lives; the device
// opens with the first reference and closes with the last. When it cannot open (no sound card,
// unknown driver) one line is logged and the engines run silently on their own clocks.
// Main thread only.
namespace fw {

class AudioDevice {
public:
    // Output format of the mixer.
    static constexpr int kFrequency = 44100;
    static constexpr int kChannels = 2;
    static constexpr int kBytesPerFrame = 2 * kChannels;  // signed 16-bit samples

    // Takes a reference, opening the device on the first one. True when sound really plays.
    static bool acquire();
    static void release();
    static bool isOpen();
};

}  // namespace fw
