#!/usr/bin/env bash
# Sets up a demo game to play at the local console:
#   scripts/make-demo.sh <game directory> <directory of the built programs>
# Writes a parameter file in local mode and a user-information file (each only
# when missing, so edits survive), then creates the galaxy with gameinit
# unless the directory already holds a game. Safe to run again.
set -euo pipefail

game_dir=${1:-demo}
bin_dir=${2:-build/bin}

if [ ! -x "$bin_dir/gameinit" ]; then
  echo "make-demo: $bin_dir/gameinit is not built (run make build)" >&2
  exit 1
fi
bin_dir=$(cd "$bin_dir" && pwd)
mkdir -p "$game_dir"
cd "$game_dir"

if [ ! -e KorvaPrm.Txt ]; then
  # In the game section a comment goes on a line of its own: digits or a
  # minus sign after a value would be read as part of the number.
  cat <<'EOF' | sed 's/$/\r/' > KorvaPrm.Txt
Korvane Demo BBS    ; 1: the BBS's name
LOCAL               ; 2: comm port: 1, 2 or LOCAL
userinfo.txt        ; 3: the user-information file the BBS writes for each call
kvrank.txt          ; 4: the standings bulletin
                    ; 5: spare
                    ; 6: spare
Inter               ; 7: comm routines: Inter, Fossil or Modem
NOFLO               ; 8: flow control: FLOW or NOFLO
:KORVA
; the galaxy: planets, empires and the side of the square map
Planets=50
Empires=10
MapSize=12
; planets an empire must hold to win
PlanForWin=30
MinPerDay=30
DefenseWinPct=50
DistanceMul=7
MinPlague=200
MaxPlague=1000
PlagueDamage=30
MinCure=100
MaxCure=200
DaysToPlague=10
DaysToDelete=15
SnoopInit=1
EOF
fi

if [ ! -e userinfo.txt ]; then
  # The caller's name, rate, a spare line and the seconds left today.
  printf 'Demo Player\r\n38400\r\n1\r\n3600\r\n' > userinfo.txt
fi

if [ ! -e KVCRED.TXT ] && [ -e "$bin_dir/KVCRED.TXT" ]; then
  # The credits newcomers see; the sysop may add his own line to this copy.
  cp "$bin_dir/KVCRED.TXT" KVCRED.TXT
fi

# The message editor's help text, and the help of the utility, colour and
# mail menus (each the program's built-in text, to edit at will).
for text in MsgHelp.Txt KVRULES.TXT KVCOLOR.TXT MailHelp.Txt; do
  if [ ! -e "$text" ] && [ -e "$bin_dir/$text" ]; then
    cp "$bin_dir/$text" "$text"
  fi
done

if [ -e korvae.dat ] && [ -e korvap.dat ]; then
  echo "make-demo: $(pwd) already holds a game; (cd $game_dir && $bin_dir/gameinit) starts it afresh"
else
  "$bin_dir/gameinit"
fi

if [ -x "$bin_dir/gameplay" ]; then
  echo "Play it: (cd $game_dir && $bin_dir/gameplay)"
fi
echo "The demo game is in $game_dir. Advance its day: (cd $game_dir && $bin_dir/dailyexec);"
echo "edit it as the sysop: (cd $game_dir && $bin_dir/sysedit)"
