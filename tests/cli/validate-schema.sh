#!/usr/bin/env bash
# Validates Project XML files against the published schema: SCHEMA FILE...
# Exits 77 (skipped) when the schema or xmllint is not there.
schema=$1
shift
if [ ! -f "$schema" ]; then
  echo "skipped: the published schema is not at $schema (the shared reference folder is absent)"
  exit 77
fi
if ! command -v xmllint >/dev/null; then
  echo "skipped: xmllint is not installed (Debian package libxml2-utils)"
  exit 77
fi
exec xmllint --noout --schema "$schema" "$@"
