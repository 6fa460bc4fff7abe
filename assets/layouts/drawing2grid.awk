# A drawing (assets/layouts/shapes/*.txt) as a character-grid file for
# `mahjong-tools import --empty .`: lines starting with "# " are comments,
# blank lines separate the layers (bottom first), "." is an empty cell and
# any other character a cell of a tile (a tile is drawn as a 2x2 block; the
# importer takes its top-left cell and skips the other three).
#
#   LC_ALL=C awk -f drawing2grid.awk shapes/turtle.txt > turtle.grid
#
# The grid's header is one row of W cells: the width W as the character
# code of cell 0, the height H as that of cell 4; rows follow one another
# without line breaks, every row padded to W cells and every layer to H rows.
BEGIN { layers = 0; n = 0; w = 0; h = 0 }
/^# / { next }
/^[ \t]*$/ { if (n > 0) { layers++; n = 0 } next }
{
  row[layers, n++] = $0
  if (length($0) > w) w = length($0)
  if (n > h) h = n
}
END {
  if (n > 0) layers++
  if (w < 5) w = 5
  if (w > 127 || h > 127) { print "drawing too large for a one-byte header" > "/dev/stderr"; exit 1 }
  printf "%c...%c", w, h
  for (i = 5; i < w; i++) printf "."
  for (l = 0; l < layers; l++)
    for (r = 0; r < h; r++) {
      line = ((l, r) in row) ? row[l, r] : ""
      printf "%s", line
      for (i = length(line); i < w; i++) printf "."
    }
}
