#pragma once
// Decoded sound data: 16-bit PCM, mono or stereo, kept in memory, uploaded to an OpenAL buffer
// the first time a source on an open device needs it (and again after the device reopens).
// Clips are loaded from OGG Vorbis files and cached by path (or by asset name); Prefetch and
// PrefetchEncoded decode ahead of use off the main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vengine {

class AudioClip {
 public:
  AudioClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  /// Decodes an OGG Vorbis file, or returns the cached clip of that path. On failure returns
  /// null and sets `error` to a message naming the file and the reason.
  static std::shared_ptr<AudioClip> Load(const std::string& path, std::string* error = nullptr);
  /// Decodes the files on a worker thread into the cache, so that their first Load finds them
  /// ready (a Load of a file the worker holds waits for it; one still queued decodes at once).
  /// Files that fail are left for Load to report.
  static void Prefetch(const std::vector<std::string>& paths);
  /// The same for OGG data already in memory (a resource package's bytes), each clip cached under
  /// its key (an asset name) for AwaitCached to find.
  static void PrefetchEncoded(std::vector<std::pair<std::string, std::vector<unsigned char>>> files);
  /// Returns once every prefetched file is decoded (tests, shutdown order).
  static void WaitForPrefetch();
  /// The cached clip under `key`, waiting while the worker decodes it; null when it is not
  /// cached (one still queued is taken off the queue: the caller decodes it at once).
  static std::shared_ptr<AudioClip> AwaitCached(const std::string& key);
  /// Decodes OGG Vorbis data held in memory (not cached).
  static std::shared_ptr<AudioClip> Decode(const std::string& name, const unsigned char* data, std::size_t size,
                                           std::string* error = nullptr);
  /// The cached clip under `key` (a path or an asset name), or null.
  static std::shared_ptr<AudioClip> FindCached(const std::string& key);
  /// Keeps a clip decoded elsewhere (from a resource loader's bytes) under `key`.
  static void AddToCache(const std::string& key, std::shared_ptr<AudioClip> clip);
  /// Forgets every cached clip (clips still in use stay alive with their users).
  static void ClearCache();
  static std::size_t CacheSize();

  const std::string& name() const { return _name; }
  int channels() const { return _channels; }
  int frequency() const { return _sampleRate; }
  /// Sample frames (one frame holds one sample per channel).
  std::int64_t samples() const { return _frames; }
  /// Seconds.
  float length() const { return _sampleRate > 0 ? static_cast<float>(_frames) / static_cast<float>(_sampleRate) : 0.0f; }
  /// Interleaved PCM.
  const std::vector<std::int16_t>& data() const { return _data; }

  /// The OpenAL buffer on the current device, created on first use; 0 without a device.
  unsigned int BufferName();

 private:
  std::string _name;
  int _channels;
  int _sampleRate;
  std::int64_t _frames;
  std::vector<std::int16_t> _data;
  unsigned int _buffer = 0;
  std::uint32_t _bufferGeneration = 0;
};

}  // namespace vengine
