#!/usr/bin/env bash
# The project's files speak for themselves: no comment, test or script
# refers to numbered sections of documents that readers of the code do not
# have (the word Part or Parts followed by a dotted section number). Fails
# with every line that does. The examples here are in words, since this file
# is checked too.
#
#   wording.sh SOURCE_DIR
set -euo pipefail
cd "$1"
pattern='\bParts? +[0-9]+\.[0-9]+'
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files)
else
  mapfile -t files < <(find . -path ./.git -prune -o -path './build*' -prune -o -type f -print)
fi
if grep -nIE "$pattern" -- "${files[@]}"; then
  echo "These lines refer to numbered sections the reader does not have; say what the code does instead." >&2
  exit 1
fi
