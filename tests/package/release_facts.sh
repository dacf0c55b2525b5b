#!/usr/bin/env bash
# The maker's release facts on their way into the help and this platform's
# package (the Debian package's control file and changelog, or the Windows
# zip's README.txt): a release with unset facts is refused by the help's build
# and by the package's, each naming the facts file and every unset fact (and
# none that is set), and leaves nothing built; a mistake in the facts file
# stops even a draft; with every fact set, each value reaches the documents as
# written and no draft mark is left; a draft says so, naming the facts, and
# shows the draft marks.
# Usage: release_facts.sh deb|zip STAGE_DIR VERSION [PROGRAM_DEBUG_FILE]
set -u
kind=$1 version=$3
stage=$(cd "$2" && pwd)
debug_file=${4:-}
root=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d /tmp/ht40q-release-facts-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
failed=0
problem() { echo "FAIL: $*" >&2; failed=1; }
facts=(firmware-source support-contact dongle-recovery headset-recovery maintainer)
help_facts=(firmware-source support-contact dongle-recovery headset-recovery)
mark='[to be filled in by Corvane:'

# Made-up values, with the characters a careless substitution mangles (& / ? ;).
cat >"$scratch/complete.conf" <<'FACTS'
# made up for the test
firmware-source = https://firmware.test-maker.example/ht40q?os=all&kind=burner
support-contact = help@test-maker.example
dongle-recovery = Unplug the dongle, hold its button & plug it in again.
headset-recovery = Hold the headset's power key for 10 s; it restarts ready for an update.
maintainer = Test Maker Packaging <packages@test-maker.example>
FACTS
grep -v -e '^support-contact' -e '^maintainer' "$scratch/complete.conf" >"$scratch/partial.conf"
sed 's/^firmware-source/firmware-sorce/' "$scratch/complete.conf" >"$scratch/misspelt.conf"
declare -A value=()
while IFS= read -r line; do
  [[ "$line" =~ ^([a-z-]+)\ =\ (.*)$ ]] && value[${BASH_REMATCH[1]}]=${BASH_REMATCH[2]}
done <"$scratch/complete.conf"

# Text with every white space left out, so that a value wrapped across lines
# still reads as one, and typographic apostrophes as typed ones.
squeeze() { tr -d '[:space:]' | sed "s/’/'/g"; }
contains() { grep -qF -- "$(squeeze <<<"$2")" <<<"$1"; }
# How many different draft marks a squeezed text shows.
distinct_marks() { grep -oE '\[tobefilledinbyCorvane:[^]]*\]' | sort -u | wc -l; }

# Builds the help and the package with the options given into OUT; their error
# streams go to OUT/help.err and OUT/package.err, and each outcome to OUT/status.
build_both() {
  local out=$1
  shift
  mkdir -p "$out/package"
  bash "$root/help/build.sh" "$@" "$version" "$out/Help.pdf" >/dev/null 2>"$out/help.err"
  echo "help $?" >"$out/status"
  if [ "$kind" = deb ]; then
    bash "$root/packaging/linux/make-deb.sh" "$@" "$stage" "$out/package" "$version" >/dev/null 2>"$out/package.err"
  else
    bash "$root/packaging/windows/make-zip.sh" "$@" "$stage" "$out/package" "$version" "$debug_file" >/dev/null \
      2>"$out/package.err"
  fi
  echo "package $?" >>"$out/status"
}

