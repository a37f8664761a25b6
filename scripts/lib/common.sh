# Shared by the scripts: where the checkout is, which packages it needs, how it is built, and how a command is ended.

checkout=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

missing_packages() {
    local package
    for package in $(sed 's/#.*//' "$checkout/scripts/lib/packages.txt"); do
        [[ $(dpkg-query --show --showformat='${db:Status-Status}' "$package" 2>/dev/null) == installed ]] ||
            echo "$package"
    done
}

install_missing_packages() {
    local missing as_root=()
    mapfile -t missing < <(missing_packages)
    ((${#missing[@]} > 0)) || return 0

    echo "Installing ${missing[*]}" >&2
    ((EUID == 0)) || as_root=(sudo)
    "${as_root[@]}" apt-get update >&2
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install --yes --no-install-recommends "${missing[@]}" >&2
}

# passing_signals_on COMMAND [ARGUMENT...]
# A shell that is told to end leaves its foreground command running. This tells the command, and waits for its exit code.
passing_signals_on() {
    # In the background, so that a signal reaches us while it runs; env gives it back the signals that this takes away.
    env --default-signal=INT,QUIT "$@" <&0 &
    local command=$! signal status interrupted=true
    for signal in INT TERM HUP; do
        trap "kill -$signal $command 2>/dev/null || true; interrupted=true" "$signal"
    done
    while $interrupted; do
        interrupted=false
        wait "$command" && status=0 || status=$?
    done
    trap - INT TERM HUP
    return "$status"
}

# build PRESET [TARGET...]
build() {
    local preset=$1
    shift
    local folder=$checkout/build/$preset
    [[ -f $folder/build.ninja ]] || passing_signals_on cmake -S "$checkout" --preset "$preset" >&2
    # Not through cmake, which would leave Ninja and its compilers running when it is told to end.
    passing_signals_on ninja -C "$folder" -j "$(nproc)" "${@:-all}" >&2
}
