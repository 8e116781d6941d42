#!/usr/bin/env bash
# Builds the Debian package of a preset's build and checks it as an installation would meet it:
# the file name carries the project version; Depends names runtime libraries only; the desktop
# entry and the software-centre entry validate; lintian finds no error and no warning; the
# package's own dependencies can be installed from the archive; and the programs unpacked from it
# (dpkg -x into a scratch root) answer --version, start the window offscreen, open the user guide
# installed with them, hand `report` to the PDF program and convert the example reports.
#
#   scripts/check-package.sh [PRESET]      default: release (.ci/run uses ci)
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
preset="${1:-release}"

bash scripts/install-deps.sh build package
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" >/dev/null

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
cpack --preset "$preset" -B "$tmp/deb" >"$tmp/cpack.txt" 2>&1 || { cat "$tmp/cpack.txt" >&2; exit 1; }
debs=("$tmp"/deb/orvane_*_amd64.deb)
[ -f "${debs[0]}" ] || { echo "no orvane_<version>_amd64.deb was made" >&2; exit 1; }
deb="${debs[0]}"
name="$(basename "$deb")"
echo "== $name"

failed=0
fail() {
  echo "FAIL $*" >&2
  failed=1
}
ok() { echo "ok   $*"; }

dpkg -x "$deb" "$tmp/root"
bin="$tmp/root/usr/bin"
share="$tmp/root/usr/share"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

# The first line names the version; the second the deflate the build has.
version_line="$("$bin/orvane-cli" --version | head -n 1)" || fail "orvane-cli --version failed"
version="${version_line#orvane-cli }"
[ "$name" = "orvane_${version}_amd64.deb" ] && ok "file name $name, orvane-cli --version: $version_line" ||
  fail "file name $name does not carry the version of \"$version_line\""
[ "$("$bin/orvane" --version)" = "orvane $version" ] && ok "orvane --version without a display" ||
  fail "orvane --version without a display"
"$bin/orvane" --help | grep -q '^Usage: orvane' && ok "orvane --help without a display" ||
  fail "orvane --help without a display"

depends="$(dpkg-deb -f "$deb" Depends)"
echo "     Depends: $depends"
grep -q -- '-dev\b' <<<"$depends" && fail "Depends names a development package"
for lib in libqt6widgets6 libqt6charts6 libstdc++6; do
  grep -q "\b$lib\b" <<<"$depends" || fail "Depends lacks $lib"
done
if apt-get install --simulate --no-install-recommends "$deb" >"$tmp/apt.txt" 2>&1; then
  ok "apt-get can install the package and its Depends"
else
  fail "apt-get cannot install the package:"
  cat "$tmp/apt.txt" >&2
fi

# Debian's own checks, the pedantic ones and the informational ones shown; errors and warnings
# fail.
lintian -EvIL +pedantic --no-tag-display-limit "$deb" >"$tmp/lintian.txt" 2>&1 || true
if grep -qE '^[EW]: ' "$tmp/lintian.txt"; then
  fail "lintian:"
  grep -E '^[EW]: ' "$tmp/lintian.txt" >&2
else
  ok "lintian: no errors or warnings ($(grep -cE '^[IPX]: ' "$tmp/lintian.txt") notes)"
fi

for f in doc/orvane/copyright doc/orvane/changelog.gz doc/orvane/workflow.md \
  applications/orvane.desktop icons/hicolor/scalable/apps/orvane.svg \
  metainfo/org.orvane.orvane.metainfo.xml man/man1/orvane.1.gz man/man1/orvane-cli.1.gz \
  bash-completion/completions/orvane-cli orvane/translations/orvane_de.qm; do
  [ -s "$share/$f" ] || fail "the package lacks /usr/share/$f"
done
desktop-file-validate "$share/applications/orvane.desktop" && ok "desktop entry valid" ||
  fail "desktop-file-validate"
appstreamcli validate --no-net --strict "$share/metainfo/org.orvane.orvane.metainfo.xml" >"$tmp/as.txt" 2>&1 &&
  ok "software-centre entry valid" || { fail "appstreamcli validate:"; cat "$tmp/as.txt" >&2; }
release="$(grep -o '<release version="[^"]*"' "$share/metainfo/org.orvane.orvane.metainfo.xml" | head -n 1)"
[ "$release" = "<release version=\"$version\"" ] && ok "newest release in the software-centre entry is $version" ||
  fail "the newest release of the software-centre entry ($release) is not $version (packaging/orvane.metainfo.xml.in)"
for page in orvane orvane-cli; do
  zcat "$share/man/man1/$page.1.gz" | grep -q "^\.TH .* \"$page $version\"" ||
    fail "manual page $page.1 does not name $page $version"
done
bash -c "source '$share/bash-completion/completions/orvane-cli' && complete -p orvane-cli" >/dev/null &&
  ok "bash completion registers orvane-cli" || fail "bash completion does not register orvane-cli"

# The window starts on the offscreen platform and keeps running until stopped.
set +e
QT_QPA_PLATFORM=offscreen timeout 5 "$bin/orvane" >"$tmp/window.txt" 2>&1
rc=$?
set -e
[ $rc -eq 124 ] && ok "the window program runs (offscreen)" ||
  { fail "the window program ended with exit code $rc:"; cat "$tmp/window.txt" >&2; }

# The user guide opens from the unpacked tree, found relative to the program, with its pictures.
set +e
QT_QPA_PLATFORM=offscreen timeout 5 "$bin/orvane" --guide >"$tmp/guide.txt" 2>&1
rc=$?
set -e
if [ $rc -eq 124 ] && grep -qx "User guide: $tmp/root/usr/share/doc/orvane/workflow.md" "$tmp/guide.txt"; then
  ok "the unpacked window program opens its user guide"
else
  fail "orvane --guide ended with exit code $rc:"
  cat "$tmp/guide.txt" >&2
fi

# orvane-cli starts without Qt and hands `report` to the program installed to draw the PDF: a
# network file that is not one is then that program's error, not a program left unfound.
if objdump -p "$bin/orvane-cli" | grep -q 'NEEDED.*libQt'; then
  fail "orvane-cli needs Qt's libraries"
else
  ok "orvane-cli needs none of Qt's libraries"
fi
set +e
echo 0 >"$tmp/none.nn"
"$bin/orvane-cli" report examples/Test-report-0107240915.txt --network "$tmp/none.nn" -o "$tmp/none.pdf" \
  >"$tmp/report.txt" 2>&1
rc=$?
set -e
if [ $rc -eq 1 ] && grep -q 'none.nn' "$tmp/report.txt" && ! grep -q 'cannot start' "$tmp/report.txt"; then
  ok "orvane-cli report reaches the installed PDF program"
else
  fail "orvane-cli report ended with exit code $rc:"
  cat "$tmp/report.txt" >&2
fi

if "$bin/orvane-cli" convert examples "$tmp/out" >"$tmp/convert.txt" 2>&1; then
  reports=$(find examples -maxdepth 1 -name '*.txt' | wc -l)
  books=$(find "$tmp/out" -name '*.txt.report.xlsx' | wc -l)
  [ "$books" -eq "$reports" ] && ok "converted the $reports example reports" ||
    fail "convert made $books result workbooks for $reports reports"
else
  fail "orvane-cli convert examples:"
  cat "$tmp/convert.txt" >&2
fi

[ $failed -eq 0 ] && echo "package check passed" || echo "package check FAILED" >&2
exit $failed
