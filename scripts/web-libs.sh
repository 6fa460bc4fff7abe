#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2 and its image, font and
# mixer libraries, freetype, liblzma, Dear ImGui) from Debian's own source
# packages with emscripten, once, into a prefix under the user's cache.
# Emscripten's ports would download their sources; these come from the same
# Debian mirror as every other package here, through a private apt
# configuration, so nothing under /etc changes.
# Usage: scripts/web-libs.sh PREFIX   (prints nothing when PREFIX is complete)
set -euo pipefail
prefix="$1"
[ -f "$prefix/.complete" ] && exit 0

work="$(dirname "$prefix")/src"
aptdir="$(dirname "$prefix")/apt"
mkdir -p "$prefix" "$work" "$aptdir/lists/partial" "$aptdir/cache/archives/partial"

# deb-src lines for the mirrors and suites apt already uses.
sources="$aptdir/sources.list"
: >"$sources"
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] || continue
  grep -E '^deb ' "$f" | grep -E 'debian' | sed 's/^deb /deb-src /' >>"$sources" || true
done
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  awk '/^URIs:/{u=$2} /^Suites:/{s=""; for(i=2;i<=NF;i++) s=s" "$i}
       /^Components:/{c=""; for(i=2;i<=NF;i++) c=c" "$i}
       /^$/{ if(u!=""){ n=split(s,a," "); for(i=1;i<=n;i++) print "deb-src " u " " a[i] c }; u="" }
       END{ if(u!=""){ n=split(s,a," "); for(i=1;i<=n;i++) print "deb-src " u " " a[i] c } }' "$f" >>"$sources"
done
apt_opts=(-o "Dir::Etc::SourceList=$sources" -o Dir::Etc::SourceParts=/nonexistent
  -o "Dir::State::Lists=$aptdir/lists" -o "Dir::Cache=$aptdir/cache" -q)
apt-get "${apt_opts[@]}" update >/dev/null

fetch() {  # fetch PACKAGE -> prints the unpacked folder
  local pkg="$1"
  local found
  found=$(find "$work" -maxdepth 1 -mindepth 1 -type d -name "$2*" | head -1)
  if [ -z "$found" ]; then
    (cd "$work" && apt-get "${apt_opts[@]}" source --download-only "$pkg" >/dev/null &&
      for dsc in "$pkg"_*.dsc; do dpkg-source --no-check -x "$dsc" >/dev/null; done)
    found=$(find "$work" -maxdepth 1 -mindepth 1 -type d -name "$2*" | head -1)
  fi
  echo "$found"
}

export NODE_PATH=/usr/share/nodejs
jobs="${WEB_JOBS:-6}"
cm() {  # cm SRC BUILD [cmake args...]; each library once, so a failed run resumes
  local src="$1" build="$2"
  shift 2
  [ -f "$build.done" ] && return 0
  emcmake cmake -S "$src" -B "$build" -G Ninja -DBUILD_SHARED_LIBS=OFF -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" "$@" >"$build.log" 2>&1 ||
    { tail -30 "$build.log"; exit 1; }
  cmake --build "$build" -j "$jobs" >>"$build.log" 2>&1 || { tail -30 "$build.log"; exit 1; }
  cmake --install "$build" >>"$build.log" 2>&1
  touch "$build.done"
}

echo "web: building the browser's libraries into $prefix (a few minutes, once)" >&2
b="$work/build"
mkdir -p "$b"

src=$(fetch libsdl2 libsdl2-)
cm "$src" "$b/sdl2" -DSDL_THREADS=OFF -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON

src=$(fetch freetype freetype-)
cm "$src" "$b/freetype" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_HARFBUZZ=ON

src=$(fetch libsdl2-image libsdl2-image-)
cm "$src" "$b/sdl2-image" -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
  -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON

src=$(fetch libsdl2-ttf libsdl2-ttf-)
cm "$src" "$b/sdl2-ttf" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF

src=$(fetch libsdl2-mixer libsdl2-mixer-)
cm "$src" "$b/sdl2-mixer" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF

src=$(fetch xz-utils xz-utils-)
# Its byte-order probe runs a program, which a cross build cannot.
cm "$src" "$b/xz" -DENABLE_THREADS=OFF -DBUILD_TESTING=OFF -DCMAKE_C_BYTE_ORDER=LITTLE_ENDIAN \
  -DCREATE_XZ_SYMLINKS=OFF -DCREATE_LZMA_SYMLINKS=OFF

# nlohmann/json is headers only: Debian's copy serves as it is.
mkdir -p "$prefix/include"
ln -sfn /usr/include/nlohmann "$prefix/include/nlohmann"

# Dear ImGui has no build system of its own: its core and the SDL_Renderer
# backend, compiled the same way the desktop package is.
src=$(fetch imgui imgui-)
mkdir -p "$b/imgui" "$prefix/include/imgui/backends"
objs=()
for f in imgui imgui_draw imgui_tables imgui_widgets imgui_demo misc/cpp/imgui_stdlib backends/imgui_impl_sdlrenderer; do
  o="$b/imgui/$(basename "$f").o"
  em++ -O2 -std=c++17 -I"$src" -I"$prefix/include/SDL2" -c "$src/$f.cpp" -o "$o"
  objs+=("$o")
done
emar rcs "$prefix/lib/libimgui.a" "${objs[@]}"
cp "$src"/*.h "$src/misc/cpp/imgui_stdlib.h" "$prefix/include/imgui/"
cp "$src/backends/imgui_impl_sdlrenderer.h" "$prefix/include/imgui/backends/"

touch "$prefix/.complete"
echo "web: libraries ready" >&2
