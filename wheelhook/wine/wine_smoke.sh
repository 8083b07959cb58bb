#!/usr/bin/env bash
# Smoke tests of wheelhook32.dll under Wine and Xvfb, with the small Windows programs of this
# folder (wh_host: a host that loads the DLL; wh_target: a window that logs what it receives).
#   wine_smoke.sh setup|cleanup|ordinals|version|block|wheel|...
# Environment: WHEELHOOK_PREFIX (throwaway folder for the Wine prefix), WHEELHOOK_DLL,
# WHEELHOOK_TOOLS (folder of wh_host.exe and wh_target.exe). Every wait is bounded; exit 77
# means Wine cannot run on this machine at all (CTest shows the test as skipped, with the reason).
set -uo pipefail
step=$1
base=${WHEELHOOK_PREFIX:?}
export WINEPREFIX=$base/prefix
export WINEDEBUG=-all
# No Mono or Gecko installers in a throwaway prefix, and no menu entries or file types for the
# desktop: Wine keeps to its own folder and leaves the user's home alone.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export HOME=$base/home XDG_CONFIG_HOME=$base/home/.config XDG_DATA_HOME=$base/home/.local/share
export XDG_CACHE_HOME=$base/home/.cache
work=$base/work

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }
winpath() { local p=$1; echo "Z:${p//\//\\}"; }
stop_wine() { timeout 30 wineserver -k >/dev/null 2>&1; timeout 30 wineserver -w >/dev/null 2>&1; true; }

# Without Wine or Xvfb on the machine every step says so and is skipped.
if [ "$step" != cleanup ]; then
  command -v wine >/dev/null || skip "Wine is not installed (Debian packages wine and wine64)"
  command -v xvfb-run >/dev/null || skip "Xvfb is not installed (Debian package xvfb)"
fi

case $step in
setup)
  rm -rf "$base" && mkdir -p "$base" "$HOME" || fail "cannot make $base"
  # The first start of a new prefix (wineboot) takes a while: give it five minutes at most.
  if ! timeout 300 xvfb-run -a wine wineboot -i >"$base/wineboot.log" 2>&1; then
    echo "Wine could not make a prefix:"; tail -20 "$base/wineboot.log"
    echo "Wine cannot run here" >"$base/skip"
    skip "Wine cannot start on this machine (wineboot failed; see above)"
  fi
  # A Windows version the library handles: every NT from 2000 on.
  timeout 120 wine reg add 'HKCU\Software\Wine' /v Version /d win10 /f >/dev/null 2>&1 \
    || fail "cannot set the Windows version of the prefix"
  stop_wine
  touch "$base/ready"
  echo "Wine prefix ready in $WINEPREFIX"
  exit 0
  ;;
cleanup)
  [ -d "$base" ] && stop_wine
  rm -rf "$base"
  exit 0
  ;;
esac

[ -f "$base/skip" ] && skip "$(cat "$base/skip")"
[ -f "$base/ready" ] || fail "the Wine prefix was not made (run the wine_prefix test first)"
dll=${WHEELHOOK_DLL:?}
tools=${WHEELHOOK_TOOLS:?}
[ -f "$dll" ] && [ -f "$tools/wh_host.exe" ] && [ -f "$tools/wh_target.exe" ] || fail "the Windows build is missing"
rm -rf "$work" && mkdir -p "$work"
cp "$dll" "$tools/wh_host.exe" "$tools/wh_target.exe" "$work/"
host="$work/wh_host.exe"
wdll=$(winpath "$work/wheelhook32.dll")

