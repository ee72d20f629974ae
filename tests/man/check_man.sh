#!/bin/sh
# Each manual page formats without a warning and renders with man -l.
set -eu
status=0
for page in "$@"; do
  warnings=$(LC_ALL=C.UTF-8 groff -man -ww -z "$page" 2>&1)
  if [ -n "$warnings" ]; then
    echo "$page: groff warns:"; echo "$warnings"; status=1
  fi
  if ! MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q "^NAME"; then
    echo "$page: man -l shows no NAME section"; status=1
  fi
  for section in SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" ENVIRONMENT FILES; do
    MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q "^$section" || { echo "$page: no $section section"; status=1; }
  done
done
exit $status
