#!/bin/sh
# korvane-door GAME_DIR DOOR32.SYS [connection option]
# Run by the BBS for each call: turns its DOOR32.SYS drop file into the game's
# user-information file door.inf (the caller's handle from line 7, his rate
# from line 3, an unused line, and his time left from line 9, in seconds),
# then runs dailyexec and, when it ends normally, gameplay in the game
# directory, both with the parameter file and the connection option given.
if [ $# -lt 2 ]; then
  echo "usage: korvane-door GAME_DIR DOOR32.SYS [--socket-fd N | --connect ADDRESS]" >&2
  exit 1
fi
door32=$2
case $door32 in
  /*) ;;
  *) door32=$(pwd)/$door32 ;;  # named from where the BBS started us
esac
cd "$1" || exit 1
shift 2
if [ ! -r "$door32" ]; then
  echo "korvane-door: cannot read $door32" >&2
  exit 1
fi
line() { sed -n "$1p" "$door32" | tr -d '\r'; }
# The minutes left are taken as decimal digits only, never as a shell
# expression, and without a leading zero that would make them octal.
minutes=$(line 9 | tr -d ' \t')
case $minutes in
  '' | *[!0-9]*)
    echo "korvane-door: line 9 of $door32 is not a number of minutes: $minutes" >&2
    exit 1
    ;;
esac
minutes=$(printf '%s' "$minutes" | sed 's/^0*//')
# More than the game takes in any case (it cuts the time at nine hours).
[ ${#minutes} -gt 6 ] && minutes=999999
printf '%s\r\n%s\r\n\r\n%s\r\n' "$(line 7)" "$(line 3)" "$(( ${minutes:-0} * 60 ))" > door.inf
./dailyexec KorvaPrm.Txt "$@" && exec ./gameplay KorvaPrm.Txt "$@"
