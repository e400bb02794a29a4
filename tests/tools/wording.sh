#!/usr/bin/env bash
# The project's files speak for themselves: no comment, test, script or file
# name refers to numbered sections of outside documents (the word "Part" or
# "Parts" with a section number such as 1.2), which readers of the code do
# not have. Fails with every line that does.
#
#   wording.sh SOURCE_DIR
set -euo pipefail
cd "$1"
pattern='\bParts? +[0-9]+\.[0-9]+'
found=0
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files)
else
  mapfile -t files < <(find . -path ./.git -prune -o -path './build*' -prune -o -type f -print)
fi
if grep -nIE "$pattern" -- "${files[@]}"; then
  found=1
fi
if printf '%s\n' "${files[@]}" | grep -iE '(^|/)(spec|piece)[-_ .0-9]'; then
  found=1
fi
if [ $found -ne 0 ]; then
  echo "These lines or file names refer to numbered outside sections; say what the code does instead." >&2
  exit 1
fi
