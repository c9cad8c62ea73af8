#pragma once
// A text that a worker changes far faster than anyone can read it (the file being
// copied, the folder being searched), shown on the GUI thread no more than once per
// interval. Only the latest text counts: the GUI thread is handed at most one closure
// per interval however many texts are offered, and the last text offered is always
// shown, at most one interval after it was offered.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace tv::tk {

class LatestText {
 public:
  // `show` runs on the GUI thread with the latest text. The default interval gives
  // about 30 updates a second.
  explicit LatestText(std::function<void(const std::string&)> show,
                      std::chrono::milliseconds interval = std::chrono::milliseconds(33));
  // Any thread. After the GUI thread's queue has closed, nothing is shown any more.
  void offer(std::string text);

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace tv::tk
