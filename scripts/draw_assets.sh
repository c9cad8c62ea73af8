#!/usr/bin/env bash
# Draws the 21 pictures the tool carries into resources/assets.
#
# Every icon is drawn as vector shapes on a 512x512 board, rendered at twice that
# size and scaled down with a Lanczos filter, so edges stay smooth at every size
# the windows ask for. Only ImageMagick (Debian's `imagemagick`) and awk are used,
# and every random source is seeded, so running the script again gives the same
# bytes and the embedded data text does not change for no reason.
#
# Usage: scripts/draw_assets.sh [output-folder]   (default: resources/assets)
set -euo pipefail
export LC_ALL=C  # numbers with a decimal point, names in byte order

root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-"$root/resources/assets"}
geometry="$root/tools/artwork/geometry.awk"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Debian's ImageMagick policy forbids reading drawings from files ("@file"), so
# each drawing is handed over as one argument.
# No time stamps or comments in the files: they would change the bytes on each run.
strip=(-strip -define png:exclude-chunk=date,time,tEXt,zTXt,iTXt)

# render NAME: reads MVG for the 512 board from stdin, writes $work/NAME.png (1024x1024).
render() {
  local name=$1 mvg
  mvg=$(cat)
  convert -size 1024x1024 xc:none \
    -draw "viewbox 0 0 1024 1024
affine 2 0 0 2 0 0
$mvg" "${strip[@]}" "PNG32:$work/$name.png"
}

# Scaled copy of a rendered board as an 8-bit RGBA PNG.
png_rgba() {  # NAME SIZE FILE
  convert "$work/$1.png" -filter Lanczos -resize "$2x$2" "${strip[@]}" "PNG32:$out/$3"
}

# Icon with one PNG image inside (ImageMagick stores images of 256 pixels as PNG).
ico_png() {  # NAME FILE
  convert "$work/$1.png" -filter Lanczos -resize 256x256 "${strip[@]}" "PNG32:$work/$1-256.png"
  convert "$work/$1-256.png" "${strip[@]}" "ICO:$out/$2"
}

# Icon with one 32-bit bitmap image (sizes below 256 are stored as bitmaps).
ico_bmp32() {  # NAME SIZE FILE
  convert "$work/$1.png" -filter Lanczos -resize "$2x$2" -alpha set "${strip[@]}" "PNG32:$work/$1-$2.png"
  convert "$work/$1-$2.png" "${strip[@]}" "ICO:$out/$3"
}

# Icon with one 8-bit (256-colour palette) bitmap image; transparency goes into the
# icon's 1-bit mask.
ico_bmp8() {  # NAME SIZE FILE
  convert "$work/$1.png" -filter Lanczos -resize "$2x$2" -channel A -threshold 50% +channel \
    -background none -colors 255 -type PaletteAlpha "${strip[@]}" "ICO:$out/$3"
}

geo() { awk -f "$geometry" -v shape="$1" "${@:2}"; }

# --- open_book: an open book with a ribbon ------------------------------------
# Pages are mirrored about the gutter at x=256.
page_left='M 64 96 Q 164 72 256 122 L 256 398 Q 164 350 64 374 Z'
page_right='M 448 96 Q 348 72 256 122 L 256 398 Q 348 350 448 374 Z'
text_lines=""
for dy in 0 46 92 138 184; do
  x_end=$(( dy == 184 ? 180 : 230 ))
  text_lines+="path 'M 94 $((128 + dy)) Q 164 $((110 + dy)) $x_end $((140 + dy + (230 - x_end) / -6))'
path 'M $((512 - 94)) $((128 + dy)) Q $((512 - 164)) $((110 + dy)) $((512 - x_end)) $((140 + dy + (230 - x_end) / -6))'
"
done
render open_book <<MVG
fill '#2f4b7c'
path 'M 26 132 Q 150 112 256 160 Q 362 112 486 132 L 486 414 Q 362 394 256 444 Q 150 394 26 414 Z'
fill '#24406b'
path 'M 256 160 Q 362 112 486 132 L 486 414 Q 362 394 256 444 Z'
push graphic-context
translate 0 22
fill '#dccaa5'
path '$page_left'
fill '#cfbb93'
path '$page_right'
pop graphic-context
push graphic-context
translate 0 11
fill '#ece0c6'
path '$page_left'
fill '#e2d3b4'
path '$page_right'
pop graphic-context
fill '#ffb60a'
path 'M 304 360 L 304 478 L 322 460 L 340 478 L 340 352 Z'
fill '#fffaf0'
path '$page_left'
fill '#f5ecd9'
path '$page_right'
fill none
stroke '#d3c4a4'
stroke-width 10
stroke-linecap round
stroke-linejoin round
$text_lines
stroke '#e0d2b3'
stroke-width 4
line 256,124 256,396
MVG
png_rgba open_book 320 open_book.png
ico_png open_book open_book.ico

