#include "audio/SoundFile.h"

#include <cstring>
#include <mutex>
#include <optional>
#include <set>

#include "fs/FileUtils.h"
#include "os/DebugOutput.h"

namespace fw {
namespace {

uint32_t le32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// RIFF/WAVE: byte rate from the "fmt " chunk, size of the "data" chunk. -1 when not a WAV.
double wavLength(const std::vector<unsigned char>& b) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        return -1.0;
    }
    uint32_t byteRate = 0;
    size_t pos = 12;
    while (pos + 8 <= b.size()) {
        const uint32_t size = le32(b.data() + pos + 4);
        const unsigned char* body = b.data() + pos + 8;
        if (std::memcmp(b.data() + pos, "fmt ", 4) == 0 && size >= 16 && pos + 8 + 16 <= b.size()) {
            byteRate = le32(body + 8);
        } else if (std::memcmp(b.data() + pos, "data", 4) == 0) {
            if (byteRate == 0) return -1.0;
            // A truncated file plays what it holds.
            const size_t available = b.size() - (pos + 8);
            return double(size < available ? size : available) / byteRate;
        }
        pos += 8 + size + (size & 1);
    }
    return -1.0;
}

// One MPEG audio frame as its 4-byte header describes it.
struct MpegFrame {
    size_t bytes;
    int samples;
    int rate;  // samples per second
};

// The frame whose header starts at h (4 bytes); none when h holds no valid MPEG-1/2/2.5 layer
// I-III header.
std::optional<MpegFrame> mpegFrameAt(const unsigned char* h) {
    static const int kBitrates[2][3][16] = {
        // MPEG-1: layer I, II, III (kbit/s)
        {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0}},
        // MPEG-2 and 2.5
        {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}}};
    static const int kRates[3] = {44100, 48000, 32000};

    if (h[0] != 0xff || (h[1] & 0xe0) != 0xe0) return std::nullopt;
    const int version = (h[1] >> 3) & 3;  // 0: 2.5, 2: 2, 3: 1
    const int layer = 4 - ((h[1] >> 1) & 3);  // 1..3; 4 is reserved
    const int bitrateIndex = h[2] >> 4;
    const int rateIndex = (h[2] >> 2) & 3;
    if (version == 1 || layer == 4 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return std::nullopt;
    const bool mpeg1 = version == 3;
    const int rate = kRates[rateIndex] >> (mpeg1 ? 0 : (version == 2 ? 1 : 2));
    const int bitrate = kBitrates[mpeg1 ? 0 : 1][layer - 1][bitrateIndex] * 1000;
    const int padding = (h[2] >> 1) & 1;
    if (layer == 1) return MpegFrame{size_t((12 * bitrate / rate + padding) * 4), 384, rate};
    if (layer == 3 && !mpeg1) return MpegFrame{size_t(72 * bitrate / rate + padding), 576, rate};
    return MpegFrame{size_t(144 * bitrate / rate + padding), 1152, rate};
}

// MPEG-1/2/2.5 audio, layers I-III: walks the frame headers and adds up their samples, which is
// exact for constant and variable bit rates alike. -1 when no run of frames is found.
double mpegLength(const std::vector<unsigned char>& b) {
    size_t pos = 0;
    // An ID3v2 tag in front: 10-byte header, then a 28-bit size of 7-bit bytes.
    if (b.size() >= 10 && std::memcmp(b.data(), "ID3", 3) == 0) {
        pos = 10 + ((b[6] & 0x7f) << 21 | (b[7] & 0x7f) << 14 | (b[8] & 0x7f) << 7 | (b[9] & 0x7f));
    }
    // A run of fewer than kMinFrames chained headers is a chance sync pattern in other data.
    const int kMinFrames = 3;
    double seconds = 0.0;
    int frames = 0;
    size_t runStart = 0;
    while (pos + 4 <= b.size()) {
        const std::optional<MpegFrame> frame = mpegFrameAt(b.data() + pos);
        if (!frame) {
            if (frames >= kMinFrames) break;  // trailing tag or garbage after the audio
            pos = frames > 0 ? runStart + 1 : pos + 1;
            frames = 0;
            seconds = 0.0;
            continue;
        }
        if (frames == 0) runStart = pos;
        seconds += double(frame->samples) / frame->rate;
        ++frames;
        pos += frame->bytes;
    }
    return frames >= kMinFrames ? seconds : -1.0;
}

}  // namespace

std::vector<unsigned char> SoundFile::read(const std::string& path) {
    const Data data = FileUtils::getInstance()->getDataFromFile(path);
    if (data.isNull() || data.getSize() == 0) {
        reportNoSound(path);
        return {};
    }
    return std::vector<unsigned char>(data.getBytes(), data.getBytes() + data.getSize());
}

namespace {

// True the first time a path comes: both reports share one set, so that a file is named once,
// whatever is wrong with it, and a sound played again costs no look-up of why.
bool firstReportOf(const std::string& path) {
    static std::mutex reportedMutex;
    static std::set<std::string> reported;
    const std::lock_guard<std::mutex> lock(reportedMutex);
    return reported.insert(path).second;
}

void writeNoSoundLine(const std::string& path, const char* why) {
    outputDebugLine(("[SoundFile] no sound from " + path + ": " + why).c_str());
}

}  // namespace

void SoundFile::reportNoSound(const std::string& path) {
    if (!firstReportOf(path)) return;
    const FileUtils* files = FileUtils::getInstance();
    const std::string found = files->fullPathForFilename(path);
    writeNoSoundLine(path, !found.empty()                  ? (files->getFileSize(found) == 0 ? "the file is empty"
                                                                                            : "the file cannot be read")
                           : files->isDirectoryExist(path) ? "it is a folder"
                                                           : "there is no such file");
}

void SoundFile::reportNotASound(const std::string& path, const std::vector<unsigned char>& bytes, bool asMusic) {
    if (!firstReportOf(path)) return;
    // The music and the effect decoders take different WAV encodings (IMA ADPCM as effects only,
    // 64-bit float as music only): such a file is a sound file, in an encoding to change.
    const bool wav = bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
                     std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
    if (wav) {
        writeNoSoundLine(path, asMusic ? "it is a WAV file in an encoding that the player does not play as music: "
                                         "save it as 16-bit PCM WAV"
                                       : "it is a WAV file in an encoding that the player does not play as an "
                                         "effect: save it as 16-bit PCM WAV");
        return;
    }
    writeNoSoundLine(path, "it is not a sound file the player reads (WAV, MP3, Ogg Vorbis or FLAC)");
}

double SoundFile::lengthSeconds(const std::vector<unsigned char>& bytes) {
    if (bytes.empty()) return 0.0;
    double seconds = wavLength(bytes);
    if (seconds < 0.0) seconds = mpegLength(bytes);
    if (seconds < 0.0) seconds = double(bytes.size()) * 8.0 / 128000.0;
    return seconds;
}

}  // namespace fw
