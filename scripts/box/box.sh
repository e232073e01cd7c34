# Sourced by the scripts that run the emulated handheld (scripts/test-box,
# scripts/play-device), after scripts/lib/prelude.sh. Bash only.
#
# The box is qemu's versatilepb board (an ARM926EJ-S and its PL110 display)
# running the kernel of build-kernel. Its root file system, made by box_card
# as an initramfs or as a disk image (the handheld's memory card), holds
# busybox as init and shell, the C library, SDL 1.2 with the libraries it
# needs from the ARM build's sysroot, the pad program box_pad, and the device
# package's folder tovo/ unchanged. init (this folder) runs it.

box_folder="$root/scripts/box"
box_sysroot="$root/build/arm-sysroot/root"
# The folders of the sysroot where the box's libraries lie, as on the device.
box_library_folders=(lib/arm-linux-gnueabi usr/lib/arm-linux-gnueabi usr/lib/arm-linux-gnueabi/pulseaudio)
# What a handheld's firmware holds: the C library and SDL 1.2, with what they need.
box_libraries=(ld-linux.so.3 libc.so.6 libm.so.6 libpthread.so.0 libdl.so.2 librt.so.1 libSDL-1.2.so.0)

# box_kernel: builds the kernel once per machine; sets box_kernel_folder.
# TOVO_BOX_KERNEL names another folder of build-kernel's kind to use instead.
box_kernel() {
  box_kernel_folder="${TOVO_BOX_KERNEL:-$("$box_folder/build-kernel")}"
}

# box_pad BUILD_FOLDER: cross-builds the pad program, statically linked so
# that it needs nothing of the box; prints its path.
box_pad() {
  local out="$1/box_pad"
  mkdir -p "$1"
  if [ ! -x "$out" ] || [ "$root/tools/box/box_pad.cpp" -nt "$out" ]; then
    arm-linux-gnueabi-g++ -std=c++17 -O2 -Wall -Wextra -Werror -static -s \
      "$root/tools/box/box_pad.cpp" -o "$out"
  fi
  echo "$out"
}

