// Times a program's window from outside, as its user sees it, on the current display:
//   window_timer [options] -- PROGRAM ARGS...
// starts PROGRAM and prints, in milliseconds from just before the start:
//   map=T       the first top-level window titled TITLE is mapped
//   drawn=T     (with --until X,Y,RRGGBB) the pixel at X,Y of that window shows the
//               picture: it is no longer the background colour RRGGBB, nor black or
//               Tk's grey as before anything is drawn
//   resize=T    (with --resize WxH,X,Y) after the window was told its new size, the
//               time until the pixel at X,Y (in the newly uncovered part) shows the
//               picture, that is until it was drawn again at the new size
//   rss_kb=N    (with --rss-after MS) the program's resident memory MS ms after map
// Then the window is asked to close (WM_DELETE_WINDOW) and the program is waited for;
// exit=N is its exit code. A deadline of 120 s ends every wait.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kDeadline = std::chrono::seconds(120);

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string title_of(Display* d, Window w) {
  Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  std::string text;
  if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), 0, 4096, False, utf8, &type,
                         &format, &count, &after, &data) == Success &&
      data)
    text.assign(reinterpret_cast<char*>(data), count);
  if (data) XFree(data);
  if (text.empty()) {
    char* name = nullptr;
    if (XFetchName(d, w, &name) && name) text = name;
    if (name) XFree(name);
  }
  return text;
}

struct Probe {
  int x = 0, y = 0;
  unsigned long rgb = 0;
};

bool parse_probe(const char* text, Probe& probe) {
  return std::sscanf(text, "%d,%d,%lx", &probe.x, &probe.y, &probe.rgb) == 3;
}

unsigned long pixel_at(Display* d, Window w, int x, int y) {
  XImage* image = XGetImage(d, w, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return ~0UL;
  const unsigned long pixel = XGetPixel(image, 0, 0) & 0xffffff;
  XDestroyImage(image);
  return pixel;
}

// Close enough to the background colour: the picture's own pixels never are.
bool near(unsigned long a, unsigned long b) {
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)) > 6)
      return false;
  return true;
}

// Waits until the pixel shows the picture: neither the probe's background colour nor
// what a window shows before it is drawn (black where nothing is drawn yet, Tk's grey
// of an empty toplevel).
bool wait_for_picture(Display* d, Window w, const Probe& p, Clock::time_point since) {
  while (Clock::now() - since < kDeadline) {
    const unsigned long pixel = pixel_at(d, w, p.x, p.y);
    if (pixel != ~0UL && !near(pixel, p.rgb) && !near(pixel, 0x000000) && !near(pixel, 0xd9d9d9))
      return true;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return false;
}

long rss_kb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

// A probe outside the window (the program may keep its own size) or a window gone
// meanwhile is no reason to end the timer and leave the program running.
int ignore_x_error(Display*, XErrorEvent*) { return 0; }

}  // namespace

int main(int argc, char** argv) {
  std::string title;
  bool until = false, resize = false;
  Probe drawn, after_resize;
  int new_width = 0, new_height = 0, rss_after = -1;
  int i = 1;
  for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
    const std::string option = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : "";
    if (option == "--title") {
      title = value;
    } else if (option == "--until") {
      until = parse_probe(value, drawn);
    } else if (option == "--resize") {
      resize = std::sscanf(value, "%dx%d,%d,%d", &new_width, &new_height, &after_resize.x,
                           &after_resize.y) == 4;
    } else if (option == "--rss-after") {
      rss_after = std::atoi(value);
    } else {
      std::fprintf(stderr, "window_timer: unknown option %s\n", argv[i]);
      return 2;
    }
    ++i;
  }
  if (i + 1 >= argc || title.empty()) {
    std::fprintf(stderr, "usage: window_timer --title T [options] -- PROGRAM ARGS...\n");
    return 2;
  }
  if (resize && !until) {
    std::fprintf(stderr, "window_timer: --resize needs --until for the background colour\n");
    return 2;
  }
  after_resize.rgb = drawn.rgb;

  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "window_timer: no display\n");
    return 1;
  }
  XSetErrorHandler(ignore_x_error);
  const Window root = DefaultRootWindow(d);
  XSelectInput(d, root, SubstructureNotifyMask);
  XSync(d, False);

  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[i + 1], argv + i + 1);
    std::perror("window_timer: exec");
    _exit(127);
  }

  Window window = 0;
  while (!window && Clock::now() - start < kDeadline) {
    while (XPending(d)) {
      XEvent event;
      XNextEvent(d, &event);
      if (event.type == MapNotify && !event.xmap.override_redirect &&
          title_of(d, event.xmap.window) == title)
        window = event.xmap.window;
    }
    if (!window) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  if (!window) {
    std::fprintf(stderr, "window_timer: no window titled %s\n", title.c_str());
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return 1;
  }
  std::printf("map=%.1f\n", ms_since(start));
  if (until) {
    if (!wait_for_picture(d, window, drawn, start))
      std::printf("drawn=never\n");
    else
      std::printf("drawn=%.1f\n", ms_since(start));
  }
  if (rss_after >= 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(rss_after));
    std::printf("rss_kb=%ld\n", rss_kb(child));
  }
  if (resize) {
    const Clock::time_point asked = Clock::now();
    XResizeWindow(d, window, static_cast<unsigned>(new_width), static_cast<unsigned>(new_height));
    XSync(d, False);
    if (!wait_for_picture(d, window, after_resize, asked))
      std::printf("resize=never\n");
    else
      std::printf("resize=%.1f\n", ms_since(asked));
  }
  std::fflush(stdout);

  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = window;
  close.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  close.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, window, False, NoEventMask, &close);
  XFlush(d);

  int status = 0;
  for (auto asked = Clock::now(); Clock::now() - asked < std::chrono::seconds(30);) {
    if (waitpid(child, &status, WNOHANG) == child) {
      std::printf("exit=%d\n", WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
      XCloseDisplay(d);
      return 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  std::printf("exit=killed\n");
  XCloseDisplay(d);
  return 0;
}
