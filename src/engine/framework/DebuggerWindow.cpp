/*
 * Copies log lines into a bounded console, keeps recent frame times in a ring buffer and draws
 * both in an ImGui window. The constructor puts a tee in front of the current log sink, and the
 * destructor detaches it. The console is shared with that tee through a weak pointer and guarded
 * by a mutex, as logging may come from other threads. Filters and the window rectangle travel to
 * and from the settings store; call LoadSettings before the first Draw so the stored rectangle is
 * applied.
 */
#include "engine/framework/DebuggerWindow.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>

#include "engine/framework/settings/SettingManager.h"

namespace vengine {

// The console lines, shared with the log sink (which may run on any thread).
struct DebuggerWindow::Console {
  // Guards both lines and attached.
  std::mutex mutex;
  std::deque<Line> lines;
  // Cleared by the destructor. A log call that has already locked its weak pointer can outlast the
  // window, and it then finds false and stores nothing.
  bool attached = true;
};

namespace {

/// The tee: keeps the line for the console, then hands it on to the sink that was there before.
struct TeeSink {
  // Weak, because a copy of the tee can outlive the window and must not keep the console alive. It
  // is typed void since Console is private to DebuggerWindow and cannot be named here.
  std::weak_ptr<void> console;
  Log::Sink next;
  // Set by the constructor, whose lambda may name Console and casts the void pointer back.
  void (*keep)(const std::shared_ptr<void>&, LogLevel, std::string_view);
  void operator()(LogLevel level, std::string_view message) const {
    if (auto c = console.lock()) keep(c, level, message);
    if (next) {
      next(level, message);
    } else {
      // Reached when there was no earlier sink. The prefixes are indexed by the level's number, so
      // their order must follow LogLevel. The message carries its length because a string_view
      // need not end in a zero byte.
      static const char* const kPrefix[] = {"[info] ", "[warning] ", "[error] "};
      std::fprintf(stderr, "%s%.*s\n", kPrefix[static_cast<int>(level)], static_cast<int>(message.size()),
                   message.data());
    }
  }
};

}  // namespace

DebuggerWindow::DebuggerWindow() : _console(std::make_shared<Console>()) {
  TeeSink tee;
  tee.console = std::static_pointer_cast<void>(_console);
  tee.keep = [](const std::shared_ptr<void>& c, LogLevel level, std::string_view message) {
    auto* console = static_cast<Console*>(c.get());
    std::lock_guard lock(console->mutex);
    if (!console->attached) return;
    // The new line goes in before the oldest are dropped: with 500 kept, the next one makes 501
    // and the front line leaves.
    console->lines.push_back({level, std::string(message)});
    while (console->lines.size() > MaxLines) console->lines.pop_front();
  };
  // The sink that was there keeps every line: the tee forwards to it.
  Log::Sink current = Log::SetSink(nullptr);
  // SetSink returns the sink it replaces, which is how the current one is obtained. The tee gets a
  // copy to forward to, and the window keeps the other for its destructor.
  tee.next = current;
  _previous = std::move(current);
  Log::SetSink(tee);
}

DebuggerWindow::~DebuggerWindow() {
  {
    // Taking the lock waits for a line that is just being stored; later ones see attached as
    // false.
    std::lock_guard lock(_console->mutex);
    _console->attached = false;
  }
  // Put the previous sink back unless someone replaced the tee meanwhile (then theirs stays,
  // and the detached tee only forwards).
  Log::Sink current = Log::SetSink(_previous);
  if (!current.target<TeeSink>()) Log::SetSink(std::move(current));
}

void DebuggerWindow::LoadSettings(const SettingManager& settings) {
  // The current value is the fallback, so a missing key leaves the rectangle as it is. Width and
  // height keep the same minimums as in SetRect.
  _x = settings.GetFloat(PositionXKey, _x);
  _y = settings.GetFloat(PositionYKey, _y);
  _w = std::max(120.0f, settings.GetFloat(WidthKey, _w));
  _h = std::max(80.0f, settings.GetFloat(HeightKey, _h));
  // Unlike the rectangle, a filter without a stored value goes back to on, whatever it was before.
  _show[0] = settings.GetBool(ShowInfoKey, true);
  _show[1] = settings.GetBool(ShowWarningKey, true);
  _show[2] = settings.GetBool(ShowErrorKey, true);
}

void DebuggerWindow::SaveSettings(SettingManager& settings) const {
  auto setFloat = [&settings](const char* key, float value) {
    // The fallback is chosen to differ from the value: for 400 it is 401. If the stored entry
    // cannot be read as a float and the fallback comes back, the comparison fails and the entry is
    // rewritten.
    if (!settings.HasSetting(key) || settings.GetFloat(key, value + 1.0f) != value) settings.SetFloat(key, value);
  };
  auto setBool = [&settings](const char* key, bool value) {
    if (!settings.HasSetting(key) || settings.GetBool(key, !value) != value) settings.SetBool(key, value);
  };
  setFloat(PositionXKey, _x);
  setFloat(PositionYKey, _y);
  setFloat(WidthKey, _w);
  setFloat(HeightKey, _h);
  setBool(ShowInfoKey, _show[0]);
  setBool(ShowWarningKey, _show[1]);
  setBool(ShowErrorKey, _show[2]);
}

void DebuggerWindow::SetRect(float x, float y, float w, float h) {
  _x = x;
  _y = y;
  _w = std::max(120.0f, w);
  _h = std::max(80.0f, h);
}

void DebuggerWindow::AddFrameTime(float seconds) {
  // Kept in milliseconds: 0.016 s is stored as 16.
  _frames[_frameNext] = seconds * 1000.0f;
  // Once 240 samples are in, _frameNext is also the slot of the oldest one, which the next call
  // overwrites.
  _frameNext = (_frameNext + 1) % FrameSamples;
  _frameCount = std::min(_frameCount + 1, FrameSamples);
}

// Copies the lines out under the lock, so Draw can go through them without holding it and other
// threads can log meanwhile.
std::vector<DebuggerWindow::Line> DebuggerWindow::VisibleLines() const {
  std::vector<Line> out;
  std::lock_guard lock(_console->mutex);
  for (const Line& line : _console->lines) {
    if (ShowLevel(line.level)) out.push_back(line);
  }
  return out;
}

void DebuggerWindow::Clear() {
  std::lock_guard lock(_console->mutex);
  _console->lines.clear();
}

void DebuggerWindow::Draw(SettingManager* settings) {
  // FirstUseEver takes effect only when ImGui first meets the window; afterwards the user's
  // dragging decides the position and size.
  ImGui::SetNextWindowPos(ImVec2(_x, _y), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(_w, _h), ImGuiCond_FirstUseEver);
  bool changed = false;
  // Begin returns false for a collapsed window. The contents are then skipped, but End must still
  // be called.
  if (ImGui::Begin("Debugger")) {
    const ImVec2 pos = ImGui::GetWindowPos();
    const ImVec2 size = ImGui::GetWindowSize();
    if (pos.x != _x || pos.y != _y || size.x != _w || size.y != _h) {
      // Stored once the mouse lets go, not on every pixel of a drag.
      if (!ImGui::IsMouseDown(ImGuiMouseButton_Left)) {
        SetRect(pos.x, pos.y, size.x, size.y);
        changed = true;
      }
    }
    // Frame times, oldest first.
    std::array<float, FrameSamples> ordered{};
    float worst = 0.0f, sum = 0.0f;
    for (std::size_t i = 0; i < _frameCount; ++i) {
      // Starts at the oldest sample. With 3 samples and _frameNext at 3, i = 0 gives 240 % 240 =
      // slot 0; with a full ring and _frameNext at 5 it gives slot 5. Adding FrameSamples before
      // subtracting keeps the unsigned sum from wrapping.
      const float v = _frames[(_frameNext + FrameSamples - _frameCount + i) % FrameSamples];
      ordered[i] = v;
      worst = std::max(worst, v);
      sum += v;
    }
    // Before the first sample the mean is 0, which avoids dividing by zero.
    const float mean = _frameCount ? sum / static_cast<float>(_frameCount) : 0.0f;
    char overlay[64];
    std::snprintf(overlay, sizeof overlay, "mean %.2f ms  worst %.2f ms", mean, worst);
    ImGui::TextUnformatted(overlay);
    const float graphWidth = std::max(60.0f, ImGui::GetContentRegionAvail().x);
    // The top of the scale is at least 33.4 ms, so the graph does not rescale with small changes;
    // a 50 ms frame raises it to 50.
    ImGui::PlotLines("##frames", ordered.data(), static_cast<int>(_frameCount), 0, nullptr, 0.0f,
                     std::max(33.4f, worst), ImVec2(graphWidth, 60.0f));
    static const char* const kNames[] = {"Info", "Warning", "Error"};
    for (std::size_t i = 0; i < _show.size(); ++i) {
      if (i) ImGui::SameLine();
      if (ImGui::Checkbox(kNames[i], &_show[i])) changed = true;
    }
    ImGui::SameLine();
    if (ImGui::SmallButton("Clear")) Clear();
    ImGui::Separator();
    ImGui::BeginChild("##console", ImVec2(0.0f, 0.0f), false, ImGuiWindowFlags_HorizontalScrollbar);
    static const ImVec4 kColours[] = {{0.85f, 0.85f, 0.85f, 1.0f}, {1.0f, 0.8f, 0.3f, 1.0f}, {1.0f, 0.4f, 0.4f, 1.0f}};
    for (const Line& line : VisibleLines()) {
      ImGui::PushStyleColor(ImGuiCol_Text, kColours[static_cast<int>(line.level)]);
      ImGui::TextUnformatted(line.text.c_str());
      ImGui::PopStyleColor();
    }
    // Follows new lines only while the view is at the bottom, so a user who has scrolled up keeps
    // their place.
    if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
    ImGui::EndChild();
  }
  ImGui::End();
  // One save after the window is closed covers a changed rectangle and changed filters together.
  if (changed && settings) SaveSettings(*settings);
}

}  // namespace vengine