# Runs the target window and the host side by side on one X display; leaves target.log and
# host.log in the work folder.
play() {
  local scenario=$1
  WH_TARGET_LOG=$(winpath "$work/target.log") WH_WDLL=$wdll WH_WORK=$work WH_SCENARIO=$scenario \
  timeout 150 xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    timeout 90 wine "$WH_WORK/wh_target.exe" "$WH_TARGET_LOG" 60 >/dev/null 2>&1 &
    target=$!
    timeout 90 wine "$WH_WORK/wh_host.exe" "$WH_WDLL" play "$WH_SCENARIO" >"$WH_WORK/host.log" 2>&1
    wait $target
  '
  stop_wine
  echo "--- host"; cat "$work/host.log" 2>/dev/null
  echo "--- target"; cat "$work/target.log" 2>/dev/null
  echo "---"
}

# Runs the host alone (no window needed) and prints what it says.
host_only() {
  timeout 120 xvfb-run -a wine "$host" "$wdll" "$@" 2>/dev/null | tr -d '\r'
  stop_wine
}

expect_lines() {  # file, then the exact lines expected (order kept)
  local file=$1; shift
  local expected actual
  expected=$(printf '%s\n' "$@")
  actual=$(tr -d '\r' <"$file" 2>/dev/null)
  [ "$actual" == "$expected" ] || { echo "expected:"; echo "$expected"; fail "$(basename "$file") differs"; }
}

expect_in() {  # text, then lines that must each appear in it
  local text=${1//$'\r'/}; shift
  for line in "$@"; do
    grep -qxF -- "$line" <<<"$text" || { echo "$text"; fail "missing: $line"; }
  done
}

case $step in
ordinals)
  out=$(host_only ordinals); echo "$out"
  expect_in "$out" "ordinals ok"
  ;;
version)
  out=$(host_only version); echo "$out"
  expect_in "$out" "fixed 3.0.2.0 3.0.0.0" "translation 0409 1200" \
    "FileDescription=WIN32 Mouse Dynamic Link Library" "FileVersion=3, 0, 2, 0" "ProductVersion=3, 0, 0, 0" \
    "InternalName=wheelhook32" "OriginalFilename=wheelhook32.dll" "CompanyName=" "ProductName="
  ;;
block)
  out=$(host_only block); echo "$out"
  expect_in "$out" "host sees slot7=0 before writing" "reader slot2=1 slot7=3 slot26=4660"
  ;;
wheel)
  # One notch down over a window with its own scroll bar, three lines a notch.
  play wheel
  expect_in "$(cat "$work/host.log")" "InstallHook(1) nonzero" "InstallHook(1) again 6" "InstallHook(0) 1"
  expect_lines "$work/target.log" "ready 0" "vscroll 1" "vscroll 1" "vscroll 1" "vscroll 8"
  ;;
wheel-off)
  # With the wheel switched off in the block the application gets the wheel message itself.
  play wheel-off
  expect_lines "$work/target.log" "ready 0" "wheel 0 -120"
  ;;
enter)
  # The middle button with function 13 presses Enter in the window under the pointer.
  play enter
  expect_lines "$work/target.log" "ready 0" "keydown 0d" "keyup 0d"
  ;;
horizontal-mode)
  # Function 62 tells the host of the mode; the wheel then scrolls sideways until the next
  # middle press, which tells the host the mode ended.
  play horizontal-mode
  expect_in "$(cat "$work/host.log")" "host WM_USER+1102 62 0" "host WM_USER+1103 0 0"
  expect_lines "$work/target.log" "ready 0" "hscroll 1" "hscroll 1" "hscroll 1" "hscroll 8"
  ;;
autoscroll)
  # Function 100 makes the window under the pointer the anchor; the host scrolls it.
  play autoscroll
  expect_in "$(cat "$work/host.log")" "host WM_USER+1102 100 0" "DoAutoDown 1" "host WM_USER+1103 0 0"
  expect_lines "$work/target.log" "ready 0" "vscroll 1" "vscroll 1" "vscroll 8"
  ;;
wheelwindow)
  out=$(host_only wheelwindow); echo "$out"
  expect_in "$out" "CreateWheelWindow none" "MouseZ class not registered"
  ;;
*)
  fail "unknown step $step"
  ;;
esac
echo "PASS: $step"
