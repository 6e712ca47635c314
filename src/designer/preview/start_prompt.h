#pragma once
// The start question's countdown: without an answer the server starts on
// the 50th tick; the progress bar shows every earlier tick.
namespace mardelle {

class StartPromptCountdown {
 public:
  static constexpr int kTicks = 50;
  void Reset() { ticks_ = 0; }
  // One tick; true when the countdown has run out (start the server).
  bool Tick() { return ++ticks_ >= kTicks; }
  int Progress() const { return ticks_; }

 private:
  int ticks_ = 0;
};

}  // namespace mardelle
