#!/usr/bin/env bash
# The maker's release facts (release-facts.conf beside this file) for the
# scripts that write them into the help and the packages. Sourced, it takes
# these options off the front of the sourcing script's arguments:
#   --facts=FILE  the facts file, in place of release-facts.conf
#   --draft       a draft build: an unset fact is warned about and shows as a
#                 draft mark, "[to be filled in by Corvane: ...]"; without it
#                 an unset fact stops the script, named with the file.
# It sets release_fact[NAME] to each fact's value (or draft mark) and
# release_fact_names to the facts' names; release_facts_fill copies its input
# with every @NAME@ replaced by that fact. Run alone (bash release-facts.sh
# [--facts=FILE] [--draft]) it only checks the file, as the configure step does.
set -euo pipefail

release_facts_file="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/release-facts.conf"
release_facts_draft=0
while [ $# -gt 0 ]; do
  case "$1" in
    --facts=*) release_facts_file=${1#--facts=} ;;
    --draft) release_facts_draft=1 ;;
    *) break ;;
  esac
  shift
done
if [ "${BASH_SOURCE[0]}" = "$0" ] && [ $# -gt 0 ]; then
  echo "usage: $0 [--facts=FILE] [--draft]" >&2
  exit 2
fi

# Each fact the documents name: where it shows, and what its draft mark says is missing.
release_fact_names=()
declare -A release_fact=() release_fact_place=() release_fact_missing=()
while IFS='|' read -r release_fact_name place missing; do
  release_fact_names+=("$release_fact_name")
  release_fact_place[$release_fact_name]=$place
  release_fact_missing[$release_fact_name]=$missing
done <<'FACTS'
firmware-source|Help/Help.pdf and the Windows zip's README.txt|the web page where the firmware files and the burner are published
support-contact|Help/Help.pdf and the Windows zip's README.txt|the support address or web page
dongle-recovery|Help/Help.pdf|how the dongle is brought back when it no longer shows up after a failed update
headset-recovery|Help/Help.pdf|how the headset is brought back when it no longer shows up after a failed update
maintainer|the Debian package's control file and changelog|the package maintainer's name and e-mail address
FACTS

# Reads the facts file into release_fact; says what is wrong with it, and
# which facts are unset, on the error stream. Mistakes in the file stop even a
# draft; unset facts stop all but a draft.
release_facts_read() {
  local file=$release_facts_file line number=0 name value mark
  local fact_line='^[[:space:]]*([a-z-]+)[[:space:]]*=[[:space:]]*(.*[^[:space:]])?[[:space:]]*$'
  local contact='^[^<>@]+ <[^<>@[:space:]]+@[^<>@[:space:]]+>$'
  local -a mistakes=() unset_facts=()
  [ -f "$file" ] || { echo "release facts: there is no facts file $file" >&2; return 1; }
  while IFS= read -r line || [ -n "$line" ]; do
    number=$((number + 1))
    [[ "$line" =~ ^[[:space:]]*(#|$) ]] && continue
    if [[ ! "$line" =~ $fact_line ]]; then
      mistakes+=("line $number is not \"name = value\": $line")
      continue
    fi
    name=${BASH_REMATCH[1]} value=${BASH_REMATCH[2]}
    if [ -z "${release_fact_place[$name]+known}" ]; then
      mistakes+=("line $number names no release fact: $name (the facts are ${release_fact_names[*]})")
    else
      release_fact[$name]=$value
    fi
  done <"$file"
  # A control file's Maintainer is read by dpkg and lintian as an address.
  value=${release_fact[maintainer]:-}
  if [ -n "$value" ] && [[ ! "$value" =~ $contact ]]; then
    mistakes+=("maintainer is not \"Name <e-mail address>\": $value")
  fi
  if [ ${#mistakes[@]} -gt 0 ]; then
    printf 'release facts: %s has mistakes:\n' "$file" >&2
    printf '  %s\n' "${mistakes[@]}" >&2
    return 1
  fi

  for name in "${release_fact_names[@]}"; do
    [ -n "${release_fact[$name]:-}" ] || unset_facts+=("$name")
  done
  [ ${#unset_facts[@]} -gt 0 ] || return 0
  if [ "$release_facts_draft" -eq 0 ]; then
    printf 'release facts: a release needs every fact, and these are unset in %s:\n' "$file" >&2
    for name in "${unset_facts[@]}"; do
      printf '  %s (%s; shows in %s)\n' "$name" "${release_fact_missing[$name]}" "${release_fact_place[$name]}" >&2
    done
    printf 'Fill them in there, or build a draft (scripts/package.sh --draft, or CMake -DUPDATER_DRAFT_RELEASE=ON).\n' >&2
    return 1
  fi
  printf '*** DRAFT RELEASE, NOT FOR OWNERS: these facts are unset in %s, and draft marks\n' "$file" >&2
  printf '*** "[to be filled in by Corvane: ...]" stand in their place:\n' >&2
  for name in "${unset_facts[@]}"; do
    printf '***   %s, in %s\n' "$name" "${release_fact_place[$name]}" >&2
    mark="[to be filled in by Corvane: ${release_fact_missing[$name]}]"
    # A draft's Maintainer stays an address that dpkg and lintian read, the mark its quoted name.
    [ "$name" != maintainer ] || mark="\"$mark\" <to-be-filled-in@corvane.invalid>"
    release_fact[$name]=$mark
  done
}

# Copies standard input to standard output with every @NAME@ replaced by the fact NAME.
release_facts_fill() {
  local text name
  # The x keeps the input's trailing line ends from the command substitution.
  text=$(
    cat
    echo x
  )
  text=${text%x}
  for name in "${release_fact_names[@]}"; do
    text=${text//"@$name@"/"${release_fact[$name]}"}
  done
  printf '%s' "$text"
}

release_facts_read || exit 1
