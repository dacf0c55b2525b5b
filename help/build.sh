#!/usr/bin/env bash
# Builds the owner's help (help.adoc) into a PDF with the program's version and
# the maker's release facts (packaging/release-facts.sh takes its options).
# "reproducible" leaves the dates out, so that one commit always gives the same
# document. ASCIIDOCTOR_PDF names the converter when it is not on the PATH.
# Usage: build.sh [--facts=FILE] [--draft] VERSION OUTPUT_PDF
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../packaging/release-facts.sh"
version=$1 output=$2
attributes=()
for fact in "${release_fact_names[@]}"; do
  attributes+=(-a "$fact=${release_fact[$fact]}")
done
"${ASCIIDOCTOR_PDF:-asciidoctor-pdf}" --failure-level WARN -a reproducible -a "revnumber=$version" "${attributes[@]}" \
  -o "$output" "$here/help.adoc"
