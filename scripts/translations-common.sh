# The window's translations, one per language (a new language: add its file here and in
# translations/CMakeLists.txt).
TS_FILES=(translations/orvane_de.ts)

# Shared by update-translations.sh and check-translations.sh (sourced): the lupdate program and
# the one way both run it, so that the check sees exactly what an update would write.
lupdate_program() {
  local candidate
  for candidate in "${LUPDATE:-}" /usr/lib/qt6/bin/lupdate "$(command -v lupdate6 || true)"; do
    if [ -n "$candidate" ] && [ -x "$candidate" ]; then
      echo "$candidate"
      return 0
    fi
  done
  echo "lupdate of Qt 6 not found (Debian package qt6-l10n-tools; or set LUPDATE)" >&2
  return 1
}

# run_lupdate TS_FILE: the window's texts (src/ui and the window program) into TS_FILE. No
# source lines are recorded, so that moving code does not change the file, and texts gone from
# the sources are dropped.
run_lupdate() {
  "$(lupdate_program)" -silent -locations none -no-obsolete -no-ui-lines -extensions cpp,h \
    -I src src/ui apps/gui -ts "$1"
}