# --- add_book: a closed book with a plus badge ---------------------------------
render add_book <<'MVG'
fill '#c67c00'
roundrectangle 108,40 388,458 30,30
fill '#fffaf0'
roundrectangle 132,370 376,440 14,14
stroke '#e3d4b5'
stroke-width 6
line 150,392 360,392
line 150,416 360,416
stroke none
fill '#ffb60a'
roundrectangle 108,40 388,382 30,30
fill '#e59400'
path 'M 138 40 L 170 40 L 170 382 L 138 382 Q 108 382 108 352 L 108 70 Q 108 40 138 40 Z'
fill '#fff4d6'
roundrectangle 208,110 348,190 12,12
stroke '#e6bd5c'
stroke-width 10
stroke-linecap round
line 230,138 326,138
line 230,164 298,164
stroke none
fill '#ffffff'
circle 382,382 382,278
fill '#2ea862'
circle 382,382 382,294
fill '#ffffff'
roundrectangle 330,369 434,395 13,13
roundrectangle 369,330 395,434 13,13
MVG
png_rgba add_book 320 add_book.png
ico_png add_book add_book.ico

# --- search_icon: a magnifier --------------------------------------------------
render search <<MVG
stroke '#ffb60a'
stroke-width 66
stroke-linecap round
line 352,352 446,446
stroke '#e59400'
stroke-width 52
stroke-linecap butt
line 332,332 364,364
stroke '#2f4b7c'
stroke-width 44
fill '#d7efff'
circle 214,214 214,58
fill none
stroke '#ffffff'
stroke-width 24
stroke-linecap round
stroke-linejoin round
path '$(geo arc -v ox=214 -v oy=214 -v r=88 -v from=272 -v to=358)'
MVG
png_rgba search 512 search_icon.png
ico_png search search_icon.ico

# --- beach_ball: the web browser's ball ---------------------------------------
# Segment edges are meridians of a sphere seen from the side: half ellipses from
# pole to pole whose width is the radius times the sine of the longitude.
render beach_ball <<'MVG'
push graphic-context
translate 256,256
rotate -24
translate -256,-256
fill '#2ea862'
circle 256,256 256,36
fill '#e8504a'
path 'M 256 36 A 212.5 220 0 0 0 256 476 A 56.9 220 0 0 1 256 36 Z'
fill '#fbfbfb'
path 'M 256 36 A 56.9 220 0 0 0 256 476 A 155.6 220 0 0 0 256 36 Z'
fill '#2f7dd1'
path 'M 256 36 A 155.6 220 0 0 1 256 476 A 220 220 0 0 0 256 36 Z'
pop graphic-context
fill '#000000'
fill-opacity 0.13
fill-rule evenodd
path 'M 36 256 A 220 220 0 1 0 476 256 A 220 220 0 1 0 36 256 Z M 52 244 A 196 196 0 1 1 444 244 A 196 196 0 1 1 52 244 Z'
fill '#ffffff'
fill-opacity 0.55
fill-rule nonzero
push graphic-context
translate 168,150
rotate -38
ellipse 0,0 62,30 0,360
pop graphic-context
MVG
png_rgba beach_ball 512 beach_ball.png

# --- download: an arrow into a tray -------------------------------------------
render download <<'MVG'
fill none
stroke '#2f4b7c'
stroke-width 48
stroke-linecap round
stroke-linejoin round
path 'M 86 300 L 86 410 Q 86 442 118 442 L 394 442 Q 426 442 426 410 L 426 300'
stroke none
fill '#ffb60a'
roundrectangle 222,52 290,280 18,18
stroke '#ffb60a'
stroke-width 26
stroke-linejoin round
polygon 148,250 364,250 256,362
MVG
png_rgba download 512 download.png
ico_png download download.ico

# The import variant: the same motion in white on a round teal badge.
render download2 <<'MVG'
fill '#1fa5a0'
circle 256,256 256,18
fill '#17827e'
path 'M 256 18 A 238 238 0 0 1 256 494 Z'
fill '#ffffff'
roundrectangle 232,100 280,276 14,14
stroke '#ffffff'
stroke-width 20
stroke-linejoin round
polygon 172,252 340,252 256,338
fill none
stroke-width 34
stroke-linecap round
path 'M 140 318 L 140 376 Q 140 398 162 398 L 350 398 Q 372 398 372 376 L 372 318'
MVG
png_rgba download2 512 download2.png

