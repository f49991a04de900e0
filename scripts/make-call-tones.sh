#!/bin/bash
# Writes the call window's signal tones into resources/sounds/ as mono 44.1 kHz MP3 files, from
# sine expressions only (ffmpeg's aevalsrc, encoded with LAME), so every tone is our own.
# Run again after changing a tone; the files are kept in the tree.
set -euo pipefail
out="$(cd "$(dirname "$0")/.." && pwd)/resources/sounds"
mkdir -p "$out"

# tone NAME SECONDS EXPRESSION: one tone file, the expression in t (seconds) at 44.1 kHz.
tone() {
    ffmpeg -hide_banner -loglevel error -y -f lavfi \
        -i "aevalsrc='$3':s=44100:d=$2" -ac 1 -codec:a libmp3lame -b:a 64k \
        -map_metadata -1 -fflags +bitexact -flags:a +bitexact "$out/$1.mp3"
}
# A gate of ON seconds in every PERIOD seconds, with 10 ms ramps so the edges do not click.
gate() { echo "min(1,min(mod(t,$2)/0.01,max(0,($1-mod(t,$2))/0.01)))"; }

# Looping tones (the player repeats the file).
tone ringtone 3 "0.35*$(gate 1.2 3)*(sin(2*PI*440*t)+sin(2*PI*554*t))*0.5*(0.6+0.4*sin(2*PI*16*t))"
tone calling 4 "0.3*$(gate 1.0 4)*(sin(2*PI*425*t))"
tone voip_connecting 1.5 "0.25*$(gate 0.12 0.5)*sin(2*PI*660*t)"
tone reconnecting 2 "0.3*$(gate 0.25 1)*sin(2*PI*(520+140*gte(mod(t,1),0.12))*t)"
tone waiting 4 "0.3*(gte(mod(t,4),0)*lt(mod(t,4),0.2)+gte(mod(t,4),0.4)*lt(mod(t,4),0.6))*sin(2*PI*440*t)"
# One-shot tones.
tone busy 2.2 "0.3*$(gate 0.35 0.7)*sin(2*PI*480*t)"
tone declined 1.2 "0.3*$(gate 0.25 0.4)*sin(2*PI*(620-200*gte(t,0.4)-100*gte(t,0.8))*t)"
tone ended 0.9 "0.3*$(gate 0.2 0.3)*sin(2*PI*(740-180*gte(t,0.3)-180*gte(t,0.6))*t)"
tone connected 0.6 "0.3*$(gate 0.14 0.2)*sin(2*PI*(520+260*gte(t,0.2)+260*gte(t,0.4))*t)"
# The chime of an in-app message notification.
tone incoming_message_sound 0.5 "0.3*exp(-6*t)*(sin(2*PI*880*t)+0.5*sin(2*PI*1320*t))"
