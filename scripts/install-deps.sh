#!/usr/bin/env bash
# Installs the Debian packages of the groups named on the command line:
#
#   scripts/install-deps.sh [GROUP...]      default: every group
#
#   build     compiler, CMake, Ninja and the libraries the programs link, Qt's translation tools
#             (lupdate, lrelease) and Qt's own translations: enough to build and start the
#             window program and orvane-cli (scripts/run.sh)
#   test      GoogleTest, Python with openpyxl for the workbook checks, LibreOffice Calc (headless)
#             and Gnumeric (ssconvert) as readers of the workbooks, the locale sources of the decimal-comma locale
#             test fixture, Xvfb for screenshots, time for the benchmarks, poppler-utils (pdftotext,
#             pdftoppm) to read back the PDF of a verdict
#   fuzz      clang with its libFuzzer and sanitizer runtimes (scripts/fuzz.sh)
#   package   the tools that build and check the Debian package
#   lint      clang-format, cmake-format and clang-tidy (scripts/check-format.sh,
#             scripts/tidy-changed.sh)
#
# Packages already present are skipped; runs apt-get non-interactively, through sudo when not root.
set -euo pipefail

build=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-charts-dev qt6-svg-dev libqt6opengl6-dev
  qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-translations-l10n
  zlib1g-dev libisal-dev libssl-dev libcli11-dev nlohmann-json3-dev libeigen3-dev
)
test=(
  libgtest-dev libgmock-dev googletest
  python3 python3-openpyxl python3-pandas libreoffice-calc-nogui gnumeric r-cran-readxl
  locales xvfb xauth time poppler-utils
)
fuzz=(
  clang libclang-rt-dev
)
package=(
  dpkg-dev file desktop-file-utils appstream lintian
)
lint=(
  clang-format cmake-format clang-tidy
)

groups=("$@")
if [ ${#groups[@]} -eq 0 ]; then
  groups=(build test fuzz package lint)
fi
packages=()
for g in "${groups[@]}"; do
  case "$g" in
    build) packages+=("${build[@]}") ;;
    test) packages+=("${test[@]}") ;;
    fuzz) packages+=("${fuzz[@]}") ;;
    package) packages+=("${package[@]}") ;;
    lint) packages+=("${lint[@]}") ;;
    *)
      echo "install-deps.sh: unknown group \"$g\" (the groups are build, test, fuzz, package, lint)" >&2
      exit 2
      ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
