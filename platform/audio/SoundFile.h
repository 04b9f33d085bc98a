#pragma once
// The bytes of one sound file and what can be told about it without an audio device.
#include <cstdint>
#include <string>
#include <vector>

namespace fw {

class SoundFile {
public:
    // The whole file as bytes, found through FileUtils' search paths like every other resource;
    // empty when the file is missing or unreadable.
    static std::vector<unsigned char> read(const std::string& path);

    // Play length in seconds, for running without an audio device. Exact for PCM WAV and for
    // MPEG audio (frames are counted); other data is estimated at 128 kbit/s. 0 for empty data.
    static double lengthSeconds(const std::vector<unsigned char>& bytes);
};

}  // namespace fw
