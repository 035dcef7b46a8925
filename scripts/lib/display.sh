# Virtual X displays (Xvfb): each one started here is stopped by its own process id when the
# calling shell exits.
jumbla_xvfb_pids=()

stop_displays() {
    local pid
    for pid in "${jumbla_xvfb_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${jumbla_xvfb_pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
}

# Starts a display of its own and sets started_display to its name (":N").
start_display() {
    local fifo number
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    jumbla_xvfb_pids+=("$!")
    trap stop_displays EXIT
    read -r number <"$fifo"
    rm -f "$fifo"
    started_display=":$number"
}

# Gives the caller an X display: the one in DISPLAY, or one started here.
ensure_display() {
    [ -n "${DISPLAY:-}" ] && return 0
    start_display
    export DISPLAY=$started_display
}
