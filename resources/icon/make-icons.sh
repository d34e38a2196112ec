#!/bin/sh
# SPDX-License-Identifier: MIT
# Draws the clipview icon at 256, 128, 64, 48, 32, 24 and 16 pixels and packs
# five of them into MAINICON.ico. Every size has its own hand-placed geometry
# so edges land on whole pixels instead of being blurred by resampling.
# clipview.svg is the 256 px drawing redone by hand as vectors.
# Usage: resources/icon/make-icons.sh   (writes next to this script)
set -eu

IM=/usr/bin/convert
cd "$(dirname "$0")"

# Palette shared by all sizes.
BOARD_EDGE='#5b3a1d'
BOARD='#a3713f'
BOARD_SHADE='#8a5d31'
METAL_EDGE='#4b525b'
METAL='#a8b0b9'
METAL_LIGHT='#dce1e6'
METAL_SHADE='#878f98'
SHEET_EDGE='#bfc5cc'
SHEET='#ffffff'
TEXT='#c3c9d0'
FRAME='#6e8799'
SKY='#4a9fe6'
SKY_TOP='#3f8fdb'
SKY_LOW='#a8d8f7'
SUN='#ffd23a'
SUN_EDGE='#f0b400'
HILL='#46b04f'
HILL_BACK='#2f8a3c'

# The helpers print convert arguments, quoted for the eval in render().
# R x0 y0 x1 y1 colour: rectangle, both corners inclusive.
R() { printf -- "-fill '%s' -draw 'rectangle %s,%s %s,%s' " "$5" "$1" "$2" "$3" "$4"; }
# C: like R with the four corner pixels left out (a 1 px rounding).
C() {
    R $(($1 + 1)) "$2" $(($3 - 1)) "$4" "$5"
    R "$1" $(($2 + 1)) "$3" $(($4 - 1)) "$5"
}
# RR x0 y0 x1 y1 radius colour: antialiased rounded rectangle.
RR() { printf -- "-fill '%s' -draw 'roundrectangle %s,%s %s,%s %s,%s' " "$6" "$1" "$2" "$3" "$4" "$5" "$5"; }
# P x y colour: one pixel.
P() { R "$1" "$2" "$1" "$2" "$3"; }
# E cx cy rx ry colour: antialiased ellipse.
E() { printf -- "-fill '%s' -draw 'ellipse %s,%s %s,%s 0,360' " "$5" "$1" "$2" "$3" "$4"; }
# Sub-image brackets for convert.
O='\('
X='\)'

# render FILE ARGS: run convert on ARGS (newlines allowed) and write FILE
# as 8-bit RGBA, without timestamps so reruns give identical files.
render() {
    eval "$IM $(printf '%s' "$2" | tr '\n' ' ') -depth 8 -strip \
        -define png:exclude-chunks=date,time PNG32:$1"
}

# --- 256 px: soft shadows, gradient sky, antialiased curves ---------------
picture256="$O -size 124x96 'gradient:$SKY_TOP-$SKY_LOW'
    $(E 94 26 17 17 "$SUN_EDGE") $(E 94 26 14 14 "$SUN")
    $(E 98 112 72 50 "$HILL_BACK") $(E 28 122 84 56 "$HILL") $X"
clip256="$O -size 256x256 xc:none
    $(RR 100 4 155 44 16 "$METAL_EDGE") $(RR 103 7 152 41 13 "$METAL")
    $(R 110 10 145 12 "$METAL_LIGHT")
    $O -size 256x256 xc:none $(RR 114 15 141 28 7 black) $X
    -compose DstOut -composite -compose Over
    $(RR 74 34 181 66 8 "$METAL_EDGE") $(RR 77 37 178 63 6 "$METAL")
    $(R 82 40 173 45 "$METAL_LIGHT") $(R 82 56 173 60 "$METAL_SHADE") $X"
render clipview-256.png "-size 256x256 xc:none
    $O -size 256x256 xc:none $(RR 30 20 225 253 22 black) -blur 0x5
       -channel A -evaluate multiply 0.35 +channel $X -composite
    $(RR 28 14 227 249 20 "$BOARD_EDGE") $(RR 34 20 221 243 15 "$BOARD")
    $O -size 256x256 xc:none $(R 56 56 209 235 black) -blur 0x3
       -channel A -evaluate multiply 0.4 +channel $X -composite
    $(R 50 50 205 229 "$SHEET_EDGE") $(R 52 52 203 227 "$SHEET")
    $(R 64 72 191 171 "$FRAME")
    $picture256 -geometry +66+74 -composite
    $(R 66 188 189 195 "$TEXT") $(R 66 206 155 213 "$TEXT")
    $clip256 -geometry +0+0 -composite"

