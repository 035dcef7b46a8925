# Gives the caller an X display: the one in DISPLAY, or a virtual one (Xvfb) started here and
# stopped by its own process id when the calling shell exits.
ensure_display() {
    [ -n "${DISPLAY:-}" ] && return 0
    local fifo
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    JUMBLA_XVFB_PID=$!
    local number
    read -r number <"$fifo"
    rm -f "$fifo"
    export DISPLAY=":$number"
    trap 'kill "$JUMBLA_XVFB_PID" 2>/dev/null; wait "$JUMBLA_XVFB_PID" 2>/dev/null || true' EXIT
}
