/*
 * Turns OGG Vorbis data into PCM clips, shares them through one process-wide cache and uploads
 * them to OpenAL on demand. Prefetch calls put jobs on a queue that a worker thread drains; a key
 * moves from the queue to the busy set and, if decoding succeeds, into the cache. Load and
 * AwaitCached wait for a busy key but take a queued one back from the worker. One mutex guards all
 * of this bookkeeping and is released while files are read and decoded. Buffer names are tied to
 * the audio device's generation, so a clip outlives a closed device and uploads again on the next.
 */
#include "engine/audio/AudioClip.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace vengine {

namespace {

/// The clip cache and the worker that fills it ahead of use. Clips are decoded on the worker
/// so that a sound's first play does not decode its whole file inside a frame.
struct ClipStore {
  // Guards the cache, the queue, the busy set and the stopping flag. The helpers below that touch
  // them expect the caller to hold it.
  std::mutex mutex;
  // Signalled after each decode, successful or not, so that a thread waiting on a key also wakes
  // when its file turned out unreadable.
  std::condition_variable decoded;
  /// A file waiting for the worker: read from `key` as a path, or decoded from `bytes` when it
  /// came from memory.
  struct Job {
    std::string key;
    std::vector<unsigned char> bytes;
    bool inMemory = false;
  };
  std::map<std::string, std::shared_ptr<AudioClip>> cache;
  std::deque<Job> queue;       // waiting for the worker
  std::set<std::string> busy;  // keys the worker is decoding right now
  std::thread worker;
  bool stopping = false;

  // Dropping the queue lets the worker end after the clip in hand. The lock is released before the
  // join because the worker needs it once more to store that clip.
  ~ClipStore() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
      queue.clear();
    }
    decoded.notify_all();
    if (worker.joinable()) worker.join();
  }

  void Work() {
    std::unique_lock lock(mutex);
    while (!stopping && !queue.empty()) {
      Job job = std::move(queue.front());
      queue.pop_front();
      // The key may have been cached by AddToCache while its job was waiting.
      if (cache.contains(job.key)) continue;
      // Marked busy before the lock is released, so that a Load of the same key waits instead of
      // decoding it a second time.
      busy.insert(job.key);
      lock.unlock();
      std::shared_ptr<AudioClip> clip = job.inMemory ? AudioClip::Decode(job.key, job.bytes.data(), job.bytes.size())
                                                     : ReadAndDecode(job.key, nullptr);
      lock.lock();
      // A clip put under the key during the decode stays, as emplace does not replace. A failed
      // decode leaves no entry, and its reason is dropped here.
      if (clip) cache.emplace(job.key, std::move(clip));
      busy.erase(job.key);
      decoded.notify_all();
    }
  }

  bool Queued(const std::string& key) const {
    return std::any_of(queue.begin(), queue.end(), [&](const Job& j) { return j.key == key; });
  }
  void Unqueue(const std::string& key) {
    std::erase_if(queue, [&](const Job& j) { return j.key == key; });
  }
  /// Queues what is neither cached, decoding nor queued, and starts the worker if it was idle.
  void Enqueue(std::vector<Job> jobs) {
    if (stopping) return;
    // Must be read before the loop adds jobs. A worker that still has work finds the new jobs
    // itself before it leaves its loop.
    const bool idle = queue.empty() && busy.empty();
    for (Job& job : jobs) {
      if (!cache.contains(job.key) && !busy.contains(job.key) && !Queued(job.key)) queue.push_back(std::move(job));
    }
    if (!idle || queue.empty()) return;
    if (worker.joinable()) worker.join();  // the previous batch has finished
    worker = std::thread([this] { Work(); });
  }

  static std::shared_ptr<AudioClip> ReadAndDecode(const std::string& path, std::string* error);
};

ClipStore& Store() {
  static ClipStore store;
  return store;
}

void SetError(std::string* error, std::string message) {
  if (error) *error = std::move(message);
}

}  // namespace

// The frame count is taken from `samples` before they are moved away, which relies on _frames
// being declared ahead of _data. For example, 88200 stereo values make 44100 frames.
AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples)
    : _name(std::move(name)),
      _channels(channels),
      _sampleRate(sampleRate),
      _frames(channels > 0 ? static_cast<std::int64_t>(samples.size()) / channels : 0),
      _data(std::move(samples)) {}

// Deletes the buffer only on the device that created it. After a reopen the same number may name
// another clip's buffer.
AudioClip::~AudioClip() {
  if (_buffer != 0 && AudioDevice::IsOpen() && _bufferGeneration == AudioDevice::Generation()) {
    alDeleteBuffers(1, &_buffer);
  }
}

