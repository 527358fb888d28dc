#include "engine/audio/AudioClip.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace vengine {

namespace {

std::map<std::string, std::shared_ptr<AudioClip>>& Cache() {
  static std::map<std::string, std::shared_ptr<AudioClip>> cache;
  return cache;
}

void SetError(std::string* error, std::string message) {
  if (error) *error = std::move(message);
}

}  // namespace

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples)
    : _name(std::move(name)),
      _channels(channels),
      _sampleRate(sampleRate),
      _frames(channels > 0 ? static_cast<std::int64_t>(samples.size()) / channels : 0),
      _data(std::move(samples)) {}

AudioClip::~AudioClip() {
  if (_buffer != 0 && AudioDevice::IsOpen() && _bufferGeneration == AudioDevice::Generation()) {
    alDeleteBuffers(1, &_buffer);
  }
}

std::shared_ptr<AudioClip> AudioClip::Decode(const std::string& name, const unsigned char* data, std::size_t size,
                                             std::string* error) {
  if (size == 0 || size > 0x7fffffff) {
    SetError(error, "'" + name + "' is empty or too large to be a sound");
    return nullptr;
  }
  int channels = 0;
  int rate = 0;
  short* pcm = nullptr;
  const int frames = stb_vorbis_decode_memory(data, static_cast<int>(size), &channels, &rate, &pcm);
  if (frames < 0 || !pcm) {
    SetError(error, "'" + name + "' is not a readable OGG Vorbis file");
    std::free(pcm);
    return nullptr;
  }
  if (channels < 1 || channels > 2 || rate <= 0) {
    SetError(error, "'" + name + "' has " + std::to_string(channels) + " channels at " + std::to_string(rate) +
                        " Hz; only mono and stereo sounds are supported");
    std::free(pcm);
    return nullptr;
  }
  std::vector<std::int16_t> samples(pcm, pcm + static_cast<std::size_t>(frames) * channels);
  std::free(pcm);
  return std::make_shared<AudioClip>(name, channels, rate, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path, std::string* error) {
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    SetError(error, "sound file '" + path + "' cannot be opened");
    return nullptr;
  }
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto clip = Decode(path, bytes.data(), bytes.size(), error);
  if (clip) cache.emplace(path, clip);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::FindCached(const std::string& key) {
  auto& cache = Cache();
  auto it = cache.find(key);
  return it == cache.end() ? nullptr : it->second;
}

void AudioClip::AddToCache(const std::string& key, std::shared_ptr<AudioClip> clip) {
  if (clip) Cache()[key] = std::move(clip);
}

void AudioClip::ClearCache() { Cache().clear(); }

std::size_t AudioClip::CacheSize() { return Cache().size(); }

unsigned int AudioClip::BufferName() {
  if (!AudioDevice::IsOpen()) return 0;
  if (_buffer != 0 && _bufferGeneration == AudioDevice::Generation()) return _buffer;
  _buffer = 0;
  alGetError();
  alGenBuffers(1, &_buffer);
  if (alGetError() != AL_NO_ERROR) {
    Log::Errorf("AudioClip: cannot create a buffer for '{}'", _name);
    _buffer = 0;
    return 0;
  }
  alBufferData(_buffer, _channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, _data.data(),
               static_cast<ALsizei>(_data.size() * sizeof(std::int16_t)), _sampleRate);
  if (alGetError() != AL_NO_ERROR) {
    Log::Errorf("AudioClip: cannot upload '{}' ({} frames at {} Hz)", _name, _frames, _sampleRate);
    alDeleteBuffers(1, &_buffer);
    _buffer = 0;
    return 0;
  }
  _bufferGeneration = AudioDevice::Generation();
  return _buffer;
}

}  // namespace vengine
