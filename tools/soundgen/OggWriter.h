#pragma once
// Writes mono float PCM (-1..1) as an OGG Vorbis file with libvorbis' VBR encoder.

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

/// False (with `error` set) when the file cannot be written. The stream serial number is
/// fixed so the same samples always give the same bytes.
bool WriteOggVorbis(const std::string& path, const std::vector<float>& samples, int sampleRate, float quality,
                    std::uint32_t streamSerial, std::string* error);

}  // namespace soundgen
