#!/bin/sh
# InvokeXbrlProcessor <processor folder> <instance> <result file>
exec "$(dirname "$0")/XbrlProcessor" "$1" "$2" "$3"
