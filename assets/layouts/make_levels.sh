#!/usr/bin/env bash
# Re-makes the shipped levels (assets/layouts/map_*.json, levels.tsv and
# assets/groupconfig.tsv) from their sources, following chapters.tsv:
#
#   1. the hand-drawn shapes (shapes/*.txt) become character grids
#      (drawing2grid.awk) and are imported;
#   2. the generator makes layouts from requests.tsv;
#   3. per chapter, its shapes and its generated layouts are walked in
#      order of tile count, 27 taken at an even spread; for each, the step
#      percentage is lowered from 100 until the level's win rate (the
#      random-pair automatic player over 1000 games, as the game deals it)
#      reaches the chapter's curve, never above the level before it; a
#      generated layout that cannot be placed so is passed over;
#   4. every level gets its steps from the step simulation, its measured
#      win rate and its id (5000 + 27 * (chapter - 1) + place - 1); levels
#      of as many tiles are put easier first.
#
# usage: assets/layouts/make_levels.sh MAHJONG_TOOLS [THREADS]
# The same sources and tools give the same levels. jq is installed if missing.
set -euo pipefail

layouts="$(cd "$(dirname "$0")" && pwd)"
assets="$(dirname "$layouts")"
"$(dirname "$assets")/scripts/deps.sh" jq
tools="$(realpath "${1:?usage: make_levels.sh MAHJONG_TOOLS [THREADS]}")"
threads="${2:-$(nproc)}"
games=1000
per_chapter=27
first_id=5000
percents=(100 90 80 70 60 50 40 32 25 20)
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

chapters() { grep -v '^#' "$layouts/chapters.tsv" | tail -n +2; }
tiles_of() { jq '.Positions | length' "$1"; }

