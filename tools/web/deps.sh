#!/bin/bash
# Builds the browser build's libraries from Debian's source packages with
# Debian's emscripten, offline (emscripten's own ports download and fail
# here), into one static prefix kept outside the checkout. Prints the
# prefix on its last line. The prefix is keyed by the source versions, the
# emscripten version and this script, so a clean checkout reuses it.
set -euo pipefail

SRC_PACKAGES="zlib libpng1.6 freetype harfbuzz box2d tinyxml2 libjsoncpp libsdl2 libsdl2-image libsdl2-ttf sqlite3 ffmpeg"
TOOLS="emscripten chromium dpkg-dev ninja-build tcl"
CACHE_ROOT="${VEYRANT_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/veyrant-web}"
JOBS="${JOBS:-$(nproc)}"
SUDO=""; [ "$(id -u)" = 0 ] || SUDO=sudo
say() { echo "deps.sh: $*" >&2; }

# emcc runs on node and needs the JavaScript modules Debian's emscripten
# depends on; without them every configure check fails without a word.
export NODE_PATH=/usr/share/nodejs

# --- tools ---------------------------------------------------------------
missing=""
for p in $TOOLS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done

# --- source entries for the Debian registry apt already uses ---------------
SRC_LIST=/etc/apt/sources.list.d/veyrant-src.sources
need_update=""
if [ ! -f "$SRC_LIST" ]; then
  tmp=$(mktemp)
  # deb822 stanzas of the Debian archive, copied as deb-src.
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk -v RS= -v ORS='\n\n' '/URIs:[^\n]*debian/ && /Types:[^\n]*deb/ {
        gsub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" >> "$tmp"
  done
  # one-line entries
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    grep -E '^deb [^#]*debian' "$f" | while read -r _ rest; do
      set -- $rest; opts=""
      if [[ "$1" == \[* ]]; then opts="$1"; shift; fi
      printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n%s\n\n' "$1" "$2" "${*:3}" \
        "$( [[ "$opts" == *signed-by=* ]] && echo "Signed-By: $(echo "$opts" | sed 's/.*signed-by=\([^] ]*\).*/\1/')" )"
    done >> "$tmp" || true
  done
  if [ ! -s "$tmp" ]; then say "no Debian archive in apt's sources; cannot fetch sources"; exit 1; fi
  $SUDO install -m 644 "$tmp" "$SRC_LIST"; rm -f "$tmp"
  need_update=1
fi
if [ -n "$need_update" ] || [ -n "$missing" ]; then
  $SUDO apt-get update >&2
fi
if [ -n "$missing" ]; then
  say "installing$missing"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y $missing >&2
fi

# --- cache key --------------------------------------------------------------
versions=""
for p in $SRC_PACKAGES; do
  v=$(apt-get source --print-uris "$p" 2>/dev/null | grep -o "'[^']*\.dsc'" | tr -d "'" | xargs -r -n1 basename | head -1)
  [ -n "$v" ] || { say "no source package $p"; exit 1; }
  versions="$versions $v"
done
emver=$(dpkg-query -W -f='${Version}' emscripten)
key=$( { echo "$versions"; echo "$emver"; cat "$0"; } | sha256sum | cut -c1-16)
PREFIX="$CACHE_ROOT/prefix-$key"
if [ -f "$PREFIX/.complete" ]; then
  say "libraries cached in $PREFIX"
  echo "$PREFIX"; exit 0
fi

# --- build ------------------------------------------------------------------
WORK="$CACHE_ROOT/work-$key"
rm -rf "$WORK" "$PREFIX"; mkdir -p "$WORK/logs" "$PREFIX"
cd "$WORK"
say "fetching sources into $WORK"
for p in $SRC_PACKAGES; do
  mkdir -p "src/$p"
  ( cd "src/$p" && apt-get source --only-source "$p" >"$WORK/logs/fetch-$p.log" 2>&1 ) \
    || { say "apt-get source $p failed: $WORK/logs/fetch-$p.log"; exit 1; }
done
srcdir() { find "$WORK/src/$1" -mindepth 1 -maxdepth 1 -type d | head -1; }

export CFLAGS="-O2" CXXFLAGS="-O2"
export PKG_CONFIG_PATH="$PREFIX/lib/pkgconfig" PKG_CONFIG_LIBDIR="$PREFIX/lib/pkgconfig"
CM=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX"
    -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF)

cmake_build() { # name srcdir args...
  local name=$1 src=$2; shift 2
  emcmake cmake -S "$src" -B "$WORK/build/$name" "${CM[@]}" "$@" \
    && cmake --build "$WORK/build/$name" -j"$JOBS" && cmake --install "$WORK/build/$name"
}

run() { # name command...: logs to a file, says where on failure
  local name=$1; shift
  local t0=$SECONDS
  if "$@" >"$WORK/logs/$name.log" 2>&1; then
    say "$name built in $((SECONDS - t0)) s"
  else
    say "$name failed; see $WORK/logs/$name.log"; tail -20 "$WORK/logs/$name.log" >&2; return 1
  fi
}

