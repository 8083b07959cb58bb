#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need, when any is missing.
# Sourced by ./run and ./test.
qzrm_packages=(
  cmake ninja-build g++ ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-webengine-dev libgl-dev
  libshp-dev sqlite3 poppler-utils xvfb xauth
  # the presentation program: slide shows, printing slides, and the tests' conversion to PDF
  libreoffice-impress
  # the font the shipped slides are set in
  fonts-dejavu-core
  mdbtools-dev  # libmdb: reads version 2 data (the older engine's files) for the import
  libsqlite3-dev  # SQLite's own interface: the length limit for old data files that are read, not trusted
  # wheelhook32.dll: the cross compiler and binutils for 64-bit Windows
  g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64
  # the DLL's smoke tests run under Wine (64-bit)
  wine wine64
  libreoffice-writer  # opens the shipped documents (RTF) of the Reports folder; the catalogue test converts them
)
qzrm_missing=()
for p in "${qzrm_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || qzrm_missing+=("$p")
done
if [ ${#qzrm_missing[@]} -gt 0 ]; then
  echo "Installing: ${qzrm_missing[*]}"
  qzrm_sudo=""
  [ "$(id -u)" -eq 0 ] || qzrm_sudo="sudo"
  $qzrm_sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $qzrm_sudo apt-get install -y -qq --no-install-recommends "${qzrm_missing[@]}"
fi

# qzrm_configure [folder [cmake options...]]: configures the build folder (build/ unless named) with
# Ninja, and ccache when there is one.
qzrm_configure() {
  local folder=${1:-build}
  local launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "${@:2}" >/dev/null
}
