// The folder search's worker without its window, for timing against find: the same
// walk, hit test and console lines, and a reader that takes the label's path about
// 30 times a second the way the GUI thread does.
//   walk_tree TREE [NAME...]   one line per visited file on standard output; the
//                              number of visited files and of hits on standard error
#include <chrono>
#include <condition_variable>
#include <iostream>
#include <mutex>
#include <thread>

#include "catalogue/logic/folder_walk.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: walk_tree TREE [NAME...]\n";
    return 2;
  }
  const std::vector<std::string> names(argv + 2, argv + argc);
  tv::catalogue::EndEvent end_event;
  tv::catalogue::LatestText label;

  // The stand-in for the GUI thread: woken by an offer, then reads until nothing new.
  std::mutex mutex;
  std::condition_variable woken;
  bool wake = false, done = false;
  std::size_t label_updates = 0;
  std::thread gui([&] {
    std::unique_lock lock(mutex);
    for (;;) {
      woken.wait(lock, [&] { return wake || done; });
      if (done) return;
      wake = false;
      // Reads, then looks again 33 ms later, as the GUI thread's timer does.
      while (!done) {
        lock.unlock();
        const bool fresh = label.take().has_value();
        lock.lock();
        if (!fresh) break;
        ++label_updates;
        woken.wait_for(lock, std::chrono::milliseconds(33), [&] { return done; });
      }
    }
  });

  std::size_t visited = 0;
  tv::catalogue::WalkResult result;
  {
    tv::catalogue::ConsoleLines console(std::cout);
    result = tv::catalogue::search_file(argv[1], tv::catalogue::HitTest(names), end_event, console,
                                        [&](std::string_view path) {
                                          ++visited;
                                          if (!label.offer(path)) return;
                                          {
                                            std::lock_guard lock(mutex);
                                            wake = true;
                                          }
                                          woken.notify_one();
                                        });
  }
  {
    std::lock_guard lock(mutex);
    done = true;
  }
  woken.notify_one();
  gui.join();
  std::cerr << visited << " files, " << result.found.size() << " hits, " << label_updates
            << " label updates\n";
  return 0;
}