build_zlib() {
  cd "$(srcdir zlib)"
  # Its CMake wants win32/zlib1.rc, which Debian's tarball lacks.
  emconfigure ./configure --static --prefix="$PREFIX" && emmake make -j"$JOBS" libz.a && emmake make install
}
build_png() { cmake_build png "$(srcdir libpng1.6)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
  -DPNG_EXECUTABLES=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_ROOT="$PREFIX" -DM_LIBRARY=; }
freetype_flags=(-DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON
  -DFT_REQUIRE_ZLIB=ON -DFT_REQUIRE_PNG=ON -DZLIB_ROOT="$PREFIX")
build_freetype() { cmake_build freetype "$(srcdir freetype)" "${freetype_flags[@]}"; }
build_harfbuzz() { cmake_build harfbuzz "$(srcdir harfbuzz)" -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF \
  -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF -DHB_BUILD_TESTS=OFF; }
build_box2d() { cmake_build box2d "$(srcdir box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
  -DBOX2D_BUILD_DOCS=OFF; }
build_tinyxml2() { cmake_build tinyxml2 "$(srcdir tinyxml2)" -Dtinyxml2_BUILD_TESTING=OFF -DBUILD_TESTING=OFF; }
build_jsoncpp() { CXXFLAGS="-O2 -fexceptions" cmake_build jsoncpp "$(srcdir libjsoncpp)" -DJSONCPP_WITH_TESTS=OFF \
  -DJSONCPP_WITH_POST_BUILD_UNITTEST=OFF -DBUILD_STATIC_LIBS=ON -DBUILD_OBJECT_LIBS=OFF \
  -DJSONCPP_WITH_EXAMPLE=OFF; }
build_sdl2() { cmake_build sdl2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF; }
build_image() { cmake_build sdl2_image "$(srcdir libsdl2-image)" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_BMP=ON \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
  -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF \
  -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG_LIBPNG=ON -DSDL2_DIR="$PREFIX/lib/cmake/SDL2"; }
build_ttf() { cmake_build sdl2_ttf "$(srcdir libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF \
  -DSDL2TTF_HARFBUZZ=ON -DSDL2_DIR="$PREFIX/lib/cmake/SDL2"; }
build_sqlite() {
  local src; src=$(srcdir sqlite3)
  # Debian ships the whole tree: make the amalgamation natively first.
  mkdir -p "$WORK/build/sqlite-native" && cd "$WORK/build/sqlite-native"
  (unset CFLAGS CXXFLAGS PKG_CONFIG_PATH PKG_CONFIG_LIBDIR; "$src/configure" --disable-tcl && make -j"$JOBS" sqlite3.c)
  emcc -O2 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 -c sqlite3.c -o sqlite3.o
  emar rcs "$PREFIX/lib/libsqlite3.a" sqlite3.o
  mkdir -p "$PREFIX/include" && cp sqlite3.h sqlite3ext.h "$PREFIX/include/"
}
build_ffmpeg() {
  mkdir -p "$WORK/build/ffmpeg" && cd "$WORK/build/ffmpeg"
  # Only what the game decodes: mp3 and m4a (aac), wav, ogg.
  "$(srcdir ffmpeg)/configure" --prefix="$PREFIX" --enable-cross-compile --target-os=none --arch=x86_32 \
    --cpu=generic --cc=emcc --cxx=em++ --ar=emar --ranlib=emranlib --nm=emnm \
    --disable-everything --disable-programs --disable-doc --disable-asm --disable-inline-asm \
    --disable-x86asm --disable-pthreads --disable-network --disable-autodetect --disable-debug \
    --enable-static --disable-shared --enable-swresample \
    --enable-decoder=mp3,mp3float,aac,aac_fixed,pcm_s16le,pcm_s16be,pcm_u8,pcm_f32le,pcm_s24le,pcm_s32le,vorbis \
    --enable-demuxer=mp3,mov,wav,ogg,aac --enable-parser=mpegaudio,aac --enable-protocol=file \
    && make -j"$JOBS" && make install
}

t0=$SECONDS
# SDL2's configure alone takes minutes (each check an emcc link) and FFmpeg
# is the longest build: both start first, beside the rest.
run sdl2 build_sdl2 & sdl_pid=$!
run ffmpeg build_ffmpeg & ffmpeg_pid=$!
ok=1
for b in zlib png freetype harfbuzz box2d tinyxml2 jsoncpp sqlite; do
  run "$b" "build_$b" || { ok=""; break; }
done
wait $sdl_pid || ok=""
if [ -n "$ok" ]; then
  run sdl2_image build_image || ok=""
  [ -n "$ok" ] && { run sdl2_ttf build_ttf || ok=""; }
fi
wait $ffmpeg_pid || ok=""
[ -n "$ok" ] || { say "dependency build failed; logs in $WORK/logs"; exit 1; }
echo "$versions" > "$PREFIX/.versions"
touch "$PREFIX/.complete"
say "libraries built in $((SECONDS - t0)) s into $PREFIX"
rm -rf "$WORK"
echo "$PREFIX"