# The package's documents that carry facts, as text: the control file and
# changelog, or the readme.
package_text() {
  local out=$1 deb zip
  if [ "$kind" = deb ]; then
    deb=$(ls "$out"/package/*.deb) || return 1
    dpkg-deb -f "$deb" Maintainer
    dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/ht40q-updater/changelog.gz | zcat
  else
    zip=$(ls "$out"/package/HT40QUpdater-*-windows.zip) || return 1
    unzip -p "$zip" "*/README.txt" | tr -d '\r'
  fi
}

# facts file | options | outcome (refused or mistake, with the facts it names; built; draft)
number=0
while IFS='|' read -r facts_file options outcome named; do
  number=$((number + 1))
  label="$(basename "$facts_file") ${options:-release}"
  out="$scratch/case-$number"
  read -ra option_words <<<"$options"
  build_both "$out" --facts="$facts_file" "${option_words[@]}"
  errors=$(cat "$out/help.err" "$out/package.err")
  case $outcome in
    refused | mistake)
      ! grep -q ' 0$' "$out/status" || problem "$label: not refused: $(tr '\n' ' ' <"$out/status")"
      [ ! -e "$out/Help.pdf" ] && [ -z "$(ls "$out/package")" ] || problem "$label: something was built all the same"
      for builder in help package; do
        grep -qF "$facts_file" "$out/$builder.err" || problem "$label: the $builder build does not name the facts file"
        for fact in $named; do
          grep -qw -- "$fact" "$out/$builder.err" || problem "$label: the $builder build does not name $fact"
        done
      done
      if [ "$outcome" = refused ]; then
        for fact in "${facts[@]}"; do
          [[ " $named " == *" $fact "* ]] || ! grep -qw -- "$fact" <<<"$errors" || problem "$label: the set fact $fact is named"
        done
      fi
      ;;
    built | draft)
      [ "$(grep -c ' 0$' "$out/status")" -eq 2 ] || { problem "$label: not built:"$'\n'"$errors"; continue; }
      help=$(pdftotext "$out/Help.pdf" - | squeeze)
      documents=$(package_text "$out") || { problem "$label: the package's documents could not be read"; continue; }
      squeezed=$(squeeze <<<"$documents")
      ;;&
    built)
      ! grep -q 'DRAFT' <<<"$errors" || problem "$label: a release calls itself a draft"
      for fact in "${help_facts[@]}"; do
        contains "$help" "${value[$fact]}" || problem "$label: the help does not show $fact: ${value[$fact]}"
      done
      ! contains "$help$squeezed" "$mark" || problem "$label: a draft mark is left in a document"
      if [ "$kind" = deb ]; then
        [ "$(head -n 1 <<<"$documents")" = "${value[maintainer]}" ] ||
          problem "$label: the package's Maintainer is $(head -n 1 <<<"$documents")"
        grep -qF -- " -- ${value[maintainer]}  " <<<"$documents" ||
          problem "$label: the changelog is not signed by ${value[maintainer]}:"$'\n'"$documents"
      else
        for fact in firmware-source support-contact; do
          contains "$squeezed" "${value[$fact]}" || problem "$label: README.txt does not show $fact: ${value[$fact]}"
        done
      fi
      ;;
    draft)
      grep -q 'DRAFT RELEASE' "$out/help.err" && grep -q 'DRAFT RELEASE' "$out/package.err" ||
        problem "$label: the builds do not say that they are drafts"
      for fact in "${facts[@]}"; do
        grep -qw -- "$fact" "$out/package.err" || problem "$label: the draft warning does not name $fact"
      done
      [ "$(distinct_marks <<<"$help")" -eq ${#help_facts[@]} ] ||
        problem "$label: the help does not show a draft mark for each of ${help_facts[*]}"
      if [ "$kind" = deb ]; then
        [[ "$(head -n 1 <<<"$documents")" == "\"$mark"* ]] || problem "$label: the Maintainer holds no draft mark"
      else
        [ "$(distinct_marks <<<"$squeezed")" -eq 2 ] ||
          problem "$label: README.txt does not show the draft marks of firmware-source and support-contact"
      fi
      ;;
  esac
  echo "$label: $outcome checked"
done <<CASES
$root/packaging/release-facts.conf||refused|${facts[*]}
$scratch/partial.conf||refused|support-contact maintainer
$scratch/misspelt.conf|--draft|mistake|firmware-sorce
$scratch/complete.conf||built|
$root/packaging/release-facts.conf|--draft|draft|
CASES
[ "$failed" -eq 0 ] && echo "release facts ($kind): passed"
exit "$failed"
