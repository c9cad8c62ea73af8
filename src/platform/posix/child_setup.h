#pragma once
// What a started book must not inherit from the tool: signals the tool (or Tcl, which
// ignores SIGPIPE) set aside, the blocked signal mask, and descriptors the tool or
// its own parent left open. The child of a fork in a threaded process may only make
// async-signal-safe calls, so everything is prepared before the fork and the child
// itself makes raw system calls only.

namespace tv::platform::posix {

struct ChildSetup {
  int descriptor_limit;  // one above the highest descriptor the process may hold
};

// Before the fork.
ChildSetup prepare_child_setup();

// In the child, just before exec: every signal back to its default, none blocked, and
// every descriptor from 3 up marked to close at exec (so one that reports a failed
// exec still works until then).
void reset_inherited_state(const ChildSetup& setup);

// The way used when close_range is missing: a walk of /proc/self/fd with raw system
// calls, marking each descriptor from `lowest` up to close at exec. False when the
// folder cannot be read. Async-signal-safe.
bool mark_close_on_exec_by_walk(int lowest);

}  // namespace tv::platform::posix