std::shared_ptr<AudioClip> AudioClip::Decode(const std::string& name, const unsigned char* data, std::size_t size,
                                             std::string* error) {
  // stb_vorbis takes the length as an int, hence the upper limit.
  if (size == 0 || size > 0x7fffffff) {
    SetError(error, "'" + name + "' is empty or too large to be a sound");
    return nullptr;
  }
  stb_vorbis* stream = nullptr;
  {
    // stb_vorbis fills a shared CRC table each time a stream is opened (and reads it only when
    // seeking): the opening is one at a time, the decoding of two sounds (the prefetch worker's
    // and one needed at once) runs side by side.
    static std::mutex opening;
    std::lock_guard lock(opening);
    int openError = 0;
    stream = stb_vorbis_open_memory(data, static_cast<int>(size), &openError, nullptr);
  }
  if (!stream) {
    SetError(error, "'" + name + "' is not a readable OGG Vorbis file");
    return nullptr;
  }
  const stb_vorbis_info info = stb_vorbis_get_info(stream);
  const int channels = info.channels;
  const int rate = static_cast<int>(info.sample_rate);
  // BufferName has only a mono and a stereo format to upload with.
  if (channels < 1 || channels > 2 || rate <= 0) {
    stb_vorbis_close(stream);
    SetError(error, "'" + name + "' has " + std::to_string(channels) + " channels at " + std::to_string(rate) +
                        " Hz; only mono and stereo sounds are supported");
    return nullptr;
  }
  // Frame by frame into a buffer that doubles, as stb_vorbis_decode_memory does.
  const std::size_t chunk = static_cast<std::size_t>(channels) * 4096;
  std::vector<std::int16_t> samples(chunk);
  std::size_t used = 0;
  for (;;) {
    const int n = stb_vorbis_get_frame_short_interleaved(stream, channels, samples.data() + used,
                                                         static_cast<int>(samples.size() - used));
    if (n == 0) break;
    // The decoder returns frames per channel, while `used` counts single values.
    used += static_cast<std::size_t>(n) * channels;
    if (used + chunk > samples.size()) samples.resize(samples.size() * 2);
  }
  stb_vorbis_close(stream);
  samples.resize(used);
  // Doubling can leave almost half of the buffer unused, and a cached clip may live long.
  samples.shrink_to_fit();
  return std::make_shared<AudioClip>(name, channels, rate, std::move(samples));
}

// Touches no shared state of the store, so the worker and Load can both run it without the lock.
std::shared_ptr<AudioClip> ClipStore::ReadAndDecode(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    SetError(error, "sound file '" + path + "' cannot be opened");
    return nullptr;
  }
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return AudioClip::Decode(path, bytes.data(), bytes.size(), error);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path, std::string* error) {
  ClipStore& store = Store();
  {
    std::unique_lock lock(store.mutex);
    // A file the worker is decoding now is waited for; one still queued is taken off the queue
    // and decoded here.
    store.decoded.wait(lock, [&] { return !store.busy.contains(path); });
    if (auto it = store.cache.find(path); it != store.cache.end()) return it->second;
    store.Unqueue(path);
  }
  // Decoded without the lock, so that the worker and other users of the cache are not held up
  // meanwhile.
  auto clip = ClipStore::ReadAndDecode(path, error);
  if (!clip) return nullptr;
  std::lock_guard lock(store.mutex);
  // If another thread cached the path in the meantime, its clip is returned and this one is
  // dropped.
  return store.cache.emplace(path, clip).first->second;
}

void AudioClip::Prefetch(const std::vector<std::string>& paths) {
  std::vector<ClipStore::Job> jobs;
  jobs.reserve(paths.size());
  for (const std::string& path : paths) jobs.push_back({path, {}, false});
  ClipStore& store = Store();
  std::lock_guard lock(store.mutex);
  store.Enqueue(std::move(jobs));
}

void AudioClip::PrefetchEncoded(std::vector<std::pair<std::string, std::vector<unsigned char>>> files) {
  std::vector<ClipStore::Job> jobs;
  jobs.reserve(files.size());
  // Keys and bytes are moved out of the by-value argument, so the encoded data is not copied again
  // here.
  for (auto& [key, bytes] : files) jobs.push_back({std::move(key), std::move(bytes), true});
  ClipStore& store = Store();
  std::lock_guard lock(store.mutex);
  store.Enqueue(std::move(jobs));
}

std::shared_ptr<AudioClip> AudioClip::AwaitCached(const std::string& key) {
  ClipStore& store = Store();
  std::unique_lock lock(store.mutex);
  store.decoded.wait(lock, [&] { return !store.busy.contains(key); });
  if (auto it = store.cache.find(key); it != store.cache.end()) return it->second;
  store.Unqueue(key);
  return nullptr;
}

void AudioClip::WaitForPrefetch() {
  ClipStore& store = Store();
  std::unique_lock lock(store.mutex);
  // An empty queue is not enough: the last job leaves it before its decoding starts.
  store.decoded.wait(lock, [&] { return store.queue.empty() && store.busy.empty(); });
}

std::shared_ptr<AudioClip> AudioClip::FindCached(const std::string& key) {
  ClipStore& store = Store();
  std::lock_guard lock(store.mutex);
  auto it = store.cache.find(key);
  return it == store.cache.end() ? nullptr : it->second;
}

// Replaces a clip already under the key, unlike the worker and Load, which keep the first one.
// Null is ignored.
void AudioClip::AddToCache(const std::string& key, std::shared_ptr<AudioClip> clip) {
  if (!clip) return;
  ClipStore& store = Store();
  std::lock_guard lock(store.mutex);
  store.cache[key] = std::move(clip);
}

// Queued and running jobs are not cancelled, so their clips can still appear in the cache
// afterwards.
void AudioClip::ClearCache() {
  ClipStore& store = Store();
  std::lock_guard lock(store.mutex);
  store.cache.clear();
}

std::size_t AudioClip::CacheSize() {
  ClipStore& store = Store();
  std::lock_guard lock(store.mutex);
  return store.cache.size();
}

unsigned int AudioClip::BufferName() {
  if (!AudioDevice::IsOpen()) return 0;
  if (_buffer != 0 && _bufferGeneration == AudioDevice::Generation()) return _buffer;
  // A name from an earlier device is forgotten, not deleted, because its buffer went with that
  // device.
  _buffer = 0;
  // Clears any older error, so that the check below sees only what alGenBuffers did.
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
  // Stamped only after a complete upload. The failures above leave the name at 0, so the next call
  // tries again.
  _bufferGeneration = AudioDevice::Generation();
  return _buffer;
}

}  // namespace vengine