# 1. Shapes: shape NAME is work/shapes/NAME.json.
mkdir -p "$work/grids" "$work/shapes"
names=()
for drawing in "$layouts"/shapes/*.txt; do
  name="$(basename "$drawing" .txt)"
  LC_ALL=C awk -f "$layouts/drawing2grid.awk" "$drawing" > "$work/grids/$name.grid"
  names+=("$name")
done
grids=()
for name in "${names[@]}"; do grids+=("$work/grids/$name.grid"); done
"$tools" import "${grids[@]}" --out "$work/imported" --first-id 1 --empty . > /dev/null
for i in "${!names[@]}"; do
  mv "$work/imported/map_$((i + 1)).json" "$work/shapes/${names[$i]}.json"
done

# 2. Generated layouts: work/generated/<LevelID>/<P>_<LevelID>_<N>.txt, the
# first few kept of each request (their test games only sort them out; every
# level is measured again below).
# LEVELS_GENERATED names a folder that keeps this output between runs (the
# same table and seed give the same layouts): filled when empty, reused after.
if [ -n "${LEVELS_GENERATED:-}" ] && [ -n "$(ls -A "$LEVELS_GENERATED" 2>/dev/null)" ]; then
  cp -r "$LEVELS_GENERATED" "$work/generated"
else
  "$tools" generate "$layouts/requests.tsv" --out "$work/generated" --seed 1 \
    --threads "$threads" --accept 10 --games 100 > /dev/null
  if [ -n "${LEVELS_GENERATED:-}" ]; then mkdir -p "$LEVELS_GENERATED" && cp -r "$work/generated/." "$LEVELS_GENERATED"; fi
fi

# The win rate (percent, rounded down) of FILE dealt on steps made with step
# percentage P and seed S; nothing when no sound steps come of it.
measure() {
  sed -i -E "s/\"ViewUnlockPercents\":\[[0-9,]*\]/\"ViewUnlockPercents\":[$2]/" "$1"
  "$tools" steps "$1" --write-steps --seed "$3" < /dev/null > /dev/null 2>&1 || return 0
  "$tools" winrate "$1" --games "$games" --threads "$threads" --seed "$3" --json < /dev/null |
    jq '.winPercent | floor'
}

rm -f "$layouts"/map_*.json
record="$layouts/levels.tsv"
printf 'id\tchapter\tplace\tsource\ttiles\tstep_percent\tstep_seed\twin_rate\n' > "$record"
declare -A table
chapter_names=()
while IFS=$'\t' read -r k name from to win_from win_to shapes; do
  chapter_names+=("$name")
  # 3. Candidates "tiles<TAB>source<TAB>file": an even spread of the
  # chapter's generated layouts, then its shapes (so that a shape comes
  # after a generated layout of as many tiles: the turtle ends the game).
  : > "$work/generated_$k"
  for dir in "$work/generated/$k"[0-9][0-9]; do
    [ -d "$dir" ] || continue
    for kept in $(cd "$dir" && ls -- *.txt 2>/dev/null | sort -t_ -k3,3n | head -n 10); do
      f="$dir/$kept"
      t="$(tiles_of "$f")"
      if [ "$t" -ge "$from" ] && [ "$t" -le "$to" ]; then
        printf '%s\tgenerated %s\t%s\n' "$t" "$(basename "$dir")/$kept" "$f" \
          >> "$work/generated_$k"
      fi
    done
  done
  IFS=, read -r -a own <<< "$shapes"
  for s in "${own[@]}"; do
    printf '%s\tshape %s\t%s\n' "$(tiles_of "$work/shapes/$s.json")" "$s" "$work/shapes/$s.json" \
      >> "$work/generated_$k"
  done
  # Shapes sort after generated layouts of as many tiles: the turtle ends the game.
  sort -s -n -k1,1 "$work/generated_$k" > "$work/pool"
  pool_size=$(wc -l < "$work/pool")
  if [ "$pool_size" -lt "$per_chapter" ]; then
    echo "chapter $name: only $pool_size layouts to choose from" >&2
    exit 1
  fi

  # 4. Walk the pool by tile count, taking layouts at an even spread: every
  # shape, and a generated layout when the spread is due one. A generated
  # layout that cannot be made as hard as the level before is passed over
  # (the next one is taken instead); a shape is taken anyway, and the
  # report shows the break.
  place=0
  previous=100
  j=0
  while IFS=$'\t' read -r tiles source file; do
    j=$((j + 1))
    left=$((pool_size - j + 1))  # this one included
    shapes_left=$(tail -n +"$j" "$work/pool" | grep -c $'\tshape ' || true)
    due=$(( (j * per_chapter + pool_size - 1) / pool_size ))  # places due by now
    forced=$(( left <= per_chapter - place ))
    case "$source" in shape*) is_shape=1 ;; *) is_shape=0 ;; esac
    [ "$place" -lt "$per_chapter" ] || break
    if [ "$is_shape" = 0 ] && [ "$forced" = 0 ]; then
      # Leave room for the shapes still to come.
      [ "$place" -lt "$due" ] && [ $((per_chapter - place)) -gt "$shapes_left" ] || continue
    fi
    id=$((first_id + per_chapter * (k - 1) + place))
    target=$((win_from + (win_to - win_from) * place / (per_chapter - 1)))
    goal=$((target < previous ? target : previous))
    # Trials "percent seed win" on two (or three) seeds of the steps,
    # percentages falling until one reaches the goal.
    : > "$work/trials"
    for seed in "$id" "$((id + 100000))" "$((id + 200000))"; do
      # A third seed only when the first two found nothing low enough.
      if [ "$seed" -gt $((id + 150000)) ] &&
        awk -v prev="$previous" '$3 <= prev { found = 1 } END { exit !found }' "$work/trials"; then
        break
      fi
      for p in "${percents[@]}"; do
        trial="$work/trial_${p}_$seed.json"
        cp "$file" "$trial"
        w="$(measure "$trial" "$p" "$seed")"
        [ -n "$w" ] || continue
        echo "$p $seed $w" >> "$work/trials"
        [ "$w" -gt "$goal" ] || break  # lower percentages only make it harder
      done
    done
    [ -s "$work/trials" ] || { echo "$source: no sound steps at any percentage" >&2; exit 1; }
    # The trial nearest the aim among those not above the level before. A
    # generated layout is passed over (the next one is taken instead) when
    # that trial is above the level before or more than 6 points below the
    # aim; a shape, or a layout the chapter cannot do without, takes it
    # anyway (the hardest trial when none is low enough), and the report
    # shows any break.
    read -r best best_seed best_win < <(awk -v prev="$previous" -v aim="$target" '
      { d = $3 - aim; if (d < 0) d = -d }
      $3 <= prev && (near == "" || d < nd) { near = $0; nd = d }
      ($3 < mw || least == "") { least = $0; mw = $3 }
      END { print (near != "" ? near : least) }' "$work/trials")
    if [ "$best_win" -gt "$previous" ] || [ "$best_win" -lt $((target - 6)) ]; then
      if [ "$is_shape" = 0 ] && [ "$forced" = 0 ]; then
        echo "$name: passed over $source (win $best_win% against ${previous}% before, aim $target%)" >&2
        continue
      fi
      [ "$best_win" -le "$previous" ] ||
        echo "$source (level $id): no trial at ${previous}% or below" >&2
    fi
    out="$layouts/map_$id.json"
    cp "$work/trial_${best}_$best_seed.json" "$out"
    sed -i -E "s/^\{\"WinRate\":-?[0-9]+,\"MapId\":-?[0-9]+,/{\"WinRate\":$best_win,\"MapId\":$id,/" "$out"
    printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$id" "$k" "$((place + 1))" "$source" "$tiles" \
      "$best" "$best_seed" "$best_win" >> "$record"
    table[$k,$place]="$id"
    previous="$best_win"
    place=$((place + 1))
    echo "$name $place/$per_chapter: $source, $tiles tiles, ${best}% steps, win $best_win% (aim $target%)" >&2
  done < "$work/pool"
  [ "$place" -eq "$per_chapter" ] || { echo "chapter $name: only $place levels" >&2; exit 1; }
done < <(chapters)

# Levels of as many tiles keep their chapter's curve in order: within a
# chapter they are put easier first (the walk above may have placed a
# harder one before an easier one of the same size). Ids follow places.
mkdir -p "$work/reordered"
head -n 1 "$record" > "$work/record"
for ((k = 1; k <= ${#chapter_names[@]}; k++)); do
  awk -F'\t' -v k="$k" 'NR > 1 && $2 == k' "$record" | sort -s -t$'\t' -k5,5n -k8,8nr > "$work/chapter_rows"
  place=0
  while IFS=$'\t' read -r old _ _ source tiles p seed win; do
    id=$((first_id + per_chapter * (k - 1) + place))
    sed -E "s/^\{\"WinRate\":-?[0-9]+,\"MapId\":-?[0-9]+,/{\"WinRate\":$win,\"MapId\":$id,/" \
      "$layouts/map_$old.json" > "$work/reordered/map_$id.json"
    printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$id" "$k" "$((place + 1))" "$source" "$tiles" \
      "$p" "$seed" "$win" >> "$work/record"
    place=$((place + 1))
  done < "$work/chapter_rows"
done
mv "$work/reordered"/map_*.json "$layouts/"
mv "$work/record" "$record"

# The chapter table: names on the first line, then one map id per column.
{
  (IFS=$'\t'; echo "${chapter_names[*]}")
  for ((place = 0; place < per_chapter; place++)); do
    row=()
    for ((k = 1; k <= ${#chapter_names[@]}; k++)); do row+=("${table[$k,$place]}"); done
    (IFS=$'\t'; echo "${row[*]}")
  done
} > "$assets/groupconfig.tsv"
echo "wrote $((per_chapter * ${#chapter_names[@]})) levels and $assets/groupconfig.tsv" >&2
