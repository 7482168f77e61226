#!/bin/sh
exec "$(dirname "$0")/XbrlProcessor" "$@"