# --- clock: a wall clock at ten past ten --------------------------------------
render clock <<MVG
fill '#ffb60a'
circle 256,256 256,18
fill '#e59400'
path 'M 256 18 A 238 238 0 0 1 256 494 A 200 200 0 0 0 256 56 Z'
fill '#ffffff'
circle 256,256 256,56
$(geo clock_ticks)
$(geo clock_hands)
MVG
png_rgba clock 225 clock.png
ico_bmp32 clock 225 clock.ico

# --- settings_icon: a gear -------------------------------------------------------
render settings <<MVG
fill '#3c4452'
fill-rule evenodd
path '$(geo gear)'
MVG
png_rgba settings 72 settings_icon.png

# --- refresh: two arrows chasing round a circle ---------------------------------
render refresh <<MVG
$(geo refresh)
MVG
png_rgba refresh 512 refresh.png

# --- about: an "i" in a circle ---------------------------------------------------
render about <<'MVG'
fill '#2f7dd1'
circle 256,256 256,20
fill '#2769b0'
path 'M 256 20 A 236 236 0 0 1 256 492 Z'
fill '#ffffff'
circle 256,146 256,108
roundrectangle 222,206 290,398 20,20
MVG
png_rgba about 512 about.png
ico_bmp32 about 32 about.ico

# --- tomevault: the program icon, a locked bookshelf ----------------------------
render tomevault <<'MVG'
fill '#ffb60a'
roundrectangle 20,20 492,492 104,104
fill '#f5a300'
path 'M 20 300 L 492 300 L 492 388 Q 492 492 388 492 L 124 492 Q 20 492 20 388 Z'
fill '#2f4b7c'
roundrectangle 84,138 148,388 10,10
fill '#fff4dc'
roundrectangle 156,104 214,388 10,10
fill '#1f8f8a'
roundrectangle 222,160 282,388 10,10
push graphic-context
translate 290,388
rotate 14
fill '#d9534f'
roundrectangle -58,-226 0,0 10,10
fill '#f08a86'
rectangle -58,-186 0,-174
rectangle -58,-60 0,-48
pop graphic-context
fill '#4a6898'
rectangle 84,172 148,184
rectangle 84,330 148,342
fill '#e9d8b2'
rectangle 156,140 214,150
rectangle 156,344 214,354
fill '#5bb9b4'
rectangle 222,196 282,208
rectangle 222,336 282,348
fill '#7a4306'
roundrectangle 62,386 450,414 8,8
fill none
stroke '#3c4452'
stroke-width 26
stroke-linejoin round
path 'M 328 330 L 328 296 A 44 44 0 0 1 416 296 L 416 330'
stroke '#ffb60a'
stroke-width 10
fill '#3c4452'
roundrectangle 298,318 446,446 22,22
stroke none
fill '#ffb60a'
circle 372,368 372,350
polygon 362,372 382,372 388,414 356,414
MVG
ico_png tomevault tomevault.ico

# --- half_life: a small hourglass emblem ----------------------------------------
render half_life <<'MVG'
fill '#3c4452'
circle 256,256 256,22
fill '#ffb60a'
roundrectangle 130,84 382,136 20,20
roundrectangle 130,376 382,428 20,20
fill '#ffe7a8'
polygon 164,136 348,136 270,256 348,376 164,376 242,256
fill '#ffb60a'
polygon 206,196 306,196 256,254
polygon 176,376 336,376 256,300
MVG
ico_bmp8 half_life 32 half_life.ico
convert "$work/half_life.png" -filter Lanczos -resize 32x32 -background none -colors 255 \
  "${strip[@]}" "PNG8:$out/half_life.png"

# --- IMG_0228.JPG: a photograph of hills under an evening sky -------------------
W=580 H=369
# Sky: deep blue above, warm at the horizon, through a light blue so the blend
# does not turn grey.
convert -size ${W}x200 gradient:'#1d4b8f'-'#89a5d2' -size ${W}x$((H - 200)) gradient:'#89a5d2'-'#f7bd84' \
  -append "$work/sky.png"
# Clouds: seeded plasma, softened, strongest high in the sky.
convert -seed 228 -size ${W}x${H} plasma:grey50-grey50 -colorspace gray -blur 0x5 \
  -level 48%,80% \( -size ${W}x${H} gradient:white-black -level 0%,75% \) \
  -compose multiply -composite "$work/cloud_mask.png"
convert -size ${W}x${H} xc:'#fde9d6' "$work/cloud_mask.png" -alpha off -compose copy_opacity \
  -composite -channel A -evaluate multiply 0.6 +channel "$work/clouds.png"
