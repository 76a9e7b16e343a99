# Shared by tools/build, tools/test, tools/demo, tools/bench, tools/release and
# tools/wine-run: packages, the lock on build/, the cross build, a Wine session
# (prefix, display, one wineserver) and the sample content of a medium. Source
# it; it defines functions only and sets ROOT and BUILD (and the package lists
# below).

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD="$ROOT/build"

# What the tools need, by layer; each passes its lists to ensure_packages.
BUILD_PACKAGES=(cmake make g++-mingw-w64-x86-64 googletest)
WINE_PACKAGES=(wine wine64 xvfb xauth fonts-liberation)

# No download prompts for the browser or .NET engines; no desktop menu entries.
WINE_DLL_OVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

say() { printf '%s\n' "$*" >&2; }

packages_missing() {
  local missing="" p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing="$missing $p"
  done
  printf '%s' "$missing"
}

# ensure_packages PACKAGE...: installs those that are missing (as root).
ensure_packages() {
  local missing
  missing=$(packages_missing "$@")
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" != 0 ]; then
    say "Missing packages:$missing"
    say "Install them as root: apt-get install -y --no-install-recommends$missing"
    exit 1
  fi
  say "Installing:$missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >/dev/null
  # shellcheck disable=SC2086
  apt-get install -y -qq --no-install-recommends $missing >/dev/null
}

# ensure_locale NAME: a Unix locale that Wine takes a code page from (a test runs
# again in ja_JP.UTF-8, a double-byte code page), made when it is missing.
ensure_locale() {
  locale -a 2>/dev/null | grep -qix "${1/UTF-8/utf8}" && return 0
  if [ "$(id -u)" != 0 ]; then
    say "Missing locale $1: make it as root: localedef -i ${1%%.*} -c -f UTF-8 $1"
    exit 1
  fi
  localedef -i "${1%%.*}" -c -f UTF-8 "$1"
}

# One tool at a time in a build folder: the tools share its build, its Wine
# prefix, TMPDIR and wineserver. The lock is held on descriptor 9 until the
# tool's shell ends, after its EXIT trap has ended the Wine session. Whatever may
# outlive the tool (Xvfb, wineserver, Wine's own services, programs left
# running) is started with descriptor 9 closed, so that a leftover cannot keep
# the lock. Nested users of the same build (tools/wine-run under ctest) see
# TOOLS_BUILD_LOCK and do not wait for themselves.
lock_build() {
  [ "${TOOLS_BUILD_LOCK:-}" = "$BUILD" ] && return 0
  mkdir -p "$BUILD"
  exec 9>"$BUILD/tools.lock"
  if ! flock -n 9; then
    say "Waiting for the other tool using $BUILD to finish..."
    flock 9
  fi
  export TOOLS_BUILD_LOCK="$BUILD"
  # A signal ends the tool through its EXIT trap too (after the command it
  # waits for), so the lock is not let go while the session is still up.
  trap 'exit 129' HUP
  trap 'exit 130' INT
  trap 'exit 143' TERM
}

# Every Wine command of the tools runs with the lock's descriptor closed.
wine() { command wine "$@" 9>&-; }
wineserver() { command wineserver "$@" 9>&-; }

# run_logged COMMAND...: quiet when it works; the whole log when it does not.
run_logged() {
  local log="$BUILD/build.log"
  mkdir -p "$BUILD"
  "$@" >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
  rm -f "$log"
}

build_all() {
  local type=${1:-Release}
  if [ ! -f "$BUILD/CMakeCache.txt" ]; then
    run_logged cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE="$type" \
      -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake"
  fi
  build_target all
}

# build_target TARGET: builds one target (all: the default build), quietly.
build_target() {
  run_logged cmake --build "$BUILD" --target "$1" --parallel "$(nproc)" -- --no-print-directory
}

