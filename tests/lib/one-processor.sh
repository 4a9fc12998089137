#!/usr/bin/env bash
# Runs a program on the first processor this process may use, as under
# `taskset -c N`: the pump then reads, converts and writes on one thread.
set -euo pipefail
allowed=$(taskset -pc $$)
allowed=${allowed##*: }
exec taskset -c "${allowed%%[-,]*}" "$@"