# --- 128 px: the 256 px drawing halved, edges moved onto whole pixels ------
picture128="$O -size 62x48 'gradient:$SKY_TOP-$SKY_LOW'
    $(E 47 13 8.5 8.5 "$SUN_EDGE") $(E 47 13 7 7 "$SUN")
    $(E 49 56 36 25 "$HILL_BACK") $(E 14 61 42 28 "$HILL") $X"
clip128="$O -size 128x128 xc:none
    $(RR 50 2 77 22 8 "$METAL_EDGE") $(RR 52 4 75 20 6 "$METAL")
    $(R 55 5 72 6 "$METAL_LIGHT")
    $O -size 128x128 xc:none $(RR 57 8 70 14 3 black) $X
    -compose DstOut -composite -compose Over
    $(RR 37 17 90 33 4 "$METAL_EDGE") $(RR 39 19 88 31 3 "$METAL")
    $(R 41 20 86 22 "$METAL_LIGHT") $(R 41 28 86 29 "$METAL_SHADE") $X"
render clipview-128.png "-size 128x128 xc:none
    $O -size 128x128 xc:none $(RR 15 10 112 126 11 black) -blur 0x2.5
       -channel A -evaluate multiply 0.35 +channel $X -composite
    $(RR 14 7 113 124 10 "$BOARD_EDGE") $(RR 17 10 110 121 7 "$BOARD")
    $O -size 128x128 xc:none $(R 28 28 104 117 black) -blur 0x1.5
       -channel A -evaluate multiply 0.4 +channel $X -composite
    $(R 25 25 102 114 "$SHEET_EDGE") $(R 26 26 101 113 "$SHEET")
    $(R 32 36 95 85 "$FRAME")
    $picture128 -geometry +33+37 -composite
    $(R 33 94 94 97 "$TEXT") $(R 33 103 77 106 "$TEXT")
    $clip128 -geometry +0+0 -composite"

# --- 64 px: one-pixel outlines like 48, on the 256 px layout quartered ------
picture64="$O -size 30x23 'gradient:$SKY_TOP-$SKY_LOW'
    $(E 23 6 4.3 4.3 "$SUN_EDGE") $(E 23 6 3.5 3.5 "$SUN")
    $(E 24 27.5 18 12 "$HILL_BACK") $(E 6.5 30 21 14 "$HILL") $X"
clip64="$O -size 64x64 xc:none
    $(RR 25 1 38 11 4 "$METAL_EDGE") $(RR 26 2 37 10 3 "$METAL")
    $O -size 64x64 xc:none $(C 28 4 35 6 black) $X
    -compose DstOut -composite -compose Over
    $(RR 18 8 45 16 2 "$METAL_EDGE") $(R 19 9 44 15 "$METAL")
    $(R 20 10 43 11 "$METAL_LIGHT") $(R 20 14 43 14 "$METAL_SHADE") $X"
render clipview-64.png "-size 64x64 xc:none
    $(RR 7 4 56 62 5 "$BOARD_EDGE") $(RR 8 5 55 61 4 "$BOARD")
    $(R 13 13 52 58 "$BOARD_SHADE")
    $(R 12 12 51 57 "$SHEET_EDGE") $(R 13 13 50 56 "$SHEET")
    $(R 16 18 47 42 "$FRAME")
    $picture64 -geometry +17+19 -composite
    $(R 17 47 46 48 "$TEXT") $(R 17 51 38 52 "$TEXT")
    $clip64 -geometry +0+0 -composite"

# --- 48 px: one-pixel outlines, antialiased sun and hills ------------------
picture48="$O -size 22x17 'gradient:$SKY_TOP-$SKY_LOW'
    $(E 16.5 4.5 3.2 3.2 "$SUN_EDGE") $(E 16.5 4.5 2.5 2.5 "$SUN")
    $(E 17 20 13 9 "$HILL_BACK") $(E 5 22 15 10 "$HILL") $X"
clip48="$O -size 48x48 xc:none
    $(RR 19 0 28 8 3 "$METAL_EDGE") $(RR 20 1 27 7 2 "$METAL")
    $O -size 48x48 xc:none $(R 22 2 25 4 black) $X
    -compose DstOut -composite -compose Over
    $(RR 14 6 33 12 2 "$METAL_EDGE") $(R 15 7 32 11 "$METAL")
    $(R 16 8 31 8 "$METAL_LIGHT") $(R 16 10 31 10 "$METAL_SHADE") $X"