# box_library_paths: the sysroot paths of the box's libraries and of every
# library that they need, one a line, found by their NEEDED entries.
box_library_paths() {
  local todo=("${box_libraries[@]}") seen=" " name folder found
  while [ ${#todo[@]} -gt 0 ]; do
    name="${todo[0]}"
    todo=("${todo[@]:1}")
    [[ "$seen" == *" $name "* ]] && continue
    seen+="$name "
    found=""
    for folder in "${box_library_folders[@]}"; do
      if [ -e "$box_sysroot/$folder/$name" ]; then
        found="$folder/$name"
        break
      fi
    done
    if [ -z "$found" ]; then
      echo "box: $name is not in the sysroot $box_sysroot" >&2
      return 1
    fi
    echo "$found"
    todo+=($(readelf -d "$box_sysroot/$found" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'))
  done
}

# box_card PACKAGE PAD IMAGE [FOLDER...]: the box's root file system, from the
# device package (a .tar.gz holding tovo/) and the pad program; each FOLDER's
# contents are copied to its root too. IMAGE is a disk image (ext2), the
# handheld's memory card, unless its name ends in .cpio.gz: an initramfs.
box_card() {
  local package="$1" pad="$2" image="$3" stage paths path folder
  shift 3
  # Beside the image, in the caller's folder, which the caller removes.
  stage="$(mktemp -d "$(dirname "$image")/stage.XXXXXX")"
  paths="$(box_library_paths)"
  mkdir -p "$stage"/{bin,dev,proc,sys,tmp,lib}
  cp /bin/busybox "$stage/bin/busybox"
  install -m 755 "$box_folder/init" "$stage/init"
  install -m 755 "$pad" "$stage/bin/box_pad"
  for path in $paths; do
    mkdir -p "$stage/$(dirname "$path")"
    cp -L "$box_sysroot/$path" "$stage/$path"
  done
  # The loader where the executables ask for it.
  ln -s arm-linux-gnueabi/ld-linux.so.3 "$stage/lib/ld-linux.so.3"
  tar -C "$stage" -xzf "$package"
  for folder in "$@"; do
    cp -a "$folder/." "$stage/"
  done
  rm -f "$image"
  if [[ "$image" == *.cpio.gz ]]; then
    (cd "$stage" && find . | cpio -o -H newc --quiet | gzip) >"$image"
  else
    truncate -s 64M "$image"
    mke2fs -q -F -t ext2 -d "$stage" -L box "$image"
  fi
  rm -rf "$stage"
}

# box_qemu_command MEMORY_MB IMAGE "INIT_SETTINGS" [qemu options...]: sets
# box_command to the qemu command line of the box, its root file system the
# IMAGE of box_card; the settings, such as "tovo_run=check tovo_seconds=10",
# go to init through the kernel's command line. The board's sound chip gets
# no sound device of this machine.
box_qemu_command() {
  local memory="$1" image="$2" settings="$3" root_options; shift 3
  if [[ "$image" == *.cpio.gz ]]; then
    root_options=(-initrd "$image")
  else
    root_options=(-drive "if=scsi,format=raw,file=$image")
    settings="root=/dev/sda rw rootwait init=/init $settings"
  fi
  box_command=(qemu-system-arm -M versatilepb -m "$memory" -no-reboot -audiodev none,id=silent
    -kernel "$box_kernel_folder/zImage" -dtb "$box_kernel_folder/versatile-pb.dtb"
    "${root_options[@]}" -append "panic=1 console=tty0 console=ttyAMA0 $settings" "$@")
}

# box_bench: builds the frame benchmark for the target in build/arm-bench,
# against Debian's armel Google Benchmark unpacked into the ARM sysroot;
# prints the folder of the runnable frame_bench. The ARM build (scripts/build-arm)
# must have made the sysroot and the host tools.
box_bench() {
  local version debs deb
  version="$(apt-cache policy libbenchmark-dev:armel | sed -n 's/^ *Candidate: //p')"
  if [ "$(cat "$box_sysroot/.benchmark" 2>/dev/null)" != "$version" ]; then
    echo "== box: Google Benchmark $version for the target" >&2
    debs="$(mktemp -d)"
    (cd "$debs" && apt-get download -qq -o APT::Sandbox::User=root \
      "libbenchmark-dev:armel=$version" "libbenchmark1debian:armel=$version") || return 1
    for deb in "$debs"/*.deb; do
      dpkg -x "$deb" "$box_sysroot" || return 1
    done
    rm -rf "$debs"
    echo "$version" >"$box_sysroot/.benchmark"
  fi
  # Configured as the ARM build is (its toolchain, sysroot and host tools);
  # made afresh when those change.
  local settings=() bench_build="$root/build/arm-bench"
  mapfile -t settings < <(sed -n 's/^\(CMAKE_TOOLCHAIN_FILE\|TOVO_ARM_[A-Z_]*\|TOVO_HOST_TOOLS\):[A-Z]*=/-D\1=/p' \
                            "$root/build/arm/CMakeCache.txt")
  if [ "$(cat "$bench_build/.settings" 2>/dev/null)" != "${settings[*]}" ]; then
    rm -rf "$bench_build"
    mkdir -p "$bench_build"
    echo "${settings[*]}" >"$bench_build/.settings"
  fi
  configure_and_build "$bench_build" -DCMAKE_BUILD_TYPE=Release "${settings[@]}" \
    -DTOVO_BUILD_BENCH=ON -DTOVO_BUILD_TESTS=OFF -- --target frame_bench >&2 || return 1
  echo "$bench_build"
}

# box_bench_folder BUILD FOLDER: lays out in FOLDER, as box_card takes it, the
# frame benchmark of BUILD (from box_bench) in /bench with the libraries that
# Google Benchmark needs and the box does not hold (the shared C++ runtime),
# and the game's data files in /bench/data, where init tells the benchmark
# to look (TOVO_BENCH_DATA).
box_bench_folder() {
  local build="$1" folder="$2" library
  mkdir -p "$folder/bench/data"
  cp "$build/bench/frame_bench" "$folder/bench/"
  for library in libbenchmark.so.1debian libstdc++.so.6 libgcc_s.so.1; do
    cp -L "$(find "$box_sysroot" -name "$library" | head -n 1)" "$folder/bench/"
  done
  cp "$build"/run/*.bmp "$build"/run/*.dat "$folder/bench/data/"
}