# Starts Xvfb when there is no display. The caller's EXIT trap calls wine_session_end.
XVFB_PID=""
start_display() {
  [ -n "${DISPLAY:-}" ] && return 0
  local n
  for n in $(seq 91 140); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 </dev/null 9>&- &
    XVFB_PID=$!
    local i
    for i in $(seq 1 50); do
      [ -e "/tmp/.X11-unix/X$n" ] && break
      sleep 0.1
    done
    if kill -0 "$XVFB_PID" 2>/dev/null; then
      export DISPLAY=":$n"
      return 0
    fi
  done
  say "Could not start Xvfb"
  exit 1
}

# The project's Wine settings: a prefix of its own under build/, quiet Wine,
# wineserver's socket folders in a TMPDIR that the session deletes.
wine_settings() {
  export WINEPREFIX="$BUILD/wineprefix"
  export WINEARCH=win64
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="$WINE_DLL_OVERRIDES"
  export TMPDIR="$BUILD/tmp"
}

# Creates and configures the build's prefix once, always with the project's
# settings (whatever the caller's WINEDEBUG or WINEDLLOVERRIDES). A prefix
# elsewhere, chosen by the caller, is left as it is.
prepare_prefix() {
  [ "$WINEPREFIX" = "$BUILD/wineprefix" ] || return 0
  [ -f "$WINEPREFIX/.configured" ] && return 0
  (
    export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="$WINE_DLL_OVERRIDES"
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      say "Creating the Wine prefix (once)..."
      wine wineboot --init >/dev/null 2>&1 </dev/null || true
      wineserver -w >/dev/null 2>&1 </dev/null || true
    fi
    # A virtual desktop of 1024 x 768: Wine manages the windows itself, so hiding
    # a window does not wait for a window manager that Xvfb lacks (2 s a box),
    # and the screen size is the same on every machine. No sound device either.
    wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1 </dev/null
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1 </dev/null
    wine reg add 'HKCU\Software\Wine\Drivers' /v Audio /d '' /f >/dev/null 2>&1 </dev/null
    wineserver -w >/dev/null 2>&1 </dev/null || true
    touch "$WINEPREFIX/.configured"
  )
}

# A Wine session with the settings exported: display, prefix, one wineserver
# for the whole run. The caller's EXIT trap calls wine_session_end.
wine_session_start() {
  if [ "$TMPDIR" = "$BUILD/tmp" ]; then
    rm -rf "$TMPDIR"
    mkdir -p "$TMPDIR"
  fi
  start_display
  prepare_prefix
  # Forks into the background; it must not hold our output pipes. The first
  # program started brings up Wine's own services, which must not inherit them
  # either.
  wineserver -p >/dev/null 2>&1 </dev/null
  wine cmd /c exit >/dev/null 2>&1 </dev/null || true
  # A run that died between a test's or the demo's 144 DPI and its restore
  # would leave every later program scaled.
  if [ "$WINEPREFIX" = "$BUILD/wineprefix" ]; then
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f \
      >/dev/null 2>&1 </dev/null || true
  fi
  # tools/wine-run, started by ctest inside this session, runs programs as they are.
  export TOOLS_WINE_SESSION="$BUILD"
}

# The tools' session: the project's settings, whatever the caller's environment.
wine_session_begin() {
  wine_settings
  wine_session_start
}

wine_session_end() {
  unset TOOLS_WINE_SESSION
  if [ -n "${WINEPREFIX:-}" ]; then
    wineserver -k >/dev/null 2>&1 </dev/null || true
    wineserver -w >/dev/null 2>&1 </dev/null || true
  fi
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
  fi
  [ -n "${TMPDIR:-}" ] && [ "$TMPDIR" = "$BUILD/tmp" ] && rm -rf "$TMPDIR"
  return 0
}

