#pragma once
// The bytes of one sound file and what can be told about it without an audio device.
#include <cstdint>
#include <string>
#include <vector>

namespace fw {

class SoundFile {
public:
    // The whole file as bytes, found through FileUtils' search paths like every other resource;
    // empty when the file is missing, a folder, empty or unreadable, which reportNoSound says.
    static std::vector<unsigned char> read(const std::string& path);
    // One line naming a file that gives no sound and why (no such file, a folder, empty), once per
    // path for the whole process; the players call it, by way of read or directly, on every play.
    static void reportNoSound(const std::string& path);
    // The same line for a file the decoders do not take (a picture, a text, damaged audio); only
    // the engines with an audio device decode, so only they can tell. `bytes` are the file's: a WAV
    // file whose encoding the decoder of that use (`asMusic`, or as an effect) lacks is named so.
    static void reportNotASound(const std::string& path, const std::vector<unsigned char>& bytes, bool asMusic);

    // Play length in seconds, for running without an audio device. Exact for PCM WAV and for
    // MPEG audio (frames are counted); other data is estimated at 128 kbit/s. 0 for empty data.
    static double lengthSeconds(const std::vector<unsigned char>& bytes);
};

}  // namespace fw
