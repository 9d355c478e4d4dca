#!/bin/sh
# Fails unless the module's dynamic symbol table defines exactly the three entry points.
set -eu
found=$(nm -D --defined-only "$1" | awk '{print $NF}' | sort | tr '\n' ' ')
expected="AEMultifilterEntry AEmain main "
if [ "$found" != "$expected" ]; then
  echo "exports of $1: '$found', expected '$expected'" >&2
  exit 1
fi
