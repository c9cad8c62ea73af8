#pragma once
// Colours as the themed widgets compute with them.
#include <cstdint>
#include <string>

#include "tk/interp.h"

namespace tv::themed {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// Any colour Tk accepts ("#09ff00", "white", "SystemButtonFace", ...). Throws
// tk::TclError for a text Tk does not know as a colour.
Rgb parse_color(tk::Interp& interp, const std::string& color);

// "#rrggbb" in lower case.
std::string to_hex(Rgb color);

// `from` moved towards `to` by `amount` (0: from, 1: to).
Rgb mix(Rgb from, Rgb to, double amount);

// The colour a face takes under the pointer when no hover colour was given: a light
// face darkens a little, a dark face lightens, so the change shows on any face.
Rgb hover_shade(Rgb face);

}  // namespace tv::themed
