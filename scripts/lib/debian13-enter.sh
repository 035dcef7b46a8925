#!/usr/bin/env bash
# Started by debian13_run in a private mount namespace: binds the system's folders, the X
# display's sockets and the given host folders into the root folder and runs the command there,
# in the same working folder when it is bound too.
#   debian13-enter.sh ROOT FOLDER ... -- COMMAND [ARGUMENT ...]
set -euo pipefail
root=$1
shift
folders=()
while [ "$1" != -- ]; do
    folders+=("$1")
    shift
done
shift

bind() {
    [ -d "$root$2" ] || mkdir -p "$root$2"
    mount "$1" "$2" "$root$2"
}
bind --rbind /proc
bind --rbind /sys
bind --rbind /dev
[ -d /tmp/.X11-unix ] && bind --bind /tmp/.X11-unix
for folder in "${folders[@]}"; do
    bind --bind "$folder"
done

here=/
for folder in "${folders[@]}"; do
    case $PWD/ in "$folder"/*) here=$PWD ;; esac
done
exec chroot "$root" env --chdir="$here" "$@"
