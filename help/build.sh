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
# Values given on the command line skip the escaping of the characters that the
# PDF converter reads as markup, which an attribute line in the document gets.
for fact in "${release_fact_names[@]}"; do
  value=${release_fact[$fact]//"&"/"&amp;"}
  value=${value//"<"/"&lt;"}
  attributes+=(-a "$fact=${value//">"/"&gt;"}")
done
"${ASCIIDOCTOR_PDF:-asciidoctor-pdf}" --failure-level WARN -a reproducible -a "revnumber=$version" "${attributes[@]}" \
  -o "$output" "$here/help.adoc"
