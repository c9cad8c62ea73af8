// Drives the windows of another process on the test display, as a user would:
//   x11_driver find TITLE [PID] prints the ids of mapped windows with that exact title
//                              (of process PID only, when given); menus and tooltips,
//                              which no window manager manages, are left out
//   x11_driver find-popup TITLE prints the ids of mapped menus and tooltips (windows
//                              that bypass the window manager) with that title
//   x11_driver find-class CLASS prints "id x y width height" (on the screen) of each
//                              mapped window whose WM_CLASS class is CLASS
//   x11_driver tray-host       prints the id of the notification area's window
//                              (the system tray manager); fails when there is none
//   x11_driver close ID        asks the window to close (WM_DELETE_WINDOW), like its
//                              title bar's close button
//   x11_driver text ID         prints the texts of the window's title
//   x11_driver transient ID    prints the id of the window that ID is transient for
//                              (WM_TRANSIENT_FOR, its owner); nothing when none
//   x11_driver above UP LOW    prints "above" when window UP lies above window LOW on
//                              the screen, "below" when under it (each as the window
//                              manager frames it, if one runs)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string title_of(Display* d, Window w) {
  Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  Atom net_name = XInternAtom(d, "_NET_WM_NAME", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, w, net_name, 0, 4096, False, utf8, &type, &format, &count, &after,
                         &data) == Success &&
      data) {
    std::string text(reinterpret_cast<char*>(data), count);
    XFree(data);
    return text;
  }
  if (data) XFree(data);
  char* name = nullptr;
  if (XFetchName(d, w, &name) && name) {
    std::string text = name;
    XFree(name);
    return text;
  }
  return {};
}

long pid_of(Display* d, Window w) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  long pid = -1;
  if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL,
                         &type, &format, &count, &after, &data) == Success &&
      data && count == 1)
    pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
  if (data) XFree(data);
  return pid;
}

std::string class_of(Display* d, Window w) {
  XClassHint hint{};
  if (!XGetClassHint(d, w, &hint)) return {};
  std::string text = hint.res_class ? hint.res_class : "";
  if (hint.res_name) XFree(hint.res_name);
  if (hint.res_class) XFree(hint.res_class);
  return text;
}

// Every mapped window of the tree below `w` that `wanted` accepts.
template <class Wanted>
void walk(Display* d, Window w, const Wanted& wanted, std::vector<Window>& found) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(d, w, &attributes) && attributes.map_state == IsViewable &&
      wanted(w, attributes))
    found.push_back(w);
  Window root, parent, *children = nullptr;
  unsigned int n = 0;
  if (XQueryTree(d, w, &root, &parent, &children, &n)) {
    for (unsigned int i = 0; i < n; ++i)
      walk(d, children[i], wanted, found);
    if (children) XFree(children);
  }
}

// The child of the root that holds `w`: `w` itself, or the window manager's frame
// around it. The root's children are what the server stacks.
Window top_of(Display* d, Window w) {
  for (;;) {
    Window root, parent, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &n)) return None;
    if (children) XFree(children);
    if (parent == root || parent == None) return w;
    w = parent;
  }
}

// Where `w` stands among the root's children, lowest first; -1 when it is none.
long stack_place(Display* d, Window w) {
  Window root, parent, *children = nullptr;
  unsigned int n = 0;
  long place = -1;
  if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n)) {
    for (unsigned int i = 0; i < n; ++i)
      if (children[i] == w) place = i;
    if (children) XFree(children);
  }
  return place;
}

int print_ids(const std::vector<Window>& found) {
  for (Window w : found)
    std::printf("%lu\n", static_cast<unsigned long>(w));
  return found.empty() ? 1 : 0;
}

int run(Display* d, int argc, char** argv) {
  const std::string verb = argv[1];
  if (verb == "tray-host") {
    const std::string selection = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(d));
    const Window owner = XGetSelectionOwner(d, XInternAtom(d, selection.c_str(), False));
    if (owner == None) return 1;
    std::printf("%lu\n", static_cast<unsigned long>(owner));
    return 0;
  }
  if (argc < 3) return 2;
  if (verb == "find" || verb == "find-popup") {
    const bool popup = verb == "find-popup";
    const std::string title = argv[2];
    const long pid = argc > 3 ? std::strtol(argv[3], nullptr, 10) : -1;
    std::vector<Window> found;
    walk(
        d, DefaultRootWindow(d),
        [&](Window w, const XWindowAttributes& a) {
          return (a.override_redirect != 0) == popup && title_of(d, w) == title &&
                 (pid < 0 || pid_of(d, w) == pid);
        },
        found);
    return print_ids(found);
  }
  if (verb == "find-class") {
    const std::string wanted_class = argv[2];
    std::vector<Window> found;
    walk(
        d, DefaultRootWindow(d),
        [&](Window w, const XWindowAttributes&) { return class_of(d, w) == wanted_class; }, found);
    for (Window w : found) {
      XWindowAttributes a;
      XGetWindowAttributes(d, w, &a);
      int x = 0, y = 0;
      Window child;
      XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &child);
      std::printf("%lu %d %d %d %d\n", static_cast<unsigned long>(w), x, y, a.width, a.height);
    }
    return found.empty() ? 1 : 0;
  }
  const Window w = std::strtoul(argv[2], nullptr, 10);
  if (verb == "close") {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = w;
    event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &event);
    XSync(d, False);
    return 0;
  }
  if (verb == "text") {
    std::printf("%s\n", title_of(d, w).c_str());
    return 0;
  }
  if (verb == "transient") {
    Window owner = None;
    if (!XGetTransientForHint(d, w, &owner) || owner == None) return 1;
    std::printf("%lu\n", static_cast<unsigned long>(owner));
    return 0;
  }
  if (verb == "above" && argc > 3) {
    const long upper = stack_place(d, top_of(d, w));
    const long lower = stack_place(d, top_of(d, std::strtoul(argv[3], nullptr, 10)));
    if (upper < 0 || lower < 0) return 1;
    std::printf("%s\n", upper > lower ? "above" : "below");
    return 0;
  }
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  Display* d = XOpenDisplay(nullptr);
  if (!d) return 3;
  const int code = run(d, argc, argv);
  // The connection is ended by us, with anything still queued flushed, not dropped
  // by the process's end.
  XCloseDisplay(d);
  return code;
}
