# Debian 13's Wine, a newer generation than Debian 12's, for a second run of the tests with the
# same Windows binaries. It runs from a Debian 13 root folder made with mmdebstrap from Debian's
# own packages, holding only what running the programs needs. The folder is kept between runs at
# a fixed place outside the clone and made again when its package list changes.
JUMBLA_DEBIAN13_ROOT=${JUMBLA_DEBIAN13_ROOT:-/var/cache/jumbla/debian13}
debian13_lib=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# Wine; the X extensions' libraries its display driver loads when they are there (cursors,
# input, monitors and modes, as Debian 12's Wine has them here through its recommends); its
# package's fonts (MS Sans Serif, Tahoma, Marlett) and the metric twins of Arial and friends; and
# useradd for the unprivileged user the tests run as. The X display is the host's.
debian13_packages=(wine wine64 libxcomposite1 libxcursor1 libxi6 libxinerama1 libxrandr2
                   libxxf86vm1 fonts-wine fonts-liberation fonts-liberation2 passwd)

# Makes the root folder, unless it is there already with this package list. Needs root, as
# running there does (chroot, and mounts in a namespace of its own).
debian13_ensure_root() {
    local root=$JUMBLA_DEBIAN13_ROOT
    local stamp lock
    if [ "$(id -u)" -ne 0 ]; then
        echo "Debian 13's Wine runs in a root folder of its own: run this as root." >&2
        return 1
    fi
    stamp=$(printf '%s\n' trixie "${debian13_packages[@]}" | sha1sum | cut -c1-12)
    mkdir -p "$(dirname "$root")"
    exec {lock}>"$root.lock"
    flock "$lock"
    if [ "$(cat "$root/.jumbla-packages" 2>/dev/null)" != "$stamp" ]; then
        "$debian13_lib/../install-deps.sh" mmdebstrap
        echo "Making Debian 13's root folder in $root ..."
        rm -rf "$root.new"
        mmdebstrap --quiet --variant=apt \
            --include="$(IFS=,; echo "${debian13_packages[*]}")" trixie "$root.new"
        echo "$stamp" >"$root.new/.jumbla-packages"
        # Programs run there in mount namespaces of their own (see debian13-enter.sh), so no bind
        # mount of theirs is seen here and the old folder goes without touching what they bound.
        rm -rf "$root"
        mv "$root.new" "$root"
    fi
    exec {lock}>&-
}

# Runs a command inside the root folder with the given host folders bound at the same paths, in
# a mount namespace of its own: the binds end with its last process, whatever way it ends.
#   debian13_run FOLDER ... -- COMMAND [ARGUMENT ...]
debian13_run() {
    unshare --mount --propagation private -- \
        bash "$debian13_lib/debian13-enter.sh" "$JUMBLA_DEBIAN13_ROOT" "$@"
}

# The Wine there, as it names itself.
debian13_wine_version() {
    debian13_run -- wine --version 2>/dev/null
}

# Gives the root folder a user of that name with the same user and group numbers as here, so
# that the files it owns in the bound folders are its own there too.
debian13_ensure_user() {
    local user=$1 root=$JUMBLA_DEBIAN13_ROOT uid gid lock
    uid=$(id -u "$user")
    gid=$(id -g "$user")
    exec {lock}>"$root.lock"
    flock "$lock"
    if [ "$(chroot "$root" id -u "$user" 2>/dev/null)" != "$uid" ] ||
        [ "$(chroot "$root" id -g "$user" 2>/dev/null)" != "$gid" ]; then
        chroot "$root" userdel "$user" >/dev/null 2>&1 || true
        chroot "$root" groupdel "$user" >/dev/null 2>&1 || true
        chroot "$root" groupadd --system --gid "$gid" "$user"
        chroot "$root" useradd --system --no-create-home --shell /usr/sbin/nologin \
            --uid "$uid" --gid "$gid" "$user"
    fi
    exec {lock}>&-
}
