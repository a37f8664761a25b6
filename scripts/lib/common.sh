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

# job_count VARIABLE: the job count that the named variable asks for, or one for each core.
job_count() {
    local asked=${!1:-}
    if [[ -z $asked ]]; then
        nproc
    elif [[ $asked =~ ^[1-9][0-9]*$ ]]; then
        echo "$asked"
    else
        echo "$1 must be a number of jobs, not '$asked'" >&2
        return 2
    fi
}

# build PRESET [TARGET...]
# Runs as many jobs as CMAKE_BUILD_PARALLEL_LEVEL asks for, or one for each core.
build() {
    local preset=$1
    shift
    local folder=$checkout/build/$preset jobs
    jobs=$(job_count CMAKE_BUILD_PARALLEL_LEVEL)
    [[ -f $folder/build.ninja ]] || passing_signals_on cmake -S "$checkout" --preset "$preset" >&2
    # Not through cmake, which would leave Ninja and its compilers running when it is told to end.
    passing_signals_on ninja -C "$folder" -j "$jobs" "${@:-all}" >&2
}
