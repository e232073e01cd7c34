# Sourced by scripts/build-web and scripts/test-web after prelude.sh: SDL 1.2
# for the web page, built with emscripten from Debian's libsdl1.2 source
# package with the canvas drivers of web/sdl, once per machine. Bash
# only.
#
# web_sdl_build sets web_sdl to the folder of the build (include/SDL and
# lib/libSDL.a), in the cache outside the tree:
#   ~/.cache/tovo/web-sdl-KEY
# KEY names what it is made from: the source package's files (their
# checksums, as apt gives them), emcc's version, the drivers and the patch
# of web/sdl (its files but the hidden ones, such as .clang-format),
# and this file. A change of any of them builds a new one.
# The source comes through apt-get source with a source list and state of
# the build's own (~/.cache/tovo/web-apt): the machine's apt sources are
# read, never changed.

# The cache of heavy things made once per machine (scripts/lib/arm.sh's too).
tovo_cache="${TOVO_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tovo}"

# SDL's configure: the canvas drivers and SDL's software video, with none
# of the machine's libraries, no threads (a web page's program has one), no
# sound, CD or shared objects. The host is a Linux one, whose configure
# branch takes the canvas option. Bulk memory makes each memcpy of a blit's
# rows one WebAssembly instruction, where emscripten's memcpy calls out to
# JavaScript for each row of 512 bytes or more.
web_sdl_configure_options=(
  CFLAGS="-g -O2 -mbulk-memory"
  --host=i686-pc-linux-gnu --disable-shared --enable-static
  --enable-video-canvas --enable-video-dummy --enable-joystick --enable-timers
  --disable-threads --disable-audio --disable-cdrom --disable-loadso
  --disable-video-x11 --disable-video-fbcon --disable-video-directfb
  --disable-video-ps3 --disable-video-ggi --disable-video-svga --disable-video-vgl
  --disable-video-wscons --disable-video-aalib --disable-video-caca
  --disable-video-opengl --disable-input-tslib --disable-pth --disable-nasm
  --disable-altivec --disable-esd --disable-pulseaudio --disable-alsa
  --disable-arts --disable-nas --disable-diskaudio --disable-rpath)

# web_apt_options: apt's options for the private source list and state, in
# the array apt_options; the lists are fetched once a day. The source list
# holds a deb-src line for each deb line of the machine's own sources.
web_apt_options() {
  local state="$tovo_cache/web-apt"
  mkdir -p "$state/lists/partial" "$state/cache/archives/partial" "$state/sources"
  apt_options=(-qq -o APT::Sandbox::User=root -o Dir::Etc::SourceList="$state/sources.list"
               -o Dir::Etc::SourceParts="$state/sources" -o Dir::State::Lists="$state/lists"
               -o Dir::Cache="$state/cache")
  local sources
  sources="$( { cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null || true; } |
              sed -n 's/^deb \(.*\)/deb-src \1/p')"
  printf '%s\n' "$sources" > "$state/sources.list.new"
  rm -f "$state/sources/"*.sources
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    sed 's/^Types:.*/Types: deb-src/' "$file" > "$state/sources/$(basename "$file")"
  done
  mv "$state/sources.list.new" "$state/sources.list"
  if [ -z "$(find "$state/lists" -maxdepth 1 -name '*_Sources*' -mtime -1 -print -quit)" ]; then
    echo "== web: apt source lists (private to the build)"
    apt-get update "${apt_options[@]}"
  fi
}

web_sdl_build() {
  local drivers="$root/web/sdl"
  mkdir -p "$tovo_cache"
  local cache_lock
  exec {cache_lock}>"$tovo_cache/web-sdl.lock"
  flock "$cache_lock"
  local apt_options
  web_apt_options
  local uris
  uris="$(apt-get "${apt_options[@]}" source --print-uris libsdl1.2 | grep "^'" | sort)"
  if [ -z "$uris" ]; then
    echo "tovo: apt names no source package libsdl1.2; are the machine's Debian sources reachable?" >&2
    return 1
  fi
  local key
  key="$( { printf '%s\n' "$uris"; emcc --version | head -1;
            (cd "$drivers" && find . -type f ! -name '.*' | sort | xargs sha256sum);
            sha256sum < "${BASH_SOURCE[0]}"; } | sha256sum | cut -c1-16)"
  web_sdl="$tovo_cache/web-sdl-$key"
  if [ ! -e "$web_sdl/.complete" ]; then
    echo "== web: SDL 1.2 from Debian's source, built with emcc ($web_sdl)"
    rm -rf "$tovo_cache/web-sdl-"*
    mkdir -p "$web_sdl/source"
    (cd "$web_sdl/source" && apt-get "${apt_options[@]}" source libsdl1.2 >/dev/null)
    local unpacked
    unpacked="$(find "$web_sdl/source" -mindepth 1 -maxdepth 1 -type d -name 'libsdl1.2-*' | head -1)"
    (cd "$unpacked" && patch -s -p1 < "$drivers/canvas.patch")
    cp -r "$drivers/src/." "$unpacked/src/"
    # A temporary folder of the build's own: one of configure's probes makes
    # clang crash (configure takes that as the answer), and clang leaves its
    # reproducer in the temporary folder, as emcc leaves its work files.
    mkdir -p "$web_sdl/tmp"
    (cd "$unpacked" && export TMPDIR="$web_sdl/tmp" &&
       quietly emconfigure ./configure --prefix="$web_sdl" "${web_sdl_configure_options[@]}" &&
       quietly emmake make -j"$jobs" &&
       quietly emmake make install)
    rm -rf "$web_sdl/source" "$web_sdl/bin" "$web_sdl/share" "$web_sdl/tmp"
    touch "$web_sdl/.complete"
  fi
  flock -u "$cache_lock"
}

# web_gtest_build: GoogleTest from the sources of Debian's googletest
# package, built with emcc for the unit tests under node and installed into
# the SDL folder (web_sdl_build first); made again when the sources, emcc or
# this file change.
web_gtest_build() {
  local key
  key="$(dpkg-query -W -f='${Version}' googletest) $(emcc --version | head -1 | sha256sum | cut -c1-8) $(sha256sum < "${BASH_SOURCE[0]}" | cut -c1-16)"
  if [ "$(cat "$web_sdl/.googletest" 2>/dev/null)" = "$key" ]; then
    return 0
  fi
  echo "== web: GoogleTest built with emcc"
  local scratch="$web_sdl/googletest-build"
  rm -rf "$scratch"
  quietly emcmake cmake -S /usr/src/googletest -B "$scratch" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$web_sdl" -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON -Dgtest_disable_pthreads=ON
  quietly cmake --build "$scratch" -j"$jobs"
  quietly cmake --install "$scratch"
  rm -rf "$scratch"
  echo "$key" > "$web_sdl/.googletest"
}
