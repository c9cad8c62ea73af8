#pragma once
// Room for a bounded number of boxes open at once. A worker takes a place before it
// shows a box and the box gives it back when it closes; when every place is taken the
// worker waits, so no box is dropped and none is too many. Closing the room wakes
// every waiter for good: the tool is going away and no box is to be shown any more.
#include <condition_variable>
#include <mutex>

namespace tv::dialogs {

class BoxRoom {
 public:
  explicit BoxRoom(int bound);
  BoxRoom(const BoxRoom&) = delete;
  BoxRoom& operator=(const BoxRoom&) = delete;

  // Waits for a free place and takes it; false (nothing taken) once the room is closed.
  bool take();
  // Gives a place back; any thread.
  void give_back();
  // Wakes every waiter; take() refuses from now on.
  void close();

  bool closed() const;
  int bound() const { return bound_; }
  int taken() const;
  // The most places taken at one moment so far.
  int most_taken() const;

 private:
  const int bound_;
  mutable std::mutex mutex_;
  std::condition_variable freed_;
  int taken_ = 0;
  int most_taken_ = 0;
  bool closed_ = false;
};

}  // namespace tv::dialogs