# A drive Q: of a few MiB that really fills: a tmpfs mounted under build/ and
# mapped into the prefix, for the tests of a full disk. Mounting needs root;
# without it the drive is left out and those cases are skipped, each noted in
# SMALL_DRIVE_SKIPS (see small_drive_verdict).
SMALL_DRIVE="$BUILD/small-drive"
SMALL_DRIVE_SKIPS_FILE="$BUILD/small-drive-skips.txt"
small_drive_begin() {
  local link="$WINEPREFIX/dosdevices/q:"
  rm -f "$link" "$SMALL_DRIVE_SKIPS_FILE"
  SMALL_DRIVE_SKIPS=$(winpath "$SMALL_DRIVE_SKIPS_FILE")
  export SMALL_DRIVE_SKIPS
  mkdir -p "$SMALL_DRIVE"
  mountpoint -q "$SMALL_DRIVE" && umount "$SMALL_DRIVE" 2>/dev/null
  if mount -t tmpfs -o size=4m tmpfs "$SMALL_DRIVE" 2>/dev/null; then
    ln -s "$SMALL_DRIVE" "$link"
  else
    say "No small drive Q: (mounting a tmpfs was refused): the full-disk cases are skipped."
  fi
}
# After the tests: how many full-disk cases were skipped, as the last lines.
# A CI run as root (CI=true) must have had the drive: any skip fails it (1).
small_drive_verdict() {
  local skipped=0
  [ -f "$SMALL_DRIVE_SKIPS_FILE" ] && skipped=$(grep -c . "$SMALL_DRIVE_SKIPS_FILE")
  [ "$skipped" -eq 0 ] && return 0
  sed 's/^/  skipped: /' "$SMALL_DRIVE_SKIPS_FILE" >&2
  if [ "${CI:-}" = true ] && [ "$(id -u)" = 0 ]; then
    say "FAILED: $skipped full-disk case(s) skipped without the small drive Q: in a CI run."
    return 1
  fi
  say "$skipped full-disk case(s) skipped: no small drive Q: in this run."
}
# After the wineserver has ended, which may hold files on it.
small_drive_end() {
  [ -n "${WINEPREFIX:-}" ] && rm -f "$WINEPREFIX/dosdevices/q:"
  mountpoint -q "$SMALL_DRIVE" 2>/dev/null && umount "$SMALL_DRIVE" 2>/dev/null
  return 0
}

# write_sample_content DIR: the sample content of a medium (everything but
# setup.exe): setup.vsf, license.txt, help and the two style folders. The demo's
# medium and a release made without --content both hold it.
write_sample_content() {
  local medium=$1 name
  mkdir -p "$medium/help" "$medium/styles_studio" "$medium/styles_home"
  printf 'title=Scenestyles sampler\r\nvolumeName=Disc 2' > "$medium/setup.vsf"
  cat > "$medium/license.txt" <<'TXT'
VANTREL CONTENTRIES - TERMS OF USE

These sample styles are provided for evaluation with Zentaro.

1. You may use the styles in any show you make with Zentaro.
2. You may not sell or redistribute the style files themselves.
3. The styles are provided as they are, without warranty of any kind.

By clicking 'I Agree' you accept these terms.
TXT
  cat > "$medium/help/index.html" <<'HTML'
<html><head><title>Installer help</title></head>
<body><h1>Installing Scenestyles</h1><p>Follow the wizard's pages; the styles are
copied into every Zentaro 4.x installation found on this computer.</p></body></html>
HTML
  for name in Aurora Harbour Meadow; do
    printf 'FVH1 %s studio style\r\n' "$name" > "$medium/styles_studio/$name.fvh"
  done
  for name in Chalk Linen Slate Sunrise; do
    printf 'FVH1 %s home style\r\n' "$name" > "$medium/styles_home/$name.fvh"
  done
  printf 'Styles for every edition.\r\n' > "$medium/styles_home/readme.txt"
}

# Linux path -> the path Wine's programs see (Z: maps the root).
winpath() { printf 'Z:%s' "$(printf '%s' "$1" | tr '/' '\\')"; }
