# Sourced by the handheld port's scripts (scripts/package-handheld,
# scripts/handheld/build-machine): apt with a state of its own in the cache
# for Debian's arm64 and armhf packages, its lists refreshed once a day, so
# that downloading them changes nothing of the system's packages or
# architectures. Sets handheld_apt_options. Bash only.
handheld_apt() {
  local cache="${TOVO_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tovo}" state architecture
  state="$cache/apt-handheld"
  mkdir -p "$state/lists/partial" "$state/cache/archives/partial"
  handheld_apt_options=(-qq -o APT::Sandbox::User=root -o Dir::State::Lists="$state/lists"
                        -o Dir::Cache="$state/cache" -o APT::Architectures::="$(dpkg --print-architecture)"
                        -o APT::Architectures::=arm64 -o APT::Architectures::=armhf)
  for architecture in arm64 armhf; do
    if [ -z "$(find "$state/lists" -maxdepth 1 -name "*_binary-${architecture}_Packages*" -mtime -1 -print -quit)" ]; then
      echo "== handheld: apt lists for arm64 and armhf (private to the port's scripts)" >&2
      apt-get update "${handheld_apt_options[@]}" >&2
      return
    fi
  done
}