convert -size ${W}x${H} xc:none -fill '#fff2c4' -draw "circle 398,236 398,176" -blur 0x40 \
  "$work/glow.png"
convert -size ${W}x${H} xc:none -fill '#fff9e8' -draw "circle 398,236 398,214" -blur 0x1.5 \
  "$work/sun.png"
convert -size ${W}x${H} xc:none \
  -fill '#a197b8' -draw "$(geo ridge -v width=$W -v height=$H -v base=238 -v amp=34 -v phase=0.3)" \
  -fill '#6c6f9c' -draw "$(geo ridge -v width=$W -v height=$H -v base=276 -v amp=26 -v phase=1.9)" \
  -fill '#3e4672' -draw "$(geo ridge -v width=$W -v height=$H -v base=316 -v amp=20 -v phase=3.7)" \
  -fill '#1f2644' -draw "$(geo ridge -v width=$W -v height=$H -v base=350 -v amp=12 -v phase=5.1)" \
  "$work/hills.png"
convert "$work/sky.png" "$work/clouds.png" -compose over -composite \
  "$work/glow.png" -compose screen -composite \
  "$work/sun.png" -compose over -composite \
  "$work/hills.png" -compose over -composite \
  -seed 28 -attenuate 0.25 +noise Gaussian \
  -strip -quality 90 -sampling-factor 2x2 "JPEG:$out/IMG_0228.JPG"

# --- transparent: nothing at all ------------------------------------------------
convert -size 512x512 xc:none "${strip[@]}" "PNG32:$out/transparent.png"

# --- check every file's kind and size ------------------------------------------
bytes() { od -An -tu1 -j "$2" -N "$3" "$1" | tr -s ' ' | sed 's/^ //'; }
fail() { echo "draw_assets: $*" >&2; exit 1; }

check_png() {  # FILE SIZE KIND (rgba | palette)
  local f="$out/$1" got kind
  got=$(identify -format '%m %wx%h' "$f")
  [ "$got" = "PNG $2" ] || fail "$1 is '$got', want 'PNG $2'"
  # IHDR: bit depth and colour type (6 = RGBA, 3 = palette).
  case "$(bytes "$f" 24 2)" in
    "8 6") kind=rgba ;;
    "8 3") kind=palette ;;
    *) kind=other ;;
  esac
  [ "$kind" = "$3" ] || fail "$1 is a '$kind' PNG, want '$3'"
}
check_jpeg() {  # FILE SIZE
  local got
  got=$(identify -format '%m %wx%h %[colorspace]' "$out/$1")
  [ "$got" = "JPEG $2 sRGB" ] || fail "$1 is '$got', want 'JPEG $2 sRGB'"
}
check_ico() {  # FILE SIZE INNER (png | 32 | 8)
  local f="$out/$1" count w inner
  count=$(bytes "$f" 4 2)
  [ "$count" = "1 0" ] || fail "$1 holds more than one image"
  w=$(bytes "$f" 6 1); [ "$w" = 0 ] && w=256
  [ "$w" = "$2" ] || fail "$1 is $w pixels wide, want $2"
  if [ "$(bytes "$f" 22 4)" = "137 80 78 71" ]; then
    inner=png
  elif [ "$(bytes "$f" 22 4)" = "40 0 0 0" ]; then
    inner=$(bytes "$f" 36 1)
  else
    fail "$1 holds neither a PNG nor a bitmap"
  fi
  [ "$inner" = "$3" ] || fail "$1 holds a '$inner' image, want '$3'"
}

check_ico about.ico 32 32
check_png about.png 512x512 rgba
check_ico add_book.ico 256 png
check_png add_book.png 320x320 rgba
check_png beach_ball.png 512x512 rgba
check_ico clock.ico 225 32
check_png clock.png 225x225 rgba
check_ico download.ico 256 png
check_png download.png 512x512 rgba
check_png download2.png 512x512 rgba
check_ico half_life.ico 32 8
check_png half_life.png 32x32 palette
check_jpeg IMG_0228.JPG 580x369
check_ico open_book.ico 256 png
check_png open_book.png 320x320 rgba
check_png refresh.png 512x512 rgba
check_ico search_icon.ico 256 png
check_png search_icon.png 512x512 rgba
check_png settings_icon.png 72x72 rgba
check_ico tomevault.ico 256 png
check_png transparent.png 512x512 rgba
[ "$(convert "$out/transparent.png" -alpha extract -format '%[fx:maxima]' info:)" = 0 ] \
  || fail "transparent.png has a visible pixel"
[ "$(ls "$out" | wc -l)" = 21 ] || fail "$out holds other files than the 21 pictures"
echo "draw_assets: 21 pictures in $out"