render clipview-48.png "-size 48x48 xc:none
    $(RR 5 3 42 46 4 "$BOARD_EDGE") $(RR 6 4 41 45 3 "$BOARD")
    $(R 10 10 39 43 "$BOARD_SHADE")
    $(R 9 9 38 42 "$SHEET_EDGE") $(R 10 10 37 41 "$SHEET")
    $(R 12 13 35 31 "$FRAME")
    $picture48 -geometry +13+14 -composite
    $(R 13 34 34 35 "$TEXT") $(R 13 38 28 39 "$TEXT")
    $clip48 -geometry +0+0 -composite"

# --- 32 px: smooth board, picture and clip set pixel by pixel ---------------
picture32="$O -size 16x12 'xc:$SKY' $(R 0 0 15 2 "$SKY_TOP")
    +antialias $(C 10 1 13 4 "$SUN")
    $(R 12 6 15 6 "$HILL_BACK") $(R 10 7 15 7 "$HILL_BACK") $(R 9 8 15 8 "$HILL_BACK")
    $(R 3 6 6 6 "$HILL") $(R 1 7 8 7 "$HILL") $(R 0 8 9 8 "$HILL")
    $(R 0 9 11 9 "$HILL") $(R 0 10 13 10 "$HILL") $(R 0 11 15 11 "$HILL") $X"
render clipview-32.png "-size 32x32 xc:none
    $(RR 3 2 28 31 3 "$BOARD_EDGE") $(RR 4 3 27 30 2 "$BOARD")
    $(R 7 7 26 29 "$BOARD_SHADE") $(R 6 6 25 28 "$SHEET")
    $picture32 -geometry +8+8 -composite
    $(R 8 22 23 22 "$TEXT") $(R 8 25 19 25 "$TEXT")
    +antialias
    $(C 12 0 19 5 "$METAL_EDGE") $(R 13 1 18 3 "$METAL")
    $(R 14 2 17 3 "$BOARD") $(R 14 2 17 2 "$BOARD_EDGE")
    $(C 9 4 22 8 "$METAL_EDGE") $(R 10 5 21 7 "$METAL")
    $(R 10 5 21 5 "$METAL_LIGHT")"

# --- 24 px: every pixel placed by hand --------------------------------------
render clipview-24.png "+antialias -size 24x24 xc:none
    $(C 2 1 21 23 "$BOARD_EDGE") $(R 3 2 20 22 "$BOARD")
    $(R 5 5 20 22 "$BOARD_SHADE") $(R 4 4 19 21 "$SHEET")
    $(R 6 6 17 14 "$SKY")
    $(C 13 7 16 10 "$SUN")
    $(R 15 11 17 11 "$HILL_BACK") $(R 13 12 17 12 "$HILL_BACK") $(R 16 13 17 13 "$HILL_BACK")
    $(R 7 10 10 10 "$HILL") $(R 6 11 12 11 "$HILL") $(R 6 12 13 12 "$HILL")
    $(R 6 13 15 13 "$HILL") $(R 6 14 17 14 "$HILL")
    $(R 6 17 17 17 "$TEXT") $(R 6 19 13 19 "$TEXT")
    $(C 9 0 14 3 "$METAL_EDGE") $(R 10 1 13 2 "$METAL") $(R 11 1 12 1 "$BOARD_EDGE")
    $(C 7 3 16 5 "$METAL_EDGE") $(R 8 4 15 4 "$METAL_LIGHT")"

# --- 16 px: every pixel placed by hand --------------------------------------
render clipview-16.png "+antialias -size 16x16 xc:none
    $(C 2 1 13 15 "$BOARD_EDGE") $(R 3 2 12 14 "$BOARD")
    $(R 4 4 11 13 "$SHEET")
    $(R 5 5 10 10 "$SKY") $(R 8 6 9 7 "$SUN")
    $(R 9 9 10 9 "$HILL_BACK")
    $(R 6 8 7 8 "$HILL") $(R 5 9 8 9 "$HILL") $(R 5 10 10 10 "$HILL")
    $(R 5 12 9 12 "$TEXT")
    $(R 6 0 9 0 "$METAL_EDGE") $(P 6 1 "$METAL_EDGE") $(P 9 1 "$METAL_EDGE")
    $(C 4 2 11 3 "$METAL_EDGE") $(R 5 2 10 2 "$METAL_LIGHT")"

# The ICO writer stores images wider than 255 px as PNG and the rest as
# 32-bit bitmaps with an alpha channel. 128 and 64 are only for the icon
# theme; the window icon keeps its five sizes.
$IM clipview-256.png clipview-48.png clipview-32.png clipview-24.png \
    clipview-16.png MAINICON.ico
