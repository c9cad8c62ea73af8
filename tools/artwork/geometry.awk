# Geometry for scripts/draw_assets.sh: prints ImageMagick drawing (MVG) text for
# the shapes that are easier computed than written by hand. Select one with
# -v shape=NAME; "arc" also takes -v ox= -v oy= (centre), r, from and to (clock
# angles in degrees). Coordinates are on the 512x512 board used by every icon.
# Only POSIX awk features are used, so mawk and gawk print the same numbers.

function rad(deg) { return deg * 3.14159265358979 / 180 }
# A point at clock angle a (degrees clockwise from twelve) and distance r.
function cx(a, r) { return ox + r * sin(rad(a)) }
function cy(a, r) { return oy - r * cos(rad(a)) }
function pt(a, r) { return sprintf("%.2f %.2f", cx(a, r), cy(a, r)) }
# Path data for an arc from clock angle a0 to a1 as short straight pieces.
# Stroke it with round joins: this ImageMagick draws a mitred open path's last
# corner as a spike.
function arc(a0, a1, r,    a, d) {
  d = "M " pt(a0, r)
  for (a = a0 + 2; a < a1; a += 2) d = d " L " pt(a, r)
  return d " L " pt(a1, r)
}
function hand(a, from, to, width, colour) {
  printf "stroke '%s'\nstroke-width %s\nstroke-linecap round\n", colour, width
  printf "line %.2f,%.2f %.2f,%.2f\n", cx(a, from), cy(a, from), cx(a, to), cy(a, to)
}

BEGIN {
  if (ox == "") ox = 256
  if (oy == "") oy = 256
  if (shape == "arc") {
    print arc(from, to, r)
  } else if (shape == "clock_ticks") {
    for (i = 0; i < 60; i++) {
      if (i % 15 == 0)      hand(i * 6, 146, 178, 18, "#3c4452")
      else if (i % 5 == 0)  hand(i * 6, 154, 178, 12, "#3c4452")
      else                  hand(i * 6, 170, 178, 5, "#b8bec8")
    }
  } else if (shape == "clock_hands") {
    hand(305, -14, 100, 24, "#3c4452")   # hour hand, ten past ten
    hand(60, -14, 146, 16, "#3c4452")    # minute hand
    hand(210, -36, 160, 7, "#e8504a")    # second hand
    print "stroke none\nfill '#3c4452'\ncircle 256,256 256,236"
    print "fill '#e8504a'\ncircle 256,256 256,248"
  } else if (shape == "gear") {
    # Eight teeth with sloped flanks, then the hole as a second ring of points
    # (the caller fills with the even-odd rule).
    teeth = 8; outer = 232; rootr = 182; hole = 76; step = 360 / teeth
    path = ""
    for (i = 0; i < teeth; i++) {
      c = i * step
      for (a = c - step / 2; a <= c - 13; a += 2) path = path (path == "" ? "M " : " L ") pt(a, rootr)
      path = path " L " pt(c - 13, rootr) " L " pt(c - 8.5, outer)
      path = path " L " pt(c + 8.5, outer) " L " pt(c + 13, rootr)
      for (a = c + 13; a < c + step / 2; a += 2) path = path " L " pt(a, rootr)
    }
    path = path " Z M " pt(0, hole)
    for (a = 4; a < 360; a += 4) path = path " L " pt(a, hole)
    print path " Z"
  } else if (shape == "refresh") {
    # Two arcs, each ending in a head that points along the way round.
    r = 160; w = 56; colour = "#3c4452"
    printf "fill none\nstroke '%s'\nstroke-width %d\nstroke-linecap round\nstroke-linejoin round\n", colour, w
    for (k = 0; k < 2; k++) {
      a0 = 250 + k * 180; a1 = a0 + 128
      printf "path '%s'\n", arc(a0, a1, r)
    }
    printf "stroke '%s'\nstroke-width 14\nstroke-linejoin round\nfill '%s'\n", colour, colour
    for (k = 0; k < 2; k++) {
      a1 = 250 + k * 180 + 124
      printf "polygon %s %s %s\n", pt(a1, r - 62), pt(a1, r + 62), pt(a1 + 30, r)
    }
  } else if (shape == "ridge") {
    # A hill line made of a few sines, closed down to the bottom edge.
    printf "path 'M 0 %d", height
    for (x = 0; x <= width; x += 4) {
      y = base - amp * (0.55 * sin(x / 61 + phase) + 0.3 * sin(x / 23 + 2 * phase) \
                        + 0.15 * sin(x / 9 + 3 * phase))
      printf " L %d %.2f", x, y
    }
    printf " L %d %d Z'\n", width, height
  } else {
    print "geometry.awk: unknown shape " shape > "/dev/stderr"
    exit 1
  }
}
